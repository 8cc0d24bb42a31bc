#pragma once
// The backend's windows: their surfaces and what the compositor makes of them, their pixels
// and presents.
//
// A borderless window over the whole screen is the saver's: it covers every output, one
// surface per output showing that output's part of the window. Where the compositor offers
// the layer-shell those are overlay-layer surfaces anchored to all edges, with the keyboard
// exclusively; elsewhere (GNOME's mutter) full-screen xdg-shell windows, the most such a
// compositor grants. A window shown over it (the password prompt) is a sub-surface of it,
// placed where the window layer put it. Other windows (the dialogs) are xdg-shell windows of
// the application id "tolvan-saver", the desktop entry's name; a dialog opened from another
// is its child, framed by the compositor where it offers xdg-decoration; where it offers
// none, or answers that the client draws its own, the window draws a plain frame of its own
// around its content (ClientFrame.h), and the program never sees it: its client area, its
// pixels and the pointer's coordinates are the content's.
//
// Pixels live in wl_shm memory the window layer draws into (TShmSlots); a present damages
// only the changed rectangles and is paced by the compositor's buffer releases.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/common/InputQueue.h"
#include "platform/backends/common/PresentRecord.h"
#include "platform/backends/common/WindowTable.h"
#include "platform/backends/wayland/ClientFrame.h"
#include "platform/graphics/Region.h"
#include "platform/ui/Backend.h"

struct wl_surface;
struct wl_subsurface;
struct wl_array;
struct xdg_surface;
struct xdg_toplevel;
struct zwlr_layer_surface_v1;
struct zxdg_toplevel_decoration_v1;
class TBitmap;
class TShmSlots;
class TWaylandConnection;
class TWaylandInput;
class TWaylandOutputs;
struct TWaylandGlobals;
struct TFramePointer;

class TWaylandWindows {
 public:
  TWaylandWindows(TWaylandConnection& Connection, const TWaylandGlobals& Globals, TWaylandOutputs& Outputs,
                  TWaylandInput& Input, TInputQueue& Queue);
  ~TWaylandWindows();
  TWaylandWindows(const TWaylandWindows&) = delete;
  TWaylandWindows& operator=(const TWaylandWindows&) = delete;

  TWindowHandle Create(const TWindowParams& Params);
  void Update(TWindowHandle Window, const TWindowParams& Params);
  void Destroy(TWindowHandle Window);
  void DestroyAll();
  void Attach(TWindowHandle Window, TBitmap& Surface);
  void Present(TWindowHandle Window, const TRegion& Damage);
  bool Exists(TWindowHandle Window) { return Windows_.Find(Window) != nullptr; }
  // Which window a surface shows and which part of it; false when none.
  bool Showing(wl_surface* Surface, TWindowHandle& Window, TRect& View);
  // The pointer on a window's surface: true when the window's own frame took the event.
  bool FramePointer(const TFramePointer& Event);
  // The outputs changed: the saver's window, and what is shown over it, gets surfaces for
  // the new set.
  void OutputsChanged();
  // The token the program was started with, to activate the saver's window with once.
  void SetActivationToken(std::string Token) { ActivationToken_ = std::move(Token); }

  // Presents that reached the compositor.
  uint64_t Commits() const { return Commits_; }
  // Their rectangles and pixels, as the other backends count them (PresentRecord.h).
  const TPresentCounts& PresentCounts() const { return Record_.Counts(); }
  // The saver's window shows and nothing over it.
  bool SaverAlone() const;

 private:
  // One surface showing the part View of its window.
  struct TSurface {
    wl_surface* Surface = nullptr;
    zwlr_layer_surface_v1* Layer = nullptr;
    wl_subsurface* Sub = nullptr;
    xdg_surface* Xdg = nullptr;
    xdg_toplevel* Toplevel = nullptr;
    zxdg_toplevel_decoration_v1* Decoration = nullptr;
    uint32_t OutputName = 0;  // the output a covering surface is on
    // The part of the window's pixels shown: for a framed window they hold the frame too,
    // the content at the frame's Content.
    TRect View;
    bool Configured = false;
  };
  enum class TKind { Cover, Overlay, Toplevel };
  struct TWindow {
    TWindowHandle Handle = 0;
    TWindowParams Params;
    TKind Kind = TKind::Toplevel;
    std::vector<TSurface> Surfaces;  // none while hidden
    std::unique_ptr<TShmSlots> Pixels;
    TBitmap* Attached = nullptr;
    TRegion Pending;  // damage drawn and not yet committed, in the pixels' coordinates
    std::unique_ptr<TClientFrame> Frame;  // the window's own frame; null while it has none
    bool DrawsOwnFrame = false;           // the compositor answered that the client decorates
    xdg_toplevel* Toplevel() const { return Surfaces.empty() ? nullptr : Surfaces.front().Toplevel; }
  };

  TWindow* WindowOf(wl_surface* Surface, TSurface** Part = nullptr);
  TKind KindFor(const TWindowParams& Params) const;
  TWindow* ShownCover();
  const TWindow* ShownCover() const;
  void Show(TWindow& Window);
  void Hide(TWindow& Window);
  void MakeSurfaces(TWindow& Window);
  void MakeToplevel(TSurface& Surface, const TWindowParams& Params);
  void SetParent(TWindow& Window);
  void ActivateWithToken(TWindow& Window);
  void MakePixels(TWindow& Window, bool Attaching);
  void LendContent(TWindow& Window, bool KeepPixels);
  // The frame a toplevel with a border gets where the compositor draws none.
  bool NeedsOwnFrame(const TWindow& Window) const;
  void FitFrame(TWindow& Window);
  void Reframe(TWindow& Window);
  TRect PixelRect(const TWindow& Window) const;
  void PaintFrame(TWindow& Window);
  void AskToClose(TWindowHandle Window);
  void Commit(TWindow& Window);
  void SurfaceConfigured(wl_surface* Surface);
  void SlotReleased(TWindowHandle Window);
  static void OnLayerConfigure(void* Data, zwlr_layer_surface_v1* Layer, uint32_t Serial, uint32_t Width,
                               uint32_t Height);
  static void OnLayerClosed(void* Data, zwlr_layer_surface_v1* Layer);
  static void OnXdgConfigure(void* Data, xdg_surface* Xdg, uint32_t Serial);
  static void OnToplevelConfigure(void* Data, xdg_toplevel* Toplevel, int32_t Width, int32_t Height,
                                  wl_array* States);
  static void OnToplevelClose(void* Data, xdg_toplevel* Toplevel);
  static void OnDecorationConfigure(void* Data, zxdg_toplevel_decoration_v1* Decoration, uint32_t Mode);

  TWaylandConnection& Connection_;
  const TWaylandGlobals& Globals_;
  TWaylandOutputs& Outputs_;
  TWaylandInput& Input_;
  TInputQueue& Queue_;
  TWindowTable<TWindow> Windows_;
  std::string ActivationToken_;
  uint64_t Commits_ = 0;
  TPresentRecord Record_;
};

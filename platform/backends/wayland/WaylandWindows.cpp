#include "platform/backends/wayland/WaylandWindows.h"

#include <wayland-client.h>

#include <algorithm>

#include "platform/backends/wayland/ClientFramePaint.h"
#include "platform/backends/wayland/ShmSlots.h"
#include "platform/backends/wayland/WaylandConnection.h"
#include "platform/backends/wayland/WaylandGlobals.h"
#include "platform/backends/wayland/WaylandInput.h"
#include "platform/backends/wayland/WaylandOutputs.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/Bitmap.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-activation-v1-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace {

// The desktop entry's name, by which a compositor finds the windows' icon and name.
constexpr const char* kApplicationId = "tolvan-saver";

constexpr uint32_t kAllEdges = ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                               ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT;

}  // namespace

TWaylandWindows::TWaylandWindows(TWaylandConnection& Connection, const TWaylandGlobals& Globals,
                                 TWaylandOutputs& Outputs, TWaylandInput& Input, TInputQueue& Queue)
    : Connection_(Connection), Globals_(Globals), Outputs_(Outputs), Input_(Input), Queue_(Queue) {}

TWaylandWindows::~TWaylandWindows() { DestroyAll(); }

void TWaylandWindows::DestroyAll() {
  while (!Windows_.Empty()) Destroy(Windows_.begin()->first);
}

bool TWaylandWindows::Showing(wl_surface* Surface, TWindowHandle& Window, TRect& View) {
  TSurface* part = nullptr;
  TWindow* window = WindowOf(Surface, &part);
  if (window == nullptr) return false;
  Window = window->Handle;
  View = part->View;
  // The frame lies before the content: its pixels are at negative client coordinates.
  if (window->Frame != nullptr) {
    const TRect& content = window->Frame->Layout().Content;
    View = View.Offset(-content.Left, -content.Top);
  }
  return true;
}

bool TWaylandWindows::FramePointer(const TFramePointer& Event) {
  TWindow* window = Windows_.Find(Event.Window);
  if (window == nullptr || window->Frame == nullptr || window->Toplevel() == nullptr) return false;
  TClientFrame& frame = *window->Frame;
  int32_t x = Event.X + frame.Layout().Content.Left, y = Event.Y + frame.Layout().Content.Top;
  TFrameResponse response;
  switch (Event.Step) {
    case TFramePointer::Moved: response = frame.PointerMoved(x, y); break;
    case TFramePointer::Left: response = frame.PointerLeft(); break;
    case TFramePointer::Pressed: response = frame.ButtonPressed(x, y, Event.Primary); break;
    case TFramePointer::Released: response = frame.ButtonReleased(x, y); break;
  }
  if (response.Move && Input_.Seat() != nullptr) {
    xdg_toplevel_move(window->Toplevel(), Input_.Seat(), Event.Serial);
    // The compositor has the pointer until the move ends; its release may never come here.
    if (frame.PointerLeft().Repaint) response.Repaint = true;
  }
  if (response.Repaint) {
    PaintFrame(*window);
    Commit(*window);
  }
  if (response.Close) AskToClose(window->Handle);
  Connection_.Flush();
  return response.Taken;
}

// A covering window's surfaces are per output: they are made again for the new set, and
// the windows shown over them with them.
void TWaylandWindows::OutputsChanged() {
  std::vector<TWindow*> shown;
  for (auto& [handle, window] : Windows_)
    if (window.Kind != TKind::Toplevel && !window.Surfaces.empty()) shown.push_back(&window);
  std::stable_partition(shown.begin(), shown.end(), [](const TWindow* w) { return w->Kind == TKind::Cover; });
  for (TWindow* window : shown) Hide(*window);
  for (TWindow* window : shown) Show(*window);
}

TWaylandWindows::TWindow* TWaylandWindows::WindowOf(wl_surface* Surface, TSurface** Part) {
  if (Surface == nullptr) return nullptr;
  for (auto& [handle, window] : Windows_)
    for (TSurface& surface : window.Surfaces)
      if (surface.Surface == Surface) {
        if (Part != nullptr) *Part = &surface;
        return &window;
      }
  return nullptr;
}

// A borderless window over the whole screen is the saver's: it covers every output above
// all other windows. A window shown while that one is up (the password prompt) must come
// above it: it becomes a sub-surface of it, since a compositor may stack a newer surface of
// the same layer beneath an older one (sway does). Others are ordinary windows of the desktop.
TWaylandWindows::TKind TWaylandWindows::KindFor(const TWindowParams& Params) const {
  const TRect& b = Params.ClientBounds;
  if (Params.Border == TWindowBorder::None && b.Left <= 0 && b.Top <= 0 && b.Right >= Outputs_.Layout().Size.Width &&
      b.Bottom >= Outputs_.Layout().Size.Height)
    return TKind::Cover;
  return ShownCover() != nullptr ? TKind::Overlay : TKind::Toplevel;
}

TWaylandWindows::TWindow* TWaylandWindows::ShownCover() {
  for (auto& [handle, window] : Windows_)
    if (window.Kind == TKind::Cover && !window.Surfaces.empty()) return &window;
  return nullptr;
}

const TWaylandWindows::TWindow* TWaylandWindows::ShownCover() const {
  return const_cast<TWaylandWindows*>(this)->ShownCover();
}

bool TWaylandWindows::SaverAlone() const {
  if (ShownCover() == nullptr) return false;
  for (const auto& [handle, window] : Windows_)
    if (window.Kind != TKind::Cover && !window.Surfaces.empty()) return false;
  return true;
}

TWindowHandle TWaylandWindows::Create(const TWindowParams& Params) {
  TWindowHandle handle = Windows_.Add();
  TWindow& window = *Windows_.Find(handle);
  window.Handle = handle;
  window.Params = Params;
  if (Params.Visible) Show(window);
  return handle;
}

void TWaylandWindows::Update(TWindowHandle Handle, const TWindowParams& Params) {
  TWindow* window = Windows_.Find(Handle);
  if (window == nullptr) return;
  TWindowParams old = window->Params;
  window->Params = Params;
  bool resized = Params.ClientBounds.Width() != old.ClientBounds.Width() ||
                 Params.ClientBounds.Height() != old.ClientBounds.Height();
  bool shown = !window->Surfaces.empty();
  if (shown && (!Params.Visible || resized || Params.ClientBounds != old.ClientBounds || Params.Border != old.Border))
    Hide(*window);
  if (resized && window->Attached != nullptr) MakePixels(*window, false);
  if (Params.Visible && window->Surfaces.empty()) {
    Show(*window);
  } else if (window->Toplevel() != nullptr) {
    if (Params.Title != old.Title) {
      xdg_toplevel_set_title(window->Toplevel(), Params.Title.c_str());
      PaintFrame(*window);
      Commit(*window);
    }
    if (Params.Owner != old.Owner) SetParent(*window);
  }
  Connection_.Flush();
}

void TWaylandWindows::Destroy(TWindowHandle Handle) {
  TWindow* window = Windows_.Find(Handle);
  if (window == nullptr) return;
  Input_.WindowGone(Handle);
  Hide(*window);
  if (window->Attached != nullptr) window->Attached->TakeBackPixels();
  Windows_.Erase(Handle);
  Connection_.Flush();
}

void TWaylandWindows::Attach(TWindowHandle Handle, TBitmap& Surface) {
  TWindow* window = Windows_.Find(Handle);
  if (window == nullptr) return;
  window->Attached = &Surface;
  MakePixels(*window, true);
}

// New memory of the window's size, lent to its surface. Unless the surface is just being
// attached its pixels are lost, and the window layer is asked to paint them again.
void TWaylandWindows::MakePixels(TWindow& Window, bool Attaching) {
  FitFrame(Window);
  std::vector<TRect> views;
  for (const TSurface& surface : Window.Surfaces) views.push_back(surface.View);
  TRect pixels = PixelRect(Window);
  Window.Pixels = std::make_unique<TShmSlots>(Globals_.Shm, pixels.Width(), pixels.Height(), std::move(views),
                                              [this, handle = Window.Handle] { SlotReleased(handle); });
  LendContent(Window, Attaching);
  PaintFrame(Window);
  if (!Attaching) {
    TInputEvent expose;
    expose.Kind = TInputKind::Expose;
    expose.Window = Window.Handle;
    Queue_.Push(expose);
  }
}

// The window layer draws into the content's part of the lent slot only: the rows are the
// slot's, so a frame around it keeps its own pixels.
void TWaylandWindows::LendContent(TWindow& Window, bool KeepPixels) {
  const TShmSlots& pixels = *Window.Pixels;
  uint32_t* memory = pixels.LentMemory();
  int32_t width = pixels.Width(), height = pixels.Height();
  if (Window.Frame != nullptr) {
    const TRect& content = Window.Frame->Layout().Content;
    memory += size_t(content.Top) * size_t(pixels.Width()) + size_t(content.Left);
    width = content.Width();
    height = content.Height();
  }
  Window.Attached->LendPixels({memory, width, height, pixels.Stride()}, KeepPixels);
}

bool TWaylandWindows::NeedsOwnFrame(const TWindow& Window) const {
  return Window.Kind == TKind::Toplevel && Window.Params.Border != TWindowBorder::None &&
         (Globals_.Decorations == nullptr || Window.DrawsOwnFrame);
}

// A frame of the content's size where one is needed; one that fits already keeps the
// pointer's state.
void TWaylandWindows::FitFrame(TWindow& Window) {
  if (!NeedsOwnFrame(Window)) {
    Window.Frame.reset();
    return;
  }
  const TRect& b = Window.Params.ClientBounds;
  if (Window.Frame == nullptr || Window.Frame->Layout().Content.Width() != b.Width() ||
      Window.Frame->Layout().Content.Height() != b.Height())
    Window.Frame = std::make_unique<TClientFrame>(b.Width(), b.Height());
}

TRect TWaylandWindows::PixelRect(const TWindow& Window) const {
  if (Window.Frame != nullptr) return Window.Frame->Layout().Outer;
  return TRect{0, 0, Window.Params.ClientBounds.Width(), Window.Params.ClientBounds.Height()};
}

// The compositor's answer about decorations came with the window shown: it gets a frame of
// its own or loses it, and pixels of the new size.
void TWaylandWindows::Reframe(TWindow& Window) {
  bool framed = Window.Frame != nullptr;
  FitFrame(Window);
  if (framed == (Window.Frame != nullptr) || Window.Toplevel() == nullptr) return;
  TSurface& surface = Window.Surfaces.front();
  surface.View = PixelRect(Window);
  xdg_toplevel_set_min_size(surface.Toplevel, surface.View.Width(), surface.View.Height());
  xdg_toplevel_set_max_size(surface.Toplevel, surface.View.Width(), surface.View.Height());
  if (Window.Attached != nullptr) MakePixels(Window, false);
  Window.Pending = surface.View;
}

// The frame's strips of the lent slot drawn anew; the slots to come get them with the
// damage, as any pixels.
void TWaylandWindows::PaintFrame(TWindow& Window) {
  if (Window.Frame == nullptr || Window.Pixels == nullptr) return;
  const TFrameLayout& layout = Window.Frame->Layout();
  if (Window.Pixels->Width() != layout.Outer.Width() || Window.Pixels->Height() != layout.Outer.Height()) return;
  TBitmap look(layout.Outer.Width(), layout.Outer.Height());
  PaintClientFrame(look, *Window.Frame, Window.Params.Title);
  uint32_t* memory = Window.Pixels->LentMemory();
  for (const TRect& strip : layout.FrameStrips()) {
    for (int32_t y = strip.Top; y < strip.Bottom; ++y) {
      const auto* from = reinterpret_cast<const uint32_t*>(look.ScanLine(y)) + strip.Left;
      std::copy(from, from + strip.Width(), memory + size_t(y) * size_t(Window.Pixels->Width()) + size_t(strip.Left));
    }
    Window.Pending.Add(strip);
  }
}

void TWaylandWindows::AskToClose(TWindowHandle Window) {
  TInputEvent close;
  close.Kind = TInputKind::Close;
  close.Window = Window;
  Queue_.Push(close);
}

void TWaylandWindows::Show(TWindow& Window) {
  Window.Kind = KindFor(Window.Params);
  FitFrame(Window);
  MakeSurfaces(Window);
  TRect pixels = PixelRect(Window);
  bool sized = Window.Pixels != nullptr && Window.Pixels->Width() == pixels.Width() &&
               Window.Pixels->Height() == pixels.Height();
  if (Window.Pixels != nullptr && !sized) {
    // Made before the window knew whether it has a frame.
    MakePixels(Window, false);
  } else if (Window.Pixels != nullptr) {
    std::vector<TRect> views;
    for (const TSurface& surface : Window.Surfaces) views.push_back(surface.View);
    Window.Pixels->SetViews(std::move(views));
  }
  // Everything shows once the compositor has configured the surfaces.
  Window.Pending = pixels;
  PaintFrame(Window);
}

void TWaylandWindows::Hide(TWindow& Window) {
  for (TSurface& surface : Window.Surfaces) {
    if (surface.Sub != nullptr) wl_subsurface_destroy(surface.Sub);
    if (surface.Layer != nullptr) zwlr_layer_surface_v1_destroy(surface.Layer);
    // The decoration first: it may not outlive its toplevel.
    if (surface.Decoration != nullptr) zxdg_toplevel_decoration_v1_destroy(surface.Decoration);
    if (surface.Toplevel != nullptr) xdg_toplevel_destroy(surface.Toplevel);
    if (surface.Xdg != nullptr) xdg_surface_destroy(surface.Xdg);
    wl_surface_destroy(surface.Surface);
  }
  Window.Surfaces.clear();
  if (Window.Pixels != nullptr) Window.Pixels->SetViews({});
  if (Window.Frame != nullptr) Window.Frame->PointerLeft();
  Input_.WindowHidden(Window.Handle);
}

void TWaylandWindows::MakeSurfaces(TWindow& Window) {
  static const zwlr_layer_surface_v1_listener layerListener = {OnLayerConfigure, OnLayerClosed};
  const TRect& b = Window.Params.ClientBounds;
  auto newSurface = [&](const TRect& view, uint32_t outputName) {
    TSurface surface;
    surface.Surface = wl_compositor_create_surface(Globals_.Compositor);
    surface.View = view;
    surface.OutputName = outputName;
    return surface;
  };
  auto makeLayer = [&](TSurface& surface, wl_output* output) {
    surface.Layer = zwlr_layer_shell_v1_get_layer_surface(Globals_.LayerShell, surface.Surface, output,
                                                          ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "tolvan-saver");
    zwlr_layer_surface_v1_add_listener(surface.Layer, &layerListener, this);
    zwlr_layer_surface_v1_set_keyboard_interactivity(surface.Layer, 1);
  };
  if (Window.Kind == TKind::Cover) {
    for (const TWaylandOutputs::TShown& output : Outputs_.Shown()) {
      // An output the window does not reach yet (one just plugged in) waits for the window
      // layer to make the window cover it.
      TRect view;
      if (!IntersectRect(view, output.Place.Offset(-b.Left, -b.Top), TRect{0, 0, b.Width(), b.Height()})) continue;
      TSurface surface = newSurface(view, output.Name);
      if (Globals_.LayerShell != nullptr) {
        makeLayer(surface, output.Output);
        zwlr_layer_surface_v1_set_anchor(surface.Layer, kAllEdges);
        zwlr_layer_surface_v1_set_exclusive_zone(surface.Layer, -1);
        zwlr_layer_surface_v1_set_size(surface.Layer, 0, 0);
      } else {
        // No layer above the windows here: a full-screen window on the output is the most a
        // compositor without the layer-shell grants.
        MakeToplevel(surface, Window.Params);
        xdg_toplevel_set_fullscreen(surface.Toplevel, output.Output);
      }
      Window.Surfaces.push_back(surface);
    }
  } else if (Window.Kind == TKind::Overlay) {
    // Over the part of the saver's window that holds this window's top-left corner. The
    // keyboard stays with the saver's surface; the input grab sends the keys on.
    TWindow& cover = *ShownCover();
    const TSurface* parent = &cover.Surfaces.front();
    for (const TSurface& part : cover.Surfaces)
      if (part.View.Offset(cover.Params.ClientBounds.Left, cover.Params.ClientBounds.Top).Contains(b.Left, b.Top))
        parent = &part;
    TSurface surface = newSurface(TRect{0, 0, b.Width(), b.Height()}, parent->OutputName);
    surface.Sub = wl_subcompositor_get_subsurface(Globals_.Subcompositor, surface.Surface, parent->Surface);
    wl_subsurface_set_position(surface.Sub, b.Left - cover.Params.ClientBounds.Left - parent->View.Left,
                               b.Top - cover.Params.ClientBounds.Top - parent->View.Top);
    wl_subsurface_set_desync(surface.Sub);
    // A sub-surface needs no configure; its place applies with the parent's next commit.
    surface.Configured = true;
    wl_surface_commit(parent->Surface);
    Window.Surfaces.push_back(surface);
  } else {
    TSurface surface = newSurface(PixelRect(Window), 0);
    MakeToplevel(surface, Window.Params);
    xdg_toplevel_set_min_size(surface.Toplevel, surface.View.Width(), surface.View.Height());
    xdg_toplevel_set_max_size(surface.Toplevel, surface.View.Width(), surface.View.Height());
    // The frame, title and close button are the compositor's where it offers to draw them;
    // where it does not, or answers that the client should, the window draws its own.
    if (Globals_.Decorations != nullptr && Window.Params.Border != TWindowBorder::None) {
      static const zxdg_toplevel_decoration_v1_listener decorationListener = {OnDecorationConfigure};
      surface.Decoration = zxdg_decoration_manager_v1_get_toplevel_decoration(Globals_.Decorations, surface.Toplevel);
      zxdg_toplevel_decoration_v1_add_listener(surface.Decoration, &decorationListener, this);
      zxdg_toplevel_decoration_v1_set_mode(surface.Decoration, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
    }
    Window.Surfaces.push_back(surface);
    SetParent(Window);
  }
  // The first commit carries no buffer: the compositor answers it with a configure.
  for (TSurface& surface : Window.Surfaces) wl_surface_commit(surface.Surface);
}

void TWaylandWindows::MakeToplevel(TSurface& Surface, const TWindowParams& Params) {
  static const xdg_surface_listener xdgListener = {OnXdgConfigure};
  // xdg_wm_base is bound at version 1: the events of later versions never come.
  static const xdg_toplevel_listener toplevelListener = {.configure = OnToplevelConfigure,
                                                         .close = OnToplevelClose,
                                                         .configure_bounds = nullptr,
                                                         .wm_capabilities = nullptr};
  Surface.Xdg = xdg_wm_base_get_xdg_surface(Globals_.WmBase, Surface.Surface);
  xdg_surface_add_listener(Surface.Xdg, &xdgListener, this);
  Surface.Toplevel = xdg_surface_get_toplevel(Surface.Xdg);
  xdg_toplevel_add_listener(Surface.Toplevel, &toplevelListener, this);
  xdg_toplevel_set_title(Surface.Toplevel, Params.Title.c_str());
  xdg_toplevel_set_app_id(Surface.Toplevel, kApplicationId);
}

// A dialog opened from another window is that window's child: the compositor keeps it above
// its owner and may centre it there. An owner that shows no window of its own (the saver's
// cover on a layer) leaves it a window of its own.
void TWaylandWindows::SetParent(TWindow& Window) {
  if (Window.Kind != TKind::Toplevel || Window.Toplevel() == nullptr) return;
  TWindow* owner = Window.Params.Owner != Window.Handle ? Windows_.Find(Window.Params.Owner) : nullptr;
  xdg_toplevel* parent = owner != nullptr && owner->Kind == TKind::Toplevel ? owner->Toplevel() : nullptr;
  xdg_toplevel_set_parent(Window.Toplevel(), parent);
}

// Once the program's first window shows (a window must be mapped to be activated: the saver's
// full-screen one, or a dialog), the token it was started with asks the compositor to give it
// the focus. A layer surface has the keyboard by its own right.
void TWaylandWindows::ActivateWithToken(TWindow& Window) {
  if (Globals_.Activation == nullptr || ActivationToken_.empty() || Window.Surfaces.empty() ||
      Window.Surfaces.front().Toplevel == nullptr)
    return;
  xdg_activation_v1_activate(Globals_.Activation, ActivationToken_.c_str(), Window.Surfaces.front().Surface);
  ActivationToken_.clear();
}

void TWaylandWindows::OnLayerConfigure(void* Data, zwlr_layer_surface_v1* Layer, uint32_t Serial, uint32_t,
                                       uint32_t) {
  auto* self = static_cast<TWaylandWindows*>(Data);
  zwlr_layer_surface_v1_ack_configure(Layer, Serial);
  for (auto& [handle, window] : self->Windows_)
    for (TSurface& surface : window.Surfaces)
      if (surface.Layer == Layer) return self->SurfaceConfigured(surface.Surface);
}

// The output went away; its removal from the registry lays the surfaces out again.
void TWaylandWindows::OnLayerClosed(void*, zwlr_layer_surface_v1*) {}

void TWaylandWindows::OnXdgConfigure(void* Data, xdg_surface* Xdg, uint32_t Serial) {
  auto* self = static_cast<TWaylandWindows*>(Data);
  xdg_surface_ack_configure(Xdg, Serial);
  for (auto& [handle, window] : self->Windows_)
    for (TSurface& surface : window.Surfaces)
      if (surface.Xdg == Xdg) return self->SurfaceConfigured(surface.Surface);
}

// The dialogs keep the size the window layer gave them.
void TWaylandWindows::OnToplevelConfigure(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}

void TWaylandWindows::OnToplevelClose(void* Data, xdg_toplevel* Toplevel) {
  auto* self = static_cast<TWaylandWindows*>(Data);
  for (auto& [handle, window] : self->Windows_)
    for (TSurface& surface : window.Surfaces)
      if (surface.Toplevel == Toplevel) return self->AskToClose(handle);
}

// It comes before the surface's configure, so the frame is settled before the first buffer.
void TWaylandWindows::OnDecorationConfigure(void* Data, zxdg_toplevel_decoration_v1* Decoration, uint32_t Mode) {
  auto* self = static_cast<TWaylandWindows*>(Data);
  for (auto& [handle, window] : self->Windows_)
    for (TSurface& surface : window.Surfaces)
      if (surface.Decoration == Decoration) {
        window.DrawsOwnFrame = Mode == ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE;
        return self->Reframe(window);
      }
}

void TWaylandWindows::SurfaceConfigured(wl_surface* Surface) {
  TSurface* part = nullptr;
  TWindow* window = WindowOf(Surface, &part);
  if (window == nullptr) return;
  bool first = !part->Configured;
  part->Configured = true;
  if (first) window->Pending.Add(part->View);
  Commit(*window);
}

void TWaylandWindows::Present(TWindowHandle Handle, const TRegion& Damage) {
  TWindow* window = Windows_.Find(Handle);
  if (window == nullptr || window->Pixels == nullptr || window->Surfaces.empty()) return;
  if (window->Frame != nullptr) {
    const TRect& content = window->Frame->Layout().Content;
    for (const TRect& damaged : Damage.Rects()) window->Pending.Add(damaged.Offset(content.Left, content.Top));
  } else {
    window->Pending.Add(Damage);
  }
  Commit(*window);
  Connection_.Flush();
}

// Hands the lent slot to the compositor, damaged where the window changed since the last
// commit, and lends the window layer the next one. Only once every surface is configured (a
// surface may not show a buffer before), and only while a slot is left to lend: when the
// compositor holds them all (it shows nothing, an output is off), the damage waits for a
// release. So presents are paced by the compositor's releases and nothing asks for frame
// callbacks, which would wake the program once more per present.
void TWaylandWindows::Commit(TWindow& Window) {
  if (Window.Pixels == nullptr || Window.Attached == nullptr || Window.Pending.Empty()) return;
  for (const TSurface& surface : Window.Surfaces)
    if (!surface.Configured) return;
  if (!Window.Pixels->CanCommit()) return;
  Window.Pending.Clip(TRect{0, 0, Window.Pixels->Width(), Window.Pixels->Height()});
  for (size_t i = 0; i < Window.Surfaces.size(); ++i) {
    const TSurface& surface = Window.Surfaces[i];
    wl_surface_attach(surface.Surface, Window.Pixels->LentBuffer(i), 0, 0);
    for (const TRect& damaged : Window.Pending.Rects()) {
      TRect r;
      if (!IntersectRect(r, damaged, surface.View)) continue;
      wl_surface_damage_buffer(surface.Surface, r.Left - surface.View.Left, r.Top - surface.View.Top, r.Width(),
                               r.Height());
    }
    wl_surface_commit(surface.Surface);
  }
  Window.Pixels->Committed(Window.Pending);
  Record_.Add(Window.Pending.Rects());
  Window.Pending.Clear();
  if (Window.Kind != TKind::Overlay) ActivateWithToken(Window);
  LendContent(Window, false);
  ++Commits_;
  // Some compositors (sway 1.7) repaint a sub-surface of a layer surface only where the
  // layer surface itself is damaged: the saver's window is damaged beneath the prompt.
  if (Window.Kind == TKind::Overlay) {
    if (TWindow* cover = ShownCover()) {
      const TRect& c = cover->Params.ClientBounds;
      cover->Pending.Add(Window.Params.ClientBounds.Offset(-c.Left, -c.Top));
      Commit(*cover);
    }
  }
}

// A slot came free: damage that waited for one goes now.
void TWaylandWindows::SlotReleased(TWindowHandle Handle) {
  TWindow* window = Windows_.Find(Handle);
  if (window == nullptr || window->Pending.Empty() || window->Surfaces.empty()) return;
  Commit(*window);
}

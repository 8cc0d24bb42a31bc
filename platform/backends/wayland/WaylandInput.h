#pragma once
// The seat's keyboard (through xkbcommon) and pointer, translated into the program's events
// for the window whose surface has them, and queued. Keys go to the window holding the input
// grab, else to the one whose surface has the keyboard; a key's release goes where its press
// went, unless the keyboard has changed hands since. The pointer over a window's own frame
// (ClientFrame.h) is the frame's, not the program's.

#include <cstdint>
#include <functional>
#include <map>

#include "platform/backends/common/InputQueue.h"
#include "platform/core/Types.h"
#include "platform/ui/Backend.h"

struct wl_registry;
struct wl_seat;
struct wl_keyboard;
struct wl_pointer;
struct wl_surface;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;
class TWaylandConnection;

// A pointer event on a window's surface, offered to the window's own frame before the program.
struct TFramePointer {
  enum TStep { Moved, Left, Pressed, Released };
  TWindowHandle Window = 0;
  TStep Step = Moved;
  int32_t X = 0, Y = 0;  // in the window's client coordinates: the frame lies outside the client area
  bool Primary = false;  // a press or release of the left button
  uint32_t Serial = 0;   // a press's, for the compositor's interactive move
};

class TWaylandInput {
 public:
  // Which window a surface shows and which part of it (View, in the window's client
  // coordinates); false when it is none of the program's.
  using TSurfaceLookup = std::function<bool(wl_surface* Surface, TWindowHandle& Window, TRect& View)>;
  using TWindowCheck = std::function<bool(TWindowHandle Window)>;
  // True when the window's frame took the event.
  using TFrameHook = std::function<bool(const TFramePointer& Event)>;

  TWaylandInput(TWaylandConnection& Connection, TInputQueue& Queue, TSurfaceLookup SurfaceLookup,
                TWindowCheck WindowExists, TFrameHook Frame);
  ~TWaylandInput();
  TWaylandInput(const TWaylandInput&) = delete;
  TWaylandInput& operator=(const TWaylandInput&) = delete;

  // The registry's seat; the first one is used.
  void BindSeat(wl_registry* Registry, uint32_t Name, uint32_t Version);
  bool HasSeat() const { return Seat_ != nullptr; }
  wl_seat* Seat() const { return Seat_; }

  void SetGrab(TWindowHandle Window);
  TWindowHandle Grab() const { return Grab_; }
  bool SeatHasKeyboard() const { return Keyboard_ != nullptr; }
  // Whether the compositor has answered for the seat's keyboard (its keymap came): from then
  // on, the surface that has the keyboard has been told so.
  bool KeyboardKnown() const { return Keyboard_ != nullptr && KeyboardKnown_; }
  // Whether one of the program's surfaces has the keyboard (a prompt drawn over the saver
  // shares the saver's surface's).
  bool HasKeyboard() const { return KeyboardFocus_ != 0; }
  void SetCursorVisible(bool Visible);
  // The window's surfaces went: it has the keyboard and the pointer no more.
  void WindowHidden(TWindowHandle Window);
  // The window went: the grab too.
  void WindowGone(TWindowHandle Window);

 private:
  static void OnSeatCapabilities(void* Data, wl_seat* Seat, uint32_t Capabilities);
  static void OnSeatName(void* Data, wl_seat* Seat, const char* Name);
  void KeymapArrived(int Fd, uint32_t Size);
  void KeyboardEntered(wl_surface* Surface);
  void KeyEvent(uint32_t Key, bool Down);
  uint32_t BaseKeysym(uint32_t Code) const;
  void KeysChangedHands();
  void PointerAt(wl_surface* Surface, double X, double Y);
  void PointerMoved(double X, double Y);
  void PointerButton(uint32_t Code, bool Down, uint32_t Serial);
  bool OfferToFrame(TFramePointer::TStep Step, bool Primary = false, uint32_t Serial = 0);
  TShiftState ShiftState() const;

  TWaylandConnection& Connection_;
  TInputQueue& Queue_;
  TSurfaceLookup SurfaceLookup_;
  TWindowCheck WindowExists_;
  TFrameHook Frame_;
  wl_seat* Seat_ = nullptr;
  wl_keyboard* Keyboard_ = nullptr;
  wl_pointer* Pointer_ = nullptr;
  xkb_context* Xkb_ = nullptr;
  xkb_keymap* Keymap_ = nullptr;
  xkb_state* KeyState_ = nullptr;
  TWindowHandle Grab_ = 0;
  TWindowHandle KeyboardFocus_ = 0;
  TWindowHandle PointerFocus_ = 0;
  TRect PointerView_;  // the part of its window the pointer's surface shows
  uint32_t PointerSerial_ = 0;
  int32_t PointerX_ = 0;  // in the pointer window's client coordinates
  int32_t PointerY_ = 0;
  uint32_t ButtonsDown_ = 0;
  // Buttons pressed on a frame: their releases are the frame's too, wherever they happen
  // (after a move the compositor may hand the pointer back anywhere).
  uint32_t FrameButtons_ = 0;
  // The window each held key was pressed for.
  std::map<uint32_t, TWindowHandle> HeldKeys_;
  bool CursorVisible_ = true;
  bool KeyboardKnown_ = false;
};

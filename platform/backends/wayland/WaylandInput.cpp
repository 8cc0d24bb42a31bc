/*
 * Turns the seat's keyboard and pointer events into TInputEvents on the shared queue. The seat is
 * bound from the registry; its capabilities create or destroy the keyboard and pointer, whose
 * listeners call the private handlers. Key presses are routed to the grab window or the keyboard's
 * window and remembered in HeldKeys_ so each release follows its press; KeysChangedHands clears
 * that memory and the queue's pending keys. Pointer events pass through the frame hook first, and
 * only what it declines reaches the queue, in client coordinates derived from the surface's view.
 */
#include "platform/backends/wayland/WaylandInput.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>

#include "platform/backends/wayland/WaylandConnection.h"
#include "platform/backends/wayland/WaylandKeyMap.h"

namespace {

// Only left, right and middle are mapped; any other button gives false and produces no event.
bool ButtonOf(uint32_t code, TMouseButton& button, uint32_t& flag) {
  switch (code) {
    case BTN_LEFT: button = mbLeft; flag = ssLeft; return true;
    case BTN_RIGHT: button = mbRight; flag = ssRight; return true;
    case BTN_MIDDLE: button = mbMiddle; flag = ssMiddle; return true;
    default: return false;
  }
}

}  // namespace

TWaylandInput::TWaylandInput(TWaylandConnection& Connection, TInputQueue& Queue, TSurfaceLookup SurfaceLookup,
                             TWindowCheck WindowExists, TFrameHook Frame)
    : Connection_(Connection),
      Queue_(Queue),
      SurfaceLookup_(std::move(SurfaceLookup)),
      WindowExists_(std::move(WindowExists)),
      Frame_(std::move(Frame)),
      Xkb_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {}

// xkb objects go state, keymap, context, each holding a reference to the next; the keyboard and
// pointer go before the seat they came from.
TWaylandInput::~TWaylandInput() {
  if (KeyState_ != nullptr) xkb_state_unref(KeyState_);
  if (Keymap_ != nullptr) xkb_keymap_unref(Keymap_);
  if (Xkb_ != nullptr) xkb_context_unref(Xkb_);
  if (Keyboard_ != nullptr) wl_keyboard_destroy(Keyboard_);
  if (Pointer_ != nullptr) wl_pointer_destroy(Pointer_);
  if (Seat_ != nullptr) wl_seat_destroy(Seat_);
}

void TWaylandInput::OnSeatName(void*, wl_seat*, const char*) {}

void TWaylandInput::BindSeat(wl_registry* Registry, uint32_t Name, uint32_t Version) {
  if (Seat_ != nullptr) return;
  // Listener tables go up to version 5 events, so a newer compositor is asked for no more than
  // that.
  Seat_ = static_cast<wl_seat*>(wl_registry_bind(Registry, Name, &wl_seat_interface, std::min(Version, 5u)));
  static const wl_seat_listener listener = {OnSeatCapabilities, OnSeatName};
  wl_seat_add_listener(Seat_, &listener, this);
}

void TWaylandInput::OnSeatCapabilities(void* Data, wl_seat* Seat, uint32_t Capabilities) {
  auto* self = static_cast<TWaylandInput*>(Data);
  struct TKeyboard {
    static void Keymap(void* Data, wl_keyboard*, uint32_t Format, int32_t Fd, uint32_t Size) {
      auto* self = static_cast<TWaylandInput*>(Data);
      // Known is set for any keymap format, so the keyboard counts as answered even when no xkb
      // keymap can be made from it.
      self->KeyboardKnown_ = true;
      if (Format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) self->KeymapArrived(Fd, Size);
      // The descriptor comes with the event and is closed in every case, since the keymap is read
      // through a mapping that outlives nothing.
      close(Fd);
    }
    static void Enter(void* Data, wl_keyboard*, uint32_t, wl_surface* Surface, wl_array*) {
      static_cast<TWaylandInput*>(Data)->KeyboardEntered(Surface);
    }
    static void Leave(void* Data, wl_keyboard*, uint32_t, wl_surface* Surface) {
      auto* self = static_cast<TWaylandInput*>(Data);
      TWindowHandle window = 0;
      TRect view;
      // Focus is cleared only when the left surface is the window that had it, so a late leave
      // does not erase a newer enter.
      if (self->SurfaceLookup_(Surface, window, view) && self->KeyboardFocus_ == window) self->KeyboardFocus_ = 0;
    }
    static void Key(void* Data, wl_keyboard*, uint32_t, uint32_t, uint32_t Key, uint32_t State) {
      static_cast<TWaylandInput*>(Data)->KeyEvent(Key, State == WL_KEYBOARD_KEY_STATE_PRESSED);
    }
    static void Modifiers(void* Data, wl_keyboard*, uint32_t, uint32_t Depressed, uint32_t Latched, uint32_t Locked,
                          uint32_t Group) {
      auto* self = static_cast<TWaylandInput*>(Data);
      // Modifiers sent before any keymap are lost; the next Modifiers event after the keymap sets
      // them.
      if (self->KeyState_ != nullptr) xkb_state_update_mask(self->KeyState_, Depressed, Latched, Locked, 0, 0, Group);
    }
    static void RepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}
  };
  struct TPointer {
    static void Enter(void* Data, wl_pointer* Pointer, uint32_t Serial, wl_surface* Surface, wl_fixed_t X,
                      wl_fixed_t Y) {
      auto* self = static_cast<TWaylandInput*>(Data);
      // The enter serial is kept for SetCursorVisible, which must name it to change the cursor
      // later.
      self->PointerSerial_ = Serial;
      if (!self->CursorVisible_) wl_pointer_set_cursor(Pointer, Serial, nullptr, 0, 0);
      self->PointerAt(Surface, wl_fixed_to_double(X), wl_fixed_to_double(Y));
    }
    static void Leave(void* Data, wl_pointer*, uint32_t, wl_surface*) {
      auto* self = static_cast<TWaylandInput*>(Data);
      // The frame hears of the leave before the focus is cleared, since OfferToFrame refuses when
      // there is no focus.
      self->OfferToFrame(TFramePointer::Left);
      self->PointerFocus_ = 0;
    }
    static void Motion(void* Data, wl_pointer*, uint32_t, wl_fixed_t X, wl_fixed_t Y) {
      static_cast<TWaylandInput*>(Data)->PointerMoved(wl_fixed_to_double(X), wl_fixed_to_double(Y));
    }
    static void Button(void* Data, wl_pointer*, uint32_t Serial, uint32_t, uint32_t Code, uint32_t State) {
      static_cast<TWaylandInput*>(Data)->PointerButton(Code, State == WL_POINTER_BUTTON_STATE_PRESSED, Serial);
    }
    // Scrolling and pointer frames are ignored.
    static void Axis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
    static void Frame(void*, wl_pointer*) {}
    static void AxisSource(void*, wl_pointer*, uint32_t) {}
    static void AxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
    static void AxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
  };
  static const wl_keyboard_listener keyboardListener = {TKeyboard::Keymap, TKeyboard::Enter, TKeyboard::Leave,
                                                        TKeyboard::Key, TKeyboard::Modifiers, TKeyboard::RepeatInfo};
  // Bound at version 5 at most: the events of later versions never come.
  static const wl_pointer_listener pointerListener = {.enter = TPointer::Enter,
                                                      .leave = TPointer::Leave,
                                                      .motion = TPointer::Motion,
                                                      .button = TPointer::Button,
                                                      .axis = TPointer::Axis,
                                                      .frame = TPointer::Frame,
                                                      .axis_source = TPointer::AxisSource,
                                                      .axis_stop = TPointer::AxisStop,
                                                      .axis_discrete = TPointer::AxisDiscrete,
                                                      .axis_value120 = nullptr};
  bool keyboard = (Capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  bool pointer = (Capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
  // The checks on the current objects make a repeated capabilities event create nothing twice;
  // losing the keyboard also forgets its keymap answer and focus.
  if (keyboard && self->Keyboard_ == nullptr) {
    self->Keyboard_ = wl_seat_get_keyboard(Seat);
    wl_keyboard_add_listener(self->Keyboard_, &keyboardListener, self);
  } else if (!keyboard && self->Keyboard_ != nullptr) {
    wl_keyboard_destroy(self->Keyboard_);
    self->Keyboard_ = nullptr;
    self->KeyboardKnown_ = false;
    self->KeyboardFocus_ = 0;
  }
  if (pointer && self->Pointer_ == nullptr) {
    self->Pointer_ = wl_seat_get_pointer(Seat);
    wl_pointer_add_listener(self->Pointer_, &pointerListener, self);
  } else if (!pointer && self->Pointer_ != nullptr) {
    wl_pointer_destroy(self->Pointer_);
    self->Pointer_ = nullptr;
  }
}

void TWaylandInput::KeymapArrived(int Fd, uint32_t Size) {
  // A failed mapping or compile keeps the previous keymap and state in place.
  void* text = mmap(nullptr, Size, PROT_READ, MAP_PRIVATE, Fd, 0);
  if (text == MAP_FAILED) return;
  xkb_keymap* keymap = xkb_keymap_new_from_string(Xkb_, static_cast<const char*>(text), XKB_KEYMAP_FORMAT_TEXT_V1,
                                                  XKB_KEYMAP_COMPILE_NO_FLAGS);
  munmap(text, Size);
  if (keymap == nullptr) return;
  // A new state starts with no modifiers; the compositor's next Modifiers event restores them.
  if (KeyState_ != nullptr) xkb_state_unref(KeyState_);
  if (Keymap_ != nullptr) xkb_keymap_unref(Keymap_);
  Keymap_ = keymap;
  KeyState_ = xkb_state_new(keymap);
}

void TWaylandInput::KeyboardEntered(wl_surface* Surface) {
  TWindowHandle focus = 0;
  TRect view;
  // A surface that is none of the program's leaves no window with the keyboard.
  if (!SurfaceLookup_(Surface, focus, view)) focus = 0;
  // While a grab holds the keys a change of focus does not change where keys go, so held keys are
  // kept.
  if (focus != KeyboardFocus_ && Grab_ == 0) KeysChangedHands();
  KeyboardFocus_ = focus;
}

TShiftState TWaylandInput::ShiftState() const {
  // ButtonsDown_ holds ss flags, so held mouse buttons start the state; without a keymap only they
  // are reported.
  TShiftState shift = TShiftState(ButtonsDown_);
  if (KeyState_ == nullptr) return shift;
  auto active = [this](const char* name) {
    return xkb_state_mod_name_is_active(KeyState_, name, XKB_STATE_MODS_EFFECTIVE) > 0;
  };
  if (active(XKB_MOD_NAME_SHIFT)) shift |= ssShift;
  if (active(XKB_MOD_NAME_ALT)) shift |= ssAlt;
  if (active(XKB_MOD_NAME_CTRL)) shift |= ssCtrl;
  return shift;
}

// The key's symbol without Shift or AltGr (a virtual key names the key, not its character),
// in the layout in use.
uint32_t TWaylandInput::BaseKeysym(uint32_t Code) const {
  const xkb_keysym_t* syms = nullptr;
  // A layout the state cannot name falls back to the first; a key with none or several symbols at
  // level 0 takes the symbol the current modifiers give.
  xkb_layout_index_t layout = xkb_state_key_get_layout(KeyState_, Code);
  if (layout == XKB_LAYOUT_INVALID) layout = 0;
  int count = xkb_keymap_key_get_syms_by_level(Keymap_, Code, layout, 0, &syms);
  return count == 1 ? syms[0] : xkb_state_key_get_one_sym(KeyState_, Code);
}

// The characters of keys that type control characters are the window layer's to make.
void TWaylandInput::KeyEvent(uint32_t Key, bool Down) {
  // A press goes to the grab when there is one; a release ignores both and goes to the window
  // recorded for its press.
  TWindowHandle target = Grab_ != 0 ? Grab_ : KeyboardFocus_;
  if (!Down) {
    auto held = HeldKeys_.find(Key);
    // A release with no recorded press (pressed before the keys changed hands, or dropped below)
    // gives no event.
    if (held == HeldKeys_.end()) return;
    target = held->second;
    HeldKeys_.erase(held);
  }
  // A dropped press is not recorded, so its release is dropped too.
  if (target == 0 || !WindowExists_(target) || KeyState_ == nullptr) return;
  if (Down) HeldKeys_[Key] = target;
  // Example: evdev KEY_A, 30, is XKB keycode 38.
  xkb_keycode_t code = Key + 8;  // evdev to XKB
  TInputEvent event;
  event.Kind = Down ? TInputKind::KeyDown : TInputKind::KeyUp;
  event.Window = target;
  event.Key = VirtualKeyOfEvdev(Key, BaseKeysym(code));
  event.Shift = ShiftState();
  Queue_.Push(event);
  if (!Down) return;
  // The Char event reuses the KeyDown's window, key and shift. Example: a typing 0x61 is pushed;
  // Enter (0x0D), Ctrl+C (0x03) and keys with no character (0) are not.
  uint32_t character = xkb_state_key_get_utf32(KeyState_, code);
  if (character < 0x20 || character == 0x7F) return;
  event.Kind = TInputKind::Char;
  event.Char = character;
  Queue_.Push(event);
}

void TWaylandInput::PointerAt(wl_surface* Surface, double X, double Y) {
  TWindowHandle window = 0;
  // The lookup also fills PointerView_, which PointerMoved adds to the surface coordinates.
  if (!SurfaceLookup_(Surface, window, PointerView_)) {
    PointerFocus_ = 0;
    return;
  }
  PointerFocus_ = window;
  PointerMoved(X, Y);
}

// While the program holds a button the pointer is its own, over the frame too, as the
// desktops' own frames behave.
bool TWaylandInput::OfferToFrame(TFramePointer::TStep Step, bool Primary, uint32_t Serial) {
  // The Left step is offered even while buttons are held, so the frame always learns the pointer
  // has gone.
  if (PointerFocus_ == 0 || !Frame_ || (ButtonsDown_ != 0 && Step != TFramePointer::Left)) return false;
  return Frame_({PointerFocus_, Step, PointerX_, PointerY_, Primary, Serial});
}

void TWaylandInput::PointerMoved(double X, double Y) {
  if (PointerFocus_ == 0) return;
  // Surface coordinates are truncated and shifted by the view's origin. Example: view Left 100, X
  // 12.7 gives PointerX_ 112.
  PointerX_ = PointerView_.Left + int32_t(X);
  PointerY_ = PointerView_.Top + int32_t(Y);
  if (OfferToFrame(TFramePointer::Moved)) return;
  TInputEvent event;
  event.Kind = TInputKind::MouseMove;
  event.Window = PointerFocus_;
  event.X = PointerX_;
  event.Y = PointerY_;
  event.Shift = ShiftState();
  Queue_.Push(event);
}

void TWaylandInput::PointerButton(uint32_t Code, bool Down, uint32_t Serial) {
  TInputEvent event;
  uint32_t flag = 0;
  if (!ButtonOf(Code, event.Button, flag)) return;
  // This test comes before the focus test so that a frame's release never reaches the program as a
  // MouseUp, even after the pointer has left every window.
  if (!Down && (FrameButtons_ & flag) != 0) {
    FrameButtons_ &= ~flag;
    OfferToFrame(TFramePointer::Released, Code == BTN_LEFT, Serial);
    return;
  }
  if (PointerFocus_ == 0) return;
  // A press means any earlier one was released, even where the compositor kept the release.
  if (Down) FrameButtons_ &= ~flag;
  // A press the frame takes is remembered in FrameButtons_ and leaves ButtonsDown_ and the queue
  // untouched.
  if (Down && OfferToFrame(TFramePointer::Pressed, Code == BTN_LEFT, Serial)) {
    FrameButtons_ |= flag;
    return;
  }
  ButtonsDown_ = Down ? (ButtonsDown_ | flag) : (ButtonsDown_ & ~flag);
  event.Kind = Down ? TInputKind::MouseDown : TInputKind::MouseUp;
  event.Window = PointerFocus_;
  event.X = PointerX_;
  event.Y = PointerY_;
  event.Shift = ShiftState();
  Queue_.Push(event);
}

void TWaylandInput::SetCursorVisible(bool Visible) {
  CursorVisible_ = Visible;
  // Hiding applies at once with the latest enter serial, flushed so it does not wait for the next
  // dispatch; with no pointer window the cursor is hidden at the next enter.
  if (!Visible && Pointer_ != nullptr && PointerFocus_ != 0) {
    wl_pointer_set_cursor(Pointer_, PointerSerial_, nullptr, 0, 0);
    Connection_.Flush();
  }
}

// The keyboard goes to the saver's surface, or to a dialog's own; while a window holds the
// grab, keys go to it instead.
void TWaylandInput::SetGrab(TWindowHandle Window) {
  // A window that no longer exists counts as no grab; setting the grab it already has keeps the
  // held keys.
  if (Window != 0 && !WindowExists_(Window)) Window = 0;
  if (Window == Grab_) return;
  Grab_ = Window;
  KeysChangedHands();
}

// Keys pressed for one window never reach the next: the key that ends the saver must not
// type into the prompt it opens. Its queued events go, and its release is dropped.
void TWaylandInput::KeysChangedHands() {
  // Clearing HeldKeys_ makes KeyEvent drop the releases of keys pressed before the change.
  Queue_.KeysChangedHands([this](TKeyGate&) { HeldKeys_.clear(); });
}

void TWaylandInput::WindowHidden(TWindowHandle Window) {
  if (KeyboardFocus_ == Window) KeyboardFocus_ = 0;
  if (PointerFocus_ == Window) PointerFocus_ = 0;
}

void TWaylandInput::WindowGone(TWindowHandle Window) {
  // A grab that goes with its window ends without clearing held keys.
  if (Grab_ == Window) Grab_ = 0;
  WindowHidden(Window);
}

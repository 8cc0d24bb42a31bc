// Input: the seat's keyboard (through xkbcommon) and pointer, translated into the program's
// events for the window whose surface has them.
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include "platform/backends/wayland/WaylandBackend.h"
#include "platform/backends/wayland/WaylandKeyMap.h"

namespace {

bool ButtonOf(uint32_t code, TMouseButton& button, uint32_t& flag) {
  switch (code) {
    case BTN_LEFT: button = mbLeft; flag = ssLeft; return true;
    case BTN_RIGHT: button = mbRight; flag = ssRight; return true;
    case BTN_MIDDLE: button = mbMiddle; flag = ssMiddle; return true;
    default: return false;
  }
}

}  // namespace

void TWaylandBackend::OnSeatName(void*, wl_seat*, const char*) {}

void TWaylandBackend::SetUpInputListeners() {
  static const wl_seat_listener listener = {OnSeatCapabilities, OnSeatName};
  wl_seat_add_listener(Seat_, &listener, this);
}

void TWaylandBackend::OnSeatCapabilities(void* Data, wl_seat* Seat, uint32_t Capabilities) {
  auto* self = static_cast<TWaylandBackend*>(Data);
  // The listeners are local classes: they reach the backend's private parts as its members do.
  struct TKeyboard {
    static void Keymap(void* Data, wl_keyboard*, uint32_t Format, int32_t Fd, uint32_t Size) {
      auto* self = static_cast<TWaylandBackend*>(Data);
      if (Format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) self->KeymapArrived(Fd, Size);
      close(Fd);
    }
    static void Enter(void* Data, wl_keyboard*, uint32_t, wl_surface* Surface, wl_array*) {
      auto* self = static_cast<TWaylandBackend*>(Data);
      TWindow* window = self->WindowOf(Surface);
      TWindowHandle focus = window != nullptr ? window->Handle : 0;
      if (focus != self->KeyboardFocus_ && self->Grab_ == 0) self->KeysChangedHands();
      self->KeyboardFocus_ = focus;
    }
    static void Leave(void* Data, wl_keyboard*, uint32_t, wl_surface* Surface) {
      auto* self = static_cast<TWaylandBackend*>(Data);
      if (TWindow* window = self->WindowOf(Surface); window != nullptr && self->KeyboardFocus_ == window->Handle)
        self->KeyboardFocus_ = 0;
    }
    static void Key(void* Data, wl_keyboard*, uint32_t, uint32_t, uint32_t Key, uint32_t State) {
      static_cast<TWaylandBackend*>(Data)->KeyEvent(Key, State == WL_KEYBOARD_KEY_STATE_PRESSED);
    }
    static void Modifiers(void* Data, wl_keyboard*, uint32_t, uint32_t Depressed, uint32_t Latched, uint32_t Locked,
                          uint32_t Group) {
      auto* self = static_cast<TWaylandBackend*>(Data);
      if (self->KeyState_ != nullptr) xkb_state_update_mask(self->KeyState_, Depressed, Latched, Locked, 0, 0, Group);
    }
    static void RepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}
  };
  struct TPointer {
    static void Enter(void* Data, wl_pointer* Pointer, uint32_t Serial, wl_surface* Surface, wl_fixed_t X,
                      wl_fixed_t Y) {
      auto* self = static_cast<TWaylandBackend*>(Data);
      self->PointerSerial_ = Serial;
      if (!self->CursorVisible_) wl_pointer_set_cursor(Pointer, Serial, nullptr, 0, 0);
      self->PointerAt(Surface, wl_fixed_to_double(X), wl_fixed_to_double(Y));
    }
    static void Leave(void* Data, wl_pointer*, uint32_t, wl_surface*) {
      static_cast<TWaylandBackend*>(Data)->PointerFocus_ = 0;
    }
    static void Motion(void* Data, wl_pointer*, uint32_t, wl_fixed_t X, wl_fixed_t Y) {
      auto* self = static_cast<TWaylandBackend*>(Data);
      if (self->PointerFocus_ == 0) return;
      TInputEvent event;
      event.Kind = TInputKind::MouseMove;
      event.Window = self->PointerFocus_;
      event.X = self->PointerView_.Left + int32_t(wl_fixed_to_double(X));
      event.Y = self->PointerView_.Top + int32_t(wl_fixed_to_double(Y));
      event.Shift = self->ShiftState();
      self->PointerX_ = event.X;
      self->PointerY_ = event.Y;
      self->Push(event);
    }
    static void Button(void* Data, wl_pointer*, uint32_t, uint32_t, uint32_t Code, uint32_t State) {
      auto* self = static_cast<TWaylandBackend*>(Data);
      TInputEvent event;
      uint32_t flag = 0;
      if (self->PointerFocus_ == 0 || !ButtonOf(Code, event.Button, flag)) return;
      bool down = State == WL_POINTER_BUTTON_STATE_PRESSED;
      self->ButtonsDown_ = down ? (self->ButtonsDown_ | flag) : (self->ButtonsDown_ & ~flag);
      event.Kind = down ? TInputKind::MouseDown : TInputKind::MouseUp;
      event.Window = self->PointerFocus_;
      event.X = self->PointerX_;
      event.Y = self->PointerY_;
      event.Shift = self->ShiftState();
      self->Push(event);
    }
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
  if (keyboard && self->Keyboard_ == nullptr) {
    self->Keyboard_ = wl_seat_get_keyboard(Seat);
    wl_keyboard_add_listener(self->Keyboard_, &keyboardListener, self);
  } else if (!keyboard && self->Keyboard_ != nullptr) {
    wl_keyboard_destroy(self->Keyboard_);
    self->Keyboard_ = nullptr;
  }
  if (pointer && self->Pointer_ == nullptr) {
    self->Pointer_ = wl_seat_get_pointer(Seat);
    wl_pointer_add_listener(self->Pointer_, &pointerListener, self);
  } else if (!pointer && self->Pointer_ != nullptr) {
    wl_pointer_destroy(self->Pointer_);
    self->Pointer_ = nullptr;
  }
}

void TWaylandBackend::KeymapArrived(int Fd, uint32_t Size) {
  void* text = mmap(nullptr, Size, PROT_READ, MAP_PRIVATE, Fd, 0);
  if (text == MAP_FAILED) return;
  xkb_keymap* keymap = xkb_keymap_new_from_string(Xkb_, static_cast<const char*>(text), XKB_KEYMAP_FORMAT_TEXT_V1,
                                                  XKB_KEYMAP_COMPILE_NO_FLAGS);
  munmap(text, Size);
  if (keymap == nullptr) return;
  if (KeyState_ != nullptr) xkb_state_unref(KeyState_);
  if (Keymap_ != nullptr) xkb_keymap_unref(Keymap_);
  Keymap_ = keymap;
  KeyState_ = xkb_state_new(keymap);
}

TShiftState TWaylandBackend::ShiftState() const {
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
uint32_t TWaylandBackend::BaseKeysym(uint32_t Code) const {
  const xkb_keysym_t* syms = nullptr;
  xkb_layout_index_t layout = xkb_state_key_get_layout(KeyState_, Code);
  if (layout == XKB_LAYOUT_INVALID) layout = 0;
  int count = xkb_keymap_key_get_syms_by_level(Keymap_, Code, layout, 0, &syms);
  return count == 1 ? syms[0] : xkb_state_key_get_one_sym(KeyState_, Code);
}

// Keys go to the window holding the input grab, else to the one whose surface has the
// keyboard. The characters of keys that type control characters are the window layer's to
// make.
void TWaylandBackend::KeyEvent(uint32_t Key, bool Down) {
  TWindowHandle target = Grab_ != 0 ? Grab_ : KeyboardFocus_;
  if (!Down) {
    auto held = HeldKeys_.find(Key);
    if (held == HeldKeys_.end()) return;
    target = held->second;
    HeldKeys_.erase(held);
  }
  if (target == 0 || Find(target) == nullptr || KeyState_ == nullptr) return;
  if (Down) HeldKeys_[Key] = target;
  xkb_keycode_t code = Key + 8;  // evdev to XKB
  TInputEvent event;
  event.Kind = Down ? TInputKind::KeyDown : TInputKind::KeyUp;
  event.Window = target;
  event.Key = VirtualKeyOfEvdev(Key, BaseKeysym(code));
  event.Shift = ShiftState();
  Push(event);
  if (!Down) return;
  uint32_t character = xkb_state_key_get_utf32(KeyState_, code);
  if (character < 0x20 || character == 0x7F) return;
  event.Kind = TInputKind::Char;
  event.Char = character;
  Push(event);
}

void TWaylandBackend::PointerAt(wl_surface* Surface, double X, double Y) {
  TSurface* part = nullptr;
  TWindow* window = WindowOf(Surface, &part);
  PointerFocus_ = window != nullptr ? window->Handle : 0;
  if (window == nullptr) return;
  PointerView_ = part->View;
  TInputEvent event;
  event.Kind = TInputKind::MouseMove;
  event.Window = window->Handle;
  event.X = PointerView_.Left + int32_t(X);
  event.Y = PointerView_.Top + int32_t(Y);
  event.Shift = ShiftState();
  PointerX_ = event.X;
  PointerY_ = event.Y;
  Push(event);
}

void TWaylandBackend::SetCursorVisible(bool Visible) {
  CursorVisible_ = Visible;
  if (!Visible && Pointer_ != nullptr && PointerFocus_ != 0) {
    wl_pointer_set_cursor(Pointer_, PointerSerial_, nullptr, 0, 0);
    Flush();
  }
}

#pragma once
// Wayland's keys as the window layer's virtual key codes.

#include <cstdint>

// The virtual key code for a key: its evdev code (wl_keyboard.key) and the keysym the
// keymap gives it. The keysym decides, as virtual keys follow the layout; the code only
// places a letter of another script (or a shifted digit) where it sits on a US keyboard.
// Keys without a virtual key of their own give kUnmappedWaylandKey, so that a handler that
// reacts to every key still sees them.
uint16_t VirtualKeyOfEvdev(uint32_t EvdevCode, uint32_t Keysym);

constexpr uint16_t kUnmappedWaylandKey = 0xFF;

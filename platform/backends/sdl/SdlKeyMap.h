#pragma once
// SDL's keys as the window layer's virtual key codes.

#include <cstdint>

// The virtual key code for an SDL key (keycode and scancode of the event). Letters and digits
// follow the keyboard layout, as virtual keys do; keys without a virtual key of their own
// give kUnmappedKey, so that a handler that reacts to every key still sees them.
uint16_t VirtualKeyOf(int32_t keycode, int32_t scancode);

constexpr uint16_t kUnmappedKey = 0xFF;

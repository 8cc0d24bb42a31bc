/*
 * Maps an SDL key to a virtual key code by trying, in order: fixed keys and function keys by
 * scancode; letters, digits and punctuation by keycode, so the layout decides; then letters and
 * digits by scancode; and finally kUnmappedKey.
 */
#include "platform/backends/sdl/SdlKeyMap.h"

#include <SDL.h>

#include <unordered_map>

#include "platform/ui/Messages.h"

namespace {

// Keys that sit at fixed places whatever the layout: looked up by scancode.
const std::unordered_map<int32_t, uint16_t>& ScancodeKeys() {
  // Built once, on first use. Left and right modifier keys give the same code, and keypad keys are
  // found by scancode, whatever keycode SDL reports for them.
  static const std::unordered_map<int32_t, uint16_t> keys = {
      {SDL_SCANCODE_RETURN, VK_RETURN},      {SDL_SCANCODE_KP_ENTER, VK_RETURN},
      {SDL_SCANCODE_ESCAPE, VK_ESCAPE},      {SDL_SCANCODE_BACKSPACE, VK_BACK},
      {SDL_SCANCODE_TAB, VK_TAB},            {SDL_SCANCODE_SPACE, VK_SPACE},
      {SDL_SCANCODE_LSHIFT, VK_SHIFT},       {SDL_SCANCODE_RSHIFT, VK_SHIFT},
      {SDL_SCANCODE_LCTRL, VK_CONTROL},      {SDL_SCANCODE_RCTRL, VK_CONTROL},
      {SDL_SCANCODE_LALT, VK_MENU},          {SDL_SCANCODE_RALT, VK_MENU},
      {SDL_SCANCODE_LGUI, VK_LWIN},       {SDL_SCANCODE_RGUI, VK_RWIN},
      {SDL_SCANCODE_APPLICATION, VK_APPS},   {SDL_SCANCODE_PAGEUP, VK_PRIOR},
      {SDL_SCANCODE_PAGEDOWN, VK_NEXT},      {SDL_SCANCODE_END, VK_END},
      {SDL_SCANCODE_HOME, VK_HOME},          {SDL_SCANCODE_LEFT, VK_LEFT},
      {SDL_SCANCODE_UP, VK_UP},              {SDL_SCANCODE_RIGHT, VK_RIGHT},
      {SDL_SCANCODE_DOWN, VK_DOWN},          {SDL_SCANCODE_INSERT, VK_INSERT},
      {SDL_SCANCODE_DELETE, VK_DELETE},      {SDL_SCANCODE_PAUSE, VK_PAUSE},
      {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},   {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT},
      {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK}, {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},
      {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY}, {SDL_SCANCODE_KP_PLUS, VK_ADD},
      {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},  {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL},
      {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},   {SDL_SCANCODE_KP_0, VK_NUMPAD0},
      {SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1},   {SDL_SCANCODE_KP_2, VK_NUMPAD0 + 2},
      {SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3},   {SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4},
      {SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5},   {SDL_SCANCODE_KP_6, VK_NUMPAD0 + 6},
      {SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7},   {SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8},
      {SDL_SCANCODE_KP_9, VK_NUMPAD0 + 9},   {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102},
  };
  return keys;
}

// Punctuation follows the layout, like letters.
const std::unordered_map<int32_t, uint16_t>& PunctuationKeys() {
  // Keyed by keycode, so the code goes with the character the layout puts on the key, not with the
  // key's place.
  static const std::unordered_map<int32_t, uint16_t> keys = {
      {SDLK_SEMICOLON, VK_OEM_1}, {SDLK_EQUALS, VK_OEM_PLUS},
      {SDLK_COMMA, VK_OEM_COMMA},         {SDLK_MINUS, VK_OEM_MINUS},
      {SDLK_PERIOD, VK_OEM_PERIOD},       {SDLK_SLASH, VK_OEM_2},
      {SDLK_BACKQUOTE, VK_OEM_3},     {SDLK_LEFTBRACKET, VK_OEM_4},
      {SDLK_BACKSLASH, VK_OEM_5}, {SDLK_RIGHTBRACKET, VK_OEM_6},
      {SDLK_QUOTE, VK_OEM_7},
  };
  return keys;
}

}  // namespace

uint16_t VirtualKeyOf(int32_t keycode, int32_t scancode) {
  // Scancodes come first: Return and keypad Enter both give VK_RETURN before the keycode is looked
  // at.
  if (auto it = ScancodeKeys().find(scancode); it != ScancodeKeys().end()) return it->second;
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
    return uint16_t(VK_F1 + (scancode - SDL_SCANCODE_F1));
  // F13 to F24 continue after the twelve: F15 gives VK_F1 + 14.
  if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24)
    return uint16_t(VK_F1 + 12 + (scancode - SDL_SCANCODE_F13));
  // SDL's letter keycodes are lower case: SDLK_q gives 'A' + 16, that is 'Q'.
  if (keycode >= SDLK_a && keycode <= SDLK_z) return uint16_t('A' + (keycode - SDLK_a));
  // SDL's digit keycodes are the ASCII digits, so they pass through unchanged.
  if (keycode >= SDLK_0 && keycode <= SDLK_9) return uint16_t(keycode);
  if (auto it = PunctuationKeys().find(keycode); it != PunctuationKeys().end()) return it->second;
  // A letter of a layout other than the Latin one: its scancode's place on a US keyboard.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return uint16_t('A' + (scancode - SDL_SCANCODE_A));
  // SDL_SCANCODE_0 comes after 9 among the scancodes, so it is handled on its own below.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
    return uint16_t('1' + (scancode - SDL_SCANCODE_1));
  if (scancode == SDL_SCANCODE_0) return '0';
  // A punctuation key of a non-Latin layout ends here too, since punctuation is looked up only by
  // keycode.
  return kUnmappedKey;
}

#include "platform/backends/sdl/SdlKeyMap.h"

#include <SDL.h>

#include <unordered_map>

#include "platform/ui/Messages.h"

namespace {

// Virtual keys the window layer has no name for yet.
constexpr uint16_t kVkPause = 0x13, kVkCapital = 0x14, kVkSnapshot = 0x2C, kVkLeftWin = 0x5B,
                   kVkRightWin = 0x5C, kVkApps = 0x5D, kVkNumpad0 = 0x60, kVkMultiply = 0x6A,
                   kVkAdd = 0x6B, kVkSubtract = 0x6D, kVkDecimal = 0x6E, kVkDivide = 0x6F,
                   kVkNumLock = 0x90, kVkScroll = 0x91, kVkOemSemicolon = 0xBA,
                   kVkOemPlus = 0xBB, kVkOemComma = 0xBC, kVkOemMinus = 0xBD,
                   kVkOemPeriod = 0xBE, kVkOemSlash = 0xBF, kVkOemTilde = 0xC0,
                   kVkOemOpenBracket = 0xDB, kVkOemBackslash = 0xDC,
                   kVkOemCloseBracket = 0xDD, kVkOemQuote = 0xDE, kVkOem102 = 0xE2;

// Keys that sit at fixed places whatever the layout: looked up by scancode.
const std::unordered_map<int32_t, uint16_t>& ScancodeKeys() {
  static const std::unordered_map<int32_t, uint16_t> keys = {
      {SDL_SCANCODE_RETURN, VK_RETURN},      {SDL_SCANCODE_KP_ENTER, VK_RETURN},
      {SDL_SCANCODE_ESCAPE, VK_ESCAPE},      {SDL_SCANCODE_BACKSPACE, VK_BACK},
      {SDL_SCANCODE_TAB, VK_TAB},            {SDL_SCANCODE_SPACE, VK_SPACE},
      {SDL_SCANCODE_LSHIFT, VK_SHIFT},       {SDL_SCANCODE_RSHIFT, VK_SHIFT},
      {SDL_SCANCODE_LCTRL, VK_CONTROL},      {SDL_SCANCODE_RCTRL, VK_CONTROL},
      {SDL_SCANCODE_LALT, VK_MENU},          {SDL_SCANCODE_RALT, VK_MENU},
      {SDL_SCANCODE_LGUI, kVkLeftWin},       {SDL_SCANCODE_RGUI, kVkRightWin},
      {SDL_SCANCODE_APPLICATION, kVkApps},   {SDL_SCANCODE_PAGEUP, VK_PRIOR},
      {SDL_SCANCODE_PAGEDOWN, VK_NEXT},      {SDL_SCANCODE_END, VK_END},
      {SDL_SCANCODE_HOME, VK_HOME},          {SDL_SCANCODE_LEFT, VK_LEFT},
      {SDL_SCANCODE_UP, VK_UP},              {SDL_SCANCODE_RIGHT, VK_RIGHT},
      {SDL_SCANCODE_DOWN, VK_DOWN},          {SDL_SCANCODE_INSERT, VK_INSERT},
      {SDL_SCANCODE_DELETE, VK_DELETE},      {SDL_SCANCODE_PAUSE, kVkPause},
      {SDL_SCANCODE_CAPSLOCK, kVkCapital},   {SDL_SCANCODE_PRINTSCREEN, kVkSnapshot},
      {SDL_SCANCODE_NUMLOCKCLEAR, kVkNumLock}, {SDL_SCANCODE_SCROLLLOCK, kVkScroll},
      {SDL_SCANCODE_KP_MULTIPLY, kVkMultiply}, {SDL_SCANCODE_KP_PLUS, kVkAdd},
      {SDL_SCANCODE_KP_MINUS, kVkSubtract},  {SDL_SCANCODE_KP_PERIOD, kVkDecimal},
      {SDL_SCANCODE_KP_DIVIDE, kVkDivide},   {SDL_SCANCODE_KP_0, kVkNumpad0},
      {SDL_SCANCODE_KP_1, kVkNumpad0 + 1},   {SDL_SCANCODE_KP_2, kVkNumpad0 + 2},
      {SDL_SCANCODE_KP_3, kVkNumpad0 + 3},   {SDL_SCANCODE_KP_4, kVkNumpad0 + 4},
      {SDL_SCANCODE_KP_5, kVkNumpad0 + 5},   {SDL_SCANCODE_KP_6, kVkNumpad0 + 6},
      {SDL_SCANCODE_KP_7, kVkNumpad0 + 7},   {SDL_SCANCODE_KP_8, kVkNumpad0 + 8},
      {SDL_SCANCODE_KP_9, kVkNumpad0 + 9},   {SDL_SCANCODE_NONUSBACKSLASH, kVkOem102},
  };
  return keys;
}

// Punctuation follows the layout, like letters.
const std::unordered_map<int32_t, uint16_t>& PunctuationKeys() {
  static const std::unordered_map<int32_t, uint16_t> keys = {
      {SDLK_SEMICOLON, kVkOemSemicolon}, {SDLK_EQUALS, kVkOemPlus},
      {SDLK_COMMA, kVkOemComma},         {SDLK_MINUS, kVkOemMinus},
      {SDLK_PERIOD, kVkOemPeriod},       {SDLK_SLASH, kVkOemSlash},
      {SDLK_BACKQUOTE, kVkOemTilde},     {SDLK_LEFTBRACKET, kVkOemOpenBracket},
      {SDLK_BACKSLASH, kVkOemBackslash}, {SDLK_RIGHTBRACKET, kVkOemCloseBracket},
      {SDLK_QUOTE, kVkOemQuote},
  };
  return keys;
}

}  // namespace

uint16_t VirtualKeyOf(int32_t keycode, int32_t scancode) {
  if (auto it = ScancodeKeys().find(scancode); it != ScancodeKeys().end()) return it->second;
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
    return uint16_t(VK_F1 + (scancode - SDL_SCANCODE_F1));
  if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24)
    return uint16_t(VK_F1 + 12 + (scancode - SDL_SCANCODE_F13));
  if (keycode >= SDLK_a && keycode <= SDLK_z) return uint16_t('A' + (keycode - SDLK_a));
  if (keycode >= SDLK_0 && keycode <= SDLK_9) return uint16_t(keycode);
  if (auto it = PunctuationKeys().find(keycode); it != PunctuationKeys().end()) return it->second;
  // A letter of a layout other than the Latin one: its scancode's place on a US keyboard.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return uint16_t('A' + (scancode - SDL_SCANCODE_A));
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
    return uint16_t('1' + (scancode - SDL_SCANCODE_1));
  if (scancode == SDL_SCANCODE_0) return '0';
  return kUnmappedKey;
}

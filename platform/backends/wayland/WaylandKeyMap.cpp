/*
 * Turns a key event's evdev code and keysym into a virtual key code by trying rules in a fixed
 * order: named keys by keysym, then the function-key and keypad-digit ranges, Latin letters and
 * digits, punctuation by keysym, and last the key's place on a US keyboard by evdev code. The
 * three tables are function-local statics, built once on first use and only read after that. The
 * first rule that matches wins, so a keysym is always preferred to the key's position.
 */
#include "platform/backends/wayland/WaylandKeyMap.h"

#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <unordered_map>

#include "platform/ui/Messages.h"

namespace {

// Keys that name themselves whatever the layout, by keysym: a keymap need not put them at
// their usual codes (a virtual keyboard makes up its own).
const std::unordered_map<uint32_t, uint16_t>& NamedKeys() {
  // The keypad's navigation keysyms share the virtual keys of the main block, so with Num Lock off
  // the keypad arrows act as arrows. ISO_Level3_Shift gives VK_MENU like the Alt keys.
  static const std::unordered_map<uint32_t, uint16_t> keys = {
      {XKB_KEY_Return, VK_RETURN},        {XKB_KEY_KP_Enter, VK_RETURN},     {XKB_KEY_Escape, VK_ESCAPE},
      {XKB_KEY_BackSpace, VK_BACK},       {XKB_KEY_Tab, VK_TAB},             {XKB_KEY_ISO_Left_Tab, VK_TAB},
      {XKB_KEY_space, VK_SPACE},          {XKB_KEY_Shift_L, VK_SHIFT},       {XKB_KEY_Shift_R, VK_SHIFT},
      {XKB_KEY_Control_L, VK_CONTROL},    {XKB_KEY_Control_R, VK_CONTROL},   {XKB_KEY_Alt_L, VK_MENU},
      {XKB_KEY_Alt_R, VK_MENU},           {XKB_KEY_ISO_Level3_Shift, VK_MENU}, {XKB_KEY_Super_L, VK_LWIN},
      {XKB_KEY_Super_R, VK_RWIN},     {XKB_KEY_Menu, VK_APPS},           {XKB_KEY_Prior, VK_PRIOR},
      {XKB_KEY_Next, VK_NEXT},            {XKB_KEY_End, VK_END},             {XKB_KEY_Home, VK_HOME},
      {XKB_KEY_Left, VK_LEFT},            {XKB_KEY_Up, VK_UP},               {XKB_KEY_Right, VK_RIGHT},
      {XKB_KEY_Down, VK_DOWN},            {XKB_KEY_Insert, VK_INSERT},       {XKB_KEY_Delete, VK_DELETE},
      {XKB_KEY_Pause, VK_PAUSE},          {XKB_KEY_Caps_Lock, VK_CAPITAL},   {XKB_KEY_Print, VK_SNAPSHOT},
      {XKB_KEY_Num_Lock, VK_NUMLOCK},     {XKB_KEY_Scroll_Lock, VK_SCROLL},  {XKB_KEY_KP_Multiply, VK_MULTIPLY},
      {XKB_KEY_KP_Add, VK_ADD},           {XKB_KEY_KP_Subtract, VK_SUBTRACT}, {XKB_KEY_KP_Decimal, VK_DECIMAL},
      {XKB_KEY_KP_Divide, VK_DIVIDE},     {XKB_KEY_KP_Prior, VK_PRIOR},      {XKB_KEY_KP_Next, VK_NEXT},
      {XKB_KEY_KP_End, VK_END},           {XKB_KEY_KP_Home, VK_HOME},        {XKB_KEY_KP_Left, VK_LEFT},
      {XKB_KEY_KP_Up, VK_UP},             {XKB_KEY_KP_Right, VK_RIGHT},      {XKB_KEY_KP_Down, VK_DOWN},
      {XKB_KEY_KP_Insert, VK_INSERT},     {XKB_KEY_KP_Delete, VK_DELETE},    {XKB_KEY_less, VK_OEM_102},
  };
  return keys;
}

const std::unordered_map<uint32_t, uint16_t>& PunctuationKeys() {
  // A US key's shifted and unshifted symbols share one virtual key, so ';' and ':' both give
  // VK_OEM_1 whichever level the keymap reports. '<' is not here: NamedKeys is checked first and
  // gives it VK_OEM_102.
  static const std::unordered_map<uint32_t, uint16_t> keys = {
      {XKB_KEY_semicolon, VK_OEM_1}, {XKB_KEY_colon, VK_OEM_1},
      {XKB_KEY_equal, VK_OEM_PLUS},          {XKB_KEY_plus, VK_OEM_PLUS},
      {XKB_KEY_comma, VK_OEM_COMMA},
      {XKB_KEY_minus, VK_OEM_MINUS},         {XKB_KEY_underscore, VK_OEM_MINUS},
      {XKB_KEY_period, VK_OEM_PERIOD},       {XKB_KEY_greater, VK_OEM_PERIOD},
      {XKB_KEY_slash, VK_OEM_2},         {XKB_KEY_question, VK_OEM_2},
      {XKB_KEY_grave, VK_OEM_3},         {XKB_KEY_asciitilde, VK_OEM_3},
      {XKB_KEY_bracketleft, VK_OEM_4}, {XKB_KEY_braceleft, VK_OEM_4},
      {XKB_KEY_backslash, VK_OEM_5}, {XKB_KEY_bar, VK_OEM_5},
      {XKB_KEY_bracketright, VK_OEM_6}, {XKB_KEY_braceright, VK_OEM_6},
      {XKB_KEY_apostrophe, VK_OEM_7},    {XKB_KEY_quotedbl, VK_OEM_7},
  };
  return keys;
}

// Where the letters and digits sit on a US keyboard: the virtual key of a letter of another
// script.
const std::unordered_map<uint32_t, uint16_t>& UsPositions() {
  // Evdev numbers each letter row consecutively, so a row's codes are its first key plus an
  // offset: in the second row, i = 2 gives KEY_A + 2, which maps to 'D'.
  static const std::unordered_map<uint32_t, uint16_t> keys = [] {
    std::unordered_map<uint32_t, uint16_t> map;
    const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    const uint32_t firsts[] = {KEY_Q, KEY_A, KEY_Z};
    for (int row = 0; row < 3; ++row)
      for (int i = 0; rows[row][i] != '\0'; ++i) map[firsts[row] + uint32_t(i)] = uint16_t(rows[row][i]);
    // KEY_0 comes after KEY_9 in evdev, not before KEY_1, so it is set apart; KEY_3 gives '1' + 2
    // = '3'.
    for (uint32_t code = KEY_1; code <= KEY_9; ++code) map[code] = uint16_t('1' + (code - KEY_1));
    map[KEY_0] = '0';
    return map;
  }();
  return keys;
}

}  // namespace

uint16_t VirtualKeyOfEvdev(uint32_t EvdevCode, uint32_t Keysym) {
  if (auto it = NamedKeys().find(Keysym); it != NamedKeys().end()) return it->second;
  // F5 gives VK_F1 + 4; the range runs up to F24, the last of VK_F1's run of 24.
  if (Keysym >= XKB_KEY_F1 && Keysym <= XKB_KEY_F24) return uint16_t(VK_F1 + (Keysym - XKB_KEY_F1));
  if (Keysym >= XKB_KEY_KP_0 && Keysym <= XKB_KEY_KP_9) return uint16_t(VK_NUMPAD0 + (Keysym - XKB_KEY_KP_0));
  // Lower-case letters map to the upper-case virtual key: 'q' gives 'A' + 16 = 'Q'.
  if (Keysym >= XKB_KEY_a && Keysym <= XKB_KEY_z) return uint16_t('A' + (Keysym - XKB_KEY_a));
  // Keysyms for A to Z and 0 to 9 equal their ASCII codes, which are also their virtual keys.
  if (Keysym >= XKB_KEY_A && Keysym <= XKB_KEY_Z) return uint16_t(Keysym);
  if (Keysym >= XKB_KEY_0 && Keysym <= XKB_KEY_9) return uint16_t(Keysym);
  if (auto it = PunctuationKeys().find(Keysym); it != PunctuationKeys().end()) return it->second;
  // A letter of another script, or a shifted digit: the key's place on a US keyboard.
  if (auto it = UsPositions().find(EvdevCode); it != UsPositions().end()) return it->second;
  return kUnmappedWaylandKey;
}

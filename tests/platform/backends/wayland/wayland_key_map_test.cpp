/*
 * Checks VirtualKeyOfEvdev, which turns a Linux evdev key code and the xkb keysym it typed into
 * the program's virtual key.
 */
#include "platform/backends/wayland/WaylandKeyMap.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include "platform/ui/Messages.h"

namespace {

TEST(WaylandKeyMapTest, TheKeysymNamesTheKeyAndTheCodeOnlyPlacesOtherScripts) {
  struct TCase {
    const char* Name;
    uint32_t Code;
    uint32_t Keysym;
    uint16_t Key;
  };
  // The keysym decides whenever it names a key, whatever the code: a French Q typing "a" gives
  // 'A', and wtype's made-up codes are ignored. The code is used only for a letter of another
  // script, so Cyrillic_a on KEY_F gives 'F'. A key with no virtual key gives kUnmappedWaylandKey.
  const TCase cases[] = {
      {"a letter", KEY_A, XKB_KEY_a, 'A'},
      {"a letter of a French keyboard where the US one has Q", KEY_Q, XKB_KEY_a, 'A'},
      {"a digit", KEY_1, XKB_KEY_1, '1'},
      {"Enter", KEY_ENTER, XKB_KEY_Return, VK_RETURN},
      {"Enter of the keypad", KEY_KPENTER, XKB_KEY_KP_Enter, VK_RETURN},
      {"Escape", KEY_ESC, XKB_KEY_Escape, VK_ESCAPE},
      {"Backspace", KEY_BACKSPACE, XKB_KEY_BackSpace, VK_BACK},
      {"right Shift", KEY_RIGHTSHIFT, XKB_KEY_Shift_R, VK_SHIFT},
      {"F1", KEY_F1, XKB_KEY_F1, VK_F1},
      {"F12, whose code is not next to F10's", KEY_F12, XKB_KEY_F12, uint16_t(VK_F1 + 11)},
      {"the keypad's 7 with Num Lock off", KEY_KP7, XKB_KEY_KP_Home, VK_HOME},
      {"comma", KEY_COMMA, XKB_KEY_comma, 0xBC},
      {"the key left of Z on a European keyboard", KEY_102ND, XKB_KEY_less, 0xE2},
      // A virtual keyboard (wtype) makes up its own codes: code 1 is usually Escape.
      {"an invented code typing a letter", KEY_ESC, XKB_KEY_a, 'A'},
      {"an invented code typing Enter", KEY_1, XKB_KEY_Return, VK_RETURN},
      {"a Cyrillic letter: its place on a US keyboard", KEY_F, XKB_KEY_Cyrillic_a, 'F'},
      {"a key with no virtual key", KEY_MUTE, XKB_KEY_XF86AudioMute, kUnmappedWaylandKey},
  };
  // The case's Name labels each failed expectation.
  for (const TCase& c : cases) EXPECT_EQ(VirtualKeyOfEvdev(c.Code, c.Keysym), c.Key) << c.Name;
}

}  // namespace

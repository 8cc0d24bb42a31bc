/*
 * Parses an input script into events on a headless world: each line gives a time and a verb,
 * World.At gets the time, then the matching World call runs. Key names go through VirtualKeyOf,
 * whose 0 for an unknown name becomes a usage error naming the line.
 */
#include "tools/tolvan-render/InputScript.h"

#include <cctype>
#include <sstream>
#include <utility>

#include "platform/backends/headless/HeadlessWorld.h"
#include "platform/ui/Messages.h"
#include "tools/tolvan-render/Options.h"

namespace {

std::string Lower(std::string Text) {
  // The cast to unsigned char keeps bytes above 127 out of the negative range that std::tolower
  // does not accept.
  for (char& c : Text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return Text;
}

const std::pair<const char*, uint16_t> kKeyNames[] = {
    {"shift", VK_SHIFT},   {"ctrl", VK_CONTROL},  {"control", VK_CONTROL}, {"alt", VK_MENU},
    {"esc", VK_ESCAPE},    {"escape", VK_ESCAPE}, {"enter", VK_RETURN},    {"return", VK_RETURN},
    {"space", VK_SPACE},   {"tab", VK_TAB},       {"backspace", VK_BACK},  {"delete", VK_DELETE},
    {"left", VK_LEFT},     {"right", VK_RIGHT},   {"up", VK_UP},           {"down", VK_DOWN},
    {"home", VK_HOME},     {"end", VK_END},       {"pageup", VK_PRIOR},    {"pagedown", VK_NEXT},
    {"insert", VK_INSERT},
};

}  // namespace

uint16_t VirtualKeyOf(const std::string& Name) {
  // Checked before the table, so "f" alone is the letter F, and "a" gives 'A', the virtual key of
  // that letter.
  if (Name.size() == 1 && std::isalnum(static_cast<unsigned char>(Name[0])))
    return uint16_t(std::toupper(static_cast<unsigned char>(Name[0])));
  const std::string lower = Lower(Name);
  for (const auto& [name, key] : kKeyNames)
    if (lower == name) return key;
  // F keys: "f5" gives VK_F1 + 4, and "f05" reads as 5 too. "f0" falls through to 0, and the stop
  // past 12 also keeps long digit runs from overflowing.
  if (lower.size() >= 2 && lower[0] == 'f') {
    int number = 0;
    for (size_t i = 1; i < lower.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(lower[i]))) return 0;
      number = number * 10 + (lower[i] - '0');
      if (number > 12) return 0;
    }
    if (number >= 1) return uint16_t(VK_F1 + number - 1);
  }
  return 0;
}

void QueueInputScript(const std::string& Text, THeadlessWorld& World) {
  std::istringstream lines(Text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    long long at = 0;
    std::string verb;
    if (!(words >> at)) {
      // A line with no leading number is skipped only when it is blank or its first non-blank
      // character is #.
      if (line.find_first_not_of(" \t") == std::string::npos || line[line.find_first_not_of(" \t")] == '#') continue;
      throw EUsageError{"input line " + std::to_string(number) + ": no time in \"" + line + "\""};
    }
    auto bad = [&](const std::string& why) {
      return EUsageError{"input line " + std::to_string(number) + ": " + why + " in \"" + line + "\""};
    };
    if (at < 0 || !(words >> verb)) throw bad("no event");
    World.At(at);
    if (verb == "key") {
      std::string name;
      words >> name;
      uint16_t key = VirtualKeyOf(name);
      // A key line with no name reaches here with an empty name, which VirtualKeyOf also maps to
      // 0.
      if (key == 0) throw bad("unknown key \"" + name + "\"");
      // A modifier key is passed with its own shift-state flag; every other key gets none.
      World.Key(key, key == VK_SHIFT ? ssShift : key == VK_CONTROL ? ssCtrl : key == VK_MENU ? ssAlt : 0);
    } else if (verb == "move" || verb == "click") {
      int32_t x = 0, y = 0;
      if (!(words >> x >> y)) throw bad("no position");
      if (verb == "move")
        World.MouseMove(x, y);
      else
        World.Click(x, y);
    } else if (verb == "type") {
      std::string text;
      std::getline(words, text);
      // Only the one space after the verb is dropped, so "type  hi" types " hi".
      if (!text.empty() && text.front() == ' ') text.erase(0, 1);
      World.Type(text);
    } else {
      throw bad("unknown event \"" + verb + "\"");
    }
  }
}

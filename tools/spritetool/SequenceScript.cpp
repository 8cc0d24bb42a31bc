/*
 * Converts between sequence list objects and a line-based text script. ParseSequenceScript cuts
 * the text into lines, skips blank lines and lines starting with #, splits the rest into words
 * with Words, and hands them to ParseLine. ParseLine appends a sequence or adds a step to the most
 * recent one. A TScriptError from any helper is rethrown with the file name and line number in
 * front. PrintSequenceScript goes the other way: it quotes names that the word splitter would
 * otherwise break and writes durations as decimals or as exact r48: bytes, so that Seconds can
 * read them back.
 */
#include "tools/spritetool/SequenceScript.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Name.h"
#include "platform/core/Real48.h"
#include "tools/spritetool/ToolSupport.h"

namespace {

// Marks errors that belong to one script line. Only these get the file:line prefix; other
// exceptions pass through unchanged.
class TScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// '\r' counts as space, so scripts with CRLF line ends parse the same.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Splits a line into words; a word in double quotes may hold anything, with escapes.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (true) {
    while (i < line.size() && IsSpace(line[i])) ++i;
    if (i >= line.size()) break;
    std::string word;
    if (line[i] != '"') {
      while (i < line.size() && !IsSpace(line[i])) {
        // An unquoted word may not contain a quote, so "ab\"c" is refused rather than guessed at.
        if (line[i] == '"') throw TScriptError("a quote inside a word");
        word += line[i++];
      }
      words.push_back(word);
      continue;
    }
    for (++i;; ++i) {
      if (i >= line.size()) throw TScriptError("a quoted name without its closing quote");
      const char c = line[i];
      if (c == '"') break;
      if (c != '\\') {
        word += c;
        continue;
      }
      if (++i >= line.size()) throw TScriptError("a backslash at the end of the line");
      // Inside quotes only \\, \" and \xHH are escapes; \xHH needs exactly two hex digits after
      // the x.
      if (line[i] == '\\' || line[i] == '"') {
        word += line[i];
      } else if (line[i] == 'x' && i + 2 < line.size() && HexDigit(line[i + 1]) >= 0 &&
                 HexDigit(line[i + 2]) >= 0) {
        word += char(HexDigit(line[i + 1]) * 16 + HexDigit(line[i + 2]));
        // Skips both hex digits; the loop's ++i then moves past the second one.
        i += 2;
      } else {
        throw TScriptError("unknown escape \\" + std::string(1, line[i]));
      }
    }
    // Steps past the closing quote.
    ++i;
    // A closing quote must be followed by space or the end of the line, so "a"b is refused.
    if (i < line.size() && !IsSpace(line[i])) throw TScriptError("text right after a closing quote");
    words.push_back(word);
  }
  return words;
}

std::string CheckedName(const std::string& name) {
  // Length is measured in bytes and checked against kNameCapacity before the name reaches SetName.
  if (name.size() > kNameCapacity) {
    throw TScriptError("\"" + name + "\" is longer than 80 characters");
  }
  return name;
}

int16_t Move(const std::string& text, const char* what) {
  errno = 0;
  char* end = nullptr;
  // Base 10 only, so "0x10" stops at the x and is refused. "40000" passes strtol but fails the
  // int16 range test.
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno != 0 || value < INT16_MIN || value > INT16_MAX) {
    throw TScriptError(std::string(what) + " \"" + text + "\" is not a whole number from -32768 to 32767");
  }
  return int16_t(value);
}

TReal48 Seconds(const std::string& text) {
  // "r48:" followed by exactly twelve hex digits gives the six bytes verbatim, for values no
  // decimal reproduces.
  if (text.rfind("r48:", 0) == 0) {
    TReal48 value;
    if (text.size() != 4 + 12) throw TScriptError("\"" + text + "\" needs twelve hexadecimal digits");
    for (size_t i = 0; i < 6; ++i) {
      const int high = HexDigit(text[4 + 2 * i]), low = HexDigit(text[5 + 2 * i]);
      if (high < 0 || low < 0) throw TScriptError("\"" + text + "\" is not hexadecimal");
      value.Bytes[i] = uint8_t(high * 16 + low);
    }
    return value;
  }
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(value)) {
    throw TScriptError("duration \"" + text + "\" is not a number of seconds");
  }
  try {
    return TReal48::FromDouble(value);
  } catch (const EConvertError& e) {
    // A conversion failure from FromDouble becomes a TScriptError so it also gets the file:line
    // prefix.
    throw TScriptError(e.Message);
  }
}

void ParseLine(const std::vector<std::string>& words, TSequenceList& list) {
  if (words[0] == "sequence") {
    if (words.size() != 2) throw TScriptError("expected: sequence NAME");
    auto sequence = std::make_unique<TSequence>();
    sequence->SetName(CheckedName(words[1]));
    list.Add(std::move(sequence));
    return;
  }
  if (words[0] == "step") {
    if (words.size() != 6) throw TScriptError("expected: step FRAME DX DY DZ SECONDS");
    // A step always goes to the last sequence added, so it needs a sequence line before it.
    if (list.Count() == 0) throw TScriptError("a step before the first sequence line");
    auto step = std::make_unique<TFrameRef>();
    step->SetFrameName(CheckedName(words[1]));
    step->SetDX(Move(words[2], "DX"));
    step->SetDY(Move(words[3], "DY"));
    step->SetDZ(Move(words[4], "DZ"));
    step->SetDuration(Seconds(words[5]));
    list.Sequences(list.Count() - 1)->Add(std::move(step));
    return;
  }
  throw TScriptError("unknown line \"" + words[0] + "\" (sequence or step expected)");
}

std::string Quoted(const std::string& name) {
  // A name starting with # is quoted so it cannot look like a comment. Whitespace, control
  // characters, quotes, backslashes and DEL also force quotes; for example, `my walk` is printed
  // as "my walk".
  bool plain = !name.empty() && name[0] != '#';
  for (unsigned char c : name) {
    if (c <= ' ' || c == '"' || c == '\\' || c == 0x7F) plain = false;
  }
  if (plain) return name;
  std::string out = "\"";
  for (unsigned char c : name) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c < ' ' || c == 0x7F) {
      // Room for \xHH and the terminating NUL.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += char(c);
    }
  }
  return out + "\"";
}

std::string SecondsText(const TReal48& duration) {
  // Falls back to r48: followed by twelve uppercase hex digits, which Seconds reads back byte for
  // byte.
  if (auto text = ShortestReal48Text(duration)) return *text;
  std::string hex = "r48:";
  char digits[3];
  for (uint8_t b : duration.Bytes) {
    std::snprintf(digits, sizeof digits, "%02X", b);
    hex += digits;
  }
  return hex;
}

}  // namespace

std::unique_ptr<TSequenceList> ParseSequenceScript(std::string_view text, const std::string& fileName) {
  auto list = std::make_unique<TSequenceList>();
  // Skipped lines are counted too, so reported numbers match the line numbers in the file.
  int lineNumber = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // A last line without a newline is still handled, and a final newline does not produce an
    // extra empty line.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos || line[first] == '#') continue;
    try {
      const auto words = Words(line);
      ParseLine(words, *list);
    } catch (const TScriptError& e) {
      // The message becomes, for example, "walk.txt:7: unknown line ...".
      throw std::runtime_error(fileName + ":" + std::to_string(lineNumber) + ": " + e.what());
    }
  }
  return list;
}

std::string PrintSequenceScript(const TSequenceList& list) {
  std::string out;
  for (int s = 0; s < list.Count(); ++s) {
    const TSequence& sequence = *list.Sequences(s);
    // A blank line separates sequences; the parser skips it.
    if (s > 0) out += "\n";
    out += "sequence " + Quoted(sequence.Name().Str()) + "\n";
    for (int i = 0; i < sequence.Count(); ++i) {
      const TFrameRef& step = *sequence.FrameRefs(i);
      // DX, DY and DZ are printed as plain integers, and DZ is written regardless of the stream's
      // version.
      out += "step " + Quoted(step.FrameName().Str()) + " " + std::to_string(step.GetDX()) + " " +
             std::to_string(step.GetDY()) + " " + std::to_string(step.GetDZ()) + " " +
             SecondsText(step.Duration()) + "\n";
    }
  }
  return out;
}

/*
 * Turns the arguments and $XSCREENSAVER_WINDOW into a TStartRequest. ReadStartRequest first takes
 * --root and --window-id out wherever they stand, then reads the switch from the first remaining
 * argument and picks the host window in this order: --window-id, /p with an id, the variable for
 * --root or /s, then --root alone. A bad id sets Error rather than throwing.
 */
#include "app/StartRequest.h"

#include <cctype>
#include <cstdlib>

#include "app/Program.h"
#include "platform/ui/Runtime.h"

namespace {

// X window ids are at most 29 bits; 0 is no window.
bool ParseWindowId(const std::string& Text, uint64_t& Id) {
  // A bare "0x" is not taken as hex; it then fails the decimal digit test.
  bool hex = Text.size() > 2 && Text[0] == '0' && (Text[1] == 'x' || Text[1] == 'X');
  std::string digits = hex ? Text.substr(2) : Text;
  // Ten digits bound the text before strtoull, so the value cannot overflow 64 bits; the range
  // test then keeps 1..0xFFFFFFFF.
  if (digits.empty() || digits.size() > 10) return false;
  for (char c : digits) {
    bool ok = hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0
                  : (c >= '0' && c <= '9');
    if (!ok) return false;
  }
  uint64_t value = std::strtoull(digits.c_str(), nullptr, hex ? 16 : 10);
  if (value == 0 || value > 0xFFFFFFFFu) return false;
  Id = value;
  return true;
}

void Embed(TStartRequest& Request, const std::string& Id, const char* Where) {
  Request.Embedded = true;
  // Embedded is set even for a bad id; the error text names where the id came from.
  if (!ParseWindowId(Id, Request.HostWindow))
    Request.Error = std::string(Where) + " is not a window id: \"" + Id + "\"";
}

// The id after the colon of "/c:ID", else the argument after a bare switch; null when there
// is none (a longer first argument names no window).
const std::string* CallerWindowText(const std::vector<std::string>& Rest, std::string& Attached) {
  // For "/c:123" the id is "123"; "/c:" gives an empty id, which is then ignored.
  if (Rest[0].size() > 2 && Rest[0][2] == ':') {
    Attached = Rest[0].substr(3);
    return &Attached;
  }
  // A bare "/c 99" takes the next argument; "/cx 99" names no window.
  return Rest[0].size() <= 2 && Rest.size() > 1 ? &Rest[1] : nullptr;
}

}  // namespace

TStartRequest ReadStartRequest(const std::vector<std::string>& Arguments,
                               const char* XScreensaverWindow) {
  TStartRequest request;
  bool root = false;
  const std::string* windowId = nullptr;
  std::vector<std::string> rest;
  for (size_t i = 0; i < Arguments.size(); ++i) {
    if (Arguments[i] == "--root") {
      root = true;
    } else if (Arguments[i] == "--window-id") {
      if (i + 1 == Arguments.size()) {
        request.Error = "--window-id needs a window id";
        return request;
      }
      // The id is kept as a pointer into Arguments, which outlives its use in this call.
      windowId = &Arguments[++i];
    } else {
      rest.push_back(Arguments[i]);
    }
  }
  request.NoArguments = rest.empty();
  request.Switch = rest.empty() ? 0 : SwitchOf(rest[0]);
  bool daemonWindow = XScreensaverWindow != nullptr && *XScreensaverWindow != '\0';
  if (windowId != nullptr) {
    Embed(request, *windowId, "--window-id");
  } else if (request.Switch == 'P' && rest.size() > 1) {
    Embed(request, rest[1], "/p");
  } else if (daemonWindow && (root || request.Switch == 'S')) {
    Embed(request, XScreensaverWindow, "XSCREENSAVER_WINDOW");
  } else if (root) {
    request.Embedded = true;
  }
  if (request.Switch == 'C' || request.Switch == 'A') {
    std::string attached;
    const std::string* caller = CallerWindowText(rest, attached);
    // An id error already set for the host window takes precedence over one for the caller window.
    if (caller != nullptr && !caller->empty() && request.Error.empty() &&
        !ParseWindowId(*caller, request.CallerWindow)) {
      std::string name = "/" + std::string(1, char(std::tolower(static_cast<unsigned char>(request.Switch))));
      request.Error = name + " is not a window id: \"" + *caller + "\"";
    }
  }
  return request;
}

TStartRequest ProgramStartRequest() {
  std::vector<std::string> arguments;
  for (int i = 1; i <= ParamCount(); ++i) arguments.push_back(ParamStr(i));
  return ReadStartRequest(arguments, std::getenv("XSCREENSAVER_WINDOW"));
}

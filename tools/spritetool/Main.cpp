// spritetool: makes and inspects the stored data of sprites (frame lists, sequence lists,
// six-byte reals, form properties) with the toolkit's own classes.
//
//   spritetool COMMAND [ARGS...]     spritetool COMMAND --help

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "platform/core/ProgramVersion.h"
#include "tools/spritetool/Commands.h"

namespace {

const char kOverview[] =
    "usage: spritetool COMMAND [ARGS...]\n"
    "\n"
    "Commands:\n"
    "  pack    build a frame list stream from BMP files\n"
    "  unpack  write the strip and the frames of a frame list stream as BMP files\n"
    "  seq     build a sequence list stream from a script, or print one (--dump)\n"
    "  real48  six-byte reals: print the bytes of values, or the values of bytes (--decode)\n"
    "  form    get or set a binary property of a text form file\n"
    "\n"
    "spritetool COMMAND --help tells more.\n";

// The order here decides which command is matched first by name.
std::vector<TCommand> AllCommands() {
  return {PackCommand(), UnpackCommand(), SeqCommand(), Real48Command(), FormCommand()};
}

// Stops at "--", so a "--help" after it is left as an ordinary argument.
bool AsksForHelp(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") return false;
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

int Run(const TCommand& command, std::vector<std::string> args) {
  // A help request anywhere among the command's arguments wins before any argument is parsed.
  if (AsksForHelp(args)) {
    std::fputs(command.Help, stdout);
    return 0;
  }
  try {
    TArgs parsed(std::move(args));
    return command.Run(parsed);
  } catch (const EUsage& e) {
    std::fprintf(stderr, "spritetool: %s: %s (see spritetool %s --help)\n", command.Name, e.what(),
                 command.Name);
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "spritetool: %s: %s\n", command.Name, e.what());
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (PrintVersionIfAsked(argc, argv, "spritetool")) return 0;
  const std::vector<std::string> args(argv + 1, argv + argc);
  // With no arguments, the overview goes to stderr and the exit code is 2, as for other usage
  // errors.
  if (args.empty()) {
    std::fputs(kOverview, stderr);
    return 2;
  }
  // An explicit top-level help request prints to stdout and succeeds.
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    std::fputs(kOverview, stdout);
    return 0;
  }
  for (const TCommand& command : AllCommands()) {
    // The command name must match exactly, case included; the remaining arguments are passed on
    // without it.
    if (args[0] == command.Name) return Run(command, std::vector<std::string>(args.begin() + 1, args.end()));
  }
  std::fprintf(stderr, "spritetool: unknown command \"%s\" (see spritetool --help)\n", args[0].c_str());
  return 2;
}

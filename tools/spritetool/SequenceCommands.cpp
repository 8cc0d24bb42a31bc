// seq: sequence list streams to and from their script form.

#include <cstdio>
#include <string>

#include "platform/core/Streams.h"
#include "tools/spritetool/Commands.h"
#include "tools/spritetool/SequenceScript.h"
#include "toolkit/Sprsqnce.h"

namespace {

const char kSeqHelp[] =
    "usage: spritetool seq -o SEQ.bin SCRIPT.txt\n"
    "       spritetool seq --dump SEQ.bin [--version V]\n"
    "\n"
    "Builds a sequence list stream (the SequenceList.Data of a sprite) from a script, or\n"
    "prints a stream back as a script. A script has one line `sequence NAME` for each\n"
    "sequence, followed by one line `step FRAME DX DY DZ SECONDS` for each of its steps;\n"
    "empty lines and lines starting with # are skipped. Names with spaces go in double\n"
    "quotes.\n"
    "\n"
    "  -o, --output FILE  the stream to write\n"
    "  --dump             print the stream SEQ.bin as a script\n"
    "  --version V        the About version of the sprite that stored the stream (default\n"
    "                     1.1e); below 1.1b the steps were stored without DZ\n";

// The sprite a dumped list belongs to: only its version matters, there are no frames.
class TDumpOwner : public TSequenceOwner {
 public:
  // Supplies only the About version, which decides how the stream's steps are laid out; there is
  // no frame list to resolve names against.
  explicit TDumpOwner(std::string version) : Version_(std::move(version)) {}
  TFrameList* GetFrameList() const override { return nullptr; }
  std::string GetAboutVersion() const override { return Version_; }

 private:
  std::string Version_;
};

int Dump(const std::string& path, const std::string& version) {
  TDumpOwner owner(version);
  TSequenceList list(&owner);
  TMemoryStream stream(ReadBytes(path));
  // The stream is read according to the owner's version; a wrong version shows up as misread steps
  // or leftover bytes.
  list.ReadData(stream);
  std::fputs(PrintSequenceScript(list).c_str(), stdout);
  // Bytes left after the list are reported on stderr but do not change the exit code.
  const int64_t unread = stream.Size() - stream.Position();
  if (unread > 0) {
    std::fprintf(stderr, "spritetool: seq: note: %lld bytes after the list were not read (another --version?)\n",
                 static_cast<long long>(unread));
  }
  return 0;
}

int RunSeq(TArgs& args) {
  const bool dump = args.Flag("--dump");
  const auto version = args.Option("--version");
  const auto output = args.Option("--output", "-o");
  const auto inputs = args.Positional();
  // Both forms take exactly one positional file; with --dump it is the stream, otherwise the
  // script.
  if (inputs.size() != 1) throw EUsage(dump ? "one SEQ.bin expected" : "one SCRIPT.txt expected");
  if (dump) {
    if (output) throw EUsage("--dump prints; it takes no -o");
    // When --version is not given, the stream is read as stored by version 1.1e.
    return Dump(inputs[0], version.value_or("1.1e"));
  }
  // Building a stream ignores versions, so --version is refused here rather than silently dropped.
  if (version) throw EUsage("--version goes with --dump");
  if (!output) throw EUsage("no output file (-o SEQ.bin)");

  // Script errors arrive already prefixed with the script's name and line number.
  const auto list = ParseSequenceScript(ReadFile(inputs[0]), inputs[0]);
  TMemoryStream stream;
  list->WriteData(stream);
  WriteBytes(*output, stream.Bytes());
  return 0;
}

}  // namespace

TCommand SeqCommand() { return {"seq", kSeqHelp, RunSeq}; }

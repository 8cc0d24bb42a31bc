// fuzz-link: tolvan_seqscript tolvan_toolkit tolvan_core
// `spritetool seq` scripts from arbitrary text. Parsing raises only its "FILE:LINE: ..."
// error; a script it takes prints to a script that parses to the same print, and its stream
// reads back to the same script.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "tools/spritetool/SequenceScript.h"
#include "toolkit/Sprsqnce.h"

namespace {

const std::string kFileName = "fuzz.seq";

// A sprite of the current version without frames, as `spritetool seq --dump` reads streams.
class TCurrentSprite : public TSequenceOwner {
 public:
  TFrameList* GetFrameList() const override { return nullptr; }
  std::string GetAboutVersion() const override { return "1.1e"; }
};

std::string StreamedBack(const TSequenceList& list) {
  TMemoryStream out;
  try {
    list.WriteData(out);
  } catch (const ESprite&) {
    return PrintSequenceScript(list);  // more than a stream's 16-bit counts hold
  }
  TCurrentSprite sprite;
  TSequenceList back(&sprite);
  TMemoryStream in(out.Bytes());
  back.ReadData(in);
  if (in.Position() != in.Size()) std::abort();
  return PrintSequenceScript(back);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<TSequenceList> list;
  try {
    list = ParseSequenceScript(text, kFileName);
  } catch (const std::runtime_error& e) {
    if (std::string_view(e.what()).substr(0, kFileName.size() + 1) != kFileName + ":") std::abort();
    return 0;
  }
  const std::string printed = PrintSequenceScript(*list);
  std::unique_ptr<TSequenceList> again = ParseSequenceScript(printed, kFileName);
  if (PrintSequenceScript(*again) != printed) std::abort();
  if (StreamedBack(*list) != printed) std::abort();
  return 0;
}

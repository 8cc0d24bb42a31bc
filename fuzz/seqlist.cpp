// fuzz-link: tolvan_toolkit tolvan_graphics tolvan_core
// Sequence list streams from arbitrary bytes (the first byte picks the sprite's version, and
// with it the record layout). Reading raises only the stream read error; every step read
// resolves, and a list written, read back and written again gives the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "toolkit/Sprsqnce.h"

namespace {

const char* const kVersions[] = {"", "1.1a", "1.1b", "1.1e"};

class TOwner : public TSequenceOwner {
 public:
  TOwner(TFrameList* frames, std::string version) : Frames_(frames), Version_(std::move(version)) {}
  TFrameList* GetFrameList() const override { return Frames_; }
  std::string GetAboutVersion() const override { return Version_; }

 private:
  TFrameList* Frames_;
  std::string Version_;
};

std::vector<uint8_t> Written(const TSequenceList& list) {
  TMemoryStream out;
  list.WriteData(out);
  return out.Bytes();
}

void PlayEveryStep(const TSequenceList& list) {
  for (int s = 0; s < list.Count(); ++s) {
    const TSequence* sequence = list.Sequences(s);
    if (list.IndexOfSequence(sequence->Name().View()) > s) std::abort();
    int32_t frame, dx, dy, dz;
    TReal48 duration;
    for (int i = sequence->Count() > 0 ? -1 : 0; i < sequence->Count(); ++i) {
      sequence->GetStep(i, frame, dx, dy, dz, duration);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  TFrameList frames;
  TOwner owner(&frames, kVersions[data[0] % 4]);
  TSequenceList list(&owner);
  TMemoryStream stream(data + 1, size - 1);
  try {
    list.ReadData(stream);
  } catch (const EReadError&) {
  }
  PlayEveryStep(list);

  const std::vector<uint8_t> first = Written(list);
  TOwner current(&frames, "1.1e");
  TSequenceList again(&current);
  TMemoryStream in(first);
  again.ReadData(in);
  if (Written(again) != first) std::abort();

  TSequenceList copy(&current);
  copy.Assign(&list);
  if (copy.Count() != list.Count()) std::abort();
  return 0;
}

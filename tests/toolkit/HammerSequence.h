#pragma once
// The hammer's sequence "Slaan" and a frame list holding its three frames, built with the
// toolkit's own operations as the sprite editor built them.

#include <memory>

#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/Sprframe.h"
#include "toolkit/Sprsqnce.h"

namespace toolkit_test {

struct THammerStep {
  const char* Frame;
  int16_t DX, DY;
};
inline constexpr THammerStep kHammerSteps[] = {
    {"SLAG-W1", 0, -4}, {"SLAG-W2", -39, 27}, {"SLAG-W3", 39, -27}, {"SLAG-W2", 0, 4}};

// The six bytes of 0.05 seconds.
inline const TReal48 kFiftyMs{{0x7C, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}};

class THammer {
 public:
  explicit THammer(std::string version = "1.1e") : Sprite(std::move(version), &Frames) {
    for (const char* name : {"SLAG-W1", "SLAG-W2", "SLAG-W3"}) Frames.AddFrame(name, *Picture({"R"}));
    auto slaan = std::make_unique<TSequence>(&Sprite);
    slaan->SetName("Slaan");
    for (const THammerStep& s : kHammerSteps) {
      auto step = std::make_unique<TFrameRef>(&Sprite);
      step->SetFrameName(s.Frame);
      step->SetDX(s.DX);
      step->SetDY(s.DY);
      step->SetDuration(TReal48::FromDouble(0.05));
      slaan->Add(std::move(step));
    }
    Sequences.Add(std::move(slaan));
  }

  TFrameList Frames;
  TFakeSprite Sprite;
  TSequenceList Sequences{&Sprite};
};

}  // namespace toolkit_test

#pragma once
// The text form of a sequence list that sprite makers write and read:
//
//   # the hammer's blow
//   sequence Slaan
//   step SLAG-W1 0 -4 0 0.05
//   step SLAG-W2 -39 27 0 0.05
//
// One `sequence NAME` line starts a sequence; each `step FRAME DX DY DZ SECONDS` line adds a
// step to it. A name with spaces, quotes or unusual bytes is written in double quotes with
// \" \\ and \xHH escapes. SECONDS is a decimal number, or r48: and the twelve hexadecimal
// digits of the stored six bytes when no decimal number gives exactly those bytes.

#include <memory>
#include <string>
#include <string_view>

#include "toolkit/Sprsqnce.h"

// Raises std::runtime_error "FILE:LINE: what is wrong" for anything it cannot take.
std::unique_ptr<TSequenceList> ParseSequenceScript(std::string_view text, const std::string& fileName);

std::string PrintSequenceScript(const TSequenceList& list);

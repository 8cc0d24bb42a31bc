#pragma once
// Reading the rule-lines file, the one part of the reader that differs between systems.

#include <cstddef>
#include <string>

enum class TFileRead {
  Unusable,  // missing, not a regular file, or unreadable: nothing read
  Whole,     // the whole file is in bytes
  CutShort,  // reading broke off, or the file holds more than the limit: bytes is a start
};

// Never blocks: a FIFO of that name cannot hold the saver at its start.
TFileRead ReadFileAtMost(const std::string& path, std::size_t limit, std::string& bytes);

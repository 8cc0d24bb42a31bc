#pragma once
// The commands of spritetool. Each one takes its arguments, does its work with the toolkit's
// own classes and returns the exit code; errors are thrown and reported by main in one line.

#include "tools/spritetool/ToolSupport.h"

struct TCommand {
  const char* Name;
  // The whole --help text, starting with the usage line(s).
  const char* Help;
  int (*Run)(TArgs& Args);
};

TCommand PackCommand();
TCommand UnpackCommand();
TCommand SeqCommand();
TCommand Real48Command();
TCommand FormCommand();

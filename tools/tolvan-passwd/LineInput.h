#pragma once
// One line of standard input, read without echo when it comes from a terminal.

#include <optional>
#include <string>

// The line without its line ending; nullopt at end of input before any character. Prompt is
// written to standard error, and only when standard input is a terminal.
std::optional<std::string> ReadSecretLine(const char* Prompt);

bool InputIsTerminal();

// One line of standard input through stdio, as it comes (a pipe, a file, or a terminal once
// its echo is off); the same result as ReadSecretLine.
std::optional<std::string> ReadPlainLine();

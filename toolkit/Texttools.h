#pragma once
// Small text helpers of the toolkit: the lenient number reading of "Name:step" sequence
// names and the split of a program path into its folder.

#include <cstdint>
#include <string>
#include <string_view>

// Strips the characters backspace, tab, line feed, carriage return, space and delete from
// both ends.
std::string_view TrimControl(std::string_view text);

// Reads a non-negative decimal number the forgiving way: trims, cuts the text before its first
// non-digit, trims again; an empty text or a value beyond 32 bits gives 0.
int32_t LenientNumber(std::string_view text);

// The folder of a program path, ending in one separator, followed by fileName:
// "/opt/saver/tolvan-saver" -> "/opt/saver/Living.txt", "/tolvan-saver" -> "/Living.txt".
std::string FileBesideProgram(std::string_view programPath, std::string_view fileName,
                              char separator = '/');

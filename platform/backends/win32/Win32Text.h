#pragma once
// UTF-8, the program's text, to and from UTF-16, the system's.

#include <string>

std::wstring Widen(const std::string& Utf8);
std::string Narrow(const std::wstring& Utf16);

#pragma once
// Windows only: our strings are UTF-8, the system's wide calls take UTF-16.

#include <optional>
#include <string>

// Nothing for text that is not valid UTF-8: such a name cannot name a file or key there.
std::optional<std::wstring> WideFromUtf8(const std::string& text);
// Unpaired surrogates become U+FFFD.
std::string Utf8FromWide(const std::wstring& text);

// The variable from the C runtime's environment (the one _putenv_s changes), as UTF-8; empty
// when unset.
std::string EnvironmentText(const wchar_t* name);

#pragma once
// Files compiled into the program (forms above all), found by their base file name. The
// build embeds them with tolvan_embed_resources (cmake/Resources.cmake); nothing is read
// from the working directory at run time.

#include <optional>
#include <string_view>

// The bytes of the embedded file of that name (case counts), or nullopt.
std::optional<std::string_view> FindResource(std::string_view Name);

// Called by the generated code. The bytes must stay valid for the program's lifetime.
void RegisterResource(std::string_view Name, std::string_view Bytes);

// A program that takes its resources from a static library names them once, e.g. in main,
// so the linker keeps the generated registration: TOLVAN_USE_RESOURCES(forms);
#define TOLVAN_USE_RESOURCES(SetName)          \
  void TolvanRegisterResources_##SetName();    \
  TolvanRegisterResources_##SetName()

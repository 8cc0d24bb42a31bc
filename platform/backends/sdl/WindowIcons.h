#pragma once
// The program's window icon, for the desktop's window lists, task bars and window menus: the
// embedded files <program>-<N>.png (N the size in pixels), the same pictures the package
// installs into the icon theme, each drawn at its own size. Desktops pick the size they
// show; a size not carried is scaled by them from the nearest one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TWindowIcon {
  int32_t Width = 0;
  int32_t Height = 0;
  // Row by row, 0xAARRGGBB, alpha not premultiplied.
  std::vector<uint32_t> Argb;
};

// The sizes a program's window icon is looked for at.
inline constexpr int32_t kWindowIconSizes[] = {16, 32, 48, 64};

// Every size of the program's icon that is embedded in the program, smallest first; none when
// it carries none.
std::vector<TWindowIcon> ProgramWindowIcons(const std::string& ProgramName);

// A PNG file's picture; nullopt when the bytes are not a PNG file of at most 256 x 256.
std::optional<TWindowIcon> DecodeWindowIcon(std::string_view Png);

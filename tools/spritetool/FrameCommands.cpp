// pack and unpack: frame list streams to and from BMP files.

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "platform/core/Streams.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/RasterOps.h"
#include "tools/spritetool/Commands.h"
#include "toolkit/Sprframe.h"

namespace {

const char kPackHelp[] =
    "usage: spritetool pack [--transparent COLOR] -o LIST.bin NAME=FILE.bmp...\n"
    "\n"
    "Builds a frame list stream (the FrameList.Data of a sprite) from BMP files. The frames\n"
    "are added in the order given, side by side in one strip; the strip keeps the pixel\n"
    "format and colour table of the first file, later files are converted to it. A table\n"
    "without black gets it added (a full one makes the strip 32-bit), because transparent\n"
    "pixels are kept black in the strip.\n"
    "\n"
    "  --transparent COLOR  the sprite's transparent colour: clBlack (default), clBlue,\n"
    "                       clWhite, another cl name, or 0x00BBGGRR\n"
    "  -o, --output FILE    the stream to write\n";

const char kUnpackHelp[] =
    "usage: spritetool unpack LIST.bin -d DIR [--transparent COLOR]\n"
    "\n"
    "Reads a frame list stream and writes its image strip as stored to DIR/strip.bmp and\n"
    "every frame, in the colours it was made with, to DIR/NAME.bmp. Prints one line per\n"
    "frame: name, StripX, StripY, width, height.\n"
    "\n"
    "  -d, --dir DIR        where the bitmaps go (created when missing)\n"
    "  --transparent COLOR  also write DIR/mask.bmp, the mask strip for that colour\n"
    "                       (white where a frame is transparent)\n";

int RunPack(TArgs& args) {
  // Without --transparent, the frame list uses clBlack.
  const TColor transparent = ParseColor(args.Option("--transparent").value_or("clBlack"));
  const auto output = args.Option("--output", "-o");
  const auto frames = args.Positional();
  if (!output) throw EUsage("no output file (-o LIST.bin)");
  if (frames.empty()) throw EUsage("no frames (NAME=FILE.bmp)");

  TFrameList list(transparent);
  for (const std::string& frame : frames) {
    const size_t equals = frame.find('=');
    if (equals == std::string::npos) throw EUsage("\"" + frame + "\" is not NAME=FILE.bmp");
    TBitmap bitmap;
    bitmap.LoadFromFile(frame.substr(equals + 1));
    // Frames go into the list in argument order. The name is the text before the first '=', so a
    // frame name cannot hold '=' but a file path can.
    list.AddFrame(frame.substr(0, equals), bitmap);
  }
  // Serialises into memory first, so the output file is only written once the whole list has been
  // built.
  TMemoryStream stream;
  list.WriteData(stream);
  WriteBytes(*output, stream.Bytes());
  return 0;
}

// A file name for a frame name: no folder separators, no hidden or parent names, and a
// number added when two frames share a name.
std::string FrameFileName(const std::string& name, std::map<std::string, int>& used) {
  std::string base = name;
  for (char& c : base) {
    // Separators and NUL become '_', so a frame name cannot put a file outside the folder.
    if (c == '/' || c == '\\' || c == '\0') c = '_';
  }
  // An empty name or one starting with a dot gets a '_' in front: "" becomes "_", ".." becomes
  // "_..".
  if (base.empty() || base[0] == '.') base = "_" + base;
  const int seen = used[base]++;
  // Counts uses per base name: the first "walk" becomes walk.bmp, the second walk~2.bmp, the third
  // walk~3.bmp.
  return seen == 0 ? base + ".bmp" : base + "~" + std::to_string(seen + 1) + ".bmp";
}

// The frame's pixels as they stand in the strip, in the strip's format and colour table.
void SaveFrame(const TFrame& frame, const std::string& path) {
  TIOBitmap& strip = frame.ImageStrip();
  // Negative frame sizes are clamped to zero. The frame bitmap takes the strip's pixel format, and
  // for 8-bit strips its colour table, so palette indices keep their colours.
  TBitmap out(std::max(frame.FrameWidth(), 0), std::max(frame.FrameHeight(), 0), strip.PixelFormat());
  if (strip.PixelFormat() == pf8bit) out.SetColorTable(strip.ColorTable());
  if (out.Empty()) return;  // a frame without pixels has no file
  // Copies the frame's rectangle at StripX, StripY out of the strip unchanged.
  BitBlt(out.Canvas(), 0, 0, out.Width(), out.Height(), &strip.Canvas(), frame.StripX(),
         frame.StripY(), SRCCOPY);
  out.SaveToFile(path);
}

int RunUnpack(TArgs& args) {
  const auto transparentText = args.Option("--transparent");
  const auto dir = args.Option("--dir", "-d");
  const auto inputs = args.Positional();
  if (!dir) throw EUsage("no output folder (-d DIR)");
  if (inputs.size() != 1) throw EUsage("one LIST.bin expected");
  // Without --transparent the list still needs a colour, but no mask file is written.
  const TColor transparent = transparentText ? ParseColor(*transparentText) : clBlack;

  TFrameList list(transparent);
  TMemoryStream stream(ReadBytes(inputs[0]));
  list.ReadData(stream);
  // Creates the folder and any missing parents; an existing folder is fine.
  std::filesystem::create_directories(*dir);
  const std::filesystem::path folder(*dir);
  // The mask is written before the transparent colour is reset below, so it is the mask for the
  // colour that was given.
  if (transparentText && !list.MaskStrip().Empty()) list.MaskStrip().SaveToFile((folder / "mask.bmp").string());

  // Colour 0 gives every transparent pixel its own colour back: the strip as stored.
  list.SetTransparentColor(0);
  if (!list.ImageStrip().Empty()) list.ImageStrip().SaveToFile((folder / "strip.bmp").string());
  std::map<std::string, int> used;
  for (int i = 0; i < list.Count(); ++i) {
    const TFrame& frame = *list.Frames(i);
    // Only the file name is made safe; the line printed below uses the frame's name as stored.
    SaveFrame(frame, (folder / FrameFileName(frame.Name().Str(), used)).string());
    std::printf("%s %d %d %d %d\n", frame.Name().Str().c_str(), frame.StripX(), frame.StripY(),
                frame.FrameWidth(), frame.FrameHeight());
  }
  return 0;
}

}  // namespace

TCommand PackCommand() { return {"pack", kPackHelp, RunPack}; }
TCommand UnpackCommand() { return {"unpack", kUnpackHelp, RunUnpack}; }

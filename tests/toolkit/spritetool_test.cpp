// The sprite data tool, run as its users run it.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/FormFile.h"
#include "tests/toolkit/HammerSequence.h"

#ifdef TOLVAN_SPRITETOOL

namespace {

using namespace toolkit_test;
namespace fs = std::filesystem;

// The outcome of one tool run: its exit code and the full text it wrote to standard output and to
// standard error.
struct TRun {
  int Code;
  std::string Out;
  std::string Err;
};

// Each test gets its own new directory under /tmp. The tool runs with that directory as its
// working folder, so every relative file name in the arguments, and in Text, Bytes and Write,
// lands in it.
class SpriteTool : public ::testing::Test {
 protected:
  SpriteTool() {
    char pattern[] = "/tmp/spritetool-test-XXXXXX";
    Dir = mkdtemp(pattern);
  }
  // Removes the directory and everything the tool wrote there, so no test sees another test's
  // files.
  ~SpriteTool() override { fs::remove_all(Dir); }

  std::string Path(const std::string& name) const { return (Dir / name).string(); }

  // Runs the tool through the shell. The tool path is a string literal joined to the command at
  // compile time. The arguments go in unquoted, so each test quotes its own. Output goes to
  // out.txt and err.txt, which each run overwrites, and both files are read back after the tool
  // exits.
  TRun Run(const std::string& args) const {
    const std::string command = std::string("cd '") + Dir.string() + "' && '" TOLVAN_SPRITETOOL "' " +
                                args + " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    // WEXITSTATUS takes the tool's own exit code out of the status that std::system returns.
    return {WEXITSTATUS(status), Text("out.txt"), Text("err.txt")};
  }

  // Reads the whole file in binary mode, so BMP bytes and line ends come back unchanged.
  std::string Text(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::vector<uint8_t> Bytes(const std::string& name) const {
    const std::string text = Text(name);
    return {text.begin(), text.end()};
  }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(Path(name), std::ios::binary) << text;
  }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    Write(name, std::string(bytes.begin(), bytes.end()));
  }

  fs::path Dir;
};

// 1 is stored as 81 followed by five zero bytes. 0.05 is half of 0.1, so only the leading exponent
// byte drops by one, from 7D to 7C, and the other five bytes stay the same. The decode run shows
// that the hex may come as six separate words, as one unbroken word, or as one quoted word with
// spaces.
TEST_F(SpriteTool, Real48PrintsTheStoredBytesAndBack) {
  TRun run = Run("real48 1 0.1 0.05");
  EXPECT_EQ(run.Code, 0) << run.Err;
  EXPECT_EQ(run.Out, "81 00 00 00 00 00\n7D CD CC CC CC 4C\n7C CD CC CC CC 4C\n");

  run = Run("real48 --decode 81 00 00 00 00 00 7DCDCCCCCC4C '7C CD CC CC CC 4C'");
  EXPECT_EQ(run.Code, 0) << run.Err;
  EXPECT_EQ(run.Out, "1\n0.1\n0.05\n");
}

TEST_F(SpriteTool, PackThenUnpackGivesBackEveryFramesPixels) {
  const std::vector<std::pair<std::string, std::unique_ptr<TBitmap>>> frames = [] {
    std::vector<std::pair<std::string, std::unique_ptr<TBitmap>>> made;
    made.emplace_back("one", Picture({"RBG", "BYR"}));
    made.emplace_back("two", Picture({"BB", "GB", "RW", "YY"}));
    made.emplace_back("three", Picture({"W.B.R"}));
    return made;
  }();
  // The frames go in as NAME=FILE pairs in this order, and they take the same order in the strip.
  std::string args = "pack --transparent clBlue -o list.bin";
  for (const auto& [name, bitmap] : frames) {
    bitmap->SaveToFile(Path(name + "-in.bmp"));
    args += " " + name + "=" + name + "-in.bmp";
  }
  TRun run = Run(args);
  ASSERT_EQ(run.Code, 0) << run.Err;

  run = Run("unpack list.bin -d out --transparent clBlue");
  ASSERT_EQ(run.Code, 0) << run.Err;
  // Each line gives name, strip x, strip y, width and height. The frames sit side by side on row
  // 0, so two starts at 3 (the width of one) and three starts at 5 (3 + 2).
  EXPECT_EQ(run.Out, "one 0 0 3 2\ntwo 3 0 2 4\nthree 5 0 5 1\n");
  for (const auto& [name, bitmap] : frames) {
    TBitmap back;
    back.LoadFromFile(Path("out/" + name + ".bmp"));
    EXPECT_EQ(Read(back), Read(*bitmap)) << name;
  }
  TBitmap mask;
  mask.LoadFromFile(Path("out/mask.bmp"));
  // The strip's top row begins with frame one's RBG and frame two's BB, so only the B pixels, the
  // chosen transparent colour, show as W in the mask.
  EXPECT_EQ(Read(mask, Rect(0, 0, 5, 1)), (std::vector<std::string>{".W.WW"}));

  // The strip file is the BMP file stored in the list, byte for byte.
  const auto list = Bytes("list.bin");
  // 276 bytes come before the BMP: a 2-byte count, 90 bytes for each of the three frames, and a
  // 4-byte field.
  EXPECT_EQ(Bytes("out/strip.bmp"), std::vector<uint8_t>(list.begin() + 2 + 3 * 90 + 4, list.end()));
}

// A 4-bit file from an image editor, whose table has no black, keeps its blue pixels.
TEST_F(SpriteTool, PackedFourBitFileKeepsItsTransparentPixels) {
  // The 4-bit input must come back with the same colours, and the mask must be white exactly where
  // the input is clBlue and black everywhere else.
  TRun run = Run("pack --transparent clBlue -o list.bin 'f=" + TestDataFile("four-bit-blue-at-index-8.bmp") + "'");
  ASSERT_EQ(run.Code, 0) << run.Err;
  run = Run("unpack list.bin -d out --transparent clBlue");
  ASSERT_EQ(run.Code, 0) << run.Err;
  EXPECT_EQ(run.Out, "f 0 0 13 5\n");
  TBitmap in, back, mask;
  in.LoadFromFile(TestDataFile("four-bit-blue-at-index-8.bmp"));
  back.LoadFromFile(Path("out/f.bmp"));
  mask.LoadFromFile(Path("out/mask.bmp"));
  EXPECT_EQ(Colours(back), Colours(in));
  std::vector<TColor> blue = Colours(in);
  for (TColor& c : blue) c = c == clBlue ? clWhite : clBlack;
  EXPECT_EQ(Colours(mask), blue);
}

// Covers comments, blank lines, leading spaces, quoted names with escaped quotes, and a duration
// given as raw Real48 bytes after r48:. Dumping and then compiling again must reproduce the file
// byte for byte, and the dump must write nothing to standard error.
TEST_F(SpriteTool, ScriptToStreamToScriptGivesTheSameBytes) {
  Write("hammer.txt",
        "# the hammer's blow\n"
        "sequence Slaan\n"
        "step SLAG-W1 0 -4 0 0.05\n"
        "step SLAG-W2 -39 27 0 0.05\n"
        "  step SLAG-W3 39 -27 0 0.05\n"
        "step SLAG-W2 0 4 0 0.05\n"
        "\n"
        "sequence \"New one\"\n"
        "step \"a \\\"quoted\\\" frame\" 1 2 -3 r48:00FF00000000\n");
  TRun run = Run("seq -o first.bin hammer.txt");
  ASSERT_EQ(run.Code, 0) << run.Err;
  run = Run("seq --dump first.bin");
  ASSERT_EQ(run.Code, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  Write("dumped.txt", run.Out);
  run = Run("seq -o second.bin dumped.txt");
  ASSERT_EQ(run.Code, 0) << run.Err;
  EXPECT_EQ(Bytes("second.bin"), Bytes("first.bin"));

  // Its first sequence is the hammer's list of the toolkit, "equence" remnant included.
  TMemoryStream hammer;
  THammer().Sequences.WriteData(hammer);
  auto first = Bytes("first.bin");
  // The file holds two sequences and THammer's list holds one, so their leading 2-byte counts
  // differ. Bytes 2 to 457 of the file must equal THammer's list after its count.
  ASSERT_GT(first.size(), 457u);
  EXPECT_EQ(std::vector<uint8_t>(first.begin() + 2, first.begin() + 457),
            std::vector<uint8_t>(hammer.Bytes().begin() + 2, hammer.Bytes().end()));
}

// The builder writes a sequence count of 1, the name 3D, a step count of 2, then two steps of
// frame name, 5, -6 and the Real48 bytes of 0.1, with no DZ. Under version 1.1a the dump prints
// each step with DZ 0.
TEST_F(SpriteTool, DumpReadsTheOldLayoutBelowVersion11b) {
  TBytes old;
  old.I16(1).Name("3D").I16(2);
  for (const char* frame : {"01", "02"}) old.Name(frame).I16(5).I16(-6).Raw({0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C});
  Write("old.bin", old.Data);
  TRun run = Run("seq --dump old.bin --version 1.1a");
  EXPECT_EQ(run.Code, 0) << run.Err;
  EXPECT_EQ(run.Out, "sequence 3D\nstep 01 5 -6 0 0.1\nstep 02 5 -6 0 0.1\n");
  EXPECT_EQ(run.Err, "");
}

// Get writes the five stored bytes to a file, and set replaces them with six. A second get, with
// the component name in capitals, must find the new bytes, and the Transparent line beside the
// data must survive the rewrite.
TEST_F(SpriteTool, FormGetAndSetABinaryProperty) {
  Write("Form.dfm",
        "object frmTest: TfrmTest\n"
        "  Left = 10\n"
        "  object spriteHamer: TSprite\n"
        "    Transparent = clBlue\n"
        "    FrameList.Data = {\n"
        "      0000000000}\n"
        "  end\n"
        "end\n");
  TRun run = Run("form get Form.dfm spriteHamer.FrameList.Data -o got.bin");
  ASSERT_EQ(run.Code, 0) << run.Err;
  EXPECT_EQ(Bytes("got.bin"), std::vector<uint8_t>(5, 0));

  Write("new.bin", std::vector<uint8_t>{0, 0, 0, 0, 0, 0});
  run = Run("form set Form.dfm spriteHamer.FrameList.Data new.bin");
  ASSERT_EQ(run.Code, 0) << run.Err;
  run = Run("form get Form.dfm SPRITEHAMER.FrameList.Data -o got.bin");
  ASSERT_EQ(run.Code, 0) << run.Err;
  EXPECT_EQ(Bytes("got.bin"), std::vector<uint8_t>(6, 0));
  const TFormObject form = ParseForm(Text("Form.dfm"));
  EXPECT_EQ(form.Children.at(0).FindProperty("Transparent")->Value.Text, "clBlue");
}

// Each case must exit non-zero and write exactly one line to standard error, and that line must
// contain the given text.
TEST_F(SpriteTool, BadInputGivesOneLineAndAFailingExit) {
  TBytes badTestByte;
  // A count of 1, then a nonzero byte where the frame reader expects zero, so unpack must stop
  // with the TestByte message.
  badTestByte.I16(1).U8(1).Name("x").I16(0).I16(0).I16(1).I16(1).I32(0);
  Write("bad.bin", badTestByte.Data);
  Write("bad.txt", "sequence A\nstep F 1 2 3\n");
  Write("early.txt", "step F 1 2 3 0.1\n");
  Write("f.dfm", "object f: TForm\n  Left = 1\nend\n");
  Write("notbmp.bmp", "hello");
  // Claims one sequence whose name is 5 bytes long but supplies only one byte, so reading runs
  // past the end.
  Write("short.bin", std::vector<uint8_t>{1, 0, 5, 'S'});
  // Three of these frames side by side would make a strip 3 * 12000 = 36000 pixels wide, beyond
  // 32767.
  TBitmap(12000, 2).SaveToFile(Path("wide.bmp"));
  struct Case {
    const char* args;
    const char* error;
  } cases[] = {
      {"unpack bad.bin -d out", "Frame.ReadData: TestByte not equal to zero"},
      {"unpack missing.bin -d out", "missing.bin"},
      {"pack -o x.bin", "no frames"},
      {"pack -o x.bin a=notbmp.bmp", "Bitmap image is not valid"},
      {"pack --transparent clPink -o x.bin a=b.bmp", "clPink"},
      {"pack -o x.bin nameonly", "is not NAME=FILE.bmp"},
      {"pack -o x.bin a=wide.bmp b=wide.bmp c=wide.bmp", "would make the strip 36000 x 2, more than 32767"},
      {"seq -o x.bin bad.txt", "bad.txt:2: expected: step FRAME DX DY DZ SECONDS"},
      {"seq -o x.bin early.txt", "early.txt:1: a step before the first sequence line"},
      {"seq --dump short.bin", "Stream read error"},
      {"real48 --decode 12 34", "six-byte groups expected"},
      {"real48 1e99", "out of the range"},
      {"real48 --frobnicate 1", "unknown option --frobnicate"},
      {"form get f.dfm spriteHamer.FrameList.Data -o x.bin", "the form has no component spriteHamer"},
      {"form get f.dfm f.Left -o x.bin", "f.Left is not binary data"},
      {"form put f.dfm f.Left", "get or set expected"},
      {"bogus", "unknown command"},
  };
  for (const Case& c : cases) {
    const TRun run = Run(c.args);
    EXPECT_NE(run.Code, 0) << c.args;
    EXPECT_NE(run.Err.find(c.error), std::string::npos) << c.args << ": " << run.Err;
    // Exactly one newline means a single line of error, with no usage text or trace after it.
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << c.args << ": " << run.Err;
  }
}

// For the empty command, the text must start with "usage: spritetool " and nothing more, so the
// top-level help is checked as well.
TEST_F(SpriteTool, EveryCommandHasHelp) {
  for (const char* command : {"", "pack", "unpack", "seq", "real48", "form"}) {
    const TRun run = Run(std::string(command) + " --help");
    EXPECT_EQ(run.Code, 0) << command;
    // rfind from position 0 can only match at the start, so this checks that the output begins
    // with the prefix.
    EXPECT_EQ(run.Out.rfind("usage: spritetool " + std::string(command), 0), 0u) << run.Out;
  }
}

}  // namespace

#endif  // TOLVAN_SPRITETOOL

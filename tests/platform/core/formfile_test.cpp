/*
 * Tests the form-file text format. ParseForm turns text into a tree of TFormObject nodes, each
 * holding named TFormValue properties with their line numbers, and WriteForm turns the tree back
 * into text. Canonical text round-trips byte for byte. Looser spellings are accepted and written
 * back canonically, and long strings and binary data are wrapped at fixed widths. Only an edited
 * value is rewritten, and each parse error is an EFilerError that names its line.
 */
#include "platform/core/FormFile.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Exceptions.h"

namespace {

// Builds expected rows of hex digits.
std::string Repeat(const std::string& s, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += s;
  return out;
}

// A form in the layout the writer produces: every construct once, nesting two deep.
const char* const CanonicalForm =
    "object frmSample: TfrmSample\n"
    "  Left = -8\n"
    "  BorderStyle = bsNone\n"
    "  Caption = 'Tolvan Hallbrook Screen Saver'\n"
    "  Color = clBlack\n"
    "  Font.Height = -13\n"
    "  Font.Style = []\n"
    "  Scale = 0.05\n"
    "  OnCreate = FormCreate\n"
    "  object Label1: TLabel\n"
    "    Caption = \n"
    "      'Please enter your password in the box below and Press <Enter>. P' +\n"
    "      'ress <Esc> to cancel.'\n"
    "    Hint = 'it'#39's'#13#10'two lines'\n"
    "    Font.Style = [fsBold, fsItalic]\n"
    "    object spriteHamer: TSprite\n"
    "      About = '1.1d'\n"
    "      SpriteBox = sbBackground\n"
    "      FrameList.Data = {\n"
    "        000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F\n"
    "        FF00}\n"
    "      SequenceList.Data = {}\n"
    "      Lines.Strings = (\n"
    "        'one'\n"
    "        '')\n"
    "    end\n"
    "  end\n"
    "end\n";

TEST(FormFile, CanonicalFileIsWrittenBackByteForByte) {
  // For the output to match byte for byte, the parsed tree must keep enough of the text as read,
  // such as the digits of a float, for the writer to reproduce it.
  EXPECT_EQ(WriteForm(ParseForm(CanonicalForm)), CanonicalForm);
}

TEST(FormFile, ParsesObjectsAndEveryKindOfValue) {
  TFormObject root = ParseForm(CanonicalForm);
  EXPECT_EQ(root.Name, "frmSample");
  EXPECT_EQ(root.ClassName, "TfrmSample");
  ASSERT_EQ(root.Children.size(), 1u);
  const TFormObject& label = root.Children[0];
  ASSERT_EQ(label.Children.size(), 1u);
  const TFormObject& sprite = label.Children[0];
  EXPECT_EQ(sprite.Name, "spriteHamer");
  // Lines count from 1: the spriteHamer object is on the 16th line of CanonicalForm.
  EXPECT_EQ(sprite.Line, 16);

  // Property lookup ignores case.
  EXPECT_EQ(root.FindProperty("left")->Value, TFormValue::MakeInteger(-8));
  EXPECT_EQ(root.FindProperty("BorderStyle")->Value, TFormValue::MakeIdentifier("bsNone"));
  EXPECT_EQ(root.FindProperty("Font.Style")->Value, TFormValue::MakeSet({}));
  EXPECT_DOUBLE_EQ(root.FindProperty("Scale")->Value.Float, 0.05);
  // The two quoted pieces joined by '+' are concatenated with nothing between them.
  EXPECT_EQ(label.FindProperty("Caption")->Value.Text,
            "Please enter your password in the box below and Press <Enter>. Press <Esc> to cancel.");
  // A #n piece is a character by decimal code and joins the quoted pieces without '+': #39 gives
  // the apostrophe and #13#10 gives the line break.
  EXPECT_EQ(label.FindProperty("Hint")->Value.Text, "it's\r\ntwo lines");
  EXPECT_EQ(label.FindProperty("Font.Style")->Value.Items, (std::vector<std::string>{"fsBold", "fsItalic"}));

  const TFormValue& data = sprite.FindProperty("FrameList.Data")->Value;
  ASSERT_EQ(data.Kind, TFormValueKind::Binary);
  // The first row holds 32 bytes, 00 to 1F, and the second holds FF and 00, making 34.
  ASSERT_EQ(data.Bytes.size(), 34u);
  EXPECT_EQ(data.Bytes[31], 0x1F);
  EXPECT_EQ(data.Bytes[32], 0xFF);
  EXPECT_TRUE(sprite.FindProperty("SequenceList.Data")->Value.Bytes.empty());
  const TFormValue& lines = sprite.FindProperty("Lines.Strings")->Value;
  // The trailing '' is kept as an empty item, so the list has two entries.
  ASSERT_EQ(lines.List.size(), 2u);
  EXPECT_EQ(lines.List[0], TFormValue::MakeString("one"));
  EXPECT_EQ(sprite.FindProperty("FrameList.Data")->Line, 19);
}

TEST(FormFile, AcceptsTheLooserSpellingsAndWritesThemCanonically) {
  const char* loose =
      "OBJECT Form1 : TForm\r\n"
      "  Color = $80000005\r\n"
      "  Tag = $1F\r\n"
      "  Caption = 'don''t' + \r\n"
      "     #$41'B'\r\n"
      "  Data = { 0a0B\r\n 0C 0\r\n D }\r\n"
      "  Options = [ a,b ]\r\n"
      "  object TUnnamed\r\n"
      "  END\r\n"
      "End";
  // The keywords may be in any case and lines may end in CRLF. $80000005 is read as a signed
  // 32-bit value, 0x80000005 - 2^32 = -2147483643. A doubled quote is one apostrophe, written back
  // as #39, and #$41 is a character by hex code. Hex digits in braces may be split by spaces and
  // line breaks, even within one byte ('0' then 'D' gives 0D). A nameless object is written with
  // only its class, and the file needs no final newline.
  EXPECT_EQ(WriteForm(ParseForm(loose)),
            "object Form1: TForm\n"
            "  Color = -2147483643\n"
            "  Tag = 31\n"
            "  Caption = 'don'#39'tAB'\n"
            "  Data = {\n"
            "    0A0B0C0D}\n"
            "  Options = [a, b]\n"
            "  object TUnnamed\n"
            "  end\n"
            "end\n");
}

TEST(FormFile, WriterBreaksLongStringsAndDataAtTheClassicWidths) {
  TFormObject root;
  root.Name = "F";
  root.ClassName = "TF";
  // 130 characters with a newline at index 64 are written as 64 x's, then #10 before the next 63,
  // then the last 2: 64 + 1 + 63 + 2 = 130.
  std::string text(130, 'x');
  text[64] = '\n';
  root.Properties.push_back({"Caption", TFormValue::MakeString(text), 0});
  // Data rows hold 32 bytes, or 64 hex digits, so 33 bytes make one full row plus a single AB.
  root.Properties.push_back({"Data", TFormValue::MakeBinary(std::vector<uint8_t>(33, 0xAB)), 0});
  // A whole-valued float is still written with a decimal point.
  root.Properties.push_back({"Value", TFormValue::MakeFloat(2), 0});
  const std::string written = WriteForm(root);
  EXPECT_EQ(written,
            "object F: TF\n"
            "  Caption = \n"
            "    '" + std::string(64, 'x') + "' +\n"
            "    #10'" + std::string(63, 'x') + "' +\n"
            "    '" + std::string(2, 'x') + "'\n"
            "  Data = {\n"
            "    " + Repeat("AB", 32) + "\n"
            "    AB}\n"
            "  Value = 2.0\n"
            "end\n");
  // Reading the wrapped text back gives the original string, newline included.
  EXPECT_EQ(ParseForm(written).Properties[0].Value.Text, text);
}

TEST(FormFile, ChangingOneValueLeavesTheRestOfTheFileAsItWas) {
  TFormObject root = ParseForm(CanonicalForm);
  root.Children[0].Children[0].FindProperty("SequenceList.Data")->Value.Bytes = {1, 2};
  // Once a value is changed, it is written from its new value instead of from the text that was
  // read.
  root.FindProperty("Scale")->Value.Float = 0.25;  // the digits as read no longer apply
  std::string expected = CanonicalForm;
  // 22 is the length of "SequenceList.Data = {}". Once it is no longer empty, the data starts a
  // row at the property's indent plus two.
  expected.replace(expected.find("SequenceList.Data = {}"), 22, "SequenceList.Data = {\n        0102}");
  expected.replace(expected.find("Scale = 0.05"), 12, "Scale = 0.25");
  EXPECT_EQ(WriteForm(root), expected);
}

TEST(FormFile, ErrorsNameTheProblemAndItsLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"object A: TA\n  Caption = 'open\nend\n", "Line 2: Unterminated string"},
      {"object A: TA\n  Left = 1\n", "Line 3: Missing 'end' of TA"},
      {"object A: TA\n  Data = {\n  ABC}\nend\n", "Line 3: Odd number of hexadecimal digits"},
      {"object A: TA\n  Data = {0G}\nend\n", "Line 2: Invalid character 'G' in binary data"},
      {"object A: TA\n  Data = {0A1G}\nend\n", "Line 2: Invalid character 'G' in binary data"},
      {"object A: TA\n  Data = {\n  0A1B", "Line 3: Missing '}'"},
      {"object A: TA\n  Left = 12abc\nend\n", "Line 2: Invalid number"},
      {"object A: TA\n  Left = 99999999999999999999\nend\n", "Line 2: Integer out of range"},
      {"object A: TA\n  Left 1\nend\n", "Line 2: Expected '=' after Left"},
      {"object A: TA\n  Left = ?\nend\n", "Line 2: Unexpected character '?'"},
      {"object A: TA\n  Items = <>\nend\n", "Line 2: Collections are not supported"},
      {"object A: TA\nend\nend\n", "Line 3: Text after the final 'end'"},
      {"inherited A: TA\nend\n", "Line 1: Inherited forms are not supported"},
      {"object A: TA\n  S = [a b]\nend\n", "Line 2: Expected ',' or ']' in a set"},
      {"object A: TA\n  S = 'a' +\nend\n", "Line 3: Expected a string after '+'"},
      {"", "Line 1: Expected 'object'"},
  };
  for (const Case& c : cases) {
    try {
      ParseForm(c.text);
      // ADD_FAILURE lets the loop go on to the remaining cases instead of stopping.
      ADD_FAILURE() << "no error for: " << c.text;
    } catch (const EFilerError& e) {
      // Each message only has to appear as a substring of the exception text.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << "got \"" << e.what() << "\" for: " << c.text;
    }
  }
}

TEST(FormFile, NestingDeeperThanTheLimitIsRefused) {
  std::string text;
  // MaxFormNesting + 1 nested objects is one level past the limit.
  for (int i = 0; i <= MaxFormNesting; ++i) text += "object T\n";
  for (int i = 0; i <= MaxFormNesting; ++i) text += "end\n";
  EXPECT_THROW(ParseForm(text), EFilerError);
  // 1000 open parentheses in one value show that nested lists are held to a limit as well.
  std::string lists = "object T\n  L = " + std::string(1000, '(') + "\nend\n";
  EXPECT_THROW(ParseForm(lists), EFilerError);
}

}  // namespace

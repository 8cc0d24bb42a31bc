/*
 * Checks the binary record a sequence list writes and reads: a 16-bit sequence count, then per
 * sequence a length byte with an 80-byte name field, a 16-bit step count and fixed-size steps. A
 * step holds a name record, DX, DY, DZ and a 6-byte duration, 93 bytes in all. Its owner's
 * version, compared byte by byte with "1.1b", decides whether DZ is present on read: below it, or
 * with no sprite, steps are 91 bytes and DZ reads as 0. Further tests cover counts of zero or
 * below, early stream ends, name lengths above 80, and the single "Data" property each class
 * defines.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Filer.h"
#include "platform/core/Streams.h"
#include "tests/toolkit/HammerSequence.h"
#include "toolkit/Sprsqnce.h"

namespace {

using namespace toolkit_test;

// Serializes the list with WriteData into a memory stream and returns the bytes.
std::vector<uint8_t> Written(const TSequenceList& list) {
  TMemoryStream stream;
  list.WriteData(stream);
  return stream.Bytes();
}

// The read list must hold just Slaan with four steps whose frame indexes, offsets and durations
// match kHammerSteps, with DZ 0.
void ExpectHammerSteps(const TSequenceList& list, TFrameList& frames) {
  ASSERT_EQ(list.Count(), 1);
  const TSequence* slaan = list.Sequences(0);
  EXPECT_EQ(slaan->Name().Str(), "Slaan");
  ASSERT_EQ(slaan->Count(), 4);
  for (int i = 0; i < 4; ++i) {
    int32_t frame, dx, dy, dz;
    TReal48 duration;
    slaan->GetStep(i, frame, dx, dy, dz, duration);
    EXPECT_EQ(frame, frames.IndexOfFrame(kHammerSteps[i].Frame)) << i;
    EXPECT_EQ(dx, kHammerSteps[i].DX) << i;
    EXPECT_EQ(dy, kHammerSteps[i].DY) << i;
    EXPECT_EQ(dz, 0) << i;
    EXPECT_EQ(duration, kFiftyMs) << i;
  }
}

TEST(SequenceListStream, HammerListIs457BytesWithTheOldNameBehindSlaan) {
  THammer hammer;
  const auto b = Written(hammer.Sequences);
  ASSERT_EQ(b.size(), 457u);
  EXPECT_EQ(I16(b, 0), 1);
  EXPECT_EQ(b[2], 5);
  // The name field is written whole, so the seven characters after the 5-byte name come out as
  // held, then 68 zeros fill it to 80.
  EXPECT_EQ(std::string(b.begin() + 3, b.begin() + 15), "Slaanequence");
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 15, b.begin() + 83), std::vector<uint8_t>(68, 0));
  EXPECT_EQ(I16(b, 83), 4);
  for (size_t i = 0; i < 4; ++i) {
    // Steps start at 85 and take 93 bytes each: length byte, 80 name bytes, DX, DY, DZ, 6 duration
    // bytes; 85 + 4 x 93 = 457.
    const size_t at = 85 + 93 * i;
    EXPECT_EQ(b[at], 7);
    EXPECT_EQ(std::string(b.begin() + long(at) + 1, b.begin() + long(at) + 8), kHammerSteps[i].Frame);
    EXPECT_EQ(I16(b, at + 81), kHammerSteps[i].DX);
    EXPECT_EQ(I16(b, at + 83), kHammerSteps[i].DY);
    EXPECT_EQ(I16(b, at + 85), 0);
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + long(at) + 87, b.begin() + long(at) + 93),
              std::vector<uint8_t>(kFiftyMs.Bytes, kFiftyMs.Bytes + 6));
  }
  // The low byte comes first: -4 starts with 0xFC.
  EXPECT_EQ(b[85 + 83], 0xFC) << "DY -4 of the first step";
}

TEST(SequenceListStream, HammerListReadsBackFromVersion11bOn) {
  const auto stored = Written(THammer().Sequences);
  // Each of these versions compares at or above "1.1b", so DZ is read, all 457 bytes are consumed
  // and writing again gives the same bytes.
  for (const char* version : {"1.1b", "1.1d", "1.1e", "1.2"}) {
    THammer reader(version);
    // Reading appends, so the reader's own sequence is cleared first.
    reader.Sequences.Clear();
    TMemoryStream stream(stored);
    reader.Sequences.ReadData(stream);
    EXPECT_EQ(stream.Position(), 457) << version;
    ExpectHammerSteps(reader.Sequences, reader.Frames);
    EXPECT_EQ(Written(reader.Sequences), stored) << version;
  }
}

// The layout before "1.1b": 91-byte steps without DZ. The bytes after each frame name are
// junk here; a reference keeps only the name, so they are written back as zeros.
std::vector<uint8_t> OldLayoutHammer() {
  TBytes b;
  b.I16(1).Name("Slaan").I16(4);
  // Offset 8 is 2 count bytes + 1 length byte + 5 name bytes: the characters go right after Slaan
  // inside its field.
  std::copy_n("equence", 7, b.Data.begin() + 8);
  for (const THammerStep& s : kHammerSteps) {
    b.Name(s.Frame);
    b.Data[b.Data.size() - 1] = 0xEE;
    // These six bytes must read back equal to kFiftyMs, as ExpectHammerSteps checks.
    b.I16(s.DX).I16(s.DY).Raw({0x7C, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C});
  }
  return b.Data;
}

TEST(SequenceListStream, OldLayoutReadsWithDepthZero) {
  const auto stored = OldLayoutHammer();
  // 85 + 4 x 91 = 449.
  ASSERT_EQ(stored.size(), 449u);
  // Both "1.1a" and the empty version compare below "1.1b".
  for (const char* version : {"1.1a", ""}) {
    THammer reader(version);
    reader.Sequences.Clear();
    TMemoryStream stream(stored);
    reader.Sequences.ReadData(stream);
    EXPECT_EQ(stream.Position(), 449) << '"' << version << '"';
    ExpectHammerSteps(reader.Sequences, reader.Frames);
    EXPECT_EQ(Written(reader.Sequences), Written(THammer().Sequences)) << "rewritten as new";
  }
  // Without a sprite a sequence reads the old layout too.
  TSequenceList orphan;
  TMemoryStream stream(stored);
  orphan.ReadData(stream);
  EXPECT_EQ(stream.Position(), 449);
  EXPECT_EQ(orphan.Sequences(0)->FrameRefs(1)->GetDX(), -39);
}

// Each step of these cases is checked against its own expected layout: "1.10" is below since '0'
// is below 'b', "1.1B" since 'B' is below 'b', "1.1bb" is above as the longer string, and "\xFF"
// is above, so bytes compare as unsigned.
TEST(SequenceListStream, VersionsCompareByteByByte) {
  struct Case {
    const char* version;
    bool hasDZ;
  } cases[] = {{"1.1b", true},  {"1.1c", true},  {"1.1e", true},   {"1.10", false},
               {"1.2", true},   {"2", true},     {"1.1bb", true},  {"1.1a", false},
               {"1.1", false},  {"1.0z", false}, {"1.1B", false},  {"", false},
               {"\xFF", true}};
  TBytes b;
  // One step: name F, DX 1, DY 2, DZ 3 and six duration bytes; without DZ the 3 is taken as
  // duration and reading stops at 91.
  b.Name("F").I16(1).I16(2).I16(3).Raw({0x81, 0, 0, 0, 0, 0});
  for (const Case& c : cases) {
    TFakeSprite sprite(c.version);
    TFrameRef step(&sprite);
    TMemoryStream stream(b.Data);
    step.ReadData(stream);
    EXPECT_EQ(stream.Position(), c.hasDZ ? 93 : 91) << c.version;
    EXPECT_EQ(step.GetDZ(), c.hasDZ ? 3 : 0) << c.version;
  }
}

// An empty list writes just its count. A count of zero or below reads no sequences, so only 2
// bytes are consumed; a sequence then reads only name and count, 81 + 2 = 83 bytes.
TEST(SequenceListStream, EmptyListsAndCountsOfZeroOrBelow) {
  EXPECT_EQ(Written(TSequenceList()), (std::vector<uint8_t>{0, 0}));
  for (int16_t count : {int16_t(0), int16_t(-1), int16_t(-32768)}) {
    TBytes b;
    b.I16(count).Name("x").I16(0);
    TSequenceList list;
    TMemoryStream stream(b.Data);
    list.ReadData(stream);
    EXPECT_EQ(stream.Position(), 2);
    EXPECT_EQ(list.Count(), 0);

    TBytes s;
    s.Name("Empty").I16(count).Name("F");
    TSequence sequence;
    TMemoryStream seqStream(s.Data);
    sequence.ReadData(seqStream);
    EXPECT_EQ(seqStream.Position(), 83);
    EXPECT_EQ(sequence.Count(), 0);
  }
}

TEST(SequenceListStream, ReadingAppendsAndEarlyEndsAreReadErrors) {
  const auto stored = Written(THammer().Sequences);
  THammer hammer;
  TMemoryStream stream(stored);
  hammer.Sequences.ReadData(stream);
  // THammer already holds one sequence, and the read one is added to it.
  EXPECT_EQ(hammer.Sequences.Count(), 2);

  auto twice = stored;
  twice[0] = 2;
  twice.insert(twice.end(), stored.begin() + 2, stored.end());
  // The cuts fall inside the count, the name, the step count, the first step, the last byte of the
  // first sequence, and the second sequence.
  for (size_t cut : {size_t(1), size_t(40), size_t(84), size_t(85 + 90), size_t(456),
                     size_t(457 + 100)}) {
    TFakeSprite sprite;
    TSequenceList list(&sprite);
    TMemoryStream partial(std::vector<uint8_t>(twice.begin(), twice.begin() + long(cut)));
    try {
      list.ReadData(partial);
      ADD_FAILURE() << "no error at " << cut;
    } catch (const EReadError& e) {
      EXPECT_STREQ(e.what(), "Stream read error");
    }
    // The first sequence ends at 457, so only cuts past it keep one sequence.
    EXPECT_EQ(list.Count(), cut > 457 ? 1 : 0) << "the sequences read before stay";
  }
}

// A length byte above 80 is kept for a sequence's name, so 255 is written back, while only 80
// characters are used; a step's frame name is cut to 80 when set, so 80 is written back.
TEST(SequenceListStream, NameLengthsAboveEighty) {
  auto stored = Written(THammer().Sequences);
  stored[2] = 255;   // the sequence's length byte: kept as read, used as 80
  stored[85] = 200;  // a step's: the name is cut to 80 when set
  TFakeSprite sprite;
  TSequenceList list(&sprite);
  TMemoryStream stream(stored);
  list.ReadData(stream);
  EXPECT_EQ(list.Sequences(0)->Name().Str().size(), 80u);
  EXPECT_EQ(list.Sequences(0)->Name().Length(), 255);
  EXPECT_EQ(list.Sequences(0)->FrameRefs(0)->FrameName().Length(), 80);
  const auto again = Written(list);
  EXPECT_EQ(again[2], 255);
  EXPECT_EQ(again[85], 80);
}

// DefineProperties yields one "Data" property holding the object's record: 457 for the list, 455
// for a sequence without the list count, 93 for a step.
TEST(SequenceListStream, EachClassStoresItsRecordAsData) {
  THammer hammer;
  TSequence* slaan = hammer.Sequences.Sequences(0);
  struct Case {
    TPersistent* object;
    size_t size;
  } cases[] = {{&hammer.Sequences, 457}, {slaan, 455}, {slaan->FrameRefs(0), 93}};
  for (const Case& c : cases) {
    TPropertyCollector collector;
    c.object->DefineProperties(collector);
    ASSERT_EQ(collector.Values.size(), 1u);
    EXPECT_EQ(collector.Values[0].first, "Data");
    EXPECT_EQ(collector.Values[0].second.Bytes.size(), c.size);
  }
  TPropertyCollector empty;
  TSequenceList().DefineProperties(empty);
  ASSERT_EQ(empty.Values.size(), 1u) << "an empty list is stored too";

  const TFormValue stored = TFormValue::MakeBinary(Written(hammer.Sequences));
  THammer reader("1.1d");
  reader.Sequences.Clear();
  // The finder hands the stored bytes to the reader's Data property, and the steps come back as
  // written.
  TPropertyFinder finder("Data", stored);
  reader.Sequences.DefineProperties(finder);
  ASSERT_TRUE(finder.Found());
  ExpectHammerSteps(reader.Sequences, reader.Frames);
}

}  // namespace

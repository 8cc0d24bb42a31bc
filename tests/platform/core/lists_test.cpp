/*
 * Tests TList<T> and TStringList. Edits to a list (insert, delete, remove, exchange, move) keep
 * the order they describe. Every bad index raises EListError with one message and leaves the list
 * unchanged. TStringList splits text on CRLF or LF and joins lines with LF. LoadFromFile replaces
 * the contents with a file's lines, or raises EFOpenError when the file is missing.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Lists.h"
#include "platform/core/Streams.h"

namespace {

// Strings rather than chars, so that an item moved from too early shows as emptied.
using TItems = std::vector<std::string>;
// Copies the items through begin and end so that whole lists can be compared.
TItems Contents(const TList<std::string>& list) { return {list.begin(), list.end()}; }

// Each call returns a fresh list, so no case sees another case's edits.
TList<std::string> Abcd() {
  TList<std::string> list;
  for (const char* s : {"a", "b", "c", "d"}) list.Add(s);
  return list;
}

TEST(List, EditsKeepTheOrderTheyDescribe) {
  TList<std::string> list = Abcd();
  list.Insert(0, "x");
  // Insert accepts Count as an index, which appends.
  list.Insert(list.Count(), "y");
  EXPECT_EQ(Contents(list), (TItems{"x", "a", "b", "c", "d", "y"}));
  list.Delete(0);
  // Remove returns the index the item had: after x is deleted, the list is a, b, c, d, y, so y is
  // at 4.
  EXPECT_EQ(list.Remove("y"), 4);
  // An absent item gives -1 and changes nothing.
  EXPECT_EQ(list.Remove("q"), -1);
  list.Exchange(0, 3);
  EXPECT_EQ(Contents(list), (TItems{"d", "b", "c", "a"}));
  list.Move(0, 2);  // taken out, then inserted so it ends up at index 2
  EXPECT_EQ(Contents(list), (TItems{"b", "c", "d", "a"}));
  // The last item moves to the front, which restores a, b, c, d.
  list.Move(3, 0);
  EXPECT_EQ(Contents(list), (TItems{"a", "b", "c", "d"}));
  EXPECT_EQ(list.IndexOf("c"), 2);
  list[2] = "z";
  EXPECT_EQ(list.Items(2), "z");
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(List, BadIndexRaisesAndChangesNothing) {
  // Valid indices run from 0 to Count - 1, and only Insert also accepts Count, so Insert(5) fails
  // while Insert(4) would not. Move to itself still checks its index.
  const std::pair<const char*, std::function<void(TList<std::string>&)>> cases[] = {
      {"Items(-1)", [](TList<std::string>& l) { l.Items(-1); }},
      {"Items(Count)", [](TList<std::string>& l) { l.Items(4); }},
      {"operator[]", [](TList<std::string>& l) { l[4] = "x"; }},
      {"Insert past the end", [](TList<std::string>& l) { l.Insert(5, "x"); }},
      {"Insert(-1)", [](TList<std::string>& l) { l.Insert(-1, "x"); }},
      {"Delete(Count)", [](TList<std::string>& l) { l.Delete(4); }},
      {"Exchange", [](TList<std::string>& l) { l.Exchange(0, 4); }},
      {"Move from", [](TList<std::string>& l) { l.Move(-1, 0); }},
      {"Move to", [](TList<std::string>& l) { l.Move(0, 4); }},
      {"Move to itself", [](TList<std::string>& l) { l.Move(4, 4); }},
  };
  for (const auto& [name, edit] : cases) {
    TList<std::string> list = Abcd();
    try {
      edit(list);
      ADD_FAILURE() << name << " did not raise";
    } catch (const EListError& e) {
      EXPECT_STREQ(e.what(), "List index out of bounds") << name;
    }
    // The list must be unchanged after each failed edit.
    EXPECT_EQ(Contents(list), (TItems{"a", "b", "c", "d"})) << name;
  }
  TList<std::string> empty;
  EXPECT_THROW(empty.Items(0), EListError);
}

TEST(StringList, TextSplitsAndJoinsLines) {
  TStringList list;
  // Both CRLF and LF end a line, and a last line with no terminator still counts.
  list.SetText("one\r\ntwo\nthree");
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Strings(2), "three");
  // Text ends every line with LF, the last one included.
  EXPECT_EQ(list.Text(), "one\ntwo\nthree\n");
  EXPECT_EQ(list.IndexOf("two"), 1);
  // IndexOf is case-sensitive here, unlike component names.
  EXPECT_EQ(list.IndexOf("TWO"), -1);
  EXPECT_THROW(list.Strings(3), EListError);
  EXPECT_THROW(list.SetStrings(-1, "x"), EListError);
  list.Clear();
  EXPECT_EQ(list.Text(), "");
}

TEST(StringList, LoadsAndDecodesATextFile) {
  // The process id in the file name keeps concurrent runs from sharing one file.
  auto path = std::filesystem::temp_directory_path() / ("tolvan_lists_" + std::to_string(::getpid()) + ".txt");
  {
    TFileStream file(path.string(), TFileMode::Create);
    std::string bytes = "\xEF\xBB\xBFHelpdesk\r\nV\xE4lkommen\r\n";
    file.WriteBuffer(bytes.data(), int64_t(bytes.size()));
  }
  TStringList list;
  // The stale item shows that loading replaces the contents instead of appending to them.
  list.Add("stale");
  list.LoadFromFile(path.string());
  std::filesystem::remove(path);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Strings(0), "Helpdesk");
  // The test expects the three leading bytes to be dropped and the one non-ASCII byte of the
  // second line to come back as the two bytes shown.
  EXPECT_EQ(list.Strings(1), "V\xC3\xA4lkommen");

  // The file was removed just above, so opening it fails.
  EXPECT_THROW(list.LoadFromFile(path.string()), EFOpenError);
  // On Linux a folder opens but has no bytes; it must not be taken at its reported size.
  // Windows opens no folder.
#ifdef _WIN32
  EXPECT_THROW(list.LoadFromFile(std::filesystem::temp_directory_path().string()), EFOpenError);
#else
  list.LoadFromFile(std::filesystem::temp_directory_path().string());
  EXPECT_EQ(list.Count(), 0);
#endif
}

}  // namespace

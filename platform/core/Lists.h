#pragma once
// The class library's two plain lists. Indexes are checked: a bad one raises EListError
// ("List index out of bounds") before anything changes.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Exceptions.h"

// A list of values; for a list of objects it refers to, use pointers (TList<TSprite*>).
// It owns only the values themselves.
template <class T>
class TList {
 public:
  int Count() const { return int(Items_.size()); }

  T& Items(int index) { return Items_[Checked(index)]; }
  const T& Items(int index) const { return Items_[Checked(index)]; }
  T& operator[](int index) { return Items(index); }
  const T& operator[](int index) const { return Items(index); }

  int Add(T item) {
    Items_.push_back(std::move(item));
    return Count() - 1;
  }
  // index may be Count, which appends.
  void Insert(int index, T item) {
    size_t at = index == Count() ? Items_.size() : Checked(index);
    Items_.insert(Items_.begin() + ptrdiff_t(at), std::move(item));
  }
  void Delete(int index) { Items_.erase(Items_.begin() + ptrdiff_t(Checked(index))); }
  // Deletes the first equal item; returns its former index, or -1 when there is none.
  int Remove(const T& item) {
    int index = IndexOf(item);
    if (index >= 0) Delete(index);
    return index;
  }
  int IndexOf(const T& item) const {
    for (size_t i = 0; i < Items_.size(); ++i) {
      if (Items_[i] == item) return int(i);
    }
    return -1;
  }
  void Exchange(int a, int b) { std::swap(Items_[Checked(a)], Items_[Checked(b)]); }
  // Takes the item at cur out and puts it back so that it ends up at index to.
  void Move(int cur, int to) {
    if (cur == to) {
      Checked(cur);
      return;
    }
    size_t from = Checked(cur);
    size_t at = Checked(to);
    T item = std::move(Items_[from]);
    Items_.erase(Items_.begin() + ptrdiff_t(from));
    Items_.insert(Items_.begin() + ptrdiff_t(at), std::move(item));
  }
  void Clear() { Items_.clear(); }

  auto begin() { return Items_.begin(); }
  auto end() { return Items_.end(); }
  auto begin() const { return Items_.begin(); }
  auto end() const { return Items_.end(); }

 private:
  size_t Checked(int index) const {
    if (index < 0 || index >= Count()) throw EListError();
    return size_t(index);
  }
  std::vector<T> Items_;
};

class TStringList {
 public:
  int Count() const { return Lines_.Count(); }
  const std::string& Strings(int index) const { return Lines_[index]; }
  void SetStrings(int index, std::string text) { Lines_[index] = std::move(text); }

  int Add(std::string text) { return Lines_.Add(std::move(text)); }
  void Insert(int index, std::string text) { Lines_.Insert(index, std::move(text)); }
  void Delete(int index) { Lines_.Delete(index); }
  // Case counts; -1 when absent.
  int IndexOf(std::string_view text) const;
  void Clear() { Lines_.Clear(); }

  // Every line followed by a line feed.
  std::string Text() const;
  // Replaces the lines by those of text, split as a text file is (CR LF, LF or CR).
  void SetText(std::string_view text);
  // Replaces the lines by the decoded lines of a text file (EFOpenError when it cannot be
  // opened).
  void LoadFromFile(const std::string& fileName);

  auto begin() const { return Lines_.begin(); }
  auto end() const { return Lines_.end(); }

 private:
  TList<std::string> Lines_;
};

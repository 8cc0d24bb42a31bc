#pragma once
// A backend's windows by handle: each backend keeps its own record of a window (native
// handles, pixels, parameters) and this table hands out the handles and finds the records.
// Handles are never reused while the backend lives, so an event for a window that is gone
// finds nothing instead of a newer window.

#include <map>

#include "platform/ui/Backend.h"

template <class TWindow>
class TWindowTable {
 public:
  // A fresh record under a fresh non-zero handle.
  TWindowHandle Add() {
    TWindowHandle handle = Next_++;
    Windows_[handle];
    return handle;
  }
  // Null when there is no such window (0 included).
  TWindow* Find(TWindowHandle Window) {
    auto it = Windows_.find(Window);
    return it == Windows_.end() ? nullptr : &it->second;
  }
  const TWindow* Find(TWindowHandle Window) const {
    auto it = Windows_.find(Window);
    return it == Windows_.end() ? nullptr : &it->second;
  }
  // The first window whose record answers true; 0 when none does.
  template <class TPredicate>
  TWindowHandle HandleWhere(TPredicate Predicate) const {
    for (const auto& [handle, window] : Windows_)
      if (Predicate(window)) return handle;
    return 0;
  }
  void Erase(TWindowHandle Window) { Windows_.erase(Window); }
  // Every record goes; the handles given out stay used.
  void Clear() { Windows_.clear(); }
  bool Empty() const { return Windows_.empty(); }

  // In the order of their handles, which is the order they were made in.
  auto begin() { return Windows_.begin(); }
  auto end() { return Windows_.end(); }
  auto begin() const { return Windows_.begin(); }
  auto end() const { return Windows_.end(); }

 private:
  std::map<TWindowHandle, TWindow> Windows_;
  TWindowHandle Next_ = 1;
};

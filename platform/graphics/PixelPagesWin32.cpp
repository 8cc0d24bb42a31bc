#include <windows.h>

#include <new>

#include "platform/graphics/PixelPages.h"

// Large pages need a privilege ordinary users lack, so these are ordinary pages; the
// system hands them out zero-filled on first touch, as on Linux.

void* MapPixelPages(size_t Bytes) {
  void* pages = VirtualAlloc(nullptr, Bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (pages == nullptr) throw std::bad_alloc();
  return pages;
}

void UnmapPixelPages(void* Pages, size_t) noexcept { VirtualFree(Pages, 0, MEM_RELEASE); }

void DropPixelPages(void* Pages, size_t Bytes) noexcept {
  // Decommitted pages leave memory; committed again they are fresh zero pages, so the range
  // stays usable as the caller expects.
  if (VirtualFree(Pages, Bytes, MEM_DECOMMIT)) VirtualAlloc(Pages, Bytes, MEM_COMMIT, PAGE_READWRITE);
}

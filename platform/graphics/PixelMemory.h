#pragma once
// Storage for bitmap pixels. A 3840 x 2160 screen needs several buffers of 33 MB at start-up;
// taken in 4 KB pages, touching them costs tens of thousands of page faults, which is most
// of the time to the first frame. Buffers from 1 MB up are therefore mapped on their own
// (on Linux aligned to 2 MB and offered to the kernel for huge pages); small ones come from
// the ordinary heap.

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

void* AllocatePixelMemory(size_t Bytes);
void FreePixelMemory(void* Memory, size_t Bytes) noexcept;
// Gives the system back the pages that lie wholly within Offset to End of a buffer of Bytes
// from AllocatePixelMemory, while the buffer stays allocated: they read as zeros afterwards.
// For a buffer about to be freed whose contents move elsewhere bit by bit, so that the two
// are not resident in full at once. Small buffers on the heap keep their pages.
void ReleasePixelPages(void* Memory, size_t Bytes, size_t Offset, size_t End) noexcept;
// Whether a fresh buffer of Bytes reads as zeros before anything is written to it (mapped
// pages do), so that zeroing it would only touch pages the first drawing touches anyway.
bool FreshPixelMemoryIsZero(size_t Bytes) noexcept;

template <class T>
struct TPixelAllocator {
  using value_type = T;

  TPixelAllocator() noexcept = default;
  template <class U>
  TPixelAllocator(const TPixelAllocator<U>&) noexcept {}

  T* allocate(size_t Count) { return static_cast<T*>(AllocatePixelMemory(Count * sizeof(T))); }
  void deallocate(T* Memory, size_t Count) noexcept { FreePixelMemory(Memory, Count * sizeof(T)); }

  // Elements made without a value are left as the memory holds them, so that a buffer whose
  // every pixel is about to be written is not filled first (see TBitmap::SetSizeForOverwrite).
  template <class U>
  void construct(U* Element) noexcept {
    ::new (static_cast<void*>(Element)) U;
  }
  template <class U, class... Args>
  void construct(U* Element, Args&&... Values) {
    ::new (static_cast<void*>(Element)) U(std::forward<Args>(Values)...);
  }

  template <class U>
  bool operator==(const TPixelAllocator<U>&) const noexcept {
    return true;
  }
};

#include <sys/mman.h>

#include <cstdint>
#include <new>

#include "platform/graphics/PixelPages.h"

namespace {

constexpr uintptr_t kHugePage = uintptr_t(2) << 20;

uintptr_t RoundUp(uintptr_t Value, uintptr_t Unit) { return (Value + Unit - 1) & ~(Unit - 1); }

}  // namespace

void* MapPixelPages(size_t Bytes) {
  // One huge page more than needed, so that an aligned start lies inside; the ends go back.
  void* raw = mmap(nullptr, Bytes + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t aligned = RoundUp(start, kHugePage);
  if (aligned > start) munmap(raw, aligned - start);
  const uintptr_t end = start + Bytes + kHugePage;
  if (end > aligned + Bytes) munmap(reinterpret_cast<void*>(aligned + Bytes), end - (aligned + Bytes));
  // Huge pages only over whole ones: a partly used last huge page would be resident in full.
  // Only advice: where the kernel gives none, ordinary pages serve the same.
  madvise(reinterpret_cast<void*>(aligned), Bytes & ~(kHugePage - 1), MADV_HUGEPAGE);
  return reinterpret_cast<void*>(aligned);
}

void UnmapPixelPages(void* Pages, size_t Bytes) noexcept { munmap(Pages, Bytes); }

void DropPixelPages(void* Pages, size_t Bytes) noexcept { madvise(Pages, Bytes, MADV_DONTNEED); }

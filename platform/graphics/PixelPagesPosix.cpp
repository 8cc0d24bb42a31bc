#include <sys/mman.h>

#include <cstdint>
#include <new>

#include "platform/graphics/PixelPages.h"

namespace {

constexpr uintptr_t kHugePage = uintptr_t(2) << 20;

uintptr_t RoundUp(uintptr_t Value, uintptr_t Unit) { return (Value + Unit - 1) & ~(Unit - 1); }

// The part of a buffer of Bytes that is offered for huge pages, from its start. A huge page
// is resident in full once touched, so the last, partly used one is taken only when the
// buffer fills at least half of it: a screen-sized buffer ends a little short of a whole
// number of them, and its last stretch in small pages would cost hundreds of page faults
// (a fault costs the same for 4 KB as for 2 MB, and far more under a hypervisor).
size_t HugeSpan(size_t Bytes) {
  const size_t whole = Bytes & ~(kHugePage - 1);
  return Bytes - whole >= kHugePage / 2 ? whole + kHugePage : whole;
}

// What is mapped for a buffer: the huge span when it reaches past the buffer's end.
size_t MappedBytes(size_t Bytes) { return HugeSpan(Bytes) > Bytes ? HugeSpan(Bytes) : Bytes; }

}  // namespace

void* MapPixelPages(size_t Bytes) {
  const size_t mapped = MappedBytes(Bytes);
  // One huge page more than needed, so that an aligned start lies inside; the ends go back.
  void* raw = mmap(nullptr, mapped + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t aligned = RoundUp(start, kHugePage);
  if (aligned > start) munmap(raw, aligned - start);
  const uintptr_t end = start + mapped + kHugePage;
  if (end > aligned + mapped) munmap(reinterpret_cast<void*>(aligned + mapped), end - (aligned + mapped));
  // Only advice: where the kernel gives none, ordinary pages serve the same.
  madvise(reinterpret_cast<void*>(aligned), HugeSpan(Bytes), MADV_HUGEPAGE);
  return reinterpret_cast<void*>(aligned);
}

void UnmapPixelPages(void* Pages, size_t Bytes) noexcept { munmap(Pages, MappedBytes(Bytes)); }

void DropPixelPages(void* Pages, size_t Bytes) noexcept { madvise(Pages, Bytes, MADV_DONTNEED); }

#include "platform/graphics/PixelMemory.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>

namespace {

constexpr size_t kHugePage = size_t(2) << 20;

// Under AddressSanitizer every buffer stays on the heap, where overruns are caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMapLargeBuffers = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMapLargeBuffers = false;
#else
constexpr bool kMapLargeBuffers = true;
#endif
#else
constexpr bool kMapLargeBuffers = true;
#endif

bool Mapped(size_t Bytes) { return kMapLargeBuffers && Bytes >= kHugePage; }

constexpr uintptr_t kPage = 4096;

uintptr_t RoundUp(uintptr_t Value, uintptr_t Unit) { return (Value + Unit - 1) & ~(Unit - 1); }

}  // namespace

void* AllocatePixelMemory(size_t Bytes) {
  if (!Mapped(Bytes)) return ::operator new(Bytes);
  const size_t size = RoundUp(Bytes, kPage);
  // One huge page more than needed, so that an aligned start lies inside; the ends go back.
  void* raw = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t aligned = RoundUp(start, kHugePage);
  if (aligned > start) munmap(raw, aligned - start);
  const uintptr_t end = start + size + kHugePage;
  if (end > aligned + size) munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
  // Huge pages only over whole ones: a partly used last huge page would be resident in full.
  // Only advice: where the kernel gives none, ordinary pages serve the same.
  madvise(reinterpret_cast<void*>(aligned), Bytes & ~(kHugePage - 1), MADV_HUGEPAGE);
  return reinterpret_cast<void*>(aligned);
}

void ReleasePixelPages(void* Memory, size_t Bytes, size_t Offset, size_t End) noexcept {
  if (Memory == nullptr || !Mapped(Bytes)) return;
  const uintptr_t start = RoundUp(reinterpret_cast<uintptr_t>(Memory) + Offset, kPage);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(Memory) + std::min(End, Bytes)) & ~(kPage - 1);
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
}

void FreePixelMemory(void* Memory, size_t Bytes) noexcept {
  if (Memory == nullptr) return;
  if (!Mapped(Bytes)) {
    ::operator delete(Memory);
    return;
  }
  munmap(Memory, RoundUp(Bytes, kPage));
}

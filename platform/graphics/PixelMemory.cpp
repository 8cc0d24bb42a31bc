#include "platform/graphics/PixelMemory.h"

#include <algorithm>
#include <new>

#include "platform/graphics/PixelPages.h"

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

// From half a huge page: such a buffer fills at least half of the one it gets (a scaled
// screen's palette picture of 1920 x 1080 bytes is just short of 2 MB).
bool Mapped(size_t Bytes) { return kMapLargeBuffers && Bytes >= kHugePage / 2; }

uintptr_t RoundUp(uintptr_t Value, uintptr_t Unit) { return (Value + Unit - 1) & ~(Unit - 1); }

}  // namespace

void* AllocatePixelMemory(size_t Bytes) {
  if (!Mapped(Bytes)) return ::operator new(Bytes);
  return MapPixelPages(RoundUp(Bytes, kPixelPage));
}

bool FreshPixelMemoryIsZero(size_t Bytes) noexcept { return Mapped(Bytes); }

void ReleasePixelPages(void* Memory, size_t Bytes, size_t Offset, size_t End) noexcept {
  if (Memory == nullptr || !Mapped(Bytes)) return;
  const uintptr_t start = RoundUp(reinterpret_cast<uintptr_t>(Memory) + Offset, kPixelPage);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(Memory) + std::min(End, Bytes)) & ~(kPixelPage - 1);
  if (end > start) DropPixelPages(reinterpret_cast<void*>(start), end - start);
}

void FreePixelMemory(void* Memory, size_t Bytes) noexcept {
  if (Memory == nullptr) return;
  if (!Mapped(Bytes)) {
    ::operator delete(Memory);
    return;
  }
  UnmapPixelPages(Memory, RoundUp(Bytes, kPixelPage));
}

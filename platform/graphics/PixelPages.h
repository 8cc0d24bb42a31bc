#pragma once
// The system's side of large pixel buffers: whole pages mapped for one buffer alone.
// Internal to the graphics layer; PixelMemory decides which buffers come from here.

#include <cstddef>

// Zero-filled pages for Bytes (a multiple of the page size); throws std::bad_alloc. The
// mapping may reach a little past Bytes, to the end of a huge page.
void* MapPixelPages(size_t Bytes);
// Bytes as given to MapPixelPages.
void UnmapPixelPages(void* Pages, size_t Bytes) noexcept;
// Gives the pages of a range (whole pages, inside a mapping) back to the system; the range
// stays usable and reads as zeros afterwards.
void DropPixelPages(void* Pages, size_t Bytes) noexcept;

constexpr size_t kPixelPage = 4096;

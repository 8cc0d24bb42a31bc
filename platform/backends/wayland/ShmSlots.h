#pragma once
// A window's pixels in shared memory the compositor reads: a few full-size slots, each cut
// into one wl_buffer per surface that shows part of the window (one per output for the
// saver's window). The window layer draws into one slot, the lent one; a present hands it
// to the compositor and lends a slot the compositor has released, brought up to date by
// copying in only the rectangles it lacks. So a buffer the compositor still holds is never
// drawn into, and nothing waits for the compositor to let go: when every slot is held, one
// more is made, up to three; beyond that the caller holds its presents back until a slot
// comes free (CanCommit), as a compositor that keeps every buffer shows nothing new anyway.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Types.h"
#include "platform/graphics/Region.h"

struct wl_shm;
struct wl_buffer;

class TShmSlots {
 public:
  // Slots of Width x Height pixels, each with a wl_buffer for every one of Views (rectangles
  // inside the window, one per surface). Released is called when the compositor lets go of a
  // slot. Raises Exception when the memory cannot be had.
  TShmSlots(wl_shm* Shm, int32_t Width, int32_t Height, std::vector<TRect> Views,
            std::function<void()> Released = {});
  ~TShmSlots();
  TShmSlots(const TShmSlots&) = delete;
  TShmSlots& operator=(const TShmSlots&) = delete;

  // The surfaces changed: every slot gets buffers for these views instead. The memory stays.
  void SetViews(std::vector<TRect> Views);

  int32_t Width() const { return Width_; }
  int32_t Height() const { return Height_; }
  int32_t Stride() const { return Width_ * 4; }
  const std::vector<TRect>& Views() const { return Views_; }

  // The pixels of the slot the window layer draws into.
  uint32_t* LentMemory() const;
  // The lent slot's buffer for view Index: what a present attaches.
  wl_buffer* LentBuffer(size_t Index) const;
  // The lent slot's buffers were committed with Damage: they are the compositor's until it
  // releases them. A free slot, brought up to date, becomes the lent one: the caller lends
  // its memory to the window layer before anything draws again.
  void Committed(const TRegion& Damage);
  // Whether Committed would find a slot to lend next: one the compositor does not hold, or
  // room for one more.
  bool CanCommit() const;
  size_t SlotCount() const { return Slots_.size(); }

 private:
  struct TSlot;
  static void OnRelease(void* Data, wl_buffer* Buffer);
  std::unique_ptr<TSlot> MakeSlot();
  void MakeBuffers(TSlot& Slot);
  void BringUpToDate(TSlot& Slot, const TSlot& From);

  wl_shm* Shm_;
  std::function<void()> Released_;
  int32_t Width_, Height_;
  std::vector<TRect> Views_;
  std::vector<std::unique_ptr<TSlot>> Slots_;
  size_t Lent_ = 0;
};

#include "platform/backends/wayland/ShmSlots.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>

#include "platform/core/Exceptions.h"

struct TShmSlots::TSlot {
  TShmSlots* Owner = nullptr;
  uint32_t* Memory = nullptr;
  size_t Bytes = 0;
  wl_shm_pool* Pool = nullptr;
  std::vector<wl_buffer*> Buffers;
  std::vector<bool> Held;  // by the compositor, per buffer
  // Where this slot differs from the latest picture.
  TRegion Stale;

  bool Free() const { return std::none_of(Held.begin(), Held.end(), [](bool held) { return held; }); }

  ~TSlot() {
    for (wl_buffer* buffer : Buffers) wl_buffer_destroy(buffer);
    if (Pool != nullptr) wl_shm_pool_destroy(Pool);
    if (Memory != nullptr) munmap(Memory, Bytes);
  }
};

namespace {

// Two are what a compositor that copies at once needs, a third covers one that reads the
// buffer while it draws its next frame.
constexpr size_t kMostSlots = 3;

}  // namespace

TShmSlots::TShmSlots(wl_shm* Shm, int32_t Width, int32_t Height, std::vector<TRect> Views,
                     std::function<void()> Released)
    : Shm_(Shm), Released_(std::move(Released)), Width_(std::max(1, Width)), Height_(std::max(1, Height)) {
  SetViews(std::move(Views));
  Slots_.push_back(MakeSlot());
  // A new slot holds no picture yet: nothing is stale in the first one, it is the picture.
  Slots_.front()->Stale.Clear();
}

TShmSlots::~TShmSlots() = default;

std::unique_ptr<TShmSlots::TSlot> TShmSlots::MakeSlot() {
  auto slot = std::make_unique<TSlot>();
  slot->Owner = this;
  // One row more than the pixels: the compositor checks a buffer's offset plus its stride
  // times its height against the pool, which for a view to the right of the left edge
  // reaches past the last pixel.
  slot->Bytes = size_t(Stride()) * size_t(Height_ + 1);
  int fd = memfd_create("tolvan-window", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, off_t(slot->Bytes)) != 0) {
    if (fd >= 0) close(fd);
    throw Exception("cannot make shared memory for a window");
  }
  void* memory = mmap(nullptr, slot->Bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) {
    close(fd);
    throw Exception("cannot map shared memory for a window");
  }
  slot->Memory = static_cast<uint32_t*>(memory);
  slot->Pool = wl_shm_create_pool(Shm_, fd, int32_t(slot->Bytes));
  close(fd);
  MakeBuffers(*slot);
  slot->Stale = TRect{0, 0, Width_, Height_};
  return slot;
}

void TShmSlots::MakeBuffers(TSlot& Slot) {
  for (wl_buffer* buffer : Slot.Buffers) wl_buffer_destroy(buffer);
  Slot.Buffers.clear();
  Slot.Held.clear();
  for (const TRect& view : Views_) {
    int32_t offset = view.Top * Stride() + view.Left * 4;
    wl_buffer* buffer = wl_shm_pool_create_buffer(Slot.Pool, offset, view.Width(), view.Height(), Stride(),
                                                  WL_SHM_FORMAT_XRGB8888);
    static const wl_buffer_listener listener = {OnRelease};
    wl_buffer_add_listener(buffer, &listener, &Slot);
    Slot.Buffers.push_back(buffer);
    Slot.Held.push_back(false);
  }
}

// The surfaces that held the old buffers are gone, so none of them is held any more. Every
// view lies inside the slots.
void TShmSlots::SetViews(std::vector<TRect> Views) {
  Views_ = std::move(Views);
  for (auto& slot : Slots_) MakeBuffers(*slot);
}

void TShmSlots::OnRelease(void* Data, wl_buffer* Buffer) {
  auto* slot = static_cast<TSlot*>(Data);
  for (size_t i = 0; i < slot->Buffers.size(); ++i)
    if (slot->Buffers[i] == Buffer) slot->Held[i] = false;
  if (slot->Free() && slot->Owner->Released_) slot->Owner->Released_();
}

bool TShmSlots::CanCommit() const {
  if (Slots_.size() < kMostSlots) return true;
  for (size_t i = 0; i < Slots_.size(); ++i)
    if (i != Lent_ && Slots_[i]->Free()) return true;
  return false;
}

uint32_t* TShmSlots::LentMemory() const { return Slots_[Lent_]->Memory; }

wl_buffer* TShmSlots::LentBuffer(size_t Index) const { return Slots_[Lent_]->Buffers[Index]; }

void TShmSlots::Committed(const TRegion& Damage) {
  TSlot& committed = *Slots_[Lent_];
  std::fill(committed.Held.begin(), committed.Held.end(), true);
  for (auto& slot : Slots_)
    if (slot.get() != &committed) slot->Stale.Add(Damage);
  auto free = std::find_if(Slots_.begin(), Slots_.end(), [](const auto& slot) { return slot->Free(); });
  if (free == Slots_.end()) {
    Slots_.push_back(MakeSlot());
    free = Slots_.end() - 1;
  }
  Lent_ = size_t(free - Slots_.begin());
  BringUpToDate(**free, committed);
}

void TShmSlots::BringUpToDate(TSlot& Slot, const TSlot& From) {
  Slot.Stale.Clip(TRect{0, 0, Width_, Height_});
  for (const TRect& r : Slot.Stale.Rects()) {
    size_t offset = size_t(r.Top) * size_t(Width_) + size_t(r.Left);
    for (int32_t y = r.Top; y < r.Bottom; ++y, offset += size_t(Width_))
      std::memcpy(Slot.Memory + offset, From.Memory + offset, size_t(r.Width()) * 4);
  }
  Slot.Stale.Clear();
}

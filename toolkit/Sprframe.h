#pragma once
// Frames of a sprite. All frames of one list keep their pixels side by side in one colour
// strip and one monochrome mask strip, so drawing a frame transparently is two raster copies
// from shared bitmaps. The masks, and the black put into the transparent pixels of the
// colour strip, are made when frames are added, read or recoloured, never while drawing.

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/core/Exceptions.h"
#include "platform/core/Lists.h"
#include "platform/core/Name.h"
#include "platform/core/Persistent.h"
#include "platform/core/Real48.h"
#include "platform/core/Types.h"
#include "platform/graphics/Bitmap.h"

class TCanvas;
class TFrameList;
class TTransparentDraw;
class TStream;

class EFrame : public Exception {
 public:
  using Exception::Exception;
};

// A list that owns its items and frees them, in index order, when cleared or destroyed.
class TPersistentList : public TPersistent {
 public:
  TPersistentList() = default;
  ~TPersistentList() override;
  TPersistentList(const TPersistentList&) = delete;
  TPersistentList& operator=(const TPersistentList&) = delete;

  const char* ClassName() const override { return "TPersistentList"; }

  virtual void Clear();
  int Count() const { return Items_.Count(); }

  // The owned items; anything put here is freed with the list.
  TList<std::unique_ptr<TPersistent>>& Items() { return Items_; }
  const TList<std::unique_ptr<TPersistent>>& Items() const { return Items_; }

 protected:
  // The item at index as T: EListError outside the list, EInvalidCast for another class.
  template <class T>
  T* ItemAs(int index) const {
    auto* item = dynamic_cast<T*>(Items_[index].get());
    if (item == nullptr) throw EInvalidCast();
    return item;
  }

 private:
  TList<std::unique_ptr<TPersistent>> Items_;
};

// The bitmap class of both strips: the platform bitmap, whose stream routines (a 32-bit
// length and a whole BMP file) the lists call directly.
class TIOBitmap : public TBitmap {
 public:
  using TBitmap::TBitmap;
  const char* ClassName() const override { return "TIOBitmap"; }
  using TBitmap::ReadData;
  using TBitmap::WriteData;
};

// A name and a rectangle of its list's strips. The bitmap part of a frame stays empty.
class TFrame : public TBitmap {
 public:
  // An empty frame of List: empty name, 0 x 0, not placed. The caller appends it.
  explicit TFrame(TFrameList* List);
  // A frame holding Bitmap's pixels, placed at the right end of List's strips and masked
  // for TransparentColor. The caller appends it (TFrameList::AddFrame does both).
  TFrame(std::string_view Name, TFrameList* List, const TBitmap* Bitmap, TColor TransparentColor);
  ~TFrame() override;

  static std::unique_ptr<TFrame> Create(TFrameList* List) { return std::make_unique<TFrame>(List); }
  static std::unique_ptr<TFrame> CreateFromBitmap(std::string_view Name, TFrameList* List,
                                                  const TBitmap* Bitmap, TColor TransparentColor) {
    return std::make_unique<TFrame>(Name, List, Bitmap, TransparentColor);
  }

  const char* ClassName() const override { return "TFrame"; }

  // From another frame: name, place and size (the frame keeps its own list). Any other
  // source goes to the bitmap's Assign.
  void Assign(const TPersistent* Source) override;

  const TName& Name() const { return Name_; }
  TFrameList* FrameList() const { return FrameList_; }
  int16_t StripX() const { return StripX_; }
  int16_t StripY() const { return StripY_; }
  int32_t FrameWidth() const { return FrameWidth_; }
  int32_t FrameHeight() const { return FrameHeight_; }
  // The frame's rectangle in both strips, right and bottom exclusive.
  TRect FrameRect() const {
    return Bounds(StripX_, StripY_, FrameWidth_, FrameHeight_);
  }

  TIOBitmap& ImageStrip() const;
  TIOBitmap& MaskStrip() const;
  TCanvas& ImageCanvas() const;

  // Rebuilds this frame's part of both strips for transparent colour Color. Fresh means the
  // pixels were just placed and hold their own colours; otherwise the transparent pixels are
  // black and get the list's current colour back first.
  void BuildMask(TColor Color, bool Fresh);

  virtual void Draw(TCanvas& Canvas, int32_t X, int32_t Y, bool Transparent);
  // Draws with the top-left at X, Y; mirrored along the axes asked for and scaled by Scale
  // (the size rounded to the nearest integer, halves to even). Transparent draws only the
  // pixels the mask marks opaque.
  virtual void DrawEx(TCanvas& Canvas, int32_t X, int32_t Y, bool MirrorX, bool MirrorY,
                      bool Transparent, const TReal48& Scale);
  void DrawEx(TCanvas& Canvas, int32_t X, int32_t Y, bool MirrorX, bool MirrorY, bool Transparent,
              double Scale) {
    DrawEx(Canvas, X, Y, MirrorX, MirrorY, Transparent, TReal48::FromDouble(Scale));
  }

  // One 90-byte frame record: a zero test byte, the 81-byte name buffer as held, StripX,
  // StripY, FrameWidth and FrameHeight.
  void ReadData(TStream& Stream) override;
  void WriteData(TStream& Stream) const override;

  // The place in the strips, changed only by the list.
  void SetStripPlace(int16_t X, int16_t Y) {
    StripX_ = X;
    StripY_ = Y;
  }

 private:
  // Counts the frame as live from its construction to its destruction.
  class TInstance {
   public:
    TInstance() = default;
    TInstance(const TInstance&) = delete;
    TInstance& operator=(const TInstance&) = delete;
    ~TInstance();
    void Register();

   private:
    bool Registered_ = false;
  };

  void InitFrame(std::string_view Name, TFrameList* List, const TBitmap* Bitmap);

  TName Name_;
  TFrameList* FrameList_ = nullptr;
  int16_t StripX_ = -1;
  int16_t StripY_ = -1;
  int16_t FrameWidth_ = 0;
  int16_t FrameHeight_ = 0;
  TInstance Instance_;
};

class TFrameList : public TPersistentList {
 public:
  explicit TFrameList(TColor TransparentColor = 0);
  ~TFrameList() override;

  const char* ClassName() const override { return "TFrameList"; }

  // The binary property Data: ReadData and WriteData, stored even for an empty list.
  void DefineProperties(TFiler& Filer) override;
  // Replaces this list by a copy of another list: colour, strips and frames.
  void Assign(const TPersistent* Source) override;
  // Frees every frame and empties both strips; a list without frames keeps its strips.
  void Clear() override;

  TFrame* Frames(int Index) const { return ItemAs<TFrame>(Index); }
  // The first frame with exactly this name (case counts), -1 if none.
  int IndexOfFrame(std::string_view Name) const;
  // Appends a frame made from Bitmap and returns it; duplicate names are accepted.
  TFrame* AddFrame(std::string_view Name, const TBitmap& Bitmap);
  // Removes one frame, giving its strip area back: the frames to its right move left.
  void DeleteFrame(int Index);

  TColor TransparentColor() const { return TransparentColor_; }
  // Remasks every frame for Color, even when it is the current colour.
  void SetTransparentColor(TColor Color);

  // The largest width and the largest height, each on its own; 0 and 0 without frames.
  void MaxFrameSize(int32_t& MaxWidth, int32_t& MaxHeight) const;

  TIOBitmap& ImageStrip() const { return *ImageStrip_; }
  TIOBitmap& MaskStrip() const { return *MaskStrip_; }
  TCanvas& ImageCanvas() const;

  // Copies Bitmap into the strips at X, Y, growing them; X or Y -1 means the right end.
  void PlaceInStrip(const TBitmap& Bitmap, int16_t& X, int16_t& Y);
  // Takes a frame's columns out of both strips and moves the frames right of it left.
  // Nothing happens while the list is clearing.
  void ReleaseStripArea(const TFrame* Frame);

  // The whole list: frame count, frame records, then the image strip as length and BMP
  // file. The mask strip is rebuilt after reading from the list's transparent colour.
  void ReadData(TStream& Stream);
  void WriteData(TStream& Stream);

  bool Clearing() const { return Clearing_; }
  bool HasStripData() const { return HasStripData_; }
  void SetHasStripData(bool Value) { HasStripData_ = Value; }

  bool Contains(const TFrame* Frame) const;

  // The transparent draw of the strips, which keeps what it needs between draws (the mask
  // strip's runs, the image strip in the device format); made at the first draw.
  TTransparentDraw& TransparentDraw();

 private:
  void AddItem(std::unique_ptr<TFrame> Frame);

  TColor TransparentColor_ = 0;
  std::unique_ptr<TIOBitmap> ImageStrip_;
  std::unique_ptr<TIOBitmap> MaskStrip_;
  bool Clearing_ = false;
  bool HasStripData_ = false;
  std::unique_ptr<TTransparentDraw> TransparentDraw_;
};

// The number of live frames.
int FrameInstanceCount();

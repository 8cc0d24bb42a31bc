#pragma once
// A headless form with a sprite box on it, a box that records the areas it is asked to
// redraw, and sprites that log when a box draws them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backends/headless/HeadlessWorld.h"
#include "platform/ui/Ui.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/Spritbox.h"
#include "toolkit/Spriteob.h"

namespace toolkit_test {

struct TRedraw {
  TRect Area;
  int32_t Z;
  friend bool operator==(const TRedraw&, const TRedraw&) = default;
  friend std::ostream& operator<<(std::ostream& os, const TRedraw& r) {
    return os << "(" << r.Area.Left << "," << r.Area.Top << "," << r.Area.Right << "," << r.Area.Bottom
              << " z" << r.Z << ")";
  }
};
using Redraws = std::vector<TRedraw>;

class TRecordingBox : public TSpriteBox {
 public:
  using TSpriteBox::TSpriteBox;
  void RedrawArea(const TRect& Area, int32_t Z) override {
    Calls.push_back({Area, Z});
    TSpriteBox::RedrawArea(Area, Z);
  }
  Redraws Calls;
};

// Appends its name to Log whenever it is drawn through the box's path.
class TLoggingSprite : public TSprite {
 public:
  TLoggingSprite(TComponent* AOwner, std::vector<std::string>& Log) : TSprite(AOwner), Log_(Log) {}
  void DrawScaledTo(TCanvas& Canvas, int32_t X, int32_t Y, const TRect& Origin, double Scale) override {
    Log_.push_back(Name());
    TSprite::DrawScaledTo(Canvas, X, Y, Origin, Scale);
  }

 private:
  std::vector<std::string>& Log_;
};

// A 100 x 60 form; on it, at (10, 5), an 80 x 50 box whose picture is grey.
class SpriteScene : public ::testing::Test {
 protected:
  static constexpr int32_t kBoxLeft = 10, kBoxTop = 5;

  SpriteScene() {
    RegisterSpriteClasses();
    Form = new TForm(&Application);
    Form->SetBorderStyle(bsNone);
    Form->SetColor(clWhite);
    Form->SetBounds(0, 0, 100, 60);
    Box = new TRecordingBox(Form);
    Box->SetName("sbBackground");
    Box->SetParent(Form);
    Box->SetBounds(kBoxLeft, kBoxTop, 80, 50);
    Box->Picture().SetGraphic(Picture(Fill(80, 50, 'g')));
    Form->Show();
    Application.ProcessMessages();
  }

  // A sprite on the box showing one frame made from rows, hidden until shown.
  template <class T = TSprite, class... Args>
  T* NewSprite(const std::string& name, const std::vector<std::string>& rows, Args&&... args) {
    T* sprite = new T(Form, std::forward<Args>(args)...);
    sprite->SetName(name);
    sprite->FrameList().AddFrame(name, *Picture(rows));
    sprite->SetSpriteBox(Box);
    return sprite;
  }

  // Form pixels of a rectangle in box coordinates.
  std::vector<std::string> Screen(const TRect& boxArea) {
    return Read(Form->Surface(), boxArea.Offset(kBoxLeft, kBoxTop));
  }

  THeadlessWorld World{640, 480};
  TForm* Form;
  TRecordingBox* Box;
};

}  // namespace toolkit_test

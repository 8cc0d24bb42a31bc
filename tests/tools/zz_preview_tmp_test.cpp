/*
 * Renders the committed Tolvabou form in a 640 x 480 headless world and saves its surface as a PNG
 * preview. The handlers the form text names are registered as no-ops so that loading can bind
 * them.
 */
#include <gtest/gtest.h>
#include "platform/backends/headless/HeadlessWorld.h"
#include "platform/graphics/PngFile.h"
#include "platform/ui/Ui.h"
#include "toolkit/Spriteob.h"
#include "tests/tools/ResourceTestSupport.h"
namespace {
class TAbout : public TForm {
 public:
  explicit TAbout(TComponent* o) : TForm(o) {
    for (const char* n : {"FormPaint", "butOKClick", "butPasswordClick"}) RegisterHandler<TNotifyEvent>(n, [](TObject*) {});
    RegisterHandler<TKeyPressEvent>("butOKKeyPress", [](auto&&...) {});
    RegisterField("spriteLogo", logo);
    // Draws the logo sprite's current frame at 8, 8 whenever the form paints.
    RegisterHandler<TNotifyEvent>("FormPaint", [this](TObject*) { logo->MoveTo(8, 8); logo->Show(logo->GetCurrentFrame()); });
  }
  TSprite* logo = nullptr;
};
TEST(ZZPreview, About) {
  THeadlessWorld world{640, 480};
  RegisterSpriteClasses();
  auto* f = new TAbout(&Application);
  f->LoadFormText(resource_test::CommittedFormText("Tolvabou"));
  f->ShowForm();
  Application.ProcessMessages();
  SavePngFile(f->Surface(), "/tmp/about-preview.png");
}
}

// Forms read from form files: every class of the window layer, its settings and its events.

#include <string>
#include <vector>

#include "platform/core/Filer.h"
#include "platform/core/FormFile.h"
#include "platform/core/FormReader.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace {

// Reads a form-file text into a registered form class and checks that properties, nested controls
// and named event handlers all arrive. TfrmPrompt registers each handler name and each field name
// before LoadFormText, because the text refers to handlers by name and the reader fills the fields
// from the object names. Its log shows the order of loading, OnCreate and later events. Further
// tests check that an unknown property is refused with its line number, and that a picture's
// stored Data value can be put back through ParseForm and ReadForm.
constexpr const char* kPromptForm = R"(object frmPrompt: TfrmPrompt
  Left = 100
  Top = 50
  BorderIcons = []
  BorderStyle = bsDialog
  Caption = 'Password'
  ClientHeight = 97
  ClientWidth = 249
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  FormStyle = fsStayOnTop
  OldCreateOrder = False
  Position = poScreenCenter
  OnCreate = FormCreate
  OnCloseQuery = FormCloseQuery
  PixelsPerInch = 96
  TextHeight = 13
  object Label1: TLabel
    Left = 8
    Top = 8
    Width = 233
    Height = 25
    AutoSize = False
    Caption = 'Please enter your password.'
    WordWrap = True
  end
  object lblBig: TLabel
    Left = 8
    Top = 70
    Caption = 'TOLVAN'
    Font.Color = clRed
    Font.Height = -20
    Font.Name = 'Arial'
    Font.Style = [fsBold]
    ParentFont = False
    Visible = False
  end
  object txtPassword: TEdit
    Left = 8
    Top = 40
    Width = 113
    Height = 21
    PasswordChar = '*'
    TabOrder = 0
    OnChange = txtPasswordChange
  end
  object butOK: TButton
    Left = 48
    Top = 64
    Width = 73
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 1
    OnClick = butOKClick
  end
  object butCancel: TButton
    Left = 128
    Top = 64
    Width = 73
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 2
  end
  object pnlBox: TPanel
    Left = 210
    Top = 40
    Width = 30
    Height = 20
    BevelOuter = bvLowered
    object imgDot: TImage
      Left = 2
      Top = 2
      Width = 4
      Height = 4
    end
  end
  object timerBlink: TTimer
    Enabled = False
    Interval = 80
    OnTimer = timerBlinkTimer
  end
end
)";

class TfrmPrompt : public TForm {
 public:
  explicit TfrmPrompt(TComponent* owner) : TForm(owner) {
    // These names match the handler names in the text; the lambdas only log, so the test can see
    // which handlers ran and in what order.
    RegisterHandler<TNotifyEvent>("FormCreate", [this](TObject*) { Log.push_back("create"); });
    RegisterHandler<TCloseQueryEvent>("FormCloseQuery", [this](TObject*, bool&) { Log.push_back("closequery"); });
    RegisterHandler<TNotifyEvent>("txtPasswordChange", [this](TObject*) { Log.push_back("change"); });
    RegisterHandler<TNotifyEvent>("butOKClick", [this](TObject*) { Log.push_back("ok"); });
    RegisterHandler<TNotifyEvent>("timerBlinkTimer", [this](TObject*) { Log.push_back("tick"); });
    RegisterField("Label1", Label1);
    RegisterField("lblBig", lblBig);
    RegisterField("txtPassword", txtPassword);
    RegisterField("butOK", butOK);
    RegisterField("butCancel", butCancel);
    RegisterField("pnlBox", pnlBox);
    RegisterField("imgDot", imgDot);
    RegisterField("timerBlink", timerBlink);
    // Reading happens inside the constructor, so "loaded" is logged before CreateForm runs
    // OnCreate.
    LoadFormText(kPromptForm);
    Log.push_back("loaded");
  }
  const char* ClassName() const override { return "TfrmPrompt"; }

  TLabel* Label1 = nullptr;
  TLabel* lblBig = nullptr;
  TEdit* txtPassword = nullptr;
  TButton* butOK = nullptr;
  TButton* butCancel = nullptr;
  TPanel* pnlBox = nullptr;
  TImage* imgDot = nullptr;
  TTimer* timerBlink = nullptr;
  std::vector<std::string> Log;
};

}  // namespace

TEST_F(UiTest, AFormFileSetsUpTheFormItsControlsAndTheirEvents) {
  TfrmPrompt* form = nullptr;
  Application.CreateForm(form);
  EXPECT_EQ(form->Log, (std::vector<std::string>{"loaded", "create"}));  // OnCreate after reading
  EXPECT_EQ(form->Name(), "frmPrompt");
  EXPECT_EQ(form->BorderStyle(), bsDialog);
  EXPECT_EQ(form->FormStyle(), fsStayOnTop);
  EXPECT_EQ(form->ClientWidth(), 249);
  EXPECT_EQ(form->ClientHeight(), 97);
  EXPECT_EQ(form->Caption(), "Password");

  ASSERT_NE(form->Label1, nullptr);
  EXPECT_EQ(form->Label1->Parent(), form);
  EXPECT_EQ(form->Label1->BoundsRect(), Bounds(8, 8, 233, 25));
  EXPECT_TRUE(form->Label1->WordWrap());
  // The text gives lblBig no Height, so 24 is worked out from its caption and its own larger font
  // rather than read.
  EXPECT_EQ(form->lblBig->Height(), 24);
  EXPECT_EQ(form->lblBig->Font().Style(), TFontStyles(fsBold));
  EXPECT_EQ(form->lblBig->Font().Color(), clRed);
  EXPECT_FALSE(form->lblBig->Visible());
  EXPECT_EQ(form->txtPassword->PasswordChar(), '*');
  EXPECT_TRUE(form->butOK->Default());
  EXPECT_EQ(form->butOK->ModalResult(), mrOk);
  EXPECT_TRUE(form->butCancel->Cancel());
  EXPECT_EQ(form->imgDot->Parent(), form->pnlBox);
  EXPECT_EQ(form->pnlBox->BevelOuter(), bvLowered);
  EXPECT_EQ(form->timerBlink->Interval(), 80u);
  EXPECT_FALSE(form->timerBlink->Enabled());

  // The stored events are live, and the form behaves as a dialog.
  World.At(10);
  // Typing x fires OnChange. Enter then presses the default OK button: its OnClick logs "ok", its
  // ModalResult 1 ends the loop with mrOk, and OnCloseQuery runs last.
  World.Type("x");
  World.Key(VK_RETURN);
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_EQ(form->Log, (std::vector<std::string>{"loaded", "create", "change", "ok", "closequery"}));
  // Centred on the 640 by 480 screen.
  EXPECT_EQ(form->Left(), (640 - form->Width()) / 2);
}

TEST_F(UiTest, AFormFileNamingAnUnknownPropertyIsRefusedWithItsLine) {
  TForm form(nullptr);
  try {
    // The unknown property sits on the third line of the text, inside the nested button.
    form.LoadFormText("object F: TForm\n  object B: TButton\n    Colour = clRed\n  end\nend\n");
    FAIL() << "no error";
  } catch (const EFilerError& e) {
    EXPECT_NE(std::string(e.what()).find("Line 3"), std::string::npos) << e.what();
  }
}

TEST_F(UiTest, APictureIsStoredAndReadBackWithItsForm) {
  TImage image(nullptr);
  image.Picture().Bitmap().SetSize(3, 2);
  image.Picture().Bitmap().Canvas().SetPixels(1, 1, clRed);
  TPropertyCollector collector;
  // DefineProperties reports the picture's extra stored values; a bitmap gives exactly one, named
  // Data.
  image.Picture().DefineProperties(collector);
  ASSERT_EQ(collector.Values.size(), 1u);
  EXPECT_EQ(collector.Values[0].first, "Data");

  TForm form(nullptr);
  // Registers the window-layer classes so ParseForm and ReadForm can create a TImage from its
  // class name.
  RegisterUiClasses();
  TFormObject root = ParseForm("object F: TForm\n  object I: TImage\n  end\nend\n");
  // Adds the collected value to the image's properties under the dotted name Picture.Data, as the
  // reader would find it in a file.
  root.Children[0].Properties.push_back({"Picture.Data", collector.Values[0].second, 3});
  ReadForm(form, root);
  auto* read = dynamic_cast<TImage*>(form.FindComponent("I"));
  ASSERT_NE(read, nullptr);
  ASSERT_NE(read->Picture().Graphic(), nullptr);
  EXPECT_EQ(read->Picture().Width(), 3);
  // Both the size and the red pixel at (1,1) survive the round trip.
  EXPECT_EQ(read->Picture().Graphic()->PixelColor(1, 1), clRed);
}

// The saver window: its parts, its start and its end. The scene it shows has files of its
// own (TolvmainScene, TolvmainRules, TolvmainEngrave, TolvmainBanner).

#include "app/Tolvmain.h"

#include "app/PasswordStore.h"
#include "app/Tolvgetp.h"
#include "app/Tolvsent.h"
#include "platform/core/Resources.h"
#include "platform/ui/Application.h"
#include "platform/ui/Runtime.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WinApi.h"

TfrmScreensaver* frmScreensaver = nullptr;
bool SaverInHostWindow = false;

TfrmScreensaver::TfrmScreensaver(TComponent* AOwner) : TForm(AOwner) {
  ResetSaverLayout();
  BindParts();
  RegisterSpriteClasses();
#ifdef TOLVAN_SAVER_FORM
  // Naming the form set here keeps it linked into every program that makes this window.
  TOLVAN_USE_RESOURCES(saver_forms);
#endif
  LoadForm("Tolvmain.dfm");
}

TfrmScreensaver::~TfrmScreensaver() {
  // The sprites refer to the box and the timers call back into this form: they go first,
  // while the members they use still exist.
  DestroyComponents();
}

void TfrmScreensaver::BindParts() {
  RegisterField("sbBackground", sbBackground);
  RegisterField("imgMarble", imgMarble);
  RegisterField("lblFont", lblFont);
  RegisterField("imgPalette", imgPalette);
  RegisterField("lblStaticFont", lblStaticFont);
  RegisterField("timerScreensaver", timerScreensaver);
  RegisterField("spriteHamer", spriteHamer);
  RegisterField("spriteLogo", spriteLogo);
  RegisterField("timerPause", timerPause);
  RegisterField("spriteHelpdesk", spriteHelpdesk);
  RegisterField("timerHelpdesk", timerHelpdesk);

  RegisterHandler<TNotifyEvent>("FormCreate", [this](TObject* Sender) { FormCreate(Sender); });
  RegisterHandler<TNotifyEvent>("FormShow", [this](TObject* Sender) { FormShow(Sender); });
  RegisterHandler<TKeyEvent>("FormKeyDown", [this](TObject* Sender, uint16_t& Key, TShiftState Shift) {
    FormKeyDown(Sender, Key, Shift);
  });
  RegisterHandler<TMouseEvent>(
      "FormMouseDown", [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
        FormMouseDown(Sender, Button, Shift, X, Y);
      });
  RegisterHandler<TMouseMoveEvent>("FormMouseMove", [this](TObject* Sender, TShiftState Shift, int32_t X, int32_t Y) {
    FormMouseMove(Sender, Shift, X, Y);
  });
  RegisterHandler<TCloseQueryEvent>(
      "FormCloseQuery", [this](TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); });
  RegisterHandler<TNotifyEvent>("timerScreensaverTimer",
                                [this](TObject* Sender) { timerScreensaverTimer(Sender); });
  RegisterHandler<TNotifyEvent>("timerPauseTimer", [this](TObject* Sender) { timerPauseTimer(Sender); });
  RegisterHandler<TNotifyEvent>("timerHelpdeskTimer", [this](TObject* Sender) { timerHelpdeskTimer(Sender); });
  RegisterHandler<TOnMoveEvent>("spriteHamerMove", [this](TObject* Sender, int32_t& X, int32_t& Y) {
    spriteHamerMove(Sender, X, Y);
  });
  RegisterHandler<TOnFinishSequence>("spriteHamerFinishSequence", [this](TObject* Sender, int32_t& RepeatCount) {
    spriteHamerFinishSequence(Sender, RepeatCount);
  });
}

void TfrmScreensaver::FormCreate(TObject* /*Sender*/) {
  if (!SaverInHostWindow) {
    int previous = 0;
    SystemParametersInfo(SPI_SETSCREENSAVERRUNNING, 1, &previous, 0);
    Screen.SetCursor(crNone);
    SetFormStyle(fsStayOnTop);
  }
  SetLeft(0);
  SetTop(0);
  SetWidth(Screen.Width());
  SetHeight(Screen.Height());
  sbBackground->SetWidth(Screen.Width());
  sbBackground->SetHeight(Screen.Height());
  TakeSceneArea();
  // In a host window the daemon's own lock is the one that counts.
  Password = SaverInHostWindow ? std::string() : PasswordInForce();
  CleanBackground = std::make_unique<TBitmap>();
  // The generator's state as the window is made, read without drawing from it: the marble
  // differs from run to run as the banner's start does, a seed gives the same stone every
  // time, and no later draw of the scene moves.
  MarbleSeed = RandSeed;
  Sentence = new TSentence(this, sbBackground, 1);
  ReadRuleLines();
  PrepareBanner();
  spriteLogo->SetZ(2);
  spriteLogo->MoveTo(SceneArea.Left + kLogoGap, SceneArea.Top + kLogoGap);
  spriteLogo->Show(spriteLogo->GetCurrentFrame());
  spriteHelpdesk->SetZ(2);
  MouseLatched = false;
  LineIndex = -1;
  SlotIndex = -1;
}

void TfrmScreensaver::FormShow(TObject* /*Sender*/) {
  StartScene();
  spriteLogo->PlaySequence("3D", -1);
}

void TfrmScreensaver::StartScene() {
  TBitmap& picture = BackgroundPicture();
  // The marble's tiles cover the whole picture, so what it held before needs neither
  // keeping nor a white fill.
  if (imgMarble->Picture().Bitmap().Empty()) {
    picture.SetSize(sbBackground->Width(), sbBackground->Height());
  } else {
    picture.SetSizeForOverwrite(sbBackground->Width(), sbBackground->Height());
  }
  ComposeBackground();
  ComputeSlotCount();
  timerScreensaver->SetEnabled(true);
}

void TfrmScreensaver::LayOutAgain() {
  if (Closing) return;
  timerScreensaver->SetEnabled(false);
  timerPause->SetEnabled(false);
  timerHelpdesk->SetEnabled(false);
  spriteHamer->StopSequence();
  spriteHamer->Hide();
  Sentence->Hide();
  Sentence->FrameList().Clear();
  spriteHelpdesk->Hide();
  SetWidth(Screen.Width());
  SetHeight(Screen.Height());
  sbBackground->SetWidth(Screen.Width());
  sbBackground->SetHeight(Screen.Height());
  TakeSceneArea();
  spriteLogo->MoveTo(SceneArea.Left + kLogoGap, SceneArea.Top + kLogoGap);
  ResetSaverLayout();
  PlaceBanner();
  LineIndex = -1;
  SlotIndex = -1;
  StartScene();
}

void TfrmScreensaver::FormKeyDown(TObject* /*Sender*/, uint16_t& /*Key*/, TShiftState /*Shift*/) { EndSaver(); }

void TfrmScreensaver::FormMouseDown(TObject* /*Sender*/, TMouseButton /*Button*/, TShiftState /*Shift*/,
                                    int32_t /*X*/, int32_t /*Y*/) {
  EndSaver();
}

void TfrmScreensaver::FormMouseMove(TObject* /*Sender*/, TShiftState /*Shift*/, int32_t X, int32_t Y) {
  // The system sends a move when the window appears under the cursor: that one only tells
  // where the mouse rests. On a scaled screen a move within one of our pixels moves it too.
  const TPoint subPixel = Application.MouseSubPixel();
  if (!MouseLatched) {
    LatchX = X;
    LatchY = Y;
    LatchSubPixel = subPixel;
    MouseLatched = true;
  }
  if (X != LatchX || Y != LatchY || subPixel != LatchSubPixel) EndSaver();
}

void TfrmScreensaver::FormCloseQuery(TObject* /*Sender*/, bool& CanClose) { CanClose = false; }

void TfrmScreensaver::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_ERASEBKGND:
      return;
    case WM_DISPLAYCHANGE:
      LayOutAgain();
      return;
    case WM_SYSCOMMAND:
      if ((Message.WParam & 0xFFF0) == SC_SCREENSAVE) {
        Message.Result = 1;
        return;
      }
      break;
    default:
      break;
  }
  TForm::WndProc(Message);
}

void TfrmScreensaver::EndSaver() {
  if (Closing || SaverInHostWindow) return;
  if (!Password.empty()) {
    std::unique_ptr<TfrmPassword> prompt(NewForm<TfrmPassword>(&Application));
    int answer = AskPassword(prompt.get(), Password);
    prompt.reset();
    if (answer != mrOk) {
      MouseLatched = false;
      return;
    }
  }
  Closing = true;
  int previous = 0;
  SystemParametersInfo(SPI_SETSCREENSAVERRUNNING, 0, &previous, 0);
  timerScreensaver->SetEnabled(false);
  timerPause->SetEnabled(false);
  CleanBackground.reset();
  Screen.SetCursor(crDefault);
  RuleLines.reset();
  Application.Terminate();
}

void TfrmScreensaver::TakeSceneArea() {
  // The monitor lies inside the window, which starts at the screen's origin; the clip only
  // guards against a server whose monitors and screen disagree.
  TRect window{0, 0, Screen.Width(), Screen.Height()};
  if (!IntersectRect(SceneArea, Screen.PrimaryArea(), window)) SceneArea = window;
}

TBitmap& TfrmScreensaver::BackgroundPicture() { return sbBackground->Picture().Bitmap(); }

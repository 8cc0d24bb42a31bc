// The application object: Run and its end, the main form, closing with OnCloseQuery, modal
// dialogs and their nested loop, the message box and the application-wide error box.

#include <string>
#include <vector>

#include "tests/platform/ui/UiTestSupport.h"

namespace {

// A form with a timer counting its ticks and a button counting its clicks.
class TBusyForm : public TForm {
 public:
  explicit TBusyForm(TComponent* owner) : TForm(owner) {
    SetBorderStyle(bsNone);
    SetBounds(0, 0, 300, 200);
    Ticker = new TTimer(this);
    Ticker->SetInterval(100);
    Ticker->OnTimer = [this](TObject*) { ++Ticks; };
    Button = new TButton(this);
    Button->SetParent(this);
    Button->SetBounds(10, 10, 75, 25);
    Button->OnClick = [this](TObject*) { ++Clicks; };
    OnKeyDown = [this](TObject*, uint16_t&, TShiftState) { ++Keys; };
    Button->OnKeyDown = OnKeyDown;
  }
  TTimer* Ticker;
  TButton* Button;
  int Ticks = 0;
  int Clicks = 0;
  int Keys = 0;
};

// A dialog with OK (default, mrOk) and Cancel (cancel, mrCancel).
TForm* MakeDialog(const std::string& caption) {
  auto* dialog = new TForm(&Application);
  dialog->SetBorderStyle(bsDialog);
  dialog->SetPosition(poScreenCenter);
  dialog->SetCaption(caption);
  dialog->SetClientWidth(170);
  dialog->SetClientHeight(45);
  auto* ok = new TButton(dialog);
  ok->SetParent(dialog);
  ok->SetBounds(8, 10, 75, 25);
  ok->SetCaption("OK");
  ok->SetDefault(true);
  ok->SetModalResult(mrOk);
  auto* cancel = new TButton(dialog);
  cancel->SetParent(dialog);
  cancel->SetBounds(88, 10, 75, 25);
  cancel->SetCaption("Cancel");
  cancel->SetCancel(true);
  cancel->SetModalResult(mrCancel);
  return dialog;
}

// The texts of the labels of every form that is showing now.
std::vector<std::string> ShownTexts() {
  std::vector<std::string> texts;
  for (TForm* form : Application.Forms()) {
    if (!form->Visible()) continue;
    for (int i = 0; i < form->ControlCount(); ++i)
      if (auto* label = dynamic_cast<TLabel*>(form->Controls(i))) texts.push_back(label->Caption());
  }
  return texts;
}

}  // namespace

TEST_F(UiTest, RunReturnsAtOnceWithoutAForm) {
  Application.Run();
  EXPECT_EQ(World.Now(), 0);
  EXPECT_FALSE(Application.Terminated());
}

TEST_F(UiTest, TheFirstFormCreatedIsTheMainFormAndClosingItEndsRun) {
  TBusyForm* first = nullptr;
  TForm* second = nullptr;
  Application.CreateForm(first);
  Application.CreateForm(second);
  EXPECT_EQ(Application.MainForm(), first);
  EXPECT_FALSE(first->Visible());
  World.At(250);
  World.Key('X');  // goes to the main form, shown by Run
  World.At(500);
  first->HandleNeeded();  // the script names its window
  World.CloseBox(*first);
  Application.Run();
  EXPECT_EQ(World.Now(), 500);
  EXPECT_TRUE(Application.Terminated());
  EXPECT_EQ(first->Keys, 1);
  EXPECT_EQ(first->Ticks, 4);  // at 500 the close, being input, is served before the tick
  EXPECT_FALSE(second->Visible());
}

namespace {

struct TCreating;
TCreating* CreatingForm = nullptr;

struct TCreating : TForm {
  explicit TCreating(TComponent* owner) : TForm(owner) {
    OnCreate = [this](TObject*) {
      ++Created;
      SeenByOnCreate = CreatingForm == this;
    };
  }
  bool SeenByOnCreate = false;
  int Created = 0;
};

}  // namespace

TEST_F(UiTest, CreateFormRunsOnCreateOnceWithTheReferenceAlreadySet) {
  Application.CreateForm(CreatingForm);
  EXPECT_TRUE(CreatingForm->SeenByOnCreate);
  CreatingForm->DoCreate();
  EXPECT_EQ(CreatingForm->Created, 1);
}

TEST_F(UiTest, OnCloseQueryCanRefuseEveryWayOfClosing) {
  TBusyForm* main = nullptr;
  Application.CreateForm(main);
  bool allow = false;
  int asked = 0;
  main->OnCloseQuery = [&](TObject*, bool& canClose) {
    ++asked;
    canClose = allow;
  };
  main->HandleNeeded();
  World.At(100);
  World.CloseBox(*main);
  World.At(200);
  World.SysCommand(*main, SC_CLOSE);
  main->Ticker->OnTimer = [&](TObject*) {
    if (Application.Now() == 300) {
      main->Close();  // refused as well
      allow = true;
      main->Close();
    }
  };
  main->Show();
  World.RunUntil(1000);
  EXPECT_EQ(asked, 4);
  EXPECT_TRUE(Application.Terminated());
  EXPECT_EQ(World.Now(), 300);
}

TEST_F(UiTest, ClosingAFormThatIsNotTheMainFormHidesIt) {
  TForm* main = nullptr;
  TForm* other = nullptr;
  Application.CreateForm(main);
  Application.CreateForm(other);
  other->Show();
  other->Close();
  EXPECT_FALSE(other->Visible());
  EXPECT_FALSE(Application.Terminated());
}

TEST_F(UiTest, AModalDialogKeepsOtherTimersRunningAndTakesAllInput) {
  auto* main = new TBusyForm(&Application);
  main->Show();
  World.RunUntil(10);
  TForm* dialog = MakeDialog("Question");
  // While the dialog is up: a click on the main form's button and keys typed.
  World.At(300);
  World.ClickOn(*main, 20, 20);
  World.At(400);
  World.Key('A');
  World.At(1050);
  World.Key(VK_RETURN);
  TModalResult result = dialog->ShowModal();
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(World.Now(), 1050);
  EXPECT_EQ(main->Ticks, 10);
  EXPECT_EQ(main->Clicks, 0);
  EXPECT_EQ(main->Keys, 0);
  EXPECT_FALSE(dialog->Visible());
  // Afterwards the main form has the keyboard again.
  World.Key('B');
  World.RunFor(1);
  EXPECT_EQ(main->Keys, 1);
}

TEST_F(UiTest, AModalDialogStaysWhileOnCloseQueryRefuses) {
  TForm* dialog = MakeDialog("Stay");
  bool allow = false;
  dialog->OnCloseQuery = [&](TObject*, bool& canClose) { canClose = allow; };
  World.At(100);
  World.Key(VK_ESCAPE);
  World.At(200);
  World.Key(VK_RETURN);
  auto* timer = new TTimer(dialog);
  timer->SetInterval(150);
  timer->OnTimer = [&](TObject*) {
    EXPECT_TRUE(dialog->Visible());
    allow = true;
  };
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_EQ(World.Now(), 200);
}

TEST_F(UiTest, ShowModalOfAVisibleFormIsRefused) {
  TForm* dialog = MakeDialog("Shown");
  dialog->Show();
  EXPECT_THROW(dialog->ShowModal(), EInvalidOperation);
}

TEST_F(UiTest, TerminateEndsAModalLoopWithCancel) {
  TForm* dialog = MakeDialog("Ends");
  auto* timer = new TTimer(dialog);
  timer->SetInterval(100);
  timer->OnTimer = [](TObject*) { Application.Terminate(); };
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
  EXPECT_EQ(World.Now(), 100);
}

// What the desktop is told about each window: a dialog shown modally from another window
// belongs to it while it shows, and a message box from that dialog belongs to the dialog.
TEST_F(UiTest, ModalDialogsNameTheWindowTheyWereOpenedFrom) {
  auto params = [&](TWindowHandle window) { return World.Backend().Window(window)->Params; };
  auto* main = new TForm(&Application);
  main->SetCaption("Main");
  main->Show();
  TForm* dialog = MakeDialog("Question");
  TWindowParams dialogWhileUp, boxWhileUp;
  auto* opener = new TTimer(&Application);
  opener->SetInterval(50);
  opener->OnTimer = [&](TObject*) {
    opener->SetEnabled(false);
    dialogWhileUp = params(dialog->Handle());
    auto* look = new TTimer(&Application);
    look->SetInterval(20);
    look->OnTimer = [&, look](TObject*) {
      look->SetEnabled(false);
      if (TWindowHandle box = FindWindow(nullptr, "Message")) boxWhileUp = params(box);
    };
    Application.MessageBox("Sure?", "Message");
  };
  World.At(100);
  World.Key(VK_RETURN);  // the message box
  World.At(200);
  World.Key(VK_RETURN);  // the dialog
  EXPECT_EQ(dialog->ShowModal(), mrOk);

  EXPECT_FALSE(params(main->Handle()).Dialog);
  EXPECT_EQ(params(main->Handle()).Owner, 0u);
  EXPECT_TRUE(dialogWhileUp.Dialog);
  EXPECT_TRUE(dialogWhileUp.Modal);
  EXPECT_EQ(dialogWhileUp.Owner, main->Handle());
  EXPECT_TRUE(boxWhileUp.Dialog);
  EXPECT_TRUE(boxWhileUp.Modal);
  EXPECT_EQ(boxWhileUp.Owner, dialog->Handle());
  EXPECT_FALSE(params(dialog->Handle()).Modal) << "still modal once closed";
}

TEST_F(UiTest, AMessageBoxShowsItsTextAndIsClosedByEnter) {
  std::vector<std::string> whileUp;
  TWindowHandle found = 0;
  auto* timer = new TTimer(&Application);
  timer->SetInterval(50);
  timer->OnTimer = [&](TObject* sender) {
    static_cast<TTimer*>(sender)->SetEnabled(false);
    whileUp = ShownTexts();
    found = FindWindow(nullptr, "Message");
  };
  World.At(100);
  World.Key(VK_RETURN);
  EXPECT_EQ(Application.MessageBox("Your password has been changed.", "Message", MB_OK | MB_ICONINFORMATION), IDOK);
  EXPECT_EQ(World.Now(), 100);
  EXPECT_EQ(whileUp, (std::vector<std::string>{"Your password has been changed."}));
  EXPECT_NE(found, 0u);
  EXPECT_EQ(FindWindow(nullptr, "Message"), 0u);  // gone once closed
}

TEST_F(UiTest, AnExceptionFromAHandlerShowsTheStandardErrorBoxAndTheLoopGoesOn) {
  Application.SetTitle("Tolvan Hallbrook Screen Saver");
  auto* main = new TBusyForm(&Application);
  main->Button->OnClick = [](TObject*) { throw EIniFileException::UnableToWrite("control.ini"); };
  main->Show();
  std::vector<std::string> boxTexts;
  auto* watcher = new TTimer(&Application);
  watcher->SetInterval(150);
  watcher->OnTimer = [&](TObject*) {
    if (FindWindow(nullptr, "Tolvan Hallbrook Screen Saver") != 0) {
      for (const std::string& text : ShownTexts()) boxTexts.push_back(text);
    }
  };
  World.At(100);
  World.ClickOn(*main, 20, 20);
  World.At(200);
  World.Key(VK_RETURN);
  World.RunUntil(500);
  EXPECT_EQ(boxTexts, (std::vector<std::string>{"Unable to write to control.ini."}));
  EXPECT_EQ(main->Ticks, 5);  // the box's loop served the timer, and so did the main loop after it
}

TEST_F(UiTest, FindWindowSeesWindowTitlesAndTheApplicationTitle) {
  EXPECT_EQ(FindWindow(nullptr, "Tolvan Hallbrook Screen Saver"), 0u);
  Application.SetTitle("Tolvan Hallbrook Screen Saver");
  EXPECT_NE(FindWindow(nullptr, "Tolvan Hallbrook Screen Saver"), 0u);
  TForm* form = ShownForm();
  form->SetCaption("About");
  EXPECT_EQ(FindWindow(nullptr, "About"), form->Handle());
  EXPECT_EQ(FindWindow(nullptr, "about"), 0u);
}

TEST_F(UiTest, ScreenSaverFlagCursorAndInputGrabReachTheSystem) {
  TForm* saver = ShownForm();
  int previous = -1;
  EXPECT_TRUE(SystemParametersInfo(SPI_SETSCREENSAVERRUNNING, 1, &previous, 0));
  EXPECT_EQ(previous, 0);
  EXPECT_TRUE(World.ScreenSaverRunning());
  EXPECT_EQ(World.InputGrab(), saver->Handle());
  Screen.SetCursor(crNone);
  EXPECT_FALSE(World.CursorVisible());

  // A modal prompt takes the grab while it is up.
  TForm* prompt = MakeDialog("Password");
  TWindowHandle grabbedByPrompt = 0;
  auto* timer = new TTimer(prompt);
  timer->SetInterval(10);
  timer->OnTimer = [&](TObject*) { grabbedByPrompt = World.InputGrab(); };
  World.At(50);
  World.Key(VK_ESCAPE);
  prompt->ShowModal();
  EXPECT_EQ(grabbedByPrompt, prompt->Handle());
  EXPECT_EQ(World.InputGrab(), saver->Handle());

  EXPECT_TRUE(SystemParametersInfo(SPI_SETSCREENSAVERRUNNING, 0, &previous, 0));
  EXPECT_EQ(previous, 1);
  EXPECT_FALSE(World.ScreenSaverRunning());
  EXPECT_EQ(World.InputGrab(), 0u);
  Screen.SetCursor(crDefault);
  EXPECT_TRUE(World.CursorVisible());
  EXPECT_EQ(Screen.Width(), 640);
  EXPECT_EQ(Screen.Height(), 480);
}

TEST_F(UiTest, ScriptedWaitingEndsAtTheTimeLimit) {
  // A modal loop nobody closes ends when the virtual clock reaches the limit.
  World.SetTimeLimit(5000);
  TForm* dialog = MakeDialog("Forgotten");
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
  EXPECT_EQ(World.Now(), 0);  // nothing to wait for: the loop gave up at once
  EXPECT_TRUE(Application.Terminated());
}

namespace {

// A form whose timers, all of one interval, each draw a pixel of their own straight onto the
// window and note their name; one of them may end the program.
class TTickingForm : public TForm {
 public:
  explicit TTickingForm(TComponent* owner) : TForm(owner) {
    SetBorderStyle(bsNone);
    SetBounds(0, 0, 40, 10);
    Window = AcquireWindowCanvas();
    for (const char* name : {"a", "b", "c"}) {
      auto* timer = new TTimer(this);
      timer->SetInterval(100);
      int32_t x = int32_t(Timers.size());
      timer->OnTimer = [this, name, x](TObject*) {
        Ticked.push_back(name);
        Window->SetPixels(x, 0, clRed);
        if (TerminateOn == name) Application.Terminate();
      };
      Timers.push_back(timer);
    }
  }
  ~TTickingForm() override { ReleaseWindowCanvas(Window); }
  TCanvas* Window;
  std::vector<TTimer*> Timers;
  std::vector<std::string> Ticked;
  std::string TerminateOn;
};

}  // namespace

TEST_F(UiTest, TicksDueTogetherArePresentedOnceAndATickThatEndsTheProgramEndsTheWakeUp) {
  auto* form = new TTickingForm(&Application);
  form->Show();
  World.RunUntil(10);
  const int presents = World.Backend().Window(form->Handle())->PresentCount;
  World.RunUntil(100);
  EXPECT_EQ(form->Ticked, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(World.Backend().Window(form->Handle())->PresentCount, presents + 1);
  for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(World.WindowPixel(*form, x, 0), clRed) << x;

  // A tick that ends the program ends the wake-up too: the ticks after it wait.
  form->Ticked.clear();
  form->TerminateOn = "b";
  World.RunUntil(200);
  EXPECT_EQ(form->Ticked, (std::vector<std::string>{"a", "b"}));
}

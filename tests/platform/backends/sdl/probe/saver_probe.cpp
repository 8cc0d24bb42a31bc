// The window layer on the SDL backend, used the way the saver uses it: a borderless
// stay-on-top form over the screen, the cursor hidden and the screen-saver flag set, a timer
// moving a small block, and any key opening a password prompt whose edit must start empty.
// Lines on stdout:
//   "ready"              the form is up and has presented a few ticks
//   "tick <pixels> presents <n> puts <n> waits <n>"  pixels handed on by a tick's present
//                        (every tenth tick), and the present figures so far
//   "prompt open"        the prompt is up
//   "password <text>"    the prompt ended with Enter and this text in its edit
//   "end flag <0|1> cursor <n>" after Run, however it ended

#include <cstdio>
#include <string>

#include "platform/backends/sdl/SdlBackend.h"
#include "platform/ui/Ui.h"

namespace {

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

class TPromptForm : public TForm {
 public:
  explicit TPromptForm(TComponent* owner) : TForm(owner) {
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetCaption("Password");
    SetClientWidth(249);
    SetClientHeight(97);
    Edit = new TEdit(this);
    Edit->SetParent(this);
    Edit->SetBounds(8, 40, 113, 21);
    Edit->SetPasswordChar('*');
    auto* ok = new TButton(this);
    ok->SetParent(this);
    ok->SetBounds(48, 64, 73, 25);
    ok->SetCaption("OK");
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    SetActiveControl(Edit);
  }
  TEdit* Edit;
};

class TSaverForm : public TForm {
 public:
  explicit TSaverForm(TComponent* owner) : TForm(owner) {
    SetBorderStyle(bsNone);
    SetFormStyle(fsStayOnTop);
    SetBounds(0, 0, Screen.Width(), Screen.Height());
    OnPaint = [this](TObject*) {
      Canvas().Brush().SetColor(clNavy);
      Canvas().FillRect({0, 0, ClientWidth(), ClientHeight()});
    };
    OnKeyDown = [this](TObject*, uint16_t&, TShiftState) { AskPassword(); };
    Mover = new TTimer(this);
    Mover->SetInterval(50);
    Mover->OnTimer = [this](TObject*) { Tick(); };
  }

 private:
  void Tick() {
    Canvas().Brush().SetColor(clNavy);
    Canvas().FillRect({X, 300, X + 64, 364});
    X += 3;
    Canvas().Brush().SetColor(clYellow);
    Canvas().FillRect({X, 300, X + 64, 364});
    ++Ticks;
    // What the previous tick's present handed on, and how the presents went so far.
    const TSdlPresentStats stats = SdlPresentStats();
    if (Ticks % 10 == 0)
      Say("tick " + std::to_string(stats.LastPixels) + " presents " + std::to_string(stats.Presents) + " puts " +
          std::to_string(stats.SharedPuts) + " waits " + std::to_string(stats.FenceWaits));
    if (Ticks == 5) Say("ready");
  }

  void AskPassword() {
    if (Asking) return;
    Asking = true;
    TPromptForm prompt(&Application);
    Screen.SetCursor(crDefault);
    Say("prompt open");
    if (prompt.ShowModal() == mrOk) {
      Say("password " + prompt.Edit->Text());
      Application.Terminate();
    }
    Screen.SetCursor(crNone);
    Asking = false;
  }

 public:
  TTimer* Mover;
  int32_t X = 100;
  int Ticks = 0;
  bool Asking = false;
};

}  // namespace

int main() {
  RegisterSdlBackend();
  try {
    Application.Initialize();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "saver_probe: %s\n", e.what());
    return 1;
  }
  Application.SetTitle("Tolvan Saver Probe");
  SystemParametersInfo(SPI_SETSCREENSAVERRUNNING, 1, nullptr, 0);
  Screen.SetCursor(crNone);
  TSaverForm* saver = nullptr;
  Application.CreateForm(saver);
  Application.Run();
  int previous = 0;
  SystemParametersInfo(SPI_SETSCREENSAVERRUNNING, 0, &previous, 0);
  Screen.SetCursor(crDefault);
  Say("end flag " + std::to_string(previous) + " cursor " + std::to_string(Screen.Cursor()));
  return 0;
}

#pragma once
// A headless world for the password dialogs, with a watcher that answers every message box
// and notes what it said.

#include <functional>
#include <string>
#include <vector>

#include "platform/backends/headless/HeadlessWorld.h"
#include "platform/ui/Ui.h"
#include "tests/app/AppTestSupport.h"

// Runs Action every few virtual milliseconds, message boxes and modal dialogs included.
// The application owns the timer; the world frees it.
class TTicker {
 public:
  explicit TTicker(std::function<void()> Action) : Timer_(new TTimer(&Application)) {
    Timer_->SetInterval(5);
    Timer_->OnTimer = [Action = std::move(Action)](TObject*) { Action(); };
  }
  ~TTicker() { Timer_->SetEnabled(false); }
  TTicker(const TTicker&) = delete;
  TTicker& operator=(const TTicker&) = delete;

 private:
  TTimer* Timer_;
};

struct TShownBox {
  std::string Caption;
  std::string Text;
  std::string Icon;  // "information", "warning", "error" or "none", from the drawn icon
  friend bool operator==(const TShownBox&, const TShownBox&) = default;
  friend std::ostream& operator<<(std::ostream& out, const TShownBox& box) {
    return out << "{" << box.Caption << ", " << box.Text << ", " << box.Icon << "}";
  }
};

// The application's message boxes are plain forms holding one label; the icon is told by a
// pixel of its picture.
class TMessageBoxWatcher {
 public:
  TMessageBoxWatcher() : Ticker_([this] { Look(); }) {}
  std::vector<TShownBox> Shown;

 private:
  void Look() {
    TForm* box = Application.ModalForm();
    if (box == nullptr || std::string(box->ClassName()) != "TForm" || box->NeedsPaint()) return;
    TShownBox shown{box->Caption(), "", IconOf(*box)};
    for (int i = 0; i < box->ControlCount(); ++i)
      if (auto* label = dynamic_cast<TLabel*>(box->Controls(i))) shown.Text = label->Caption();
    Shown.push_back(shown);
    box->SetModalResult(mrOk);
  }
  static std::string IconOf(TForm& box) {
    TCanvas& canvas = box.Canvas();
    if (canvas.Pixels(27, 19) == clBlue) return "information";
    if (canvas.Pixels(22, 37) == clYellow) return "warning";
    if (canvas.Pixels(17, 28) == clRed) return "error";
    return "none";
  }
  TTicker Ticker_;
};

class PasswordDialogTest : public PasswordTest {
 protected:
  THeadlessWorld World{640, 480};
  TMessageBoxWatcher Boxes;

  // Types and serves what was typed.
  void Typed(const std::string& text) {
    World.Type(text);
    World.RunFor(10);
  }
  void Pressed(uint16_t key, TShiftState shift = 0) {
    World.Key(key, shift);
    World.RunFor(10);
  }
};

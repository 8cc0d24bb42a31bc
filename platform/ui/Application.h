#pragma once
// The application object: the program's forms, its title, the message loop and the
// application-wide error handling. Everything runs on one thread; input, paint and timer
// messages are served in that order of priority, all that are ready at a wake-up, and the
// forms present once after them.

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Events.h"
#include "platform/ui/Forms.h"

class TTimerQueue;

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  const char* ClassName() const override { return "TApplication"; }

  // Selects the backend when none is installed yet: $TOLVAN_BACKEND, else the most
  // preferred one registered.
  void Initialize();

  // Other instances find the program by its title (FindWindow), even without a window.
  const std::string& Title() const { return Title_; }
  void SetTitle(const std::string& Value);
  // Sets the title only when no other instance of the program has it (the backend's
  // ClaimApplicationTitle); false when one has. Needs Initialize first.
  bool ClaimTitle(const std::string& Value);

  // The first form made by CreateForm; closing it ends Run.
  TForm* MainForm() const { return MainForm_; }

  // Makes a form owned by the application, sets Reference to it, runs its OnCreate, and
  // makes it the main form when it is the first.
  template <class T>
  void CreateForm(T*& Reference) {
    T* form = new T(this);
    Reference = form;
    if (MainForm_ == nullptr) MainForm_ = form;
    form->DoCreate();
  }

  // Shows the main form and serves messages until Terminate (closing the main form calls
  // it). Returns at once when there is no main form.
  void Run();
  // Asks every message loop to end: Run returns, and a modal form in a loop ends with
  // mrCancel.
  void Terminate() { Terminated_ = true; }
  bool Terminated() const { return Terminated_; }

  // Serves every message that is due now, without waiting.
  void ProcessMessages();
  // Waits until Deadline for a message, then serves every message ready by then and
  // presents. False when Deadline came first.
  bool HandleMessage(int64_t Deadline = kNoDeadline);

  // A modal box with Text, an icon chosen by Flags (MB_ICONINFORMATION, MB_ICONWARNING,
  // MB_ICONERROR) and an OK button; Enter or Esc closes it. Returns IDOK.
  int MessageBox(const std::string& Text, const std::string& Caption, uint32_t Flags = MB_OK);

  // What happens to an exception that escapes a handler, a timer tick or a paint: OnException
  // when assigned, otherwise ShowException. The loop goes on afterwards.
  void HandleException(TObject* Sender, const std::exception& E);
  // The standard error box: the message (with a full stop added when it has none), caption
  // the title, the error icon.
  void ShowException(const std::exception& E);
  std::function<void(TObject* Sender, const std::exception& E)> OnException;

  // The backend's clock in milliseconds (0 without a backend).
  int64_t Now() const;
  // The step the backend starts timers on (0 without a backend).
  int64_t TimerGrid() const;
  // When the earliest running timer is due; nullopt when no timer runs.
  std::optional<int64_t> NextTimerDue() const;

  // The top modal form, or nullptr.
  TForm* ModalForm() const { return ModalStack_.empty() ? nullptr : ModalStack_.back(); }
  // Every form that exists, in creation order.
  const std::vector<TForm*>& Forms() const { return Forms_; }
  TForm* FindForm(TWindowHandle Handle) const;
  // The form that takes keyboard input: the top modal form, else the visible form shown last.
  TForm* ActiveForm() const;
  // Which device pixel of the position a mouse handler is given the mouse is on, while the
  // handler runs: 0, 0 unless windows are scaled (TInputEvent::SubX).
  TPoint MouseSubPixel() const { return MouseSubPixel_; }

  // Frees every form and timer and starts afresh (no main form, not terminated, no title);
  // the headless test world calls it before and after each world.
  void Reset();

  // The window layer's bookkeeping.
  void AddForm(TForm* Form);
  void RemoveForm(TForm* Form);
  void PushModal(TForm* Form);
  void PopModal(TForm* Form);
  void FormVisibilityChanged(TForm* Form);
  TTimerQueue& Timers() { return *Timers_; }
  // Sets the system's screen-saver flag and returns its previous state; while it is set the
  // backend's input grab follows the active window.
  bool SetScreenSaverRunning(bool Running);
  bool ScreenSaverRunning() const { return ScreenSaverRunning_; }
  void UpdateInputGrab();
  // Frees the form after the message being served (TForm::Release).
  void ReleaseForm(TForm* Form);
  // A control going away must not stay the mouse capture.
  void ControlDestroyed(TControl* Control);

 private:
  void RouteKeyDown(TForm& Form, uint16_t Key, TShiftState Shift);
  void RouteKeyUp(TForm& Form, uint16_t Key, TShiftState Shift);
  void RouteChar(TForm& Form, uint32_t CodePoint);
  void RouteMouse(TForm& Form, const TInputEvent& Event);
  bool FormDialogKey(TForm& Form, uint16_t Key, TShiftState Shift);
  bool FormDialogChar(TForm& Form, char Char);

  bool ServeReady();
  bool LoopMayEnd() const;
  bool ServeInput();
  bool ServePaint();
  bool ServeTimer(int64_t DueBy);
  void Dispatch(const TInputEvent& Event);
  void PresentAll();
  void FreeReleased();
  template <class F>
  void Guarded(TObject* Sender, F&& Action);

  std::string Title_;
  TForm* MainForm_ = nullptr;
  bool Terminated_ = false;
  bool ScreenSaverRunning_ = false;
  TWindowHandle GrabbedWindow_ = 0;
  TWindowHandle FocusWindow_ = 0;
  std::vector<TForm*> Forms_;
  std::vector<TForm*> ModalStack_;
  std::unique_ptr<TTimerQueue> Timers_;
  TPoint MouseSubPixel_;
  TControl* Capture_ = nullptr;  // gets the mouse between a button going down and up
  bool SuppressChars_ = false;   // the last key down was taken; its characters are dropped
  bool Running_ = false;         // inside Run
  std::vector<TForm*> ShownOrder_;
  std::vector<TForm*> Released_;  // visible forms, the one shown last at the back
};

extern TApplication Application;

// A message box with the application's title as caption and no icon.
void ShowMessage(const std::string& Text);

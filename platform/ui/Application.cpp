#include "platform/ui/Application.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/ui/Runtime.h"
#include "platform/ui/TimerQueue.h"
#include "platform/ui/Timer.h"

TApplication::TApplication() : TComponent(nullptr), Timers_(std::make_unique<TTimerQueue>()) {}

TApplication::~TApplication() {
  // The forms still report to this object while they go.
  DestroyComponents();
}

void TApplication::Initialize() {
  if (CurrentBackend() == nullptr) SelectBackend(ChosenBackendName(PreferredBackendName()));
  if (!Title_.empty()) CurrentBackend()->SetApplicationTitle(Title_);
}

void TApplication::SetTitle(const std::string& Value) {
  Title_ = Value;
  if (TBackend* backend = CurrentBackend()) backend->SetApplicationTitle(Value);
}

bool TApplication::ClaimTitle(const std::string& Value) {
  TBackend* backend = CurrentBackend();
  if (backend == nullptr || !backend->ClaimApplicationTitle(Value)) return false;
  Title_ = Value;
  return true;
}

void TApplication::Run() {
  if (MainForm_ == nullptr) return;
  Running_ = true;
  MainForm_->Show();
  while (!Terminated_) HandleMessage();
  Running_ = false;
}

void TApplication::ProcessMessages() {
  TBackend* backend = CurrentBackend();
  if (backend == nullptr) return;
  while (HandleMessage(backend->Now())) {
  }
  // The caller draws on, right after the presents of the messages served.
  backend->PrepareToDraw();
}

bool TApplication::HandleMessage(int64_t Deadline) {
  TBackend* backend = CurrentBackend();
  if (backend == nullptr) return false;
  for (;;) {
    if (ServeReady()) {
      PresentAll();
      return true;
    }
    int64_t now = backend->Now();
    if (now >= Deadline) return false;
    int64_t wake = std::min(Deadline, Timers_->NextWake(backend->TimerSlack()).value_or(kNoDeadline));
    TInputEvent event;
    if (backend->WaitEvent(event, wake)) {
      Dispatch(event);
      FreeReleased();
      if (!LoopMayEnd()) ServeReady();
      PresentAll();
      return true;
    }
    if (wake == kNoDeadline) return false;  // a backend that cannot wait for ever
  }
}

// Serving one message per call and presenting after each cost a look at the input and a
// present per timer tick; a wake-up now serves everything that is ready and presents once.
// The order stays that of one message at a time (input first, then painting, then the
// ticks due, input and painting looked at again after each tick), and the batch ends as
// soon as a message loop would stop: the program terminating, or the top modal form given
// its result.
bool TApplication::ServeReady() {
  const int64_t now = Now();
  bool served = false;
  while (ServeInput() || ServePaint() || ServeTimer(now)) {
    FreeReleased();
    served = true;
    if (LoopMayEnd()) break;
  }
  return served;
}

bool TApplication::LoopMayEnd() const {
  if (Terminated_) return true;
  TForm* modal = ModalForm();
  return modal != nullptr && modal->ModalResult() != mrNone;
}

bool TApplication::ServeInput() {
  TInputEvent event;
  TBackend* backend = CurrentBackend();
  if (!backend->WaitEvent(event, backend->Now())) return false;
  Dispatch(event);
  return true;
}

bool TApplication::ServePaint() {
  for (TForm* form : Forms_) {
    if (form->Visible() && form->Handle() != 0 && form->NeedsPaint()) {
      CurrentBackend()->PrepareToDraw();
      Guarded(form, [form] { form->PaintNow(); });
      return true;
    }
  }
  return false;
}

// Ticks due by DueBy only: under a real clock a slow tick must not keep the batch going.
bool TApplication::ServeTimer(int64_t DueBy) {
  std::shared_ptr<TTimerSlot> slot = Timers_->NextDueSlot(DueBy);
  if (!slot) return false;
  TTimerQueue::Advance(*slot, Now(), CurrentBackend()->TimerSlack(), CurrentBackend()->TimerGrid());
  slot->Ticking = true;
  TTimer* timer = slot->Timer;
  CurrentBackend()->PrepareToDraw();
  if (timer != nullptr) Guarded(timer, [timer] { timer->Timer(); });
  slot->Ticking = false;
  return true;
}

namespace {

// The title, or the program's file name while it has none, as the classic boxes show it.
std::string BoxCaption(const std::string& title) {
  if (!title.empty()) return title;
  std::string path = ParamStr(0);
  // Windows paths may use either slash.
  return path.substr(path.find_last_of("/\\") + 1);
}

}  // namespace

template <class F>
void TApplication::Guarded(TObject* Sender, F&& Action) {
  try {
    Action();
  } catch (const std::exception& e) {
    HandleException(Sender, e);
  }
}

void TApplication::Dispatch(const TInputEvent& Event) {
  if (Event.Kind == TInputKind::Quit) {
    Terminate();
    return;
  }
  if (Event.Kind == TInputKind::DisplayChange) {
    std::vector<TForm*> forms = Forms();  // a handler may make or free forms
    for (TForm* each : forms) Guarded(each, [each] { each->Perform(WM_DISPLAYCHANGE, 0, 0); });
    return;
  }
  TForm* form = FindForm(Event.Window);
  if (form == nullptr) return;
  TForm* modal = ModalForm();
  bool blocked = modal != nullptr && form != modal;
  Guarded(form, [&] {
    switch (Event.Kind) {
      case TInputKind::KeyDown:
        RouteKeyDown(blocked ? *modal : *form, Event.Key, Event.Shift);
        break;
      case TInputKind::KeyUp:
        RouteKeyUp(blocked ? *modal : *form, Event.Key, Event.Shift);
        break;
      case TInputKind::Char:
        RouteChar(blocked ? *modal : *form, Event.Char);
        break;
      case TInputKind::MouseMove:
      case TInputKind::MouseDown:
      case TInputKind::MouseUp:
        if (blocked) {
          if (Event.Kind == TInputKind::MouseDown && modal->Handle() != 0)
            CurrentBackend()->RaiseWindow(modal->Handle());
        } else {
          RouteMouse(*form, Event);
        }
        break;
      case TInputKind::Close:
        if (!blocked) form->Perform(WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
      case TInputKind::Expose:
        form->Invalidate();
        break;
      case TInputKind::SysCommand:
        form->Perform(WM_SYSCOMMAND, Event.Command, 0);
        break;
      case TInputKind::Quit:
      case TInputKind::DisplayChange:
        break;
    }
  });
}

void TApplication::ReleaseForm(TForm* Form) {
  if (std::find(Released_.begin(), Released_.end(), Form) == Released_.end()) Released_.push_back(Form);
}

void TApplication::FreeReleased() {
  while (!Released_.empty()) {
    TForm* form = Released_.back();
    Released_.pop_back();
    delete form;
  }
}

void TApplication::PresentAll() {
  for (TForm* form : Forms_) form->Present();
}

int64_t TApplication::Now() const {
  TBackend* backend = CurrentBackend();
  return backend != nullptr ? backend->Now() : 0;
}

int64_t TApplication::TimerGrid() const {
  TBackend* backend = CurrentBackend();
  return backend != nullptr ? backend->TimerGrid() : 0;
}

std::optional<int64_t> TApplication::NextTimerDue() const { return Timers_->NextDue(); }

TForm* TApplication::FindForm(TWindowHandle Handle) const {
  if (Handle == 0) return nullptr;
  for (TForm* form : Forms_)
    if (form->Handle() == Handle) return form;
  return nullptr;
}

TForm* TApplication::ActiveForm() const {
  if (TForm* modal = ModalForm()) return modal;
  return ShownOrder_.empty() ? nullptr : ShownOrder_.back();
}

void TApplication::Reset() {
  DestroyComponents();
  FreeReleased();
  Forms_.clear();
  ShownOrder_.clear();
  ModalStack_.clear();
  Timers_->Clear();
  MainForm_ = nullptr;
  Terminated_ = false;
  Running_ = false;
  ScreenSaverRunning_ = false;
  GrabbedWindow_ = 0;
  Capture_ = nullptr;
  SuppressChars_ = false;
  Title_.clear();
  OnException = nullptr;
}

void TApplication::AddForm(TForm* Form) { Forms_.push_back(Form); }

void TApplication::RemoveForm(TForm* Form) {
  Forms_.erase(std::remove(Forms_.begin(), Forms_.end(), Form), Forms_.end());
  Released_.erase(std::remove(Released_.begin(), Released_.end(), Form), Released_.end());
  ShownOrder_.erase(std::remove(ShownOrder_.begin(), ShownOrder_.end(), Form), ShownOrder_.end());
  ModalStack_.erase(std::remove(ModalStack_.begin(), ModalStack_.end(), Form), ModalStack_.end());
  if (MainForm_ == Form) {
    MainForm_ = nullptr;
    // Nothing is left to end the loop once the main form is gone.
    if (Running_) Terminate();
  }
  UpdateInputGrab();
}

void TApplication::PushModal(TForm* Form) {
  ModalStack_.push_back(Form);
  Capture_ = nullptr;
  UpdateInputGrab();
}

void TApplication::PopModal(TForm* Form) {
  ModalStack_.erase(std::remove(ModalStack_.begin(), ModalStack_.end(), Form), ModalStack_.end());
  if (TForm* active = ActiveForm()) {
    if (active->Handle() != 0 && CurrentBackend() != nullptr)
      CurrentBackend()->RaiseWindow(active->Handle());
  }
  UpdateInputGrab();
}

void TApplication::FormVisibilityChanged(TForm* Form) {
  ShownOrder_.erase(std::remove(ShownOrder_.begin(), ShownOrder_.end(), Form), ShownOrder_.end());
  if (Form->Visible()) ShownOrder_.push_back(Form);
  UpdateInputGrab();
}

bool TApplication::SetScreenSaverRunning(bool Running) {
  bool previous = ScreenSaverRunning_;
  if (TBackend* backend = CurrentBackend()) previous = backend->SetScreenSaverRunning(Running);
  ScreenSaverRunning_ = Running;
  UpdateInputGrab();
  return previous;
}

void TApplication::UpdateInputGrab() {
  TBackend* backend = CurrentBackend();
  if (backend == nullptr) return;
  TWindowHandle wanted = 0;
  if (ScreenSaverRunning_) {
    TForm* active = ActiveForm();
    if (active != nullptr) wanted = active->Handle();
  }
  if (wanted == GrabbedWindow_) return;
  GrabbedWindow_ = wanted;
  backend->SetInputGrab(wanted);
}

void TApplication::ControlDestroyed(TControl* Control) {
  if (Capture_ == Control) Capture_ = nullptr;
}

void TApplication::HandleException(TObject* Sender, const std::exception& E) {
  if (OnException) {
    OnException(Sender, E);
  } else {
    ShowException(E);
  }
}

void TApplication::ShowException(const std::exception& E) {
  std::string message = E.what();
  // The classic box ends a sentence that does not end in punctuation with a full stop.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
  MessageBox(message, BoxCaption(Title_), MB_OK | MB_ICONSTOP);
}

void ShowMessage(const std::string& Text) { Application.MessageBox(Text, BoxCaption(Application.Title()), MB_OK); }

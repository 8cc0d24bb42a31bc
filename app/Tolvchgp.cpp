#include "app/Tolvchgp.h"

#include "app/PasswordStore.h"
#include "app/Tolvgetp.h"
#include "platform/core/Resources.h"
#include "platform/ui/Application.h"

namespace {

constexpr const char* kMessageCaption = "Message";
// A pause in typing this long counts as the end of the old password.
constexpr uint32_t kTypingPauseMs = 200;

}  // namespace

TfrmChangePassword::TfrmChangePassword(TComponent* AOwner) : TForm(AOwner) {
  RegisterField("Label1", Label1);
  RegisterField("Label2", Label2);
  RegisterField("Label3", Label3);
  RegisterField("txtOld", txtOld);
  RegisterField("txtNew1", txtNew1);
  RegisterField("txtNew2", txtNew2);
  RegisterField("butOK", butOK);
  RegisterField("butCancel", butCancel);
  RegisterHandler<TNotifyEvent>("FormCreate", [this](TObject* Sender) { FormCreate(Sender); });
  RegisterHandler<TNotifyEvent>("txtOldChange", [this](TObject* Sender) { txtOldChange(Sender); });
  RegisterHandler<TNotifyEvent>("txtNewChange", [this](TObject* Sender) { txtNewChange(Sender); });
  RegisterHandler<TNotifyEvent>("butOKClick", [this](TObject* Sender) { butOKClick(Sender); });
  RegisterHandler<TNotifyEvent>("butCancelClick", [this](TObject* Sender) { butCancelClick(Sender); });
  // Naming the form set here keeps it linked into every program that uses the dialog.
  TOLVAN_USE_RESOURCES(app_forms);
  LoadForm("Tolvchgp.dfm");

  CheckTimer_ = new TTimer(this);
  CheckTimer_->SetEnabled(false);
  CheckTimer_->SetInterval(kTypingPauseMs);
  CheckTimer_->OnTimer = [this](TObject* Sender) { CheckTimerTimer(Sender); };
  txtOld->OnKeyDown = [this](TObject* Sender, uint16_t& Key, TShiftState Shift) {
    txtOldKeyDown(Sender, Key, Shift);
  };
  txtOld->OnExit = [this](TObject* Sender) { txtOldExit(Sender); };
}

TfrmChangePassword::~TfrmChangePassword() {
  WipeEntries();
  WipeText(StoredPassword);
  // The edits call back into this dialog while they go (losing the focus, for one).
  DestroyComponents();
}

void TfrmChangePassword::FormCreate(TObject* /*Sender*/) {
  IsModal = false;
  StoredPassword = ReadStoredPassword();
  SetNewFieldsFromStoredPassword();
}

void TfrmChangePassword::SetNewFieldsFromStoredPassword() {
  CancelPendingCheck();
  bool noPassword = StoredPassword.empty();
  SetEditState(txtNew1, noPassword);
  SetEditState(txtNew2, noPassword);
  butOK->SetEnabled(noPassword);
}

void TfrmChangePassword::SetEditState(TControl* Control, bool Enabled) {
  Control->SetEnabled(Enabled);
  Control->SetColor(Enabled ? clWindow : clSilver);
}

void TfrmChangePassword::UpdateOKButton() {
  butOK->SetEnabled(txtNew1->Enabled() && txtNew1->Text() == txtNew2->Text());
}

// A check against a hashed value with today's iteration count takes a noticeable fraction
// of a second; run on every key it would stall typing. Such values are checked once typing
// pauses, or at once when a key acts on the fields; until then the fields count as not
// matching.
void TfrmChangePassword::txtOldChange(TObject* /*Sender*/) {
  if (Wiping_) return;
  if (!PasswordCheckIsSlow(StoredPassword)) {
    CheckOldPassword();
    return;
  }
  CheckPending_ = true;
  SetEditState(txtNew1, false);
  SetEditState(txtNew2, false);
  UpdateOKButton();
  CheckTimer_->SetEnabled(false);  // typing goes on: the pause starts again
  CheckTimer_->SetEnabled(true);
}

void TfrmChangePassword::CheckOldPassword() {
  CancelPendingCheck();
  bool match = PasswordMatches(txtOld->Text(), StoredPassword);
  SetEditState(txtNew1, match);
  SetEditState(txtNew2, match);
  UpdateOKButton();
}

void TfrmChangePassword::FinishPendingCheck() {
  if (CheckPending_) CheckOldPassword();
}

void TfrmChangePassword::CancelPendingCheck() {
  CheckPending_ = false;
  if (CheckTimer_ != nullptr) CheckTimer_->SetEnabled(false);
}

void TfrmChangePassword::CheckTimerTimer(TObject* /*Sender*/) { FinishPendingCheck(); }

// Enter reaches the edit only while OK is disabled, which a pending check causes: check
// now and let Enter press OK as it would have with the fields up to date.
void TfrmChangePassword::txtOldKeyDown(TObject* /*Sender*/, uint16_t& Key, TShiftState Shift) {
  if (Key != VK_RETURN || Shift != 0 || !CheckPending_) return;
  FinishPendingCheck();
  if (butOK->Enabled()) {
    Key = 0;
    butOK->Click();
  }
}

// Tab (or a click elsewhere) leaves the old password: check now. Tab has already skipped
// the new fields while they were disabled, so a match sends the focus to the first of them.
void TfrmChangePassword::txtOldExit(TObject* /*Sender*/) {
  if (!CheckPending_) return;
  FinishPendingCheck();
  if (txtNew1->Enabled() && ActiveControl() == butCancel) SetActiveControl(txtNew1);
}

void TfrmChangePassword::txtNewChange(TObject* /*Sender*/) { UpdateOKButton(); }

void TfrmChangePassword::butOKClick(TObject* /*Sender*/) {
  FinishPendingCheck();
  if (!txtNew1->Enabled() || txtNew1->Text() != txtNew2->Text()) return;
  std::string stored = MakeStoredPassword(txtNew1->Text());
  // A failed write raises "Unable to write to control.ini" for the application's error box;
  // nothing below runs and the dialog stays open with what was typed.
  WriteStoredPassword(stored);
  WipeText(StoredPassword);
  StoredPassword = std::move(stored);
  Application.MessageBox("Your password has been changed.", kMessageCaption, MB_OK | MB_ICONINFORMATION);
  Finish(mrOk);
}

void TfrmChangePassword::butCancelClick(TObject* /*Sender*/) {
  Application.MessageBox("Your password has NOT been changed.", kMessageCaption, MB_OK | MB_ICONWARNING);
  Finish(mrCancel);
}

void TfrmChangePassword::Finish(TModalResult Result) {
  if (IsModal)
    SetModalResult(Result);
  else
    Close();
  WipeEntries();
}

void TfrmChangePassword::Execute() {
  IsModal = true;
  WipeEntries();
  SetNewFieldsFromStoredPassword();
  // Each opening starts at the top, wherever the last one ended.
  SetActiveControl(txtOld);
  ShowModal();
}

void TfrmChangePassword::WipeEntries() {
  Wiping_ = true;
  for (TEdit* edit : {txtOld, txtNew1, txtNew2})
    if (edit != nullptr) WipeEdit(*edit);
  Wiping_ = false;
  CancelPendingCheck();
}

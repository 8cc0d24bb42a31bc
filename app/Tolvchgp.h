#pragma once
// The change-password dialog: the main window of mode A, and opened from the about dialog's
// Password button with Execute.

#include <string>

#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"

class TfrmChangePassword : public TForm {
 public:
  // Reads its form (Tolvchgp.dfm). Make it with Application.CreateForm or NewForm, which
  // also run FormCreate.
  explicit TfrmChangePassword(TComponent* AOwner);
  ~TfrmChangePassword() override;

  const char* ClassName() const override { return "TfrmChangePassword"; }

  TLabel* Label1 = nullptr;
  TLabel* Label2 = nullptr;
  TLabel* Label3 = nullptr;
  TEdit* txtOld = nullptr;
  TEdit* txtNew1 = nullptr;
  TEdit* txtNew2 = nullptr;
  TButton* butOK = nullptr;
  TButton* butCancel = nullptr;

  // The stored value as read at creation or as this dialog last wrote it.
  std::string StoredPassword;
  // Opened by Execute, so OK and Cancel end a modal display instead of closing the window.
  // It stays set afterwards and hides TForm::IsModal(), which says whether a modal display
  // is running now.
  bool IsModal = false;

  void FormCreate(TObject* Sender);
  void txtOldChange(TObject* Sender);
  void txtNewChange(TObject* Sender);
  void butOKClick(TObject* Sender);
  void butCancelClick(TObject* Sender);

  void SetEditState(TControl* Control, bool Enabled);
  void UpdateOKButton();
  // Empties the three boxes, sets the fields from StoredPassword and shows the dialog modally.
  void Execute();

  // An Old Password change waiting for a pause in typing before it is checked.
  bool CheckPending() const { return CheckPending_; }

 private:
  void SetNewFieldsFromStoredPassword();
  void CheckOldPassword();
  void FinishPendingCheck();
  void CancelPendingCheck();
  void txtOldKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void txtOldExit(TObject* Sender);
  void CheckTimerTimer(TObject* Sender);
  void WipeEntries();
  void Finish(TModalResult Result);

  TTimer* CheckTimer_ = nullptr;  // owned as a component
  bool CheckPending_ = false;
  bool Wiping_ = false;
};

#pragma once
// The password prompt that stands between a key press and the end of a protected saver.

#include <string>

#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TfrmPassword : public TForm {
 public:
  // Reads its form (Tolvgetp.dfm). Make it with NewForm<TfrmPassword>(&Application), which
  // also runs FormCreate.
  explicit TfrmPassword(TComponent* AOwner);
  ~TfrmPassword() override;

  const char* ClassName() const override { return "TfrmPassword"; }

  TLabel* Label1 = nullptr;
  TEdit* txtPassword = nullptr;
  TButton* butOK = nullptr;
  TButton* butCancel = nullptr;

  // The stored password value the entry must match (hashed, plain or empty).
  std::string ExpectedPassword;

  void FormCreate(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void butOKClick(TObject* Sender);
  void butCancelClick(TObject* Sender);
};

// Shows Form modally with the cursor visible and hides the cursor again afterwards: mrOk
// when the entry matched Password, mrCancel otherwise. The caller makes and frees the form.
int AskPassword(TfrmPassword* Form, const std::string& Password);

// Overwrites the edit's text in place, then empties it (OnChange runs as for any change).
void WipeEdit(TEdit& Edit);

#include "app/Tolvgetp.h"

#include "app/PasswordStore.h"
#include "platform/core/Resources.h"
#include "platform/system/Crypto.h"
#include "platform/ui/Screen.h"

TfrmPassword::TfrmPassword(TComponent* AOwner) : TForm(AOwner) {
  RegisterField("Label1", Label1);
  RegisterField("txtPassword", txtPassword);
  RegisterField("butOK", butOK);
  RegisterField("butCancel", butCancel);
  RegisterHandler<TNotifyEvent>("FormCreate", [this](TObject* Sender) { FormCreate(Sender); });
  RegisterHandler<TCloseQueryEvent>(
      "FormCloseQuery", [this](TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); });
  RegisterHandler<TNotifyEvent>("butOKClick", [this](TObject* Sender) { butOKClick(Sender); });
  RegisterHandler<TNotifyEvent>("butCancelClick", [this](TObject* Sender) { butCancelClick(Sender); });
  // Naming the form set here keeps it linked into every program that uses the prompt.
  TOLVAN_USE_RESOURCES(app_forms);
  LoadForm("Tolvgetp.dfm");
}

TfrmPassword::~TfrmPassword() {
  if (txtPassword != nullptr) WipeEdit(*txtPassword);
  WipeText(ExpectedPassword);
  // The parts' handlers are this prompt's members.
  DestroyComponents();
}

void TfrmPassword::FormCreate(TObject* /*Sender*/) {
  // Above everything, the full-screen saver it is asked over included.
  SetFormStyle(fsStayOnTop);
}

void TfrmPassword::FormCloseQuery(TObject* /*Sender*/, bool& CanClose) { CanClose = true; }

void TfrmPassword::butOKClick(TObject* /*Sender*/) {
  // The button has already set mrOk; should the check raise, the prompt must not end with it.
  SetModalResult(mrCancel);
  bool match = PasswordMatches(txtPassword->Text(), ExpectedPassword);
  if (match) UpgradePlainPassword(txtPassword->Text(), ExpectedPassword);
  WipeEdit(*txtPassword);
  // One try per prompt: a wrong entry closes it as Cancel does.
  SetModalResult(match ? mrOk : mrCancel);
}

void TfrmPassword::butCancelClick(TObject* /*Sender*/) {
  WipeEdit(*txtPassword);
  SetModalResult(mrCancel);
}

namespace {

// The saver hides the cursor; the prompt needs it, and it must go again however the prompt
// ends.
class TCursorShown {
 public:
  TCursorShown() { Screen.SetCursor(crDefault); }
  ~TCursorShown() { Screen.SetCursor(crNone); }
  TCursorShown(const TCursorShown&) = delete;
  TCursorShown& operator=(const TCursorShown&) = delete;
};

}  // namespace

int AskPassword(TfrmPassword* Form, const std::string& Password) {
  Form->ExpectedPassword = Password;
  TCursorShown cursor;
  return Form->ShowModal();
}

void WipeEdit(TEdit& Edit) {
  // The edit owns the only copy of what was typed; Text() refers to it, not to a copy. The
  // zeroed text still differs from "", so SetText resets the caret and tells OnChange.
  std::string& text = const_cast<std::string&>(Edit.Text());
  if (!text.empty()) WipeSecret(text.data(), text.size());
  Edit.SetText("");
}

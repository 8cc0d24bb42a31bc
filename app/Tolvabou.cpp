#include "app/Tolvabou.h"

#include "app/Program.h"
#include "app/Tolvchgp.h"
#include "platform/core/Resources.h"

namespace {

constexpr char kEscape = 27;

}  // namespace

TfrmAbout::TfrmAbout(TComponent* AOwner) : TForm(AOwner) {
  RegisterField("Label1", Label1);
  RegisterField("Label2", Label2);
  RegisterField("Label3", Label3);
  RegisterField("Label4", Label4);
  RegisterField("Label6", Label6);
  RegisterField("Label5", Label5);
  RegisterField("Label7", Label7);
  RegisterField("Label8", Label8);
  RegisterField("Label9", Label9);
  RegisterField("Label10", Label10);
  RegisterField("Label12", Label12);
  RegisterField("Label11", Label11);
  RegisterField("Label13", Label13);
  RegisterField("Label14", Label14);
  RegisterField("Label15", Label15);
  RegisterField("butOK", butOK);
  RegisterField("butPassword", butPassword);
  RegisterField("spriteLogo", spriteLogo);
  RegisterHandler<TNotifyEvent>("FormPaint", [this](TObject* Sender) { FormPaint(Sender); });
  RegisterHandler<TNotifyEvent>("butOKClick", [this](TObject* Sender) { butOKClick(Sender); });
  RegisterHandler<TNotifyEvent>("butPasswordClick", [this](TObject* Sender) { butPasswordClick(Sender); });
  RegisterHandler<TKeyPressEvent>("butOKKeyPress",
                                  [this](TObject* Sender, char& Key) { butOKKeyPress(Sender, Key); });
  RegisterSpriteClasses();
  // Naming the form set here keeps it linked into every program that makes this dialog.
  TOLVAN_USE_RESOURCES(about_forms);
  LoadForm("Tolvabou.dfm");
}

TfrmAbout::~TfrmAbout() {
  // The logo draws on this form and the buttons call back into it: they go first.
  DestroyComponents();
}

void TfrmAbout::FormPaint(TObject* /*Sender*/) {
  // Moving in place puts back what lay under the logo before drawing it again, so a
  // repaint of any part of the dialog leaves one clean logo.
  spriteLogo->MoveTo(8, 8);
  spriteLogo->Show(spriteLogo->GetCurrentFrame());
}

void TfrmAbout::butOKClick(TObject* /*Sender*/) { Close(); }

void TfrmAbout::butPasswordClick(TObject* /*Sender*/) {
  if (frmChangePassword != nullptr) frmChangePassword->Execute();
}

void TfrmAbout::butOKKeyPress(TObject* /*Sender*/, char& Key) {
  if (Key == kEscape) Close();
}

#pragma once
// The about dialog: the main window of configuration mode. It shows the logo, the title and
// whom to ask, and its Password button opens the change-password dialog.

#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "toolkit/Spriteob.h"

class TfrmAbout : public TForm {
 public:
  // Reads its form (Tolvabou.dfm). Make it with Application.CreateForm or NewForm.
  explicit TfrmAbout(TComponent* AOwner);
  ~TfrmAbout() override;

  const char* ClassName() const override { return "TfrmAbout"; }

  TLabel* Label1 = nullptr;
  TLabel* Label2 = nullptr;
  TLabel* Label3 = nullptr;
  TLabel* Label4 = nullptr;
  TLabel* Label6 = nullptr;
  TLabel* Label5 = nullptr;
  TLabel* Label7 = nullptr;
  TLabel* Label8 = nullptr;
  TLabel* Label9 = nullptr;
  TLabel* Label10 = nullptr;
  TLabel* Label12 = nullptr;
  TLabel* Label11 = nullptr;
  TLabel* Label13 = nullptr;
  TLabel* Label14 = nullptr;
  TLabel* Label15 = nullptr;
  TButton* butOK = nullptr;
  TButton* butPassword = nullptr;
  // No sprite box: it draws straight onto the dialog, so every repaint draws it again.
  TSprite* spriteLogo = nullptr;

  void FormPaint(TObject* Sender);
  void butOKClick(TObject* Sender);
  void butPasswordClick(TObject* Sender);
  // The dialog has no cancel button, so Esc is the buttons' to handle.
  void butOKKeyPress(TObject* Sender, char& Key);
};

#pragma once
// The change-password dialog opened in the headless world, with what it shows and where its
// OK button is.

#include <string>

#include "app/Tolvchgp.h"
#include "tests/app/DialogTestSupport.h"

inline const TShownBox kChanged{"Message", "Your password has been changed.", "information"};
inline const TShownBox kNotChanged{"Message", "Your password has NOT been changed.", "warning"};

class ChangePasswordTest : public PasswordDialogTest {
 protected:
  TfrmChangePassword* Open() {
    auto* dialog = NewForm<TfrmChangePassword>(&Application);
    dialog->Show();
    World.RunFor(10);
    return dialog;
  }
  // The state of the two new fields: open (enabled and white) or shut (disabled and silver).
  static std::string NewFields(const TfrmChangePassword& d) {
    auto state = [](const TEdit& e) {
      if (e.Enabled() && e.Color() == clWindow) return "open";
      if (!e.Enabled() && e.Color() == clSilver) return "shut";
      return "mixed";
    };
    std::string first = state(*d.txtNew1);
    return first == state(*d.txtNew2) ? first : "mixed";
  }
  // Where the dialog's OK button is, for a click.
  void ClickOK(const TfrmChangePassword& d) {
    World.ClickOn(d, 60, 100);
    World.RunFor(20);
  }
};

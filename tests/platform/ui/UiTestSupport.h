#pragma once
// A headless world per test, and small helpers the window-layer tests share.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backends/headless/HeadlessWorld.h"
#include "platform/ui/Ui.h"

class UiTest : public ::testing::Test {
 protected:
  THeadlessWorld World{640, 480};
};

// A form owned by the application, shown, with its first paint served.
template <class T = TForm>
T* ShownForm(int32_t clientWidth = 200, int32_t clientHeight = 100) {
  T* form = new T(&Application);
  form->SetBorderStyle(bsNone);
  form->SetBounds(10, 10, clientWidth, clientHeight);
  form->Show();
  Application.ProcessMessages();
  return form;
}

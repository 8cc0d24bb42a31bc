/*
 * Reads the screen figures from the current backend on each call and passes cursor visibility on
 * to it. Without a backend the sizes are 0 and the area is empty, while SetCursor still records
 * the value.
 */
#include "platform/ui/Screen.h"

#include "platform/ui/Backend.h"

void TScreen::SetCursor(TCursor Value) {
  Cursor_ = Value;
  // The backend hears only hidden or shown: every cursor value other than crNone shows the
  // pointer.
  if (TBackend* backend = CurrentBackend()) backend->SetCursorVisible(Value != crNone);
}

int32_t TScreen::Width() const {
  TBackend* backend = CurrentBackend();
  return backend != nullptr ? backend->ScreenSize().Width : 0;
}

int32_t TScreen::Height() const {
  TBackend* backend = CurrentBackend();
  return backend != nullptr ? backend->ScreenSize().Height : 0;
}

TRect TScreen::PrimaryArea() const {
  TBackend* backend = CurrentBackend();
  return backend != nullptr ? backend->PrimaryArea() : TRect{};
}

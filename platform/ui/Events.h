#pragma once
// Event types of forms, controls and timers. An event is a handler bound to an object; a
// component calls it only when assigned, synchronously, with itself as Sender. Reference
// parameters are live: the component goes on with the value the handler leaves.

#include <cstdint>
#include <functional>

#include "platform/core/Persistent.h"
#include "platform/ui/Messages.h"

// Every sender is at least persistent; handlers cast to the class they expect.
using TObject = TPersistent;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
// Key is the character as a byte of the 8-bit code page (Latin-1); 0 swallows it.
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift,
                                       int32_t X, int32_t Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

enum TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

#pragma once
// The text boxes and the backends' key input take their UTF-8 codec from the core layer:
// bytes that are not valid UTF-8 each count as one character (their Latin-1 value), so no
// input is lost.

#include "platform/core/Utf8.h"

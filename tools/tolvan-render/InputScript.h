#pragma once
// Input for a render, one event a line at a virtual time:
//
//   1500 key Shift        a key pressed and released (letters, digits, or a name: Shift,
//                         Ctrl, Alt, Esc, Enter, Space, Tab, Backspace, Delete, Left,
//                         Right, Up, Down, Home, End, F1 to F12)
//   2000 move 300 200     the mouse to a screen position
//   2500 click 10 10      the left button pressed and released there
//   3000 type secret      text typed key by key
//
// Empty lines and lines starting with # are skipped.

#include <cstdint>
#include <string>

class THeadlessWorld;

// Queues the script's events in World. Raises EUsageError naming the line of a bad event.
void QueueInputScript(const std::string& Text, THeadlessWorld& World);

// The virtual key of a key name, 0 for an unknown name.
uint16_t VirtualKeyOf(const std::string& Name);

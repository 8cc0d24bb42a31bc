/*
 * Runs TKeyGate through scripted scenarios and checks which key downs, key ups and text events it
 * admits around FocusMoved. A key held or queued down at a focus change goes stale: its repeats,
 * its text and its release are dropped. A release seen or discarded ends the staleness. Keys
 * pressed after the change pass, and text follows the verdict on the latest key down. Each
 * scenario starts with a fresh gate.
 */
#include "platform/backends/common/KeyGate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One step of a scenario: D, U, T ask the gate about a key down, key up or text and expect
// its answer; F moves the focus; d and u discard a queued key down or key up.
struct TStep {
  char Op;
  int32_t Scancode;
  // Defaults to admitted, so most steps give only an op and a scancode. F, d and u never read this
  // field, and T and F ignore the scancode.
  bool Admitted = true;
};

// Named false so that a row reads as an expected drop.
constexpr bool kDrop = false;

struct TScenario {
  const char* Name;
  std::vector<TStep> Steps;
};

TEST(KeyGateTest, KeysPressedForAWindowThatLostTheFocusNeverReachTheNewOne) {
  const TScenario scenarios[] = {
      {"typing without a focus change",
       {{'D', 4}, {'T', 0}, {'U', 4}, {'D', 5}, {'D', 5}, {'T', 0}, {'U', 5}}},
      {"a key held across the change: late text, repeats and release stay behind",
       {{'D', 4}, {'F', 0}, {'T', 0, kDrop}, {'D', 4, kDrop}, {'T', 0, kDrop}, {'U', 4, kDrop},
        {'D', 4}, {'T', 0}, {'U', 4}}},
      {"a key down still queued at the change: its release stays behind",
       {{'D', 4}, {'F', 0}, {'d', 7}, {'U', 4, kDrop}, {'U', 7, kDrop}, {'D', 7}, {'U', 7}}},
      {"a queued release ends the key's staleness",
       {{'D', 4}, {'F', 0}, {'u', 4}, {'D', 4}, {'T', 0}, {'U', 4}}},
      {"keys pressed after the change are the new window's",
       {{'D', 4}, {'F', 0}, {'D', 5}, {'T', 0}, {'U', 4, kDrop}, {'T', 0}, {'U', 5}}},
      {"a dropped repeat takes its text along, the next key brings text back",
       {{'D', 4}, {'F', 0}, {'D', 5}, {'D', 4, kDrop}, {'T', 0, kDrop}, {'D', 5}, {'T', 0}}},
      {"a change with no key held drops nothing",
       {{'D', 4}, {'U', 4}, {'F', 0}, {'T', 0}, {'D', 4}, {'U', 4}}},
      {"a second change keeps keys stale",
       {{'D', 4}, {'F', 0}, {'F', 0}, {'D', 4, kDrop}, {'U', 4, kDrop}}},
  };
  for (const TScenario& scenario : scenarios) {
    TKeyGate gate;
    for (size_t i = 0; i < scenario.Steps.size(); ++i) {
      const TStep& step = scenario.Steps[i];
      switch (step.Op) {
        case 'D':
        case 'U':
        case 'T': {
          auto kind = step.Op == 'D'   ? TKeyGate::TKind::Down
                      : step.Op == 'U' ? TKeyGate::TKind::Up
                                       : TKeyGate::TKind::Text;
          // The message names the scenario, the step's index, and its op with its scancode, for
          // example D4.
          EXPECT_EQ(gate.Admit(kind, step.Scancode), step.Admitted)
              << scenario.Name << ", step " << i << " (" << step.Op << step.Scancode << ")";
          break;
        }
        case 'F': gate.FocusMoved(); break;
        case 'd': gate.Discard(TKeyGate::TKind::Down, step.Scancode); break;
        case 'u': gate.Discard(TKeyGate::TKind::Up, step.Scancode); break;
      }
    }
  }
}

}  // namespace

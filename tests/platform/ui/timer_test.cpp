// The platform timer on the virtual clock: when ticks come, what restarts a timer, and what a
// tick that is due but not yet served does when its timer changes.

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TimerQueue.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace {

// Records "name@time" for every tick of the timers it makes.
class TTickLog {
 public:
  std::unique_ptr<TTimer> Make(const std::string& name, uint32_t interval) {
    auto timer = std::make_unique<TTimer>(nullptr);
    timer->SetEnabled(false);
    timer->SetInterval(interval);
    timer->OnTimer = [this, name](TObject*) { Ticks.push_back(name + "@" + std::to_string(Application.Now())); };
    return timer;
  }
  std::vector<std::string> Ticks;
};

using Ticks = std::vector<std::string>;

}  // namespace

TEST_F(UiTest, TimerTicksEveryIntervalFromItsStart) {
  TTickLog log;
  auto timer = log.Make("t", 100);
  World.RunUntil(30);
  timer->SetEnabled(true);
  World.RunUntil(360);
  EXPECT_EQ(log.Ticks, (Ticks{"t@130", "t@230", "t@330"}));
  EXPECT_EQ(World.Now(), 360);
}

TEST_F(UiTest, TimerWithIntervalZeroNeverTicks) {
  TTickLog log;
  auto timer = log.Make("t", 0);
  timer->SetEnabled(true);
  EXPECT_FALSE(Application.NextTimerDue().has_value());
  EXPECT_FALSE(World.AdvanceToNextTimer());
  World.RunUntil(10000);
  EXPECT_TRUE(log.Ticks.empty());
  // Giving it an interval starts it.
  timer->SetInterval(50);
  World.RunUntil(10100);
  EXPECT_EQ(log.Ticks, (Ticks{"t@10050", "t@10100"}));
}

TEST_F(UiTest, ChangingTheIntervalRestartsTheTimerButSettingTheSameDoesNot) {
  TTickLog log;
  auto timer = log.Make("t", 100);
  timer->SetEnabled(true);
  World.RunUntil(150);
  timer->SetInterval(100);  // unchanged: the tick at 200 stays
  World.RunUntil(250);
  timer->SetInterval(300);  // restarts: next at 550
  World.RunUntil(900);
  EXPECT_EQ(log.Ticks, (Ticks{"t@100", "t@200", "t@550", "t@850"}));
}

TEST_F(UiTest, DisablingAndEnablingAgainRestartsFromThen) {
  TTickLog log;
  auto timer = log.Make("t", 100);
  timer->SetEnabled(true);
  World.RunUntil(170);
  timer->SetEnabled(false);
  timer->SetEnabled(true);
  World.RunUntil(300);
  EXPECT_EQ(log.Ticks, (Ticks{"t@100", "t@270"}));
}

TEST(UiTimer, TimersDueTogetherTickInTheOrderTheyWereStarted) {
  struct TCase {
    std::vector<std::pair<std::string, uint32_t>> StartOrder;
    Ticks Expected;
  };
  const TCase cases[] = {
      {{{"a", 100}, {"b", 100}}, {"a@100", "b@100", "a@200", "b@200"}},
      {{{"b", 100}, {"a", 100}}, {"b@100", "a@100", "b@200", "a@200"}},
      // Different intervals meeting at 200: the earlier start goes first.
      {{{"slow", 200}, {"fast", 100}}, {"fast@100", "slow@200", "fast@200"}},
  };
  for (const TCase& c : cases) {
    THeadlessWorld world;
    TTickLog log;
    std::vector<std::unique_ptr<TTimer>> timers;
    for (const auto& [name, interval] : c.StartOrder) timers.push_back(log.Make(name, interval));
    for (auto& timer : timers) timer->SetEnabled(true);
    world.RunUntil(200);
    EXPECT_EQ(log.Ticks, c.Expected) << "first started: " << c.StartOrder.front().first;
  }
}

TEST_F(UiTest, ATimerStoppedBeforeItsDueTickIsServedGetsNoTick) {
  // a and b are both due at 100; a's tick, served first, stops b.
  TTickLog log;
  auto a = log.Make("a", 100);
  auto b = log.Make("b", 100);
  a->SetEnabled(true);
  b->SetEnabled(true);
  a->OnTimer = [&](TObject*) {
    log.Ticks.push_back("a@" + std::to_string(Application.Now()));
    b->SetEnabled(false);
  };
  World.RunUntil(250);
  EXPECT_EQ(log.Ticks, (Ticks{"a@100", "a@200"}));
}

TEST_F(UiTest, ATimerFreedBeforeItsDueTickIsServedNeverTicks) {
  TTickLog log;
  auto a = log.Make("a", 100);
  auto b = log.Make("b", 100);
  a->SetEnabled(true);
  b->SetEnabled(true);
  a->OnTimer = [&](TObject*) {
    log.Ticks.push_back("a@" + std::to_string(Application.Now()));
    b.reset();
  };
  World.RunUntil(250);
  EXPECT_EQ(log.Ticks, (Ticks{"a@100", "a@200"}));
}

TEST_F(UiTest, ALateTickIsNotRepeatedAndATimerNeverTicksInsideItsOwnHandler) {
  // The first tick of "slow" runs a nested message loop for 350 ms (as a handler that opens
  // a modal dialog would). Meanwhile "fast" keeps ticking and "slow" does not tick again;
  // afterwards it ticks once for the missed ones, then an interval later.
  TTickLog log;
  auto slow = log.Make("slow", 100);
  auto fast = log.Make("fast", 100);
  int depth = 0;
  int deepest = 0;
  slow->OnTimer = [&](TObject*) {
    ++depth;
    deepest = std::max(deepest, depth);
    log.Ticks.push_back("slow@" + std::to_string(Application.Now()));
    if (Application.Now() == 100) {
      while (Application.Now() < 450) Application.HandleMessage(450);
    }
    --depth;
  };
  slow->SetEnabled(true);
  fast->SetEnabled(true);
  World.RunUntil(560);
  EXPECT_EQ(log.Ticks, (Ticks{"slow@100", "fast@100", "fast@200", "fast@300", "fast@400", "slow@450",
                              "fast@500", "slow@550"}));
  EXPECT_EQ(deepest, 1);
}

TEST_F(UiTest, AnExceptionFromATickGoesToTheApplicationAndTheTimerGoesOn) {
  TTickLog log;
  auto timer = log.Make("t", 100);
  int ticks = 0;
  timer->OnTimer = [&](TObject*) {
    ++ticks;
    throw Exception("Tick failed");
  };
  std::vector<std::string> reported;
  Application.OnException = [&](TObject* sender, const std::exception& e) {
    EXPECT_EQ(sender, timer.get());
    reported.push_back(e.what());
  };
  timer->SetEnabled(true);
  World.RunUntil(300);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(reported, (std::vector<std::string>{"Tick failed", "Tick failed", "Tick failed"}));
}

// On a real clock ticks due within the slack share a wake-up, and timers start on a grid so
// that those of related rates meet however far apart they were started.
TEST(UiTimer, TicksDueCloseTogetherOrOnTheGridShareAWakeUpAndKeepTheirRate) {
  struct TStart {
    std::string Name;
    uint32_t Interval;
    int64_t At;
  };
  struct TCase {
    const char* What;
    int64_t Slack;
    int64_t Grid;
    std::vector<TStart> Starts;  // in time order
    int64_t Until;
    Ticks Expected;
  };
  const TCase cases[] = {
      {"no slack: each on its own time", 0, 0, {{"a", 100, 0}, {"b", 100, 3}}, 210,
       {"a@100", "b@103", "a@200", "b@203"}},
      {"3 ms apart: one wake-up, a's next tick still an interval after its due time", 4, 0,
       {{"a", 100, 0}, {"b", 100, 3}}, 210, {"a@103", "b@103", "a@203", "b@203"}},
      {"5 ms apart: beyond the slack", 4, 0, {{"a", 100, 0}, {"b", 100, 5}}, 210,
       {"a@100", "b@105", "a@200", "b@205"}},
      {"a fast timer waits for a slow one only where they meet", 4, 0, {{"a", 50, 0}, {"b", 100, 2}}, 210,
       {"a@50", "a@102", "b@102", "a@150", "a@202", "b@202"}},
      {"an interval shorter than the wait: never two ticks at once", 4, 0, {{"a", 3, 0}, {"b", 7, 0}}, 15,
       {"a@7", "b@7", "a@14", "b@14"}},
      {"on the grid, a 50 ms and a 100 ms timer started 26 ms apart still meet", 4, 50,
       {{"a", 50, 7}, {"b", 100, 33}}, 260, {"a@50", "a@100", "a@150", "b@150", "a@200", "a@250", "b@250"}},
      {"a start just past a grid point moves back to it", 4, 50, {{"a", 100, 124}}, 330, {"a@200", "a@300"}},
      {"an 80 ms timer keeps its own rate after its first tick", 4, 50, {{"a", 80, 10}}, 300,
       {"a@100", "a@180", "a@260"}},
      {"an interval shorter than the grid is aligned to itself", 4, 50, {{"a", 30, 5}}, 100,
       {"a@30", "a@60", "a@90"}},
  };
  for (const TCase& c : cases) {
    THeadlessWorld world;
    world.Backend().SetTimerSlack(c.Slack);
    world.Backend().SetTimerGrid(c.Grid);
    TTickLog log;
    std::vector<std::unique_ptr<TTimer>> timers;
    for (const TStart& start : c.Starts) {
      world.RunUntil(start.At);
      timers.push_back(log.Make(start.Name, start.Interval));
      timers.back()->SetEnabled(true);
    }
    world.RunUntil(c.Until);
    EXPECT_EQ(log.Ticks, c.Expected) << c.What;
  }
}

TEST(UiTimer, AlignedTicksStayAfterTheMomentTheyWereAskedFrom) {
  // Every interval from 1 to 120 ms, asked for at every millisecond of a 50 ms grid.
  for (uint32_t interval = 1; interval <= 120; ++interval) {
    for (int64_t now = 0; now < 100; ++now) {
      const int64_t due = TTimerQueue::Aligned(now + interval, interval, 50);
      const int64_t step = std::min<int64_t>(50, interval);
      EXPECT_GT(due, now) << interval << " ms at " << now;
      EXPECT_LE(std::abs(due - (now + interval)), step / 2) << interval << " ms at " << now;
      if (step > 1) {
        EXPECT_EQ(due % step, 0) << interval << " ms at " << now;
      }
    }
  }
}

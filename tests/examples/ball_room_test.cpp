// The toolkit's example program on a virtual clock, judged by the pixels of its window: the
// balls are drawn where the box's projection puts them and nowhere else, they move, they are
// smaller further back, and a hit lights both balls up and sends them back.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "examples/BallRoom.h"
#include "platform/backends/headless/HeadlessWorld.h"
#include "platform/ui/Application.h"

namespace {

class BallRoomTest : public ::testing::Test {
 protected:
  BallRoomTest() {
    Application.CreateForm(frmBallRoom);
    Room().Show();
    World.ProcessMessages();
  }

  TfrmBallRoom& Room() { return *frmBallRoom; }
  TSprite& Red() { return *Room().spriteRed; }
  TSprite& Blue() { return *Room().spriteBlue; }

  // Where the box shows a ball: its place and size projected from its depth.
  TRect Shown(const TSprite& Ball) {
    return Room().sbRoom->ThreeD().ProjectRect(Ball.GetX(), Ball.GetY(), Ball.GetWidth(), Ball.GetHeight(),
                                               Ball.GetZ());
  }

  static bool Inside(const TRect& Area, int32_t X, int32_t Y) {
    return X >= Area.Left && X < Area.Right && Y >= Area.Top && Y < Area.Bottom;
  }

  // The box fills the window from its top-left corner, so window and picture pixels match.
  bool Changed(int32_t X, int32_t Y) {
    return World.WindowPixel(Room(), X, Y) != Room().sbRoom->Picture().Bitmap().PixelColor(X, Y);
  }
  int ChangedIn(const TRect& Area) {
    int count = 0;
    for (int32_t y = Area.Top; y < Area.Bottom; ++y)
      for (int32_t x = Area.Left; x < Area.Right; ++x) count += Changed(x, y);
    return count;
  }
  // The smallest rectangle holding every pixel that differs from the room.
  TRect Ink() {
    TRect ink{1 << 20, 1 << 20, -1, -1};
    for (int32_t y = 0; y < Room().sbRoom->Height(); ++y)
      for (int32_t x = 0; x < Room().sbRoom->Width(); ++x)
        if (Changed(x, y)) ink = {std::min(ink.Left, x), std::min(ink.Top, y), std::max(ink.Right, x + 1),
                                  std::max(ink.Bottom, y + 1)};
    return ink;
  }
  // Pixels of a lit-up ball: light in every channel.
  int WhiteIn(const TRect& Area) {
    int count = 0;
    for (int32_t y = Area.Top; y < Area.Bottom; ++y)
      for (int32_t x = Area.Left; x < Area.Right; ++x) {
        const TColor c = World.WindowPixel(Room(), x, y);
        count += GetRValue(c) > 200 && GetGValue(c) > 190 && GetBValue(c) > 170;
      }
    return count;
  }

  // Every sprite of the box: the balls and their shadows.
  std::vector<TSprite*> Sprites() {
    std::vector<TSprite*> sprites;
    for (int i = 0; i < Room().sbRoom->SpriteCount(); ++i)
      sprites.push_back(static_cast<TSprite*>(Room().sbRoom->GetSprite(i)));
    return sprites;
  }

  // Stops the flight and the rolling and leaves only the red ball on show, to be placed.
  void RedAlone() {
    Room().Launched = false;
    for (TSprite* sprite : Sprites()) {
      sprite->StopSequence();
      if (sprite != &Red()) sprite->Hide();
    }
  }

  THeadlessWorld World{800, 600};
};

TEST_F(BallRoomTest, BallsAreDrawnWhereTheBoxProjectsThemAndLeaveNoTrail) {
  std::vector<std::set<std::tuple<int32_t, int32_t, int32_t>>> places(Room().Balls.size());
  for (int64_t time = 200; time <= 4000; time += 200) {
    World.RunUntil(time);
    std::vector<TRect> shown;
    for (TSprite* sprite : Sprites()) shown.push_back(Shown(*sprite));
    for (size_t i = 0; i < Room().Balls.size(); ++i) {
      TSprite& ball = *Room().Balls[i].Sprite;
      const TRect area = Shown(ball);
      places[i].insert({ball.GetX(), ball.GetY(), ball.GetZ()});
      // A round ball in a square frame covers about three quarters of it; a ball in front
      // covers it with pixels that differ from the room too.
      EXPECT_GT(ChangedIn(area) * 2, area.Width() * area.Height()) << ball.Name() << " at " << time << " ms";
    }
    int stray = 0;
    for (int32_t y = 0; y < Room().sbRoom->Height(); ++y)
      for (int32_t x = 0; x < Room().sbRoom->Width(); ++x) {
        bool inside = false;
        for (const TRect& area : shown) inside = inside || Inside(area, x, y);
        stray += !inside && Changed(x, y);
      }
    EXPECT_EQ(stray, 0) << "pixels left over at " << time << " ms";
  }
  for (size_t i = 0; i < places.size(); ++i) EXPECT_GT(places[i].size(), 15u) << "ball " << i << " hardly moved";
}

TEST_F(BallRoomTest, FurtherBackABallIsDrawnSmallerAndNearerTheMiddle) {
  RedAlone();
  // The red ball is 80 pixels across at depth 0; the box's scale is 320 / (320 + Z).
  const struct {
    int32_t Z;
    int32_t Across;
  } depths[] = {{0, 80}, {160, 53}, {320, 40}, {480, 32}};
  int32_t nearerLeft = -1;
  for (const auto& depth : depths) {
    Red().SetZ(depth.Z);
    Red().MoveTo(40, 40);
    // Outside a message nothing is shown until the form presents what changed.
    Room().Present();
    const TRect ink = Ink();
    EXPECT_NEAR(ink.Width(), depth.Across, 2) << "Z " << depth.Z;
    EXPECT_NEAR(ink.Height(), depth.Across, 2) << "Z " << depth.Z;
    // The ball sits in its frame with a clear rim of 3 pixels, scaled like the rest.
    const TRect shown = Shown(Red());
    const int32_t rim = (3 * depth.Across + 40) / 80;
    EXPECT_NEAR(ink.Left, shown.Left + rim, 1) << "Z " << depth.Z;
    EXPECT_NEAR(ink.Top, shown.Top + rim, 1) << "Z " << depth.Z;
    // The fixed point (320, 200) pulls a ball placed left of it towards it.
    EXPECT_GT(ink.Left, nearerLeft) << "Z " << depth.Z;
    nearerLeft = ink.Left;
  }
}

TEST_F(BallRoomTest, AHitLightsBothBallsUpSendsThemBackAndTheyRollOn) {
  World.RunUntil(40);
  const int before = WhiteIn(Shown(Red())) + WhiteIn(Shown(Blue()));
  const int32_t redSpeed = Room().Balls[0].VX;
  // Red and blue are thrown at each other and meet first.
  while (Room().Hits == 0 && World.Now() < 3000) ASSERT_TRUE(World.AdvanceToNextTimer());
  ASSERT_EQ(Room().Hits, 1) << "no hit in three seconds";
  for (TSprite* ball : {&Red(), &Blue()}) {
    const TRect area = Shown(*ball);
    EXPECT_GT(WhiteIn(area) * 3, area.Width() * area.Height()) << ball->Name() << " does not light up";
    EXPECT_EQ(ball->CurrentSequenceName(), "Flash");
  }
  EXPECT_GT(WhiteIn(Shown(Red())) + WhiteIn(Shown(Blue())), 4 * before);
  EXPECT_EQ(Room().Balls[0].VX, -redSpeed) << "red goes on the way it came";

  World.RunFor(400);
  for (TSprite* ball : {&Red(), &Blue()}) {
    const TRect area = Shown(*ball);
    EXPECT_LT(WhiteIn(area) * 6, area.Width() * area.Height()) << ball->Name() << " is still lit";
    EXPECT_EQ(ball->CurrentSequenceName(), "Roll");
  }
}

// The toolkit finds the overlap in the plane of the box; the form adds the depth.
TEST_F(BallRoomTest, BallsBounceOnlyWhenTheyMeetInDepthToo) {
  const struct {
    int32_t DepthApart;
    int32_t Hits;
  } cases[] = {{0, 1}, {30, 1}, {200, 0}};
  for (const auto& c : cases) {
    RedAlone();
    Blue().Show("01");
    Room().Hits = 0;
    // Level with each other, 18 pixels apart, closing at 16 pixels a step.
    Red().SetZ(100);
    Red().MoveTo(200, 300);
    Blue().SetZ(100 + c.DepthApart);
    Blue().MoveTo(300, 308);
    Room().Balls[0].VX = 8;
    Room().Balls[1].VX = -8;
    for (int i : {0, 1}) Room().Balls[size_t(i)].VY = Room().Balls[size_t(i)].VZ = 0;
    Room().Launched = true;
    Red().PlaySequence("Roll", -1);
    Blue().PlaySequence("Roll", -1);
    World.RunFor(600);
    EXPECT_EQ(Room().Hits, c.Hits) << c.DepthApart << " apart in depth";
  }
}

TEST_F(BallRoomTest, BallsStayInTheRoom) {
  std::vector<std::set<int32_t>> directions(Room().Balls.size());
  for (int64_t time = 100; time <= 30000; time += 100) {
    World.RunUntil(time);
    for (size_t i = 0; i < Room().Balls.size(); ++i) {
      const TfrmBallRoom::TBall& ball = Room().Balls[i];
      const TSprite& sprite = *ball.Sprite;
      ASSERT_GE(sprite.GetX(), 0);
      ASSERT_LE(sprite.GetX() + sprite.GetWidth(), Room().sbRoom->Width());
      ASSERT_GE(sprite.GetY(), 0);
      ASSERT_LE(sprite.GetY() + sprite.GetHeight(), Room().sbRoom->Height());
      ASSERT_GE(sprite.GetZ(), 0);
      ASSERT_LE(sprite.GetZ(), TfrmBallRoom::RoomDepth);
      directions[i].insert(ball.VX > 0 ? 1 : -1);
    }
  }
  for (const auto& seen : directions) EXPECT_EQ(seen.size(), 2u) << "a ball never turned";
}

}  // namespace

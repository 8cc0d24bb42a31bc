#include "examples/BallRoom.h"

#include <cstdlib>
#include <utility>

#include "platform/core/Resources.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Messages.h"

TfrmBallRoom* frmBallRoom = nullptr;

namespace {

constexpr int32_t kGravity = 1;  // pixels per step, per step
constexpr TColor kRoomTop = RGB(8, 10, 24);
constexpr TColor kRoomBottom = RGB(24, 30, 60);
constexpr TColor kGridColour = RGB(40, 110, 150);

// Where each ball starts and how it is thrown, in the order of the form's sprites. Red and
// blue fly level towards each other at the same depth, so they meet within a second or two.
struct TLaunch {
  int32_t X, Y, Z, VX, VY, VZ, Lift;
  const char* Shadow;  // the shadow's frame
};
constexpr TLaunch kLaunches[] = {
    {40, 259, 100, 8, -10, 0, 22, "Red"},    // frames 86 pixels across
    {530, 267, 100, -8, -10, 0, 24, "Blue"},  // 70
    {160, 80, 420, 3, 0, -6, 26, "Gold"},     // 58
    {460, 40, 260, -5, 2, 7, 27, "Green"},    // 46
};

// Keeps Position within Low..High, sending Speed back the other way at either end.
void KeepBetween(int32_t& Position, int32_t& Speed, int32_t Low, int32_t High) {
  if (Position < Low) {
    Position = Low;
    Speed = std::abs(Speed);
  } else if (Position > High) {
    Position = High;
    Speed = -std::abs(Speed);
  }
}

// Part/Whole of the way from A to B.
TColor Blend(TColor A, TColor B, int32_t Part, int32_t Whole) {
  auto mix = [&](int32_t a, int32_t b) { return uint8_t(a + (b - a) * Part / Whole); };
  return RGB(mix(GetRValue(A), GetRValue(B)), mix(GetGValue(A), GetGValue(B)), mix(GetBValue(A), GetBValue(B)));
}

}  // namespace

TfrmBallRoom::TfrmBallRoom(TComponent* AOwner) : TForm(AOwner) {
  // The form reader sets these fields and binds these handlers by the names in the form.
  RegisterField("sbRoom", sbRoom);
  RegisterField("spriteRed", spriteRed);
  RegisterField("spriteBlue", spriteBlue);
  RegisterField("spriteGold", spriteGold);
  RegisterField("spriteGreen", spriteGreen);
  RegisterField("spriteShadow", spriteShadow);
  RegisterHandler<TNotifyEvent>("FormCreate", [this](TObject* Sender) { FormCreate(Sender); });
  RegisterHandler<TNotifyEvent>("FormShow", [this](TObject* Sender) { FormShow(Sender); });
  RegisterHandler<TKeyEvent>("FormKeyDown", [this](TObject* Sender, uint16_t& Key, TShiftState Shift) {
    FormKeyDown(Sender, Key, Shift);
  });
  RegisterHandler<TOnMove3DEvent>("BallMove3D", [this](TObject* Sender, int32_t& X, int32_t& Y, int32_t& Z) {
    BallMove3D(Sender, X, Y, Z);
  });
  RegisterHandler<TOnHitEvent>("BallHit", [this](TObject* Sender, TSprite* HitWhom) { BallHit(Sender, HitWhom); });
  RegisterHandler<TOnFinishSequence>("BallFinishSequence", [this](TObject* Sender, int32_t& RepeatCount) {
    BallFinishSequence(Sender, RepeatCount);
  });
  // The form reader must know the toolkit's classes before it meets them in the form.
  RegisterSpriteClasses();
  TOLVAN_USE_RESOURCES(example_forms);
  LoadForm("BallRoom.dfm");
}

TfrmBallRoom::~TfrmBallRoom() {
  // The sprites call back into this form and refer to the box: they go while both exist.
  DestroyComponents();
}

void TfrmBallRoom::FormCreate(TObject* /*Sender*/) {
  Balls = {{spriteRed}, {spriteBlue}, {spriteGold}, {spriteGreen}};
  for (size_t i = 0; i < Balls.size(); ++i) {
    const TLaunch& launch = kLaunches[i];
    TBall& ball = Balls[i];
    ball.VX = launch.VX;
    ball.VY = launch.VY;
    ball.VZ = launch.VZ;
    ball.Lift = launch.Lift;
    // A sprite read from a form is hidden at 0, 0, depth 0: placing it draws nothing yet.
    ball.Sprite->SetZ(launch.Z);
    ball.Sprite->MoveTo(launch.X, launch.Y);
    // The form holds one shadow; the others are copies that share its frames. Copies
    // belong to the form too, which frees them before the sprite they were copied from.
    ball.Shadow = i == 0 ? spriteShadow : TSprite::CreateCopy(*spriteShadow);
    ball.Shadow->SetCurrentFrame(launch.Shadow);
    PutShadow(ball, launch.X, launch.Z);
  }
}

void TfrmBallRoom::FormShow(TObject* /*Sender*/) {
  DrawRoom();
  // Showing a sprite draws it over the room; the box keeps the room itself clean.
  for (TBall& ball : Balls) {
    ball.Shadow->SetVisible(true);
    ball.Sprite->SetVisible(true);
  }
  Launched = true;
  // Each sprite plays with its own timer. From here on every step of "Roll" plots the
  // ball, and every plot runs BallMove3D (the flight) and then the hit test (BallHit).
  for (TBall& ball : Balls) ball.Sprite->PlaySequence("Roll", -1);
}

void TfrmBallRoom::FormKeyDown(TObject* /*Sender*/, uint16_t& Key, TShiftState /*Shift*/) {
  if (Key == VK_ESCAPE) Close();
}

// Called at the start of every plot with the place the sprite is going to; the handler may
// change it. "Roll" moves by 0, 0, 0 at each step, so the flight is all ours.
void TfrmBallRoom::BallMove3D(TObject* Sender, int32_t& X, int32_t& Y, int32_t& Z) {
  if (!Launched) return;  // placing a ball is no step of its flight
  TBall& ball = *BallOf(Sender);
  ball.VY += kGravity;
  X += ball.VX;
  Y += ball.VY;
  Z += ball.VZ;
  // The walls are where the room is drawn: the box's own coordinates at depth 0, and the
  // same coordinates further back, which the projection draws smaller.
  KeepBetween(X, ball.VX, 0, sbRoom->Width() - ball.Sprite->GetWidth());
  KeepBetween(Z, ball.VZ, 0, RoomDepth);
  const int32_t floor = sbRoom->Height() - ball.Sprite->GetHeight();
  if (Y >= floor) {
    Y = floor;
    ball.VY = -ball.Lift;
  }
  KeepBetween(Y, ball.VY, 0, floor);
  PutShadow(ball, X, Z);
}

// On the floor under the ball, just behind it: a larger Z is further back, drawn first.
void TfrmBallRoom::PutShadow(TBall& Ball, int32_t X, int32_t Z) {
  TSprite& shadow = *Ball.Shadow;
  shadow.SetZ(Z + 1);
  shadow.MoveTo(X + (Ball.Sprite->GetWidth() - shadow.GetWidth()) / 2, sbRoom->Height() - shadow.GetHeight() / 2);
}

// Called after a plot for each other visible sprite of the box whose frame shares an opaque
// pixel with this one's (HitTest = htPixel). Only the sprite that moved is told.
void TfrmBallRoom::BallHit(TObject* Sender, TSprite* HitWhom) {
  TBall* other = BallOf(HitWhom);
  if (other == nullptr) return;  // a shadow, its own or another's
  TBall& a = *BallOf(Sender);
  TBall& b = *other;
  const int32_t dx = (b.Sprite->GetX() + b.Sprite->GetWidth() / 2) - (a.Sprite->GetX() + a.Sprite->GetWidth() / 2);
  const int32_t dy = (b.Sprite->GetY() + b.Sprite->GetHeight() / 2) - (a.Sprite->GetY() + a.Sprite->GetHeight() / 2);
  const int32_t dz = b.Sprite->GetZ() - a.Sprite->GetZ();
  // The pixels are compared where the sprites stand, before projection: balls at quite
  // different depths overlap there without touching. Depth is ours to judge.
  if (std::abs(dz) >= (a.Sprite->GetWidth() + b.Sprite->GetWidth()) / 2) return;
  // Balls that have just bounced still touch for a step or two, moving apart.
  const int32_t closing = (a.VX - b.VX) * dx + (a.VY - b.VY) * dy + (a.VZ - b.VZ) * dz;
  if (closing <= 0) return;
  // Equal weights meeting head-on trade speeds; every meeting is taken as head-on here.
  std::swap(a.VX, b.VX);
  std::swap(a.VY, b.VY);
  std::swap(a.VZ, b.VZ);
  ++Hits;
  // Playing a sequence shows its next frame at once; the flash ends in BallFinishSequence.
  a.Sprite->PlaySequence("Flash", 1);
  b.Sprite->PlaySequence("Flash", 1);
}

// Called after each complete pass of a sequence, with the passes still to play.
void TfrmBallRoom::BallFinishSequence(TObject* Sender, int32_t& RepeatCount) {
  // "Roll" plays endlessly (-1); a flash, played once, ends with 0: roll on.
  if (RepeatCount == 0) BallOf(Sender)->Sprite->PlaySequence("Roll", -1);
}

// The room goes into the box's picture once: the box restores from it wherever a ball has
// been. Its lines are projected with the box's own settings, so balls and room agree.
void TfrmBallRoom::DrawRoom() {
  const int32_t width = sbRoom->Width(), height = sbRoom->Height();
  TBitmap& picture = sbRoom->Picture().Bitmap();
  picture.SetSize(width, height);
  TCanvas& canvas = picture.Canvas();
  for (int32_t y = 0; y < height; ++y) {
    canvas.Brush().SetColor(Blend(kRoomTop, kRoomBottom, y, height));
    canvas.FillRect({0, y, width, y + 1});
  }
  // A line between two points of the room, drawn where the box shows them.
  auto line = [&](int32_t x0, int32_t y0, int32_t z0, int32_t x1, int32_t y1, int32_t z1) {
    TPoint from, to;
    double scale = 0;
    sbRoom->ThreeD().Project(x0, y0, z0, from.X, from.Y, scale);
    sbRoom->ThreeD().Project(x1, y1, z1, to.X, to.Y, scale);
    canvas.MoveTo(from.X, from.Y);
    canvas.LineTo(to.X, to.Y);
  };
  canvas.Pen().SetColor(kGridColour);
  // The floor's grid, the four edges running back from the window's corners, and the back
  // wall (its bottom edge is the grid's last line).
  for (int32_t z = 0; z <= RoomDepth; z += RoomDepth / 8) line(0, height, z, width, height, z);
  for (int32_t x = 0; x <= width; x += width / 8) line(x, height, 0, x, height, RoomDepth);
  for (int32_t corner = 0; corner < 4; ++corner) {
    const int32_t x = corner % 2 ? width : 0, y = corner / 2 ? height : 0;
    line(x, y, 0, x, y, RoomDepth);
  }
  line(0, 0, RoomDepth, width, 0, RoomDepth);
  line(0, 0, RoomDepth, 0, height, RoomDepth);
  line(width, 0, RoomDepth, width, height, RoomDepth);
}

TfrmBallRoom::TBall* TfrmBallRoom::BallOf(TObject* Sprite) {
  for (TBall& ball : Balls) {
    if (ball.Sprite == Sprite) return &ball;
  }
  return nullptr;
}

#pragma once
// The sprite toolkit by example: four balls bounce about a room shown in perspective. Each
// ball is a sprite that rolls by playing a sequence, flies in its OnMove3D handler and
// lights up when its pixels meet another ball's (OnHit); a shadow sprite follows it on the
// floor. The sprite box draws them back to front, smaller the further back they are, and
// redraws only where they moved.
//
// Everything the balls are made of (frames, sequences, the box's projection) comes from the
// form file BallRoom.dfm; this unit only sets them going.

#include <cstdint>
#include <vector>

#include "platform/ui/Forms.h"
#include "toolkit/Spritbox.h"
#include "toolkit/Spriteob.h"

class TfrmBallRoom : public TForm {
 public:
  // Reads its form (BallRoom.dfm). Make it with Application.CreateForm, which also runs
  // FormCreate.
  explicit TfrmBallRoom(TComponent* AOwner);
  ~TfrmBallRoom() override;

  const char* ClassName() const override { return "TfrmBallRoom"; }

  // Parts, in the order of the form file.
  TSpriteBox* sbRoom = nullptr;
  TSprite* spriteRed = nullptr;
  TSprite* spriteBlue = nullptr;
  TSprite* spriteGold = nullptr;
  TSprite* spriteGreen = nullptr;
  TSprite* spriteShadow = nullptr;

  // Handlers named in the form file.
  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void BallMove3D(TObject* Sender, int32_t& X, int32_t& Y, int32_t& Z);
  void BallHit(TObject* Sender, TSprite* HitWhom);
  void BallFinishSequence(TObject* Sender, int32_t& RepeatCount);

  // The depth of the room's back wall; the front is at depth 0.
  static constexpr int32_t RoomDepth = 480;

  // A ball in flight: its sprite, its shadow and its speed in pixels per step.
  struct TBall {
    TSprite* Sprite = nullptr;
    TSprite* Shadow = nullptr;
    int32_t VX = 0;
    int32_t VY = 0;
    int32_t VZ = 0;
    int32_t Lift = 0;  // the upward speed the floor gives it back, so it bounces for ever
  };
  std::vector<TBall> Balls;
  // Plots before the launch only place the balls.
  bool Launched = false;
  // How often two balls have bounced off each other.
  int32_t Hits = 0;

 private:
  void DrawRoom();
  void PutShadow(TBall& Ball, int32_t X, int32_t Z);
  // nullptr for a sprite that is no ball (a shadow).
  TBall* BallOf(TObject* Sprite);
};

extern TfrmBallRoom* frmBallRoom;

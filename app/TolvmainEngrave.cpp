// The engraving of one rule line by the hammer, and the wipe of a full board.
//
// A line is laid over its slot as the sentence: its face is the marble with the letters
// carved in, its cover hides every letter pixel, so at first it shows just the background.
// The hammer walks the cover in 13 by 13 blocks and each blow takes the cover off one block.

#include <string_view>

#include "app/EngraveBlocks.h"
#include "app/TolvgetpMasks.h"
#include "app/Tolvmain.h"
#include "app/Tolvsent.h"
#include "app/rulelines/RuleLines.h"
#include "platform/graphics/RasterOps.h"
#include "platform/graphics/Text.h"

namespace {

constexpr std::string_view kSentenceFrameName = "VEMO";
constexpr std::string_view kHammerRestFrame = "SLAG-W1";
constexpr std::string_view kHammerBlowFrame = "SLAG-W3";
constexpr const char* kHammerSequence = "Slaan";
// From a block's centre up to where the walk puts the hammer: the swing that follows brings
// the blow frame's strike point onto that centre. The walk runs with the rest frame shown at
// the start of a line and with the middle frame at the end of each swing, which stands 4
// pixels higher in the sequence.
constexpr int32_t kLiftAtRest = 132;
constexpr int32_t kLiftMidSwing = 136;
// The point of the blow frame a blow is centred on, from the hammer's position.
constexpr int32_t kStrikeX = 39;
constexpr int32_t kStrikeY = 109;
// Ticks of the pause timer between a full board and its wipe, less the one that wipes.
constexpr int32_t kPauseTicks = 30;
// A sentence is its text's width plus 2. The hammer's position over the last column is held
// in 16 bits like every sprite position, so a text stops short of that.
constexpr int32_t kMaxSentenceTextWidth = kMaxFrameWidth - kSlotLeft - 2;

bool Shows(const TSprite& Sprite, std::string_view FrameName) {
  const int32_t index = Sprite.FrameIndex();
  return index >= 0 && index < Sprite.FrameList().Count() &&
         Sprite.FrameList().Frames(index)->Name().Equals(FrameName);
}

}  // namespace

std::string TfrmScreensaver::FitSentenceText(const std::string& Text) {
  return CutTextToWidth(
      Text, kMaxSentenceTextWidth,
      [this](const std::string& Part) {
        lblFont->SetCaption(Part);
        return lblFont->Width();
      },
      GlyphClusterStarts(lblFont->Font(), Text));
}

void TfrmScreensaver::PrepareSentence(const std::string& Text) {
  const std::string text = FitSentenceText(Text);
  lblFont->SetCaption(text);
  const int32_t width = lblFont->Width() + 2;
  const int32_t height = lblFont->Height() + 2;
  std::unique_ptr<TBitmap> face = NewPaletteBitmap(width, height);
  std::unique_ptr<TBitmap> letterMask = NewPaletteBitmap(width, height);
  std::unique_ptr<TBitmap> letterBack = NewPaletteBitmap(width, height);
  TCanvas& canvas = face->Canvas();
  canvas.Font().Assign(&lblFont->Font());

  int32_t x = 0;
  int32_t y = 0;
  NextSlotPosition(x, y);

  // The marble under the letters, to show inside them once they are cut.
  canvas.TextOut(1, 1, text);
  MakeMask(*face, *letterMask, clWhite);
  FillLetterBackground(*letterBack, *CleanBackground, *letterMask, x, y);

  // The cut: a dark rim up and left, a light one down and right, the marble in between.
  BitBlt(canvas, 0, 0, width, height, &CleanBackground->Canvas(), x, y, SRCCOPY);
  canvas.Brush().SetStyle(bsClear);
  canvas.Font().SetColor(clBlack);
  canvas.TextOut(0, 0, text);
  canvas.Font().SetColor(clWhite);
  canvas.TextOut(2, 2, text);
  canvas.TextOut(1, 1, text);
  BitBlt(canvas, 0, 0, width, height, &letterBack->Canvas(), 0, 0, SRCAND);
  canvas.Brush().SetStyle(bsSolid);
  canvas.Font().SetColor(clBlack);

  // One frame at a time: the strips are then exactly the face's size, at their left edge.
  TFrameList& frames = Sentence->FrameList();
  if (frames.Count() > 0) frames.Clear();
  frames.AddFrame(kSentenceFrameName, *face);
  CoverLetters(text);

  Sentence->MoveTo(x, y);
  Sentence->Show(kSentenceFrameName);
}

void TfrmScreensaver::CoverLetters(const std::string& Text) {
  TBitmap& cover = Sentence->FrameList().MaskStrip();
  TCanvas& canvas = cover.Canvas();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(clWhite);
  canvas.FillRect(TRect{0, 0, cover.Width(), cover.Height()});
  canvas.Font().Assign(&lblFont->Font());
  canvas.Font().SetColor(clBlack);
  canvas.Brush().SetStyle(bsClear);
  // Every pixel of the three copies the face's rims come from.
  canvas.TextOut(0, 0, Text);
  canvas.TextOut(1, 1, Text);
  canvas.TextOut(2, 2, Text);
  canvas.Brush().SetStyle(bsSolid);
  InvertBitmap(cover);
}

void TfrmScreensaver::StartHammer() {
  spriteHamer->SetFrameIndex(spriteHamer->FrameList().IndexOfFrame(kHammerRestFrame));
  spriteHamer->MoveTo(Sentence->GetX() + kFirstBlockX, Sentence->GetY() + kFirstBlockY - kLiftAtRest);
  MoveHammerToNextBlock();
  // A line without letters is finished already, and the hammer stays away.
  if (!Sentence->Visible()) return;
  spriteHamer->Show(kHammerRestFrame);
  spriteHamer->PlaySequence(kHammerSequence, 1);
}

void TfrmScreensaver::MoveHammerToNextBlock() {
  const int32_t lift = Shows(*spriteHamer, kHammerRestFrame) ? kLiftAtRest : kLiftMidSwing;
  int32_t dx = spriteHamer->GetX() - Sentence->GetX();
  int32_t dy = spriteHamer->GetY() - Sentence->GetY() + lift;
  if (FindBlockToEngrave(Sentence->FrameList().MaskStrip(), dx, dy)) {
    spriteHamer->MoveTo(Sentence->GetX() + dx, Sentence->GetY() + dy - lift);
    return;
  }
  spriteHamer->Hide();
  spriteHamer->StopSequence();
  CommitSentence();
  Sentence->Hide();
  Sentence->FrameList().Clear();
  if (SlotIndex + 1 == SlotCount) {
    timerPause->SetTag(kPauseTicks);
    timerPause->SetEnabled(true);
  }
}

void TfrmScreensaver::spriteHamerMove(TObject* /*Sender*/, int32_t& /*X*/, int32_t& /*Y*/) {
  // The hammer leaves its blow frame: the block under the strike point loses its cover.
  if (!Shows(*spriteHamer, kHammerBlowFrame) || Sentence->FrameList().Count() == 0) return;
  const int32_t cx = spriteHamer->GetX() - Sentence->GetX() + kStrikeX;
  const int32_t cy = spriteHamer->GetY() - Sentence->GetY() + kStrikeY;
  StrikeBlock(Sentence->FrameList().MaskStrip(), cx, cy);
  const TRect block{Sentence->GetX() + cx - kBlockHalf, Sentence->GetY() + cy - kBlockHalf,
                    Sentence->GetX() + cx + kBlockHalf + 1, Sentence->GetY() + cy + kBlockHalf + 1};
  TRect uncovered;
  if (IntersectRect(uncovered, block, Sentence->GetBounds())) sbBackground->RedrawArea(uncovered, Sentence->GetZ());
}

void TfrmScreensaver::spriteHamerFinishSequence(TObject* /*Sender*/, int32_t& RepeatCount) {
  if (RepeatCount != 0) return;
  MoveHammerToNextBlock();
  // One more swing at the new place; a finished line has stopped the sequence already.
  RepeatCount = 1;
}

void TfrmScreensaver::CommitSentence() {
  // The screen shows the face wherever the cover is off, so the line goes into the
  // background as it is; the box redraws just the line's area, which looks the same.
  BitBlt(BackgroundPicture().Canvas(), Sentence->GetX(), Sentence->GetY(), Sentence->GetWidth(), Sentence->GetHeight(),
         &Sentence->FrameList().ImageStrip().Canvas(), 0, 0, SRCCOPY);
}

void TfrmScreensaver::timerPauseTimer(TObject* /*Sender*/) {
  if (timerPause->Tag() != 0) {
    timerPause->SetTag(timerPause->Tag() - 1);
    return;
  }
  timerPause->SetEnabled(false);
  ClearBoard();
}

void TfrmScreensaver::ClearBoard() {
  const int32_t left = SceneArea.Left;
  const int32_t width = SceneArea.Width();
  const int32_t height = RuleBottom - RuleTop;
  // The box redraws the wiped area, and only that, on screen.
  BitBlt(BackgroundPicture().Canvas(), left, RuleTop, width, height, &CleanBackground->Canvas(), left, RuleTop,
         SRCCOPY);
  SlotIndex = -1;
}

#pragma once
// The full-screen saver window and its scene: the marble board with the turning logo, the
// titles and the red rule line, the rule lines engraved below it and the helpdesk banner
// that crosses the bottom edge now and then. Any key, click or real mouse movement ends it.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Lists.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"
#include "toolkit/Spritbox.h"
#include "toolkit/Spriteob.h"

class TSentence;

// The caption of the saver window, the application's title, and what a second instance
// looks for.
inline constexpr const char* kSaverTitle = "Tolvan Hallbrook Screen Saver";

// Layout of the scene in screen pixels, one set for the program. A new saver window starts
// from these values again (see ResetSaverLayout).
extern int32_t RuleTop;     // top of the area the rule lines are engraved in
extern int32_t RuleBottom;  // its bottom, fixed by the banner's waiting place
extern int32_t SlotCount;   // line slots in that area
extern int32_t TopMargin;   // gap between the red line and the first slot
// The saver draws into a window of another program (a screen-saver daemon's, a preview): the
// daemon owns input, locking and the desktop's saver state, so the saver leaves them alone.
extern bool SaverInHostWindow;
void ResetSaverLayout();
// Every line slot starts this far from the scene's left edge.
inline constexpr int32_t kSlotLeft = 32;
// The logo's distance from the scene's top-left corner.
inline constexpr int32_t kLogoGap = 8;

class TfrmScreensaver : public TForm {
 public:
  // Reads its form (Tolvmain.dfm). Make it with Application.CreateForm, which also runs
  // FormCreate.
  explicit TfrmScreensaver(TComponent* AOwner);
  ~TfrmScreensaver() override;

  const char* ClassName() const override { return "TfrmScreensaver"; }

  // Parts, in the order of the form file.
  TSpriteBox* sbBackground = nullptr;
  TImage* imgMarble = nullptr;
  TLabel* lblFont = nullptr;
  TImage* imgPalette = nullptr;
  TLabel* lblStaticFont = nullptr;
  TTimer* timerScreensaver = nullptr;
  TSprite* spriteHamer = nullptr;
  TSprite* spriteLogo = nullptr;
  TTimer* timerPause = nullptr;
  TSprite* spriteHelpdesk = nullptr;
  TTimer* timerHelpdesk = nullptr;

  // The window.
  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  void FormMouseMove(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  // Erasing is left out (the sprite box paints every pixel) and the system's own screen
  // saver is kept from starting over this one.
  void WndProc(TMessage& Message) override;
  // Asks for the password when one is in force, then ends the program.
  void EndSaver();

  // The still background.
  void ComposeBackground();
  // Text with a black shadow into the background picture; a negative X or Y counts from the
  // right or bottom edge.
  void DrawTitle(int32_t X, int32_t Y, const std::string& Text, TColor Color);
  // A white bitmap of that size in the scene's 256-colour palette.
  std::unique_ptr<TBitmap> NewPaletteBitmap(int32_t Width, int32_t Height);

  // The rule lines and their slots.
  void ReadRuleLines();
  void ComputeSlotCount();
  void NextSlotPosition(int32_t& X, int32_t& Y);
  void timerScreensaverTimer(TObject* Sender);

  // The engraving.
  void PrepareSentence(const std::string& Text);
  void StartHammer();
  // Puts the hammer over the next block that still holds covered letter pixels; when none is
  // left, the line is finished: committed, the sentence emptied, the pause started after the
  // last slot.
  void MoveHammerToNextBlock();
  void spriteHamerMove(TObject* Sender, int32_t& X, int32_t& Y);
  void spriteHamerFinishSequence(TObject* Sender, int32_t& RepeatCount);
  // The engraved line becomes part of the background; the screen does not change.
  void CommitSentence();
  void timerPauseTimer(TObject* Sender);
  // The rule area back to clean marble, in the background and at once on the screen.
  void ClearBoard();

  // The helpdesk banner.
  void PrepareBanner();
  // The banner at its waiting place, which bounds the rule area.
  void PlaceBanner();
  // The scene again for a new window size: the line being cut and the banner's run are
  // dropped, the board starts empty.
  void LayOutAgain();
  // The background picture at the box's size, the slots, and the line cycle going.
  void StartScene();
  void StartBannerByChance();
  void timerHelpdeskTimer(TObject* Sender);
  // The scene's rectangle in the window: the primary monitor's. The rest of the window shows
  // only the marble.
  void TakeSceneArea();
  // Where the banner waits for its next crossing, just past the scene's right edge.
  int32_t BannerWaitingX() const;
  int32_t BannerWaitingY() const;

  // Fields.
  bool MouseLatched = false;
  int32_t LatchX = 0;
  int32_t LatchY = 0;
  TPoint LatchSubPixel;
  std::string Password;
  TSentence* Sentence = nullptr;  // owned as a component
  std::string BannerText;
  std::unique_ptr<TStringList> RuleLines;
  int32_t LineIndex = -1;
  int32_t SlotIndex = -1;
  std::unique_ptr<TBitmap> CleanBackground;
  // Which way the marble's tiles are laid (MarbleTiles.h); kept for the run, so a new layout
  // of the screen lays the same stone.
  uint32_t MarbleSeed = 0;
  bool Closing = false;
  TRect SceneArea;

 private:
  void BindParts();
  TBitmap& BackgroundPicture();
  void LayMarble();
  void DrawRedLine(int32_t Y);
  // The longest start of Text whose sentence the sprites can place.
  std::string FitSentenceText(const std::string& Text);
  // The sentence's mask strip as the cover over every letter pixel of Text.
  void CoverLetters(const std::string& Text);
};

extern TfrmScreensaver* frmScreensaver;

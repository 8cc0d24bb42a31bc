// The engraving of one rule line by the hammer, and the wipe of a full board.
//
// Not carved yet: the line cycle picks its lines in turn, but no sentence is shown and no
// slot is taken, so the board never fills and the pause never starts.

#include "app/Tolvmain.h"

void TfrmScreensaver::PrepareSentence(const std::string& /*Text*/) {}

void TfrmScreensaver::StartHammer() {}

void TfrmScreensaver::spriteHamerMove(TObject* /*Sender*/, int32_t& /*X*/, int32_t& /*Y*/) {}

void TfrmScreensaver::spriteHamerFinishSequence(TObject* /*Sender*/, int32_t& /*RepeatCount*/) {}

void TfrmScreensaver::timerPauseTimer(TObject* /*Sender*/) {}

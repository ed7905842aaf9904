// Game colours and music, in the small form the run needs now: the colours the run reads; no music yet.
#include "game/ninja_game.h"

// Now: the bonus and overdrive bar colours.
void NinjaGame::initGameColors() {
  _superBarFillColor = engine::Color4F(engine::Color3B{245, 91, 77});
  _superBarBorderColor = engine::Color4F(engine::Color3B{191, 17, 50});
  _bonusNameColor = {30, 175, 236};
  _bonusScoreColor = {246, 206, 69};
}

// Now: plays nothing.
void NinjaGame::playMusic(int) {}

// High scores, medals, ranks and tips: not yet part of the menu.
#include "game/ninja_game.h"

// Now: there is no tip bar to change.
void NinjaGame::showNewTip() {}

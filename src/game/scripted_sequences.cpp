// Scripted trap sequences: not yet part of the run.
#include "game/ninja_game.h"

// Now: no scripted waves are chosen or fired.
void NinjaGame::updateSequences(float) {}

// The achievement popup, in the small form the score screen needs now: with no popup built yet, the queue's
// achievements stay queued and the menu shows at once, as it does when the queue is empty.
#include "game/ninja_game.h"

// Now: shows the menu.
void NinjaGame::showNewAchievementFromStack() {
  if (_menuNode) _menuNode->setVisible(true);
}

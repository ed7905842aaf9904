// The share sheet, the Game Center screens and the feedback mail, in the small form the score screen needs now:
// each button says in the log that its screen is still to come.
#include "game/ninja_game.h"
#include "platform/log.h"

// Now: logs that the share sheet is not built yet.
void NinjaGame::shareSocial() { platform::log("Share sheet: not available yet"); }

// Now: logs that the achievement screen is not built yet.
void NinjaGame::openGameCenterAchievements() { platform::log("Game Center achievements: not available yet"); }

// Now: logs that the leaderboard screen is not built yet.
void NinjaGame::openGameCenterLeaderboards() { platform::log("Game Center leaderboards: not available yet"); }

// Now: logs that the feedback mail is not built yet.
void NinjaGame::composeFeedbackMail() { platform::log("Feedback mail: not available yet"); }

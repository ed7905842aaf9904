#include "profile/player.h"

void Player::encodeWithCoder(platform::KeyedArchiver& coder) const {
  if (userName) coder.encodeString(*userName, "userName");
  if (gcName) coder.encodeString(*gcName, "gcName");
  coder.encodeArray(highScores, "highScores");
  coder.encodeUnsignedNumber(highScore, "highScore");
  coder.encodeInt32(level, "level");
  coder.encodeInt32(currentTip, "currentTip");
  coder.encodeInt32(longestCombo, "longestCombo");
  coder.encodeBool(runBefore, "runBefore");
}

std::shared_ptr<Player> Player::initWithCoder(platform::KeyedUnarchiver& coder) {
  auto player = std::make_shared<Player>();
  player->userName = coder.decodeString("userName");
  player->gcName = coder.decodeString("gcName");
  player->highScores = coder.decodeArray<ScoreItem>("highScores").value_or(std::vector<std::shared_ptr<ScoreItem>>{});
  player->highScore = coder.decodeUnsignedNumber("highScore");
  player->level = coder.decodeInt32("level");
  player->currentTip = coder.decodeInt32("currentTip");
  player->longestCombo = coder.decodeInt32("longestCombo");
  player->runBefore = coder.decodeBool("runBefore");
  return player;
}

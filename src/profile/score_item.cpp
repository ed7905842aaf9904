/*
 * Makes high-score entries stamped with the system clock and archives them under the short keys
 * "s" and "d". An entry whose date is missing decodes with a default-constructed date.
 */
#include "profile/score_item.h"

#include <chrono>

namespace profile {

std::shared_ptr<ScoreItem> ScoreItem::scoreWithInt(int32_t score) {
  auto item = std::make_shared<ScoreItem>();
  item->score = score;
  item->date = std::chrono::system_clock::now();
  return item;
}

void ScoreItem::encodeWithCoder(archive::KeyedArchiver& coder) const {
  coder.encodeInt32(score, "s");
  coder.encodeDate(date, "d");
}

std::shared_ptr<ScoreItem> ScoreItem::initWithCoder(archive::KeyedUnarchiver& coder) {
  auto item = std::make_shared<ScoreItem>();
  item->score = coder.decodeInt32("s");
  item->date = coder.decodeDate("d").value_or(archive::Date{});
  return item;
}

}  // namespace profile

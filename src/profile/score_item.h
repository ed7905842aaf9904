#pragma once
// One entry of the high-score list: a score and the date it was made.
#include <compare>
#include <cstdint>
#include <memory>

#include "archive/keyed_archive.h"

namespace profile {

class ScoreItem : public archive::Codable {
 public:
  int32_t score = 0;
  archive::Date date{};

  // A new entry with the score and the current date and time.
  static std::shared_ptr<ScoreItem> scoreWithInt(int32_t score);

  int32_t intValue() const { return score; }
  // Same score and exactly the same date.
  bool isEqual(const ScoreItem& other) const { return score == other.score && date == other.date; }
  // Orders by score alone, ascending; entries with equal scores compare as equivalent whatever their dates.
  std::strong_ordering compare(const ScoreItem& other) const { return score <=> other.score; }

  void encodeWithCoder(archive::KeyedArchiver& coder) const override;
  static std::shared_ptr<ScoreItem> initWithCoder(archive::KeyedUnarchiver& coder);
};

}  // namespace profile

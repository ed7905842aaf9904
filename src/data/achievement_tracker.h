#pragma once
// An achievement counter attached to a trap kind (the achievementtrack element of a TrapType).
#include <memory>
#include <string>

namespace data {

class TrapType;

class AchievementTracker {
 public:
  std::string achievementId;  // the achievement it advances
  int amount = 1;             // increment per counted deflection
  int count = 0;              // the running count
  bool oneRun = false;        // count and achievement progress restart at every run

  bool combo() const { return combo_; }
  // YES also sets oneRun; NO leaves it.
  void setCombo(bool combo);
  bool lover() const { return lover_; }
  // YES also sets oneRun; NO leaves it.
  void setLover(bool lover);

  std::shared_ptr<TrapType> trackedType() const { return trackedType_.lock(); }
  void assignTrackedType(std::weak_ptr<TrapType> type) { trackedType_ = std::move(type); }

 private:
  bool combo_ = false;  // counts deflections of its kind within one deflect sequence
  bool lover_ = false;  // counts consecutive deflections of its own kind
  std::weak_ptr<TrapType> trackedType_;
};

}  // namespace data

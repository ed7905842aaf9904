#pragma once
// The labels of a screen still to come, made one at a time in the frames before it opens. Stamping an outlined
// label costs the software GL about a millisecond, so a screen that made its dozen labels in the frame it opens
// would drop frames there. The screen takes the label made for a text when there is one and makes it itself
// otherwise, so the labels are the same either way.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/label_ttf.h"

namespace game {

// The outlined labels of the score screen; each kind has its font, size and outlines.
enum class ScoreScreenLabel { HighScore, BestCombo, NewScoreMarker, YourScore, MedalCaption, Tip };

// One label to make: its kind, text and text colour.
struct LabelOrder {
  ScoreScreenLabel kind = ScoreScreenLabel::HighScore;
  std::string text;
  engine::Color3B color;
  bool operator==(const LabelOrder&) const = default;
};

class LabelsMadeAhead {
 public:
  using Make = std::function<std::shared_ptr<engine::LabelTTF>(const LabelOrder&)>;

  // Lets go of the labels made for orders no longer wanted (one label per wanted order, an order wanted twice
  // keeps two), then makes the first wanted label not made yet. False when every wanted label was made already.
  bool makeNext(const std::vector<LabelOrder>& wanted, const Make& make);
  // The label made for the order, handed over; null when none was made.
  template <class Label>
  std::shared_ptr<Label> take(const LabelOrder& order) {
    return std::dynamic_pointer_cast<Label>(takeLabel(order));
  }
  void clear() { made_.clear(); }
  size_t size() const { return made_.size(); }
  // The labels made and not taken yet.
  const std::vector<std::pair<LabelOrder, std::shared_ptr<engine::LabelTTF>>>& made() const { return made_; }

 private:
  std::shared_ptr<engine::LabelTTF> takeLabel(const LabelOrder& order);

  std::vector<std::pair<LabelOrder, std::shared_ptr<engine::LabelTTF>>> made_;
};

}  // namespace game

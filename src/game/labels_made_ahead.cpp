#include "game/labels_made_ahead.h"

#include <algorithm>

namespace game {

bool LabelsMadeAhead::makeNext(const std::vector<LabelOrder>& wanted, const Make& make) {
  // Each made label answers one wanted order; what is left of either side is dropped or still to make.
  std::vector<bool> answered(wanted.size(), false);
  std::erase_if(made_, [&](const auto& entry) {
    for (size_t i = 0; i < wanted.size(); ++i) {
      if (!answered[i] && wanted[i] == entry.first) {
        answered[i] = true;
        return false;
      }
    }
    return true;
  });
  const auto next = std::ranges::find(answered, false);
  if (next == answered.end()) return false;
  const LabelOrder& order = wanted[static_cast<size_t>(next - answered.begin())];
  made_.emplace_back(order, make(order));
  return true;
}

std::shared_ptr<engine::LabelTTF> LabelsMadeAhead::takeLabel(const LabelOrder& order) {
  const auto found = std::ranges::find(made_, order, [](const auto& entry) { return entry.first; });
  if (found == made_.end()) return nullptr;
  auto label = std::move(found->second);
  made_.erase(found);
  return label;
}

}  // namespace game

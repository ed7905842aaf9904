/*
 * Converts the text forms of trap-sequence fields into values: a direction word, a "bottom-top"
 * spring area, and shots appended in file order.
 */
#include "data/trap_sequence.h"

#include "data/loader_rule.h"

namespace data {

int SequenceTrap::directionFromString(std::string_view word) {
  if (word == "left") return DirectionLeft;
  if (word == "right") return DirectionRight;
  return DirectionNone;
}

void SequenceTrap::setTrapType(std::shared_ptr<TrapType> kind) { trapType = kind; }

void TrapSequence::setArea(std::string_view text) {
  size_t dash = text.find('-');
  // There must be exactly one dash. "2.5-10" sets bottom 2.5 and top 10; "12" and "-5-10" (a
  // negative bottom adds a dash) change nothing.
  if (dash == std::string_view::npos || text.find('-', dash + 1) != std::string_view::npos) return;
  springAreaBottom = LoaderRule::floatFromString(text.substr(0, dash)).value;
  springAreaTop = LoaderRule::floatFromString(text.substr(dash + 1)).value;
}

void TrapSequence::setTrap(std::shared_ptr<SequenceTrap> trap) {
  // A null shot is dropped.
  if (trap) sequence.push_back(std::move(trap));
}

}  // namespace data

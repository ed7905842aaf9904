#pragma once
// The record types of the game data, found by type name (exact, with case): "TrapType", "TrapSequence", "Medal",
// "Rank", "NinjaTip", "Achievement", "SoundEffect", and the nested "AchievementTracker" and "SequenceTrap".
#include <string_view>

#include "data/record_class.h"

namespace data {

// The record type of that name, or null.
const RecordClass* recordClassNamed(std::string_view name);

}  // namespace data

// Any bytes through the record loader: records of every type are made and linked without a crash, whatever the
// nesting, the stray end tags or the values.
#include <cstddef>
#include <cstdint>
#include <string>

#include "audio/sound_effect.h"
#include "data/achievement.h"
#include "data/medal.h"
#include "data/ninja_tip.h"
#include "data/rank.h"
#include "data/trap_sequence.h"
#include "data/trap_type.h"
#include "data/xml_data_loader.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::silenceLog();
  auto parser = data::SimpleXMLParser::withText(std::string(reinterpret_cast<const char*>(data), size));
  data::XMLDataLoader loader;
  size_t issues = 0;
  loader.setIssueHook([&](const data::LoaderIssue& issue) { issues += issue.describe().size() > 0; });
  data::LoadedRecords records = loader.loadData(parser);

  // Walk everything the records hold, as the game would.
  size_t touched = issues;
  for (const auto& kind : records.records<data::TrapType>("TrapType")) touched += kind->achievementTrackers.size();
  for (const auto& sequence : records.records<data::TrapSequence>("TrapSequence")) {
    for (const auto& shot : sequence->sequence) touched += shot->type.size();
  }
  for (const auto& achievement : records.records<data::Achievement>("Achievement"))
    touched += achievement->rewards.size();
  for (const auto& effect : records.records<audio::SoundEffect>("SoundEffect")) touched += effect->effectNames().size();
  touched += records.records<data::Medal>("Medal").size() + records.records<data::Rank>("Rank").size() +
             records.records<data::NinjaTip>("NinjaTip").size();
  return touched == static_cast<size_t>(-1);
}

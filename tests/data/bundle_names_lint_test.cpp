// The data lint, second half: the names the record files give to other bundle files (atlas frames, skeletons and
// their animations) exist in the baked bundle.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "data/achievement.h"
#include "data/medal.h"
#include "data/trap_type.h"
#include "data/xml_data_loader.h"
#include "engine/property_list.h"
#include "os/bundle.h"
#include "os/files.h"

namespace {

// True when the bundle has the file under its "XML" folder.
bool ships(const std::string& file) { return os::Bundle::pathFor("XML/" + file).has_value(); }

// A file that is missing or fails to load gives no records, so it leaves nothing to check.
data::LoadedRecords recordsOf(const std::string& file) {
  data::XMLDataLoader loader;
  auto loaded = loader.loadDataFromXML(os::Bundle::pathFor("XML/" + file));
  return loaded ? std::move(*loaded) : data::LoadedRecords{};
}

// ---- Names the data gives to other bundle files ---------------------------------------------------------------

// Every frame name of the shipped frame lists.
std::set<std::string> shippedFrames() {
  std::set<std::string> frames;
  for (const std::string& file : os::Bundle::filesIn("Atlases")) {
    if (!file.ends_with(".plist")) continue;
    // Only .plist files in "Atlases" are read; an unreadable one fails the test, and the frames of
    // the others are still collected.
    auto text = os::readFile(*os::Bundle::pathFor("Atlases/" + file));
    std::string error;
    // The parse runs only on text that was read; when reading fails, error stays empty in the
    // failure message.
    auto list = text ? engine::parsePropertyList(*text, error) : std::nullopt;
    const engine::PlistValue* entries = list ? list->find("frames") : nullptr;
    EXPECT_TRUE(entries) << "Atlases/" << file << " unreadable: " << error;
    if (!entries) continue;
    // Every key of the "frames" dictionary counts as a frame name.
    for (const auto& [name, frame] : *entries->asDictionary()) frames.insert(name);
  }
  return frames;
}

TEST(DataLint, FramesAndSkeletonsNamedByTheDataShip) {
  const std::set<std::string> frames = shippedFrames();
  // With no frames the whole test is skipped, medal skeletons included.
  if (frames.empty()) GTEST_SKIP() << "no atlases ship yet";
  auto expectFrame = [&](const std::string& name, const std::string& user) {
    // An empty name means the field is unused, so it is not checked.
    if (!name.empty()) {
      EXPECT_TRUE(frames.count(name)) << user << " names frame " << name << ", which no atlas has";
    }
  };

  if (ships("data.xml")) {
    data::LoadedRecords data = recordsOf("data.xml");
    for (const auto& kind : data.records<data::TrapType>("TrapType")) {
      for (const auto* name : {&kind->image, &kind->sequenceImage, &kind->getEffect, &kind->followParticle}) {
        expectFrame(*name, kind->name);
      }
    }
    for (const auto& medal : data.records<data::Medal>("Medal")) {
      // A medal's file is a bundle path in its own right, not one under "XML".
      auto text = os::Bundle::pathFor(medal->file) ? os::readFile(*os::Bundle::pathFor(medal->file)) : std::nullopt;
      if (!text) {
        ADD_FAILURE() << "medal " << medal->name << " names skeleton " << medal->file << ", which does not ship";
        continue;
      }
      // With exceptions turned off by the third argument, malformed JSON gives a value that is not
      // an object, so animations stays empty and every animation of the medal is reported missing.
      auto skeleton = nlohmann::json::parse(*text, nullptr, false);
      const auto animations =
          skeleton.is_object() ? skeleton.value("animations", nlohmann::json::object()) : nlohmann::json::object();
      for (const auto* animation : {&medal->appearAnimation, &medal->loopAnimation}) {
        EXPECT_TRUE(animations.contains(*animation))
            << "medal " << medal->name << " plays " << *animation << ", which " << medal->file << " lacks";
      }
    }
  }
  if (ships("achievements.xml")) {
    for (const auto& achievement : recordsOf("achievements.xml").records<data::Achievement>("Achievement")) {
      // An achievement's identifier is also the frame name of its popup icon.
      expectFrame(achievement->identifier, "achievement popup icon");
    }
  }
}

}  // namespace

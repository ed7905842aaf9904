// The minigame definition loader over fixture files: every element and attribute in one file, the shared block's
// inheritance, the value kinds, broken and hostile files.
#include "framework/minigame/minigame_loader.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "support/log_capture.h"

namespace {

// The fixture directory comes from the build as the ZORPA_TEST_FIXTURES macro, and the trailing
// slash lets each fixture name be appended directly.
const std::string kFixtures = std::string(ZORPA_TEST_FIXTURES) + "/";

// Keeps each asset's optional name in order, so an asset with no name shows as std::nullopt and
// stays distinct from one whose name is the empty string.
std::vector<std::optional<std::string>> namesOf(
    const std::vector<std::shared_ptr<framework::minigame::MinigameAsset>>& assets) {
  std::vector<std::optional<std::string>> names;
  for (const auto& asset : assets) names.push_back(asset->name);
  return names;
}

// Type names in the order the loader returned them, so comparing the whole vector checks count and
// order together.
std::vector<std::string> typeNames(const framework::minigame::MiniGameTypeList& types) {
  std::vector<std::string> names;
  for (const auto& type : types) names.push_back(type->name);
  return names;
}

// Each call uses a fresh loader. A missing result fails the test without stopping it and becomes
// an empty list, so the callers' ASSERT on the names fails cleanly instead of indexing nothing. A
// null error means the caller ignores the parse error.
framework::minigame::MiniGameTypeList load(const std::string& file, framework::menu::XmlParseError* error = nullptr) {
  framework::minigame::MinigameLoader loader;
  auto types = loader.loadMinigameDataFromXML(kFixtures + file, error);
  EXPECT_TRUE(types.has_value()) << file;
  return types.value_or(framework::minigame::MiniGameTypeList{});
}

// The table shows that "int" anywhere in the word reads Int, even where "float" comes first
// ("floatint", "pointer"). Matching is case-sensitive ("Int" reads None), and an absent attribute
// reads Int.
TEST(MinigameValueTypeTest, FirstPieceFoundInTheWordWins) {
  const struct {
    const char* word;  // null: no attribute
    framework::minigame::MinigameValueType expected;
  } cases[] = {
      {nullptr, framework::minigame::MinigameValueTypeInt},     {"int", framework::minigame::MinigameValueTypeInt},
      {"integer", framework::minigame::MinigameValueTypeInt},   {"pointer", framework::minigame::MinigameValueTypeInt},
      {"floatint", framework::minigame::MinigameValueTypeInt},  {"float", framework::minigame::MinigameValueTypeFloat},
      {"string", framework::minigame::MinigameValueTypeString}, {"Int", framework::minigame::MinigameValueTypeNone},
      {"bool", framework::minigame::MinigameValueTypeNone},     {"", framework::minigame::MinigameValueTypeNone},
  };
  for (const auto& c : cases) {
    // A capture per case, so each case's log lines are checked on their own.
    testing_support::LogCapture log;
    const std::string word = c.word ? c.word : "";
    // A null pointer stands for an absent attribute, which differs from the empty word.
    EXPECT_EQ(framework::minigame::minigameValueTypeFromString(c.word ? &word : nullptr), c.expected)
        << (c.word ? c.word : "(absent)");
    // Only a None result logs, and it logs exactly one line naming the word; every other result
    // logs nothing.
    const std::vector<std::string> expectedLog =
        c.expected == framework::minigame::MinigameValueTypeNone
            ? std::vector<std::string>{"#Error: No value type found for name: " + word}
            : std::vector<std::string>{};
    EXPECT_EQ(log.lines(), expectedLog) << word;
  }
}

TEST(MinigameLoaderTest, ReadsEveryElementOfTheFullFile) {
  testing_support::LogCapture log;
  framework::menu::XmlParseError error;
  const auto types = load("minigames_full.xml", &error);
  // An empty message means the parse reported no error, even though the log below still holds two
  // value errors.
  EXPECT_TRUE(error.message.empty()) << error.message;
  // This is an ASSERT because the checks below index types[0] to types[3].
  ASSERT_EQ(typeNames(types), (std::vector<std::string>{"shared", "alpha", "beta", "gamma"}));
  // The "bool" value type and the "maybe" boolean word each log one line and are otherwise
  // dropped; the "maybe" word is gamma's, as checked at the end.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"#Error: No value type found for name: bool",
                                                   "#Error: No boolean value found for name: maybe"}));

  const framework::minigame::MiniGameType& shared = *types[0];
  EXPECT_EQ(shared.levels, 2) << "the 9 outside every block belongs to none";
  EXPECT_EQ(shared.atlases, (std::vector<std::string>{"mg_shared"}));
  EXPECT_FLOAT_EQ(shared.fuelReward, 5);
  EXPECT_FLOAT_EQ(shared.fuelPenalty, 1.5f);
  EXPECT_FLOAT_EQ(shared.fuelPercentageReward, 10);
  EXPECT_FLOAT_EQ(shared.fuelPercentagePenalty, 20.5f);
  EXPECT_EQ(shared.moneyReward, 25);
  EXPECT_EQ(shared.scoreReward, 40) << "the number at the start of the text";
  EXPECT_FLOAT_EQ(shared.multiplierReward, 0.75f);
  EXPECT_FALSE(shared.multiplierPenalty);
  EXPECT_EQ(namesOf(shared.textureAssets),
            (std::vector<std::optional<std::string>>{"mg_clock_4", "mg_clock_3", "mg_clock_2", "mg_clock_1",
                                                     "mg_clock_0", "mg_clock_x", "mg_num_3", "mg_num_2", "mg_num_1",
                                                     "mg_num_0", "mg_other"}));
  // Texture asset values keep their kind: 4 compares equal as an int value, not a float.
  EXPECT_EQ(shared.textureAssets[0]->values.at("time"), framework::minigame::MinigameValue(4));
  EXPECT_EQ(shared.textureAssets[6]->type, "mgnumber");
  EXPECT_EQ(shared.textureAssets[6]->values.at("time"), framework::minigame::MinigameValue(3));
  // mg_clock_x has no values at all, unlike its numbered siblings.
  EXPECT_TRUE(shared.textureAssets[5]->values.empty());
  ASSERT_EQ(shared.textAssets.size(), 1u) << "a string asset in the shared block stays in its own list";
  EXPECT_EQ(shared.textAssets[0]->name, "Shared words");

  const framework::minigame::MiniGameType& alpha = *types[1];
  EXPECT_EQ(alpha.levels, 3);
  EXPECT_EQ(alpha.atlases, (std::vector<std::string>{"mg_alpha", "mg_common"}))
      << "an element inside an atlas ends its text; an unknown wrapper is read through";
  EXPECT_TRUE(alpha.mapIcons.empty());
  EXPECT_EQ(alpha.roadType, 0);
  EXPECT_EQ(namesOf(alpha.textureAssets),
            (std::vector<std::optional<std::string>>{"car_a", "car_b", "car_c", "car_upper", "values"}));
  EXPECT_EQ(alpha.textureAssets[0]->idName, "first");
  EXPECT_EQ(alpha.textureAssets[3]->type, "Car");
  const auto& values = alpha.textureAssets[4]->values;
  // Of the six values in the fixture asset, the one of type "bool" and the one with no name are
  // both dropped, leaving 4.
  EXPECT_EQ(values.size(), 4u) << "neither the bool nor the unnamed value is stored";
  EXPECT_EQ(values.at("count"), framework::minigame::MinigameValue(7));
  EXPECT_EQ(values.at("speed"), framework::minigame::MinigameValue(2.5f));
  EXPECT_EQ(values.at("label"), framework::minigame::MinigameValue(std::string("  two words ")));
  EXPECT_EQ(values.at("big"), framework::minigame::MinigameValue(INT_MAX));
  EXPECT_EQ(namesOf(alpha.textAssets),
            (std::vector<std::optional<std::string>>{"First intro", std::nullopt, "", "Race & win", "Named text"}))
      << "an asset without a text has no name; an empty text is a name";
  // The shared values came along, and nothing else of the shared block. Each shared value differs from a new
  // type's default, so a value left uncopied shows.
  const framework::minigame::MiniGameType fresh;
  // Each inherited field is read as a float so that one loop can check them all. Int fields are
  // cast, and the boolean becomes 1 or 0.
  const struct {
    const char* field;
    float (*read)(const framework::minigame::MiniGameType&);
  } copied[] = {
      {"fuelReward", [](const framework::minigame::MiniGameType& t) { return t.fuelReward; }},
      {"fuelPenalty", [](const framework::minigame::MiniGameType& t) { return t.fuelPenalty; }},
      {"fuelPercentageReward", [](const framework::minigame::MiniGameType& t) { return t.fuelPercentageReward; }},
      {"fuelPercentagePenalty", [](const framework::minigame::MiniGameType& t) { return t.fuelPercentagePenalty; }},
      {"moneyReward", [](const framework::minigame::MiniGameType& t) { return static_cast<float>(t.moneyReward); }},
      {"scoreReward", [](const framework::minigame::MiniGameType& t) { return static_cast<float>(t.scoreReward); }},
      {"multiplierReward", [](const framework::minigame::MiniGameType& t) { return t.multiplierReward; }},
      {"multiplierPenalty",
       [](const framework::minigame::MiniGameType& t) { return t.multiplierPenalty ? 1.0f : 0.0f; }},
  };
  // The first check guards the test itself: if shared equalled the default, a value left uncopied
  // would go unnoticed. The second check shows that alpha carries shared's value.
  for (const auto& value : copied) {
    SCOPED_TRACE(value.field);
    EXPECT_NE(value.read(shared), value.read(fresh));
    EXPECT_FLOAT_EQ(value.read(alpha), value.read(shared));
  }

  const framework::minigame::MiniGameType& beta = *types[2];
  EXPECT_FLOAT_EQ(beta.fuelReward, 2) << "its own value replaces the shared one";
  EXPECT_TRUE(beta.multiplierPenalty);
  // The fields beta does not set still come from shared.
  EXPECT_FLOAT_EQ(beta.fuelPenalty, 1.5f);
  EXPECT_EQ(beta.moneyReward, 25);
  EXPECT_FLOAT_EQ(beta.multiplierReward, 0.75f);
  EXPECT_EQ(beta.scoreReward, 40);
  // Levels, atlases and assets are not inherited; only the reward and penalty values are.
  EXPECT_EQ(beta.levels, 0);
  EXPECT_TRUE(beta.atlases.empty());
  EXPECT_TRUE(beta.textureAssets.empty());

  const framework::minigame::MiniGameType& gamma = *types[3];
  EXPECT_FALSE(gamma.multiplierPenalty) << "an unknown boolean word reads NO";
  EXPECT_EQ(gamma.scoreReward, 0) << "a text that does not begin with a number reads 0";
  EXPECT_TRUE(gamma.textureAssets.empty());
}

// 8 is a new type's default (see "solo" at the end). "early" comes before the shared block and
// keeps 8, while "late" comes after it and gets the shared 5.
TEST(MinigameLoaderTest, SharedBlockGivesOnlyTheBlocksAfterIt) {
  const auto types = load("minigames_shared_after.xml");
  ASSERT_EQ(typeNames(types), (std::vector<std::string>{"early", "shared", "late"}));
  EXPECT_FLOAT_EQ(types[0]->fuelReward, 8);
  EXPECT_FLOAT_EQ(types[2]->fuelReward, 5);
  EXPECT_EQ(types[2]->levels, 2);
}

// The types begun before the cut survive. The log holds two lines: the file path, then the parse
// error's localized description.
TEST(MinigameLoaderTest, TruncatedFileKeepsTheBlocksStartedAndFillsTheErrorSlot) {
  testing_support::LogCapture log;
  framework::menu::XmlParseError error;
  const auto types = load("minigames_truncated.xml", &error);
  EXPECT_FALSE(error.message.empty());
  ASSERT_EQ(typeNames(types), (std::vector<std::string>{"shared", "one", "two"}));
  // "two" reads the shared block's 5 because its own value was cut off.
  EXPECT_FLOAT_EQ(types[2]->fuelReward, 5) << "the value cut off is never stored";
  EXPECT_EQ(types[1]->levels, 1);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"In " + kFixtures + "minigames_truncated.xml:",
                                                   "Error on XML Parse: " + error.localizedDescription()}));
}

// Each unnamed block logs once and is dropped whole: its levels, atlases and assets reach neither
// the shared block nor "kept", which still inherits the shared 5.
TEST(MinigameLoaderTest, UnnamedBlockIsSkippedWholeWithoutTouchingOthers) {
  testing_support::LogCapture log;
  const auto types = load("minigames_unnamed.xml");
  ASSERT_EQ(typeNames(types), (std::vector<std::string>{"shared", "kept"}));
  EXPECT_EQ(types[0]->levels, 1);
  EXPECT_FLOAT_EQ(types[0]->fuelReward, 5);
  EXPECT_TRUE(types[0]->atlases.empty());
  EXPECT_TRUE(types[0]->textureAssets.empty());
  EXPECT_EQ(types[1]->levels, 4);
  EXPECT_FLOAT_EQ(types[1]->fuelReward, 5);
  EXPECT_EQ(log.lines(), (std::vector<std::string>(2, "#Error: minigame without name skipped")));
}

TEST(MinigameLoaderTest, NestedEndTagClosesTheOpenBlockOrAsset) {
  const auto types = load("minigames_nested.xml");
  ASSERT_EQ(typeNames(types), (std::vector<std::string>{"outer", "assets"}));
  // The inner block's end tag ended "outer", so the levels given after it were never read.
  EXPECT_EQ(types[0]->levels, 0) << "the inner end tag closed the outer block";
  ASSERT_EQ(types[1]->textureAssets.size(), 1u);
  EXPECT_EQ(types[1]->textureAssets[0]->name, "b");
  EXPECT_EQ(types[1]->textureAssets[0]->type, "");
}

TEST(MinigameLoaderTest, HostileAndMissingFiles) {
  {
    testing_support::LogCapture log;
    const auto types = load("minigames_entities.xml");
    ASSERT_EQ(types.size(), 1u);
    // The atlas text must not contain the marker string after the entities fixture is parsed.
    for (const auto& atlas : types[0]->atlases) EXPECT_EQ(atlas.find("SECRET-MARKER"), std::string::npos);
  }
  {
    testing_support::LogCapture log;
    framework::menu::XmlParseError error;
    load("minigames_bomb.xml", &error);
    EXPECT_FALSE(error.message.empty()) << "an entity bomb ends in an error";
  }
  framework::minigame::MinigameLoader loader;
  {
    testing_support::LogCapture log;
    // An empty path returns no value and logs one line. This differs from an unreadable file,
    // which returns an empty list together with a parse error.
    EXPECT_FALSE(loader.loadMinigameDataFromXML({}).has_value());
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"#Error: No file found for minigame data"}));
  }
  {
    testing_support::LogCapture log;
    framework::menu::XmlParseError error;
    const auto minigames = loader.loadMinigameDataFromXML(kFixtures + "absent.xml", &error);
    ASSERT_TRUE(minigames.has_value());
    EXPECT_TRUE(minigames->empty());
    EXPECT_FALSE(error.message.empty());
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"In " + kFixtures + "absent.xml:",
                                        "Error on XML Parse: cannot read the file: No such file or directory"}));
  }
  // The loader is reusable: a second file does not inherit the first one's shared block.
  testing_support::LogCapture log;
  ASSERT_TRUE(loader.loadMinigameDataFromXML(kFixtures + "minigames_shared_after.xml").has_value());
  // The second load parses text directly. "solo" gets the default 8, not the 5 from the previous
  // file's shared block.
  const auto second = loader.loadMinigameData("<m><minigame name=\"solo\"/></m>");
  ASSERT_EQ(second.size(), 1u);
  EXPECT_FLOAT_EQ(second[0]->fuelReward, 8);
}

}  // namespace

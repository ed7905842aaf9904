/*
 * Drives XMLDataLoader over small documents and checks the records it builds, the issues it hands
 * to its issue hook, the lines it logs and the parse error it returns. The load helper sets a hook
 * that collects every issue, parses the text with SimpleXMLParser and returns all three together.
 * Later tests call the LoaderRule conversions directly, for booleans, integers, floats and comma
 * lists. The last test reads a damaged fixture file from disk.
 */
#include "data/xml_data_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "audio/sound_effect.h"
#include "data/achievement.h"
#include "data/achievement_tracker.h"
#include "data/ninja_tip.h"
#include "data/rank.h"
#include "data/trap_sequence.h"
#include "data/trap_type.h"
#include "support/log_capture.h"

namespace {

using testing::ElementsAre;

struct Loaded {
  data::LoadedRecords records;
  std::vector<data::LoaderIssue> issues;
  std::optional<data::ParseError> error;

  // Keeps the order of reporting, so ElementsAre also checks the order in which issues came.
  std::vector<std::string> issueNames(data::LoaderIssue::Kind kind) const {
    std::vector<std::string> names;
    for (const auto& issue : issues)
      if (issue.kind == kind) names.push_back(issue.name);
    return names;
  }
};

// The hook captures loaded by reference. The loader and parser are locals, so neither outlives the
// hook's target.
Loaded load(std::string text) {
  Loaded loaded;
  data::XMLDataLoader loader;
  loader.setIssueHook([&](const data::LoaderIssue& issue) { loaded.issues.push_back(issue); });
  auto parser = data::SimpleXMLParser::withText(std::move(text));
  // When parsing fails, the error is filled in and the records built before it are still returned.
  loaded.records = loader.loadData(parser, &loaded.error);
  return loaded;
}

// Attribute names are lowercase ("speedx"), and "yes" reads as true. The fields not given keep the
// defaults listed below.
TEST(XMLDataLoader, AttributesMakeARecordWithDefaultsForTheRest) {
  auto loaded = load(R"(<data><TrapType name="Star" speedx="120" deadly="yes"/></data>)");
  auto traps = loaded.records.records<data::TrapType>("TrapType");
  ASSERT_EQ(traps.size(), 1u);
  const data::TrapType& star = *traps[0];
  EXPECT_EQ(star.name, "Star");
  EXPECT_EQ(star.speedX, 120.0f);
  EXPECT_TRUE(star.deadly);
  EXPECT_TRUE(star.canHitStanding);
  EXPECT_EQ(star.difficulty, 1);
  EXPECT_EQ(star.chance, 1.0f);
  EXPECT_EQ(star.heightMin, -999999.0f);
  EXPECT_EQ(star.heightMax, 999999.0f);
  EXPECT_FALSE(star.collectible);
  EXPECT_TRUE(loaded.issues.empty());
  EXPECT_FALSE(loaded.error);
}

// The attributes are applied first and then each child element. A repeated child overwrites, so
// gravity ends at 2.5.
TEST(XMLDataLoader, ChildElementsFollowAttributesAndTheLastValueWins) {
  auto loaded = load(
      "<data>\n<TrapType name=\"a\" difficulty=\"3\">\n<name>b</name>\n<difficulty>5</difficulty>\n"
      "<gravity>1.5</gravity>\n<gravity>2.5</gravity>\n</TrapType>\n</data>\n");
  auto traps = loaded.records.records<data::TrapType>("TrapType");
  ASSERT_EQ(traps.size(), 1u);
  EXPECT_EQ(traps[0]->name, "b");
  EXPECT_EQ(traps[0]->difficulty, 5);
  EXPECT_EQ(traps[0]->gravity, 2.5f);
}

// The flags apply one by one in document order. combo="yes" sets oneRun and a later onerun="no"
// clears it. onerun="no" followed by lover="yes" ends true. A child element comes after all
// attributes.
TEST(XMLDataLoader, TrackerFlagsApplyInDocumentOrder) {
  struct Case {
    const char* tracker;
    bool oneRun;
  } cases[] = {
      {R"(<achievementtrack combo="yes" />)", true},
      {R"(<achievementtrack combo="yes" onerun="no" />)", false},
      {R"(<achievementtrack onerun="no" lover="yes" />)", true},
      {R"(<achievementtrack combo="yes"><onerun>no</onerun></achievementtrack>)", false},
      {R"(<achievementtrack combo="no" />)", false},
  };
  for (const auto& c : cases) {
    auto loaded = load(std::string("<data><TrapType>") + c.tracker + "</TrapType></data>");
    auto traps = loaded.records.records<data::TrapType>("TrapType");
    ASSERT_EQ(traps.size(), 1u) << c.tracker;
    ASSERT_EQ(traps[0]->achievementTrackers.size(), 1u) << c.tracker;
    EXPECT_EQ(traps[0]->achievementTrackers[0]->oneRun, c.oneRun) << c.tracker;
    EXPECT_EQ(traps[0]->achievementTrackers[0]->amount, 1) << c.tracker;
  }
}

// Nested trackers and trap shots are appended to their parent in order and are not top-level
// record types. Each tracker links back to its kind.
TEST(XMLDataLoader, NestedRecordsAppendInOrderAndLinkTheirParent) {
  auto loaded = load(
      "<data>\n<TrapType name=\"Star\">\n<achievementtrack achievementid=\"first\" amount=\"2\" />\n"
      "<achievementtrack>\n<achievementid>second</achievementid>\n</achievementtrack>\n</TrapType>\n"
      "<TrapSequence area=\"20-80\">\n<trap time=\"0.5\" direction=\"left\" y=\"30\" type=\"Star\" />\n"
      "<trap direction=\"right\" y=\"90\" />\n<trap y=\"60\" />\n</TrapSequence>\n</data>\n");
  auto traps = loaded.records.records<data::TrapType>("TrapType");
  ASSERT_EQ(traps.size(), 1u);
  ASSERT_EQ(traps[0]->achievementTrackers.size(), 2u);
  EXPECT_EQ(traps[0]->achievementTrackers[0]->achievementId, "first");
  EXPECT_EQ(traps[0]->achievementTrackers[0]->amount, 2);
  EXPECT_EQ(traps[0]->achievementTrackers[1]->achievementId, "second");
  for (const auto& tracker : traps[0]->achievementTrackers) EXPECT_EQ(tracker->trackedType(), traps[0]);

  auto sequences = loaded.records.records<data::TrapSequence>("TrapSequence");
  ASSERT_EQ(sequences.size(), 1u);
  EXPECT_EQ(sequences[0]->springAreaBottom, 20.0f);
  EXPECT_EQ(sequences[0]->springAreaTop, 80.0f);
  ASSERT_EQ(sequences[0]->sequence.size(), 3u);
  EXPECT_EQ(sequences[0]->sequence[0]->time, 0.5f);
  EXPECT_EQ(sequences[0]->sequence[0]->direction, data::DirectionLeft);
  EXPECT_EQ(sequences[0]->sequence[0]->type, "Star");
  EXPECT_EQ(sequences[0]->sequence[1]->direction, data::DirectionRight);
  EXPECT_EQ(sequences[0]->sequence[2]->y, 60.0f);
  EXPECT_FALSE(loaded.records.contains("AchievementTracker"));
  EXPECT_FALSE(loaded.records.contains("SequenceTrap"));
  EXPECT_TRUE(loaded.issues.empty());
}

// Whether a weak link was ever given a record, gone or not: an empty one shares no owner.
bool everLinked(const std::weak_ptr<data::TrapType>& link) {
  const std::weak_ptr<data::TrapType> none;
  return link.owner_before(none) || none.owner_before(link);
}

// The inline traptype is parsed as its own TrapType, which is why the conversion issue names
// TrapType. The shot keeps only a weak link to it, and it is not stored among the top-level
// records.
TEST(XMLDataLoader, ATrapTypeInsideAShotIsItsOwnRecordThatTheShotHoldsOnlyWeakly) {
  testing_support::LogCapture log;
  auto loaded = load(
      "<data>\n<TrapSequence>\n<trap time=\"0.5\" direction=\"left\" y=\"30\" type=\"Star\">\n"
      "<traptype name=\"Inline\" deadly=\"no\">\n<speedx>12abc</speedx>\n<image>star.png</image>\n"
      "<achievementtrack achievementid=\"a\" />\n</traptype>\n</trap>\n</TrapSequence>\n</data>\n");
  // Its fields went to the kind, not to the shot: nothing was left without a rule.
  EXPECT_THAT(log.lines(), testing::IsEmpty());
  ASSERT_EQ(loaded.issues.size(), 1u);
  EXPECT_EQ(loaded.issues[0].kind, data::LoaderIssue::ConversionError);
  EXPECT_EQ(loaded.issues[0].name, "speedx");
  EXPECT_EQ(loaded.issues[0].record, "TrapType");

  auto sequences = loaded.records.records<data::TrapSequence>("TrapSequence");
  ASSERT_EQ(sequences.size(), 1u);
  ASSERT_EQ(sequences[0]->sequence.size(), 1u);
  const data::SequenceTrap& shot = *sequences[0]->sequence[0];
  EXPECT_EQ(shot.time, 0.5f);
  EXPECT_EQ(shot.direction, data::DirectionLeft);
  EXPECT_EQ(shot.y, 30.0f);
  EXPECT_EQ(shot.type, "Star");
  // The shot was handed the kind, but nothing kept it past its element, and it is no top-level record.
  EXPECT_TRUE(everLinked(shot.trapType));
  EXPECT_TRUE(shot.trapType.expired());
  EXPECT_FALSE(loaded.records.contains("TrapType"));
}

// Each type keeps its records in document order, and a type that never appears has no entry.
TEST(XMLDataLoader, RecordsOfEachTypeInDocumentOrderAndNoEntryForAbsentTypes) {
  auto loaded = load(
      "<data>\n<Rank combolength=\"3\" name=\"a\" />\n<NinjaTip text=\"tip\" />\n<Rank combolength=\"9\" />\n"
      "<NinjaTip />\n</data>\n");
  auto ranks = loaded.records.records<data::Rank>("Rank");
  ASSERT_EQ(ranks.size(), 2u);
  EXPECT_EQ(ranks[0]->comboLength, 3);
  EXPECT_EQ(ranks[1]->comboLength, 9);
  EXPECT_EQ(loaded.records.records<data::NinjaTip>("NinjaTip").size(), 2u);
  EXPECT_FALSE(loaded.records.contains("Medal"));
  // The array is typed: asking for another class gives nothing rather than a wrong cast.
  EXPECT_TRUE(loaded.records.records<data::NinjaTip>("Rank").empty());
}

// Each line of text arrives trimmed and the pieces are joined directly, so "one  line" and "and
// two" become "one  lineand two". The double blank inside a line is kept.
TEST(XMLDataLoader, TextOverTwoLinesIsJoinedWithNothingBetween) {
  auto loaded = load("<data><NinjaTip><text>one  line\n   and two</text></NinjaTip></data>");
  auto tips = loaded.records.records<data::NinjaTip>("NinjaTip");
  ASSERT_EQ(tips.size(), 1u);
  EXPECT_EQ(tips[0]->text, "one  lineand two");
}

// No blanks are trimmed after a split, so " b" keeps its blank. effectnames is still reported as a
// conversion error even though the list was set.
TEST(XMLDataLoader, ListsSplitAtCommasUntrimmed) {
  auto loaded = load(R"(<data><SoundEffect effectnames="a, b" /><Achievement rewards="x,y" /></data>)");
  auto effects = loaded.records.records<audio::SoundEffect>("SoundEffect");
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_THAT(effects[0]->effectNames(), ElementsAre("a", " b"));
  auto achievements = loaded.records.records<data::Achievement>("Achievement");
  ASSERT_EQ(achievements.size(), 1u);
  EXPECT_THAT(achievements[0]->rewards, ElementsAre("x", "y"));
  EXPECT_THAT(loaded.issueNames(data::LoaderIssue::ConversionError), ElementsAre("effectnames"));
}

// The key is the effect followed by the type, e.g. jump1 and normal give jump1normal. Given the
// type first, the key stays empty and the order error is logged. File names lose their extension
// but keep their folder.
TEST(XMLDataLoader, SoundEffectNeedsItsEffectBeforeItsType) {
  testing_support::LogCapture log;
  auto loaded = load(
      "<data>\n<SoundEffect effect=\"jump1\" type=\"normal\" gain=\"0.5\">\n<filename>Audio/jump1.caf</filename>\n"
      "<filename>jump1b.caf</filename>\n</SoundEffect>\n<SoundEffect type=\"normal\" effect=\"late\" />\n</data>\n");
  auto effects = loaded.records.records<audio::SoundEffect>("SoundEffect");
  ASSERT_EQ(effects.size(), 2u);
  EXPECT_EQ(effects[0]->key(), "jump1normal");
  EXPECT_EQ(effects[0]->gain(), 0.5f);
  EXPECT_THAT(effects[0]->effectNames(), ElementsAre("Audio/jump1", "jump1b"));
  EXPECT_EQ(effects[1]->key(), "");
  EXPECT_TRUE(log.contains("#Error: sound effect string must be set before type in audioeffects.xml"));
}

// An unknown word gives AchievementTypeNone and a conversion error for the type attribute.
TEST(XMLDataLoader, WordsConvertThroughTheRecordsOwnConversion) {
  auto loaded = load(
      "<data><Achievement identifier=\"a\" type=\"highAir\" requirement=\"5\" />"
      "<Achievement identifier=\"b\" type=\"HighAir\" /></data>");
  auto achievements = loaded.records.records<data::Achievement>("Achievement");
  ASSERT_EQ(achievements.size(), 2u);
  EXPECT_EQ(achievements[0]->type, data::AchievementTypeHighAir);
  EXPECT_EQ(achievements[0]->requirement, 5);
  EXPECT_EQ(achievements[1]->type, data::AchievementTypeNone);
  EXPECT_THAT(loaded.issueNames(data::LoaderIssue::ConversionError), ElementsAre("type"));
}

// An unknown top-level element, Foo, is only reported. Unknown elements below it or inside a
// record are also logged, with "(null)" where there is no record. Tag names are case-sensitive, so
// Name is unknown.
TEST(XMLDataLoader, UnknownElementsAreLoggedBelowTheTopAndIgnoredAtIt) {
  testing_support::LogCapture log;
  auto loaded = load(
      "<data>\n<Foo>\n<bar />\n</Foo>\n<TrapType name=\"a\">\n<Name>b</Name>\n<sparkle />\n</TrapType>\n</data>\n");
  EXPECT_THAT(log.lines(), ElementsAre("#XML parser: No rule for tag bar within object (null)",
                                       "#XML parser: No rule for tag Name within object TrapType",
                                       "#XML parser: No rule for tag sparkle within object TrapType"));
  auto traps = loaded.records.records<data::TrapType>("TrapType");
  ASSERT_EQ(traps.size(), 1u);
  EXPECT_EQ(traps[0]->name, "a");
  EXPECT_THAT(loaded.issueNames(data::LoaderIssue::UnknownElement), ElementsAre("Foo", "bar", "Name", "sparkle"));
}

// Attribute names are case-sensitive, so speedX is ignored. achievementtrack counts only as an
// element, and achievementtrackers cannot be set from text. speedx still takes 12 from the prefix
// of 12abc. position.line counts from zero while describe() counts from one: speedx sits on index
// 4, the fifth line.
TEST(XMLDataLoader, ReportsWhatItPassesOverToTheIssueHook) {
  auto loaded = load(
      "<data>\n<TrapType name=\"a\" speedX=\"5\" achievementtrack=\"x\" achievementtrackers=\"p,q\">\n"
      "stray words\n<name lang=\"en\">b</name>\n<speedx>12abc</speedx>\n<textcolor>1</textcolor>\n</TrapType>\n"
      "<Medal textcolor=\"FFFFFF\" />\n</data>\n");
  auto traps = loaded.records.records<data::TrapType>("TrapType");
  ASSERT_EQ(traps.size(), 1u);
  EXPECT_EQ(traps[0]->speedX, 12.0f);
  EXPECT_TRUE(traps[0]->achievementTrackers.empty());
  EXPECT_THAT(loaded.issueNames(data::LoaderIssue::IgnoredAttribute),
              ElementsAre("speedX", "achievementtrack", "lang"));
  EXPECT_THAT(loaded.issueNames(data::LoaderIssue::IgnoredProperty), ElementsAre("achievementtrackers", "textcolor"));
  EXPECT_THAT(loaded.issueNames(data::LoaderIssue::ConversionError), ElementsAre("speedx"));
  EXPECT_THAT(loaded.issueNames(data::LoaderIssue::UnknownElement), ElementsAre("textcolor"));
  // "stray words", and the text of the element without a rule.
  EXPECT_EQ(loaded.issueNames(data::LoaderIssue::IgnoredText).size(), 2u);
  for (const auto& issue : loaded.issues) {
    if (issue.kind == data::LoaderIssue::ConversionError) {
      EXPECT_EQ(issue.record, "TrapType");
      EXPECT_EQ(issue.text, "12abc");
      EXPECT_EQ(issue.position.line, 4);
      EXPECT_EQ(issue.describe(), "line 5: conversion error speedx in TrapType: \"12abc\"");
    }
  }
}

TEST(XMLDataLoader, ASyntaxErrorKeepsTheRecordsBeforeIt) {
  testing_support::LogCapture log;
  auto loaded =
      load("<data>\n<Rank combolength=\"3\" />\n<Rank combolength=4 />\n<Rank combolength=\"5\" />\n</data>\n");
  auto ranks = loaded.records.records<data::Rank>("Rank");
  ASSERT_EQ(ranks.size(), 1u);
  EXPECT_EQ(ranks[0]->comboLength, 3);
  ASSERT_TRUE(loaded.error);
  EXPECT_EQ(loaded.error->description, "Attribute value error at line 2, column 18");
  EXPECT_THAT(log.lines(), ElementsAre("Error on XML Parse: Attribute value error at line 2, column 18"));
}

// Without the blank, the name is read as "NinjaTip/". The end tag then mismatches and no record is
// made.
TEST(XMLDataLoader, SelfClosingRecordNeedsABlankBeforeTheSlash) {
  auto without = load("<data>\n<NinjaTip/>\n</data>\n");
  EXPECT_FALSE(without.records.contains("NinjaTip"));
  ASSERT_TRUE(without.error);
  EXPECT_EQ(without.error->description, "Element name mismatch at line 2, column 6");

  auto with = load("<data>\n<NinjaTip />\n</data>\n");
  EXPECT_EQ(with.records.records<data::NinjaTip>("NinjaTip").size(), 1u);
}

// In each case exactly one Rank is expected, holding 7, so an end tag closes only the record it
// belongs to.
TEST(XMLDataLoader, StrayEndTagsDoNotCloseTheWrongRecord) {
  struct Case {
    const char* name;
    const char* text;
  } cases[] = {
      {"an element named like the root rule", "<data>\n<root />\n<Rank combolength=\"7\" />\n</data>\n"},
      {"the document element named root", "<root>\n<Rank combolength=\"7\" />\n</root>\n"},
      {"a record element inside its own record",
       "<data>\n<Rank>\n<Rank />\n<combolength>7</combolength>\n</Rank>\n</data>\n"},
  };
  for (const auto& c : cases) {
    auto loaded = load(c.text);
    auto ranks = loaded.records.records<data::Rank>("Rank");
    ASSERT_EQ(ranks.size(), 1u) << c.name;
    EXPECT_EQ(ranks[0]->comboLength, 7) << c.name;
  }
}

// Given no file, the call logs and returns an empty optional.
TEST(XMLDataLoader, WithoutAFileLogsAndReturnsNothing) {
  testing_support::LogCapture log;
  data::XMLDataLoader loader;
  EXPECT_FALSE(loader.loadDataFromXML(std::nullopt));
  EXPECT_THAT(log.lines(), ElementsAre("#Error: No file found for menu data"));
}

// The four exact words convert without a log. "noyes" and "not" also give a value without a log,
// while "Yes", the empty text and "1" give false and are logged.
TEST(LoaderRule, Booleans) {
  struct Case {
    const char* text;
    bool value;
    bool logged;
  } cases[] = {
      {"yes", true, false},    {"true", true, false}, {"no", false, false},
      {"false", false, false}, {"Yes", false, true},  {"not", false, false},
      {"noyes", true, false},  {"", false, true},     {"1", false, true},
  };
  for (const auto& c : cases) {
    testing_support::LogCapture log;
    EXPECT_EQ(data::LoaderRule::boolFromString(c.text), c.value) << c.text;
    EXPECT_EQ(log.contains(std::string("#Error: No boolean value found for name: ") + c.text), c.logged) << c.text;
  }
}

// A leading blank, trailing characters or a fraction mark the result unclean but keep the value of
// the leading digits. Out-of-range text clamps to INT_MAX or INT_MIN and is unclean, while the
// exact limits are clean.
TEST(LoaderRule, Integers) {
  struct Case {
    const char* text;
    int value;
    bool clean;
  } cases[] = {
      {"12", 12, true},
      {"-7", -7, true},
      {"+7", 7, true},
      {"12abc", 12, false},
      {"", 0, false},
      {"abc", 0, false},
      {" 3", 3, false},
      {"3.9", 3, false},
      {"99999999999", INT_MAX, false},
      {"-99999999999", INT_MIN, false},
      {"-2147483648", INT_MIN, true},
      {"2147483647", INT_MAX, true},
  };
  for (const auto& c : cases) {
    auto converted = data::LoaderRule::intFromString(c.text);
    EXPECT_EQ(converted.value, c.value) << c.text;
    EXPECT_EQ(converted.clean, c.clean) << c.text;
  }
}

// Overflow gives the largest finite float with the sign kept. Underflow, "nan" and text without
// digits give 0. All of these are unclean.
TEST(LoaderRule, Floats) {
  struct Case {
    const char* text;
    float value;
    bool clean;
  } cases[] = {
      {"1.5", 1.5f, true},
      {"-0.25", -0.25f, true},
      {".5", 0.5f, true},
      {"2.", 2.0f, true},
      {"3.5e2", 350, true},
      {" 3.5e2", 350, false},
      {"1e", 1, false},
      {"1.5px", 1.5f, false},
      {"", 0, false},
      {".", 0, false},
      {"-", 0, false},
      {"nan", 0, false},
      {"1e999", 3.40282347e38f, false},
      {"-1e999", -3.40282347e38f, false},
      {"1e-999", 0, false},
  };
  for (const auto& c : cases) {
    auto converted = data::LoaderRule::floatFromString(c.text);
    EXPECT_EQ(converted.value, c.value) << c.text;
    EXPECT_EQ(converted.clean, c.clean) << c.text;
  }
}

// Empty pieces are kept, so the empty text gives one empty element and a trailing comma adds one.
TEST(LoaderRule, ArraysSplitAtEveryComma) {
  EXPECT_THAT(data::LoaderRule::arrayFromString(""), ElementsAre(""));
  EXPECT_THAT(data::LoaderRule::arrayFromString("a"), ElementsAre("a"));
  EXPECT_THAT(data::LoaderRule::arrayFromString("a,,b ,"), ElementsAre("a", "", "b ", ""));
}

// A sequence list, as an attribute or as a child, is reported as an ignored property; shots come
// only from trap elements.
TEST(XMLDataLoader, ASequenceListLeavesTheShotsToTheTrapElements) {
  const char* documents[] = {
      "<data>\n<TrapSequence sequence=\"a,b\">\n<trap type=\"Star\" />\n</TrapSequence>\n</data>\n",
      "<data>\n<TrapSequence>\n<trap type=\"Star\" />\n<sequence>a,b</sequence>\n</TrapSequence>\n</data>\n",
  };
  for (const char* document : documents) {
    SCOPED_TRACE(document);
    auto loaded = load(document);
    auto sequences = loaded.records.records<data::TrapSequence>("TrapSequence");
    ASSERT_EQ(sequences.size(), 1u);
    ASSERT_EQ(sequences[0]->sequence.size(), 1u);
    EXPECT_EQ(sequences[0]->sequence[0]->type, "Star");
    EXPECT_THAT(loaded.issueNames(data::LoaderIssue::IgnoredProperty), ElementsAre("sequence"));
  }
}

}  // namespace

TEST(XMLDataLoader, ADamagedFileIsNamedOnTheLineBeforeTheParserText) {
  // The bundle's record file cut in half at a line end, inside a trap sequence.
  const std::string file = std::string(ZORPA_TEST_FIXTURES) + "/truncated/data.xml";
  testing_support::LogCapture log;
  data::XMLDataLoader loader;
  std::optional<data::ParseError> error;
  const auto loaded = loader.loadDataFromXML(file, &error);
  ASSERT_TRUE(loaded);
  ASSERT_TRUE(error);
  const std::vector<std::string> lines = log.lines();
  const auto parseError = std::find(lines.begin(), lines.end(), "Error on XML Parse: All elements were not closed");
  ASSERT_NE(parseError, lines.end()) << testing::PrintToString(lines);
  // This check ensures that parseError - 1 below stays within the vector.
  ASSERT_NE(parseError, lines.begin());
  EXPECT_EQ(*(parseError - 1), "In " + file + ":");
  EXPECT_FALSE(loaded->records<data::TrapType>("TrapType").empty()) << "the records before the cut are kept";
}

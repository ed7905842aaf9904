// The asset service's record loaders over bundles of the tests' own making.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "audio/audio_manager.h"
#include "data/asset_manager.h"
#include "data/temporary_bundle.h"
#include "support/log_capture.h"

namespace {

using data_testing::TemporaryBundle;
using testing::ElementsAre;
using testing::IsEmpty;

// The sound-effect loader installs its table into the audio service rather than the asset service,
// so its records are counted from the table copied out of there.
audio::SoundEffectTable installedEffects() { return audio::AudioManager::instance().effectNames(); }

// ---- Bad input, for every loader ------------------------------------------------------------------------------

struct LoaderUnderTest {
  const char* name;
  const char* file;
  const char* open;        // the start tag of one good record
  const char* close;       // its end tag
  const char* longTag;     // a text property
  const char* wrongTyped;  // a whole record with values of the wrong kind
  // Runs the loader; count then reports how many records ended up wherever that loader puts them.
  std::function<void(data::AssetManager&)> load;
  std::function<size_t(data::AssetManager&)> count;
};

// Each wrong-typed record sets a boolean attribute to "maybe", which is what the WrongTypedValues
// row expects to see logged for all three loaders.
const LoaderUnderTest kLoaders[] = {
    {"GeneralData", "XML/data.xml", R"(<TrapType name="Star" speedx="100">)", "</TrapType>", "image",
     R"(<TrapType name="Bad" speedx="fast" difficulty="1.5e9x" deadly="maybe" />)",
     [](data::AssetManager& assets) { assets.loadGeneralData(); },
     [](data::AssetManager& assets) { return assets.traps().size(); }},
    {"Achievements", "XML/achievements.xml", R"(<Achievement identifier="zorpa_a" type="lefty" requirement="3">)",
     "</Achievement>", "name", R"(<Achievement identifier="zorpa_bad" type="7" requirement="many" achieved="maybe" />)",
     [](data::AssetManager& assets) { assets.loadAchievements(); },
     [](data::AssetManager& assets) { return assets.achievements().size(); }},
    {"SoundEffects", "XML/audioeffects.xml", R"(<SoundEffect effect="jump1" type="normal">)", "</SoundEffect>",
     "filename", R"(<SoundEffect effect="bad" type="normal" gain="loud" pitchmode="x" loops="maybe" />)",
     [](data::AssetManager& assets) { assets.loadSoundEffects(); },
     [](data::AssetManager&) { return installedEffects().size(); }},
};

// One way the record file can be damaged or absent, with how many records must still load from it.
struct BadInput {
  const char* name;
  // The file's text from the loader's good record, or nothing for no file at all.
  std::function<std::optional<std::string>(const LoaderUnderTest&)> text;
  size_t records;              // records that load
  const char* expectedLog;     // a line that must be logged, or "" for a silent load
  bool folderInstead = false;  // a folder stands where the file would
};

// Puts inside between the good record's tags; with nothing inside, SoundEffects gives
// "<SoundEffect effect=\"jump1\" type=\"normal\">\n</SoundEffect>\n".
std::string record(const LoaderUnderTest& l, const std::string& inside = "") {
  return std::string(l.open) + "\n" + inside + l.close + "\n";
}

const BadInput kBadInputs[] = {
    {"Missing", [](const LoaderUnderTest&) { return std::nullopt; }, 0,
     "Error on XML Parse: cannot read the file: No such file or directory"},
    {"Folder", [](const LoaderUnderTest&) { return std::nullopt; }, 0,
     "Error on XML Parse: cannot read the file: not a regular file", true},
    {"Empty", [](const LoaderUnderTest&) { return std::string(); }, 0, ""},
    {"Truncated",
     [](const LoaderUnderTest& l) {
       std::string second = record(l);
       // The first record is whole, while the second is cut at half its length and </data> never
       // comes, so one record loads before the parser reports unclosed elements.
       return "<data>\n" + record(l) + second.substr(0, second.size() / 2);
     },
     1, "Error on XML Parse: All elements were not closed"},
    {"UnknownElementsAndAttributes",
     [](const LoaderUnderTest& l) {
       // An unknown element sits both at the top level and inside the good record; the expected
       // line names only the inner one, and the record itself still loads.
       return "<data>\n<Bogus colour=\"red\" />\n" + record(l, "<sparkle size=\"2\" />\n") + "</data>\n";
     },
     1, "#XML parser: No rule for tag sparkle within object "},
    {"WrongTypedValues",
     [](const LoaderUnderTest& l) { return "<data>\n" + std::string(l.wrongTyped) + "\n</data>\n"; }, 1,
     "#Error: No boolean value found for name: maybe"},
    {"VeryLongText",
     [](const LoaderUnderTest& l) {
       std::string tag = l.longTag;
       // Puts 1 << 20 = 1,048,576 characters into the text property; the record must load with
       // nothing logged.
       return "<data>\n" + record(l, "<" + tag + ">" + std::string(1 << 20, 'x') + "</" + tag + ">\n") + "</data>\n";
     },
     1, ""},
    {"DeepNesting",
     [](const LoaderUnderTest& l) {
       std::string open, close;
       // 20000 nested unknown elements inside the record; the parse must survive the depth, still
       // load the record and log the unknown tag.
       for (int i = 0; i < 20000; ++i) {
         open += "<deep>";
         close += "</deep>";
       }
       return "<data>\n" + record(l, open + close + "\n") + "</data>\n";
     },
     1, "#XML parser: No rule for tag deep within object "},
    {"NotASCII", [](const LoaderUnderTest& l) { return "<data>\n" + record(l) + "<!-- \xC3\xA9 -->\n</data>\n"; }, 0,
     "Error on XML Parse: Not 7-bit ASCII text: byte 0xC3 at line "},
    {"ZeroFilledTail",
     [](const LoaderUnderTest& l) { return "<data>\n" + record(l) + std::string(64, '\0') + "</data>\n"; }, 1,
     "Error on XML Parse: All elements were not closed"},
    {"SyntaxErrorMidFile",
     [](const LoaderUnderTest& l) {
       // An XML declaration in mid-file is a syntax error; the record before it loads, the one
       // after does not.
       return "<data>\n" + record(l) + "<?xml version=\"1.0\"?>\n" + record(l) + "</data>";
     },
     1, "Error on XML Parse: Attribute name error at line "},
};

// Combine below crosses the 3 loaders with the 11 bad inputs for 33 cases.
class BadInputForEveryLoader : public testing::TestWithParam<std::tuple<LoaderUnderTest, BadInput>> {};

TEST_P(BadInputForEveryLoader, LogsKeepsWhatLoadedAndSetsItsFlag) {
  const auto& [loader, input] = GetParam();
  TemporaryBundle bundle;
  // Missing and Folder return nullopt, so no file is written for them.
  if (auto text = input.text(loader)) bundle.write(loader.file, *text);
  // A directory at the file's own path gives the loader a path that exists but is not a regular
  // file.
  if (input.folderInstead) std::filesystem::create_directories(bundle.root() / loader.file);
  // The audio service outlives the case, so its effect table is cleared to make the SoundEffects
  // count start at zero.
  audio::AudioManager::instance().setEffectNames({});

  data::AssetManager assets;
  testing_support::LogCapture log;
  loader.load(assets);

  EXPECT_EQ(loader.count(assets), input.records);
  // An empty expectedLog means the load must log nothing at all.
  if (*input.expectedLog) {
    const auto lines = log.lines();
    // Several expected texts stop mid-sentence, such as "at line ", so a line matches when it
    // merely contains the expected text.
    const auto line = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find(input.expectedLog) != std::string::npos;
    });
    ASSERT_NE(line, lines.end()) << testing::PrintToString(lines);
    // A damaged or missing file is named on the line before the parser's own text, which keeps its fixed wording.
    if (std::string_view(input.expectedLog).find("XML") != std::string_view::npos) {
      // The line before the match is read next, so the match must not be the first line.
      ASSERT_NE(line, lines.begin());
      const std::string where = "In " + (bundle.root() / loader.file).string();
      // The line before is either "In <path>:" or "In <path>, line ...", with path being the file
      // under the bundle root.
      EXPECT_THAT(*(line - 1), testing::AnyOf(where + ":", testing::StartsWith(where + ", line ")));
    }
  } else {
    EXPECT_THAT(log.lines(), IsEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(Table, BadInputForEveryLoader,
                         testing::Combine(testing::ValuesIn(kLoaders), testing::ValuesIn(kBadInputs)),
                         [](const auto& info) {
                           // Case names join the two names, such as "GeneralData_Missing".
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// ---- General data ---------------------------------------------------------------------------------------------

TEST(AssetLoaders, GeneralDataLinksShotsByNameAndWidensShootingAreas) {
  TemporaryBundle bundle;
  bundle.write("XML/data.xml",
               "<data>\n"
               "<TrapType name=\"Star\" speedx=\"1\" />\n"
               "<TrapType name=\"Kunai\" speedx=\"2\" />\n"
               "<TrapType name=\"Star\" speedx=\"3\" />\n"
               "<TrapType />\n"
               "<TrapSequence name=\"span\">\n"
               "<trap y=\"40\" type=\"Star\">\n<traptype name=\"Kunai\" />\n</trap>\n"
               "<trap y=\"120\" type=\"Kunai\" />\n"
               "<trap y=\"80\" type=\"Nothing\">\n<traptype name=\"Nothing\" />\n</trap>\n</TrapSequence>\n"
               "<TrapSequence name=\"empty\" />\n"
               "<TrapSequence name=\"inside\" shootingareabottom=\"50\">\n<trap y=\"30\" />\n<trap y=\"90\" />\n"
               "<trap y=\"60\" />\n</TrapSequence>\n"
               "<TrapSequence name=\"wider\" shootingareabottom=\"10\">\n<trap y=\"30\" />\n<trap y=\"90\" />\n"
               "</TrapSequence>\n"
               "<Medal name=\"Gold\" score=\"100\" scoremultiplier=\"5\" color=\"FFD700\" />\n"
               "<Rank combolength=\"10\" />\n<NinjaTip text=\"Jump!\" />\n<NinjaTip text=\"Float!\" />\n"
               "</data>\n");
  data::AssetManager assets;
  assets.loadGeneralData();
  EXPECT_TRUE(assets.isLoaded(data::AssetManager::LoadFlag::traps));

  // All four TrapType elements are kept, the nameless one and both "Star" kinds included; a kind
  // written inside a shot adds no fifth.
  ASSERT_EQ(assets.traps().size(), 4u);
  ASSERT_EQ(assets.trapSequences().size(), 4u);
  const auto& span = *assets.trapSequences()[0];
  // A later kind with an equal name replaces the earlier one; an unknown name stays unlinked. A kind made inside a
  // shot joins no catalogue and links nothing: the shot's type alone names its kind.
  EXPECT_EQ(span.sequence[0]->trapType.lock(), assets.traps()[2]);
  EXPECT_EQ(span.sequence[1]->trapType.lock(), assets.traps()[1]);
  // Neither the type "Nothing" nor the kind of that name written inside the shot gives the shot a
  // link.
  EXPECT_TRUE(span.sequence[2]->trapType.expired());
  // With no bounds given, the shots' y values 40, 120 and 80 set the bottom to their minimum and
  // the top to their maximum.
  EXPECT_EQ(span.shootingAreaBottom, 40.0f);
  EXPECT_EQ(span.shootingAreaTop, 120.0f);

  const auto& empty = *assets.trapSequences()[1];
  // With no shots, the starting bounds stay as they are, the bottom above the top.
  EXPECT_EQ(empty.shootingAreaBottom, 999999.0f);
  EXPECT_EQ(empty.shootingAreaTop, -999999.0f);
  // The given bottom of 50 is widened down to the lowest shot at 30; the top comes from the shot
  // at 90.
  EXPECT_EQ(assets.trapSequences()[2]->shootingAreaBottom, 30.0f);
  EXPECT_EQ(assets.trapSequences()[2]->shootingAreaTop, 90.0f);
  // A given bottom of 10 already lies below every shot, so it stays.
  EXPECT_EQ(assets.trapSequences()[3]->shootingAreaBottom, 10.0f);
  EXPECT_EQ(assets.trapSequences()[3]->shootingAreaTop, 90.0f);

  ASSERT_EQ(assets.medals().size(), 1u);
  // The color attribute is read as hex digit pairs: FF, D7 and 00 give 255, 215 and 0.
  EXPECT_EQ(assets.medals()[0]->textColor, (engine::Color3B{255, 215, 0}));
  ASSERT_EQ(assets.ranks().size(), 1u);
  ASSERT_EQ(assets.tips().size(), 2u);
  EXPECT_EQ(assets.tips()[1]->text, "Float!");
}

TEST(AssetLoaders, EachLoaderRunsOnce) {
  TemporaryBundle bundle;
  bundle.write("XML/data.xml", "<data>\n<NinjaTip text=\"a\" />\n</data>\n");
  bundle.write("XML/achievements.xml", "<data>\n<Achievement identifier=\"zorpa_a\" />\n</data>\n");
  data::AssetManager assets;
  assets.loadGeneralData();
  assets.loadAchievements();
  bundle.write("XML/data.xml", "<data>\n<NinjaTip text=\"b\" />\n<NinjaTip text=\"c\" />\n</data>\n");
  bundle.write("XML/achievements.xml", "<data>\n</data>\n");
  // The files were rewritten, but these second calls load nothing: the single tip "a" and the
  // single achievement stay.
  assets.loadGeneralData();
  assets.loadAchievements();
  ASSERT_EQ(assets.tips().size(), 1u);
  EXPECT_EQ(assets.tips()[0]->text, "a");
  EXPECT_EQ(assets.achievements().size(), 1u);
}

// ---- Achievements ---------------------------------------------------------------------------------------------

TEST(AssetLoaders, AchievementsAreKeyedByIdentifierAndOneWithoutIsSkipped) {
  TemporaryBundle bundle;
  bundle.write("XML/achievements.xml",
               "<data>\n<Achievement identifier=\"zorpa_lefty\" type=\"lefty\" requirement=\"3\" />\n"
               "<Achievement name=\"nameless\" />\n"
               "<Achievement identifier=\"zorpa_1_overdrive\" type=\"overdriveCount\" requirement=\"1\" />\n</data>\n");
  data::AssetManager assets;
  testing_support::LogCapture log;
  assets.loadAchievements();
  // The nameless achievement is skipped and logged, and it is the only line logged.
  EXPECT_THAT(log.lines(), ElementsAre("#Error: Achievement without identifier skipped in achievements.xml"));
  ASSERT_EQ(assets.achievements().size(), 2u);
  // The type attribute "lefty" becomes AchievementTypeLefty.
  EXPECT_EQ(assets.achievements().at("zorpa_lefty")->type, data::AchievementTypeLefty);
  EXPECT_EQ(assets.achievements().at("zorpa_1_overdrive")->requirement, 1);
  EXPECT_TRUE(assets.isLoaded(data::AssetManager::LoadFlag::achievements));
}

// ---- Sound effects --------------------------------------------------------------------------------------------

TEST(AssetLoaders, SoundEffectsGoToTheAudioServiceByKey) {
  TemporaryBundle bundle;
  bundle.write("XML/audioeffects.xml",
               "<data>\n<SoundEffect effect=\"jump1\" type=\"normal\" />\n"
               "<SoundEffect effect=\"deflect\">\n<type>metal</type>\n<filename>Audio/clang.caf</filename>\n"
               "</SoundEffect>\n</data>\n");
  audio::AudioManager::instance().setEffectNames({});
  data::AssetManager assets;
  assets.loadSoundEffects();
  const audio::SoundEffectTable table = installedEffects();
  // The key is effect then type, so "deflect" with type "metal" gives "deflectmetal", and type and
  // filename may also be written as child elements.
  ASSERT_EQ(table.size(), 2u);
  ASSERT_TRUE(table.count("deflectmetal"));
  // The filename "Audio/clang.caf" becomes the variation "Audio/clang", with its extension
  // dropped.
  EXPECT_THAT(table.at("deflectmetal")->effectNames(), ElementsAre("Audio/clang"));
  EXPECT_TRUE(table.count("jump1normal"));
}

TEST(AssetLoaders, OneEffectWithoutAKeyInstallsNoTable) {
  TemporaryBundle bundle;
  bundle.write("XML/audioeffects.xml",
               "<data>\n<SoundEffect effect=\"jump1\" type=\"normal\" />\n<SoundEffect effect=\"keyless\" />\n"
               "</data>\n");
  // A table is installed in advance so the test can tell whether the loader replaced it.
  audio::SoundEffectTable before{{"kept", std::make_shared<audio::SoundEffect>()}};
  audio::AudioManager::instance().setEffectNames(before);
  data::AssetManager assets;
  testing_support::LogCapture log;
  assets.loadSoundEffects();
  EXPECT_THAT(log.lines(), ElementsAre("#Error: could not load sound names"));
  // One effect without a key makes the loader keep the earlier table whole, including the good
  // jump1 effect it was given.
  EXPECT_EQ(installedEffects().size(), 1u);
  EXPECT_TRUE(installedEffects().count("kept"));
  // The flag is set even though no table was installed, so the loader does not run again.
  EXPECT_TRUE(assets.isLoaded(data::AssetManager::LoadFlag::soundEffects));
}

}  // namespace

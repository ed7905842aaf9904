// Lints the baked art: every atlas parses at every density and agrees with the others, frame names are unique,
// and every frame and animation that the skeleton files, the game data and the game code name is there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "baked_atlases.h"
#include "engine/image.h"
#include "engine/property_list.h"
#include "engine/pvr_ccz.h"

namespace fs = std::filesystem;
using art_lint::BakedAtlas;
using nlohmann::json;

namespace {

// The resource source tree given by the build. Skeleton JSON, game data XML and SVG art are read
// from here, while baked atlases come from ZORPA_BUNDLE_DIR.
const fs::path kResources = ZORPA_RESOURCES_DIR;

// Binary mode keeps plist and pvr.ccz bytes unaltered. A file that cannot be opened yields an
// empty string, which the later parse or search then fails on.
std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Loads every baked atlas, textures included, once per suite rather than once per test. The
// statics live from SetUpTestSuite to TearDownTestSuite, and loader problems wait in problems_ for
// the first test to report.
class BakedArt : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // problems_ has to exist first because the loader receives it by reference and appends to it.
    problems_ = new std::vector<std::string>;
    atlases_ = new std::vector<BakedAtlas>(art_lint::loadBakedAtlases(ZORPA_BUNDLE_DIR, *problems_));
  }
  static void TearDownTestSuite() {
    delete atlases_;
    delete problems_;
  }
  static const std::vector<BakedAtlas>& atlases() { return *atlases_; }

  static std::vector<std::string>* problems_;
  static std::vector<BakedAtlas>* atlases_;
};
std::vector<std::string>* BakedArt::problems_ = nullptr;
std::vector<BakedAtlas>* BakedArt::atlases_ = nullptr;

// Only the top level of Animations is scanned. Sorting gives failures a stable order, because
// directory_iterator order is unspecified.
std::vector<fs::path> skeletonFiles() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(kResources / "Animations")) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// With allow_exceptions false, bad or missing input gives a discarded value instead of a throw, so
// callers test is_object().
json readJson(const fs::path& path) {
  std::ifstream in(path);
  return json::parse(in, nullptr, false);
}

// The drawn frame is the attachment's "name" field, falling back to its key, with any path
// stripped: "fx/smoke" gives "smoke".
std::string frameOf(const std::string& attachmentName, const json& attachment) {
  std::string name = attachment.value("name", attachmentName);
  if (auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
  return name;
}

// Values of the given attributes (or one-line child elements) anywhere in an XML data file.
std::set<std::string> valuesIn(const std::string& xml, const std::vector<std::string>& keys) {
  // Each key matches both key="value" and <key>value</key>. The \b stops "image" from matching
  // inside sequenceimage="...". Keys go into the regex unescaped, so they must be plain words, and
  // repeated values collapse in the set.
  std::set<std::string> values;
  for (const std::string& key : keys) {
    const std::regex attribute("\\b" + key + "=\"([^\"]+)\"");
    const std::regex element("<" + key + ">([^<]+)</" + key + ">");
    for (const std::regex& pattern : {attribute, element}) {
      for (auto it = std::sregex_iterator(xml.begin(), xml.end(), pattern); it != std::sregex_iterator(); ++it) {
        values.insert((*it)[1]);
      }
    }
  }
  return values;
}

TEST_F(BakedArt, EveryAtlasParsesAtEveryDensityWithAPremultipliedTexture) {
  // Loader problems are asserted only here; the other tests run on whatever did load. There is one
  // atlas per name per density.
  EXPECT_TRUE(problems_->empty()) << testing::PrintToString(*problems_);
  EXPECT_EQ(atlases().size(), art_lint::kAtlasNames.size() * art_lint::kDensities.size());
  for (const BakedAtlas& baked : atlases()) {
    const std::string id = baked.name + baked.suffix;
    const atlas::Image& texture = baked.texture.image;
    EXPECT_EQ(baked.frames.textureFileName, id + ".pvr.ccz");
    EXPECT_EQ(baked.frames.textureWidth, texture.width) << id;
    EXPECT_EQ(baked.frames.textureHeight, texture.height) << id;
    EXPECT_TRUE(baked.texture.premultiplied) << id;
    EXPECT_FALSE(baked.frames.frames.empty()) << id;
    // Pixels are RGBA, four bytes each, with alpha at index 3. A premultiplied pixel never has a
    // colour channel above its alpha, so alpha 128 with red 200 counts as overbright.
    std::size_t overbright = 0;
    for (std::size_t i = 0; i < texture.pixels.size(); i += 4) {
      const auto* p = &texture.pixels[i];
      if (p[0] > p[3] || p[1] > p[3] || p[2] > p[3]) ++overbright;
    }
    EXPECT_EQ(overbright, 0u) << id << ": colour above alpha is not premultiplied";
    for (const atlas::FrameEntry& f : baked.frames.frames) {
      // Frames are packed unrotated, so the packed rectangle must equal the trim rectangle's size,
      // and the trim must lie inside the untrimmed source size.
      EXPECT_FALSE(f.rotated) << id << "/" << f.name;
      EXPECT_TRUE(f.frame.x >= 0 && f.frame.y >= 0 && f.frame.x + f.frame.width <= texture.width &&
                  f.frame.y + f.frame.height <= texture.height)
          << id << "/" << f.name << " lies outside its texture";
      EXPECT_EQ(f.frame.width, f.sourceColorRect.width) << id << "/" << f.name;
      EXPECT_EQ(f.frame.height, f.sourceColorRect.height) << id << "/" << f.name;
      EXPECT_TRUE(f.sourceColorRect.x >= 0 && f.sourceColorRect.y >= 0 &&
                  f.sourceColorRect.x + f.sourceColorRect.width <= f.sourceWidth &&
                  f.sourceColorRect.y + f.sourceColorRect.height <= f.sourceHeight)
          << id << "/" << f.name << " trims outside its own image";
    }
  }
}

// The game reads the atlases with the engine's own readers: they must see exactly what the packer wrote.
TEST_F(BakedArt, TheEngineReadersSeeWhatThePackerWrote) {
  for (const BakedAtlas& baked : atlases()) {
    const std::string id = baked.name + baked.suffix;
    // The same atlas is read back through the engine's plist reader, and every stored field is
    // compared with what the packer's own reader returned.
    const std::string xml = readText(fs::path(ZORPA_BUNDLE_DIR) / "Atlases" / (id + ".plist"));
    std::string error;
    const auto root = engine::parsePropertyList(xml, error);
    ASSERT_TRUE(root) << id << ": " << error;
    const engine::PlistValue* frames = root->find("frames");
    ASSERT_TRUE(frames && frames->asDictionary()) << id;
    for (const atlas::FrameEntry& f : baked.frames.frames) {
      const engine::PlistValue* entry = frames->find(f.name);
      ASSERT_TRUE(entry) << id << "/" << f.name;
      // The engine keeps rect, offset and source size as text, such as {{x,y},{w,h}} for a
      // rectangle, parsed by its own helpers.
      const auto rect = engine::parsePlistRect(*entry->find("frame")->asString());
      const auto offset = engine::parsePlistPoint(*entry->find("offset")->asString());
      const auto size = engine::parsePlistSize(*entry->find("sourceSize")->asString());
      ASSERT_TRUE(rect && offset && size) << id << "/" << f.name;
      EXPECT_EQ(rect->origin.x, f.frame.x) << id << "/" << f.name;
      EXPECT_EQ(rect->origin.y, f.frame.y) << id << "/" << f.name;
      EXPECT_EQ(rect->size.width, f.frame.width) << id << "/" << f.name;
      EXPECT_EQ(rect->size.height, f.frame.height) << id << "/" << f.name;
      EXPECT_DOUBLE_EQ(offset->x, f.offsetX) << id << "/" << f.name;
      EXPECT_DOUBLE_EQ(offset->y, f.offsetY) << id << "/" << f.name;
      EXPECT_EQ(size->width, f.sourceWidth) << id << "/" << f.name;
      EXPECT_EQ(size->height, f.sourceHeight) << id << "/" << f.name;
    }
    // The engine's decoder must also agree on size, the premultiplied flag and every pixel byte.
    const std::string bytes = readText(fs::path(ZORPA_BUNDLE_DIR) / "Atlases" / baked.frames.textureFileName);
    const auto image = engine::decodePvrCcz(bytes, baked.frames.textureFileName);
    ASSERT_TRUE(image) << id;
    EXPECT_TRUE(image->premultiplied) << id;
    EXPECT_EQ(image->width, baked.texture.image.width) << id;
    EXPECT_EQ(image->height, baked.texture.image.height) << id;
    EXPECT_TRUE(std::ranges::equal(image->pixels, baked.texture.image.pixels)) << id;
  }
}

TEST_F(BakedArt, DensitiesHoldTheSameFramesAtTwiceAndFourTimesThePlainSize) {
  // The plain atlases, with an empty suffix, are the reference that each density is scaled from.
  const auto plain = art_lint::framesOf(atlases(), "");
  for (const auto& [suffix, zoom] : art_lint::kDensities) {
    const auto frames = art_lint::framesOf(atlases(), suffix);
    // Equal counts plus every plain name being found means both densities hold exactly the same
    // set of names.
    EXPECT_EQ(frames.size(), plain.size()) << suffix;
    for (const auto& [name, frame] : plain) {
      auto other = frames.find(name);
      ASSERT_NE(other, frames.end()) << name << " is missing at " << suffix;
      // The source size must scale by the density's zoom: a plain 40 x 248 frame at zoom 2 must be
      // 80 x 496.
      EXPECT_EQ(other->second->sourceWidth, frame->sourceWidth * zoom) << name << suffix;
      EXPECT_EQ(other->second->sourceHeight, frame->sourceHeight * zoom) << name << suffix;
    }
  }
}

TEST_F(BakedArt, NoFrameIsBlank) {
  for (const BakedAtlas& baked : atlases()) {
    // Only the -hd atlases are scanned.
    if (baked.suffix != "-hd") continue;
    for (const atlas::FrameEntry& f : baked.frames.frames) {
      int opaque = 0;
      for (int y = f.frame.y; y < f.frame.y + f.frame.height; ++y) {
        for (int x = f.frame.x; x < f.frame.x + f.frame.width; ++x) opaque += baked.texture.image.at(x, y)[3] > 0;
      }
      // More than 1% of the frame must have non-zero alpha. Integer division rounds down, so a 10
      // x 9 frame (90 / 100 = 0) passes with a single visible pixel.
      EXPECT_GT(opaque, f.frame.width * f.frame.height / 100) << baked.name << "/" << f.name << " bakes (nearly) blank";
    }
  }
}

TEST_F(BakedArt, FrameNamesAreUniqueAcrossAtlases) {
  std::map<std::string, std::string> owner;
  for (const BakedAtlas& baked : atlases()) {
    // Only plain atlases are compared, because every density repeats the same names.
    if (!baked.suffix.empty()) continue;
    for (const atlas::FrameEntry& f : baked.frames.frames) {
      // emplace refuses a name already present, and it then points at the first atlas that held
      // it.
      auto [it, fresh] = owner.emplace(f.name, baked.name);
      EXPECT_TRUE(fresh) << f.name << " is in both " << it->second << " and " << baked.name;
    }
  }
}

TEST_F(BakedArt, SkeletonFilesAreConsistentAndDrawOnlyBakedUntrimmedFrames) {
  // Skeleton frames are looked up among the -hd frames.
  const auto frames = art_lint::framesOf(atlases(), "-hd");
  const auto files = skeletonFiles();
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    const std::string id = file.filename().string();
    const json doc = readJson(file);
    ASSERT_TRUE(doc.is_object()) << id << " does not parse";
    std::set<std::string> bones, slots;
    // A parent must be declared before its child; checking against the bones seen so far enforces
    // that order.
    for (const json& bone : doc.at("bones")) {
      if (bone.contains("parent")) {
        EXPECT_TRUE(bones.contains(bone["parent"])) << id << ": parent after child";
      }
      bones.insert(bone.at("name").get<std::string>());
    }
    // This collects the attachment names each slot has in any skin; animation attachment keys are
    // checked against it below.
    std::map<std::string, std::set<std::string>> attachmentsOfSlot;
    for (const json& slot : doc.at("slots")) {
      EXPECT_TRUE(bones.contains(slot.at("bone"))) << id << ": slot on an unknown bone";
      slots.insert(slot.at("name").get<std::string>());
    }
    for (const auto& [skin, skinSlots] : doc.at("skins").items()) {
      for (const auto& [slot, attachments] : skinSlots.items()) {
        EXPECT_TRUE(slots.contains(slot)) << id << ": skin names unknown slot " << slot;
        for (const auto& [name, attachment] : attachments.items()) {
          attachmentsOfSlot[slot].insert(name);
          // A missing "type" means a region, and only region attachments are allowed.
          EXPECT_EQ(attachment.value("type", std::string("region")), "region") << id << "/" << name;
          const std::string frame = frameOf(name, attachment);
          auto baked = frames.find(frame);
          ASSERT_NE(baked, frames.end()) << id << " draws frame \"" << frame << "\", which no atlas holds";
          const atlas::FrameEntry& f = *baked->second;
          EXPECT_EQ(f.sourceColorRect, (atlas::Rect{0, 0, f.sourceWidth, f.sourceHeight}))
              << id << ": frame " << frame << " is trimmed, so the skeleton would stretch it";
          const double frameAspect = double(f.sourceWidth) / f.sourceHeight;
          const double regionAspect = attachment.at("width").get<double>() / attachment.at("height").get<double>();
          // The region must keep its frame's aspect ratio within 2%. On a 100 x 100 frame, a 101 x
          // 100 region passes and a 103 x 100 region fails.
          EXPECT_NEAR(regionAspect / frameAspect, 1.0, 0.02) << id << ": region " << name << " distorts its frame";
        }
      }
    }
    for (const auto& [animation, timelines] : doc.at("animations").items()) {
      // An animation without bone or slot timelines gets an empty object, so the loops below
      // simply do nothing.
      const json boneTimelines = timelines.value("bones", json::object());
      const json slotTimelinesBySlot = timelines.value("slots", json::object());
      for (const auto& [bone, _] : boneTimelines.items()) {
        EXPECT_TRUE(bones.contains(bone)) << id << "/" << animation << " animates unknown bone " << bone;
      }
      for (const auto& [slot, slotTimelines] : slotTimelinesBySlot.items()) {
        EXPECT_TRUE(slots.contains(slot)) << id << "/" << animation << " animates unknown slot " << slot;
        const json attachmentKeys = slotTimelines.value("attachment", json::array());
        for (const json& key : attachmentKeys) {
          // A null attachment name hides the slot, so there is no attachment to look for.
          if (key["name"].is_null()) continue;
          EXPECT_TRUE(attachmentsOfSlot[slot].contains(key["name"].get<std::string>()))
              << id << "/" << animation << " shows an attachment slot " << slot << " does not have";
        }
      }
    }
  }
}

TEST(SkeletonAnimations, EverySkeletonHasTheAnimationsTheGamePlays) {
  // These are the skeleton files and animations the game code plays by name; medals are appended
  // below from data.xml.
  std::vector<std::pair<std::string, std::vector<std::string>>> wanted = {
      {"Ninja.json", {"idle2", "idle3", "jumpstart", "jump2", "fall2", "hit2", "fail2"}},
      {"Hit01.json", {"animation"}},
      {"Aura.json", {"GoodSwipe", "GreatSwipe", "AwesomeSwipe"}},
      {"waves.json", {"waving"}},
      {"Trees.json", {"sway"}},
      {"Blink.json", {"blink"}},
      {"HowToPlay.json", {"animation"}},
  };
  // Medal skeletons and their animations come from the game data.
  const std::string data = readText(kResources / "XML" / "data.xml");
  // Only the opening tag of each Medal element is matched; attribute() returns an empty string for
  // an attribute the tag lacks.
  const std::regex medal("<Medal\\b[^>]*>");
  for (auto it = std::sregex_iterator(data.begin(), data.end(), medal); it != std::sregex_iterator(); ++it) {
    const std::string element = it->str();
    auto attribute = [&](const std::string& key) {
      std::smatch m;
      return std::regex_search(element, m, std::regex("\\b" + key + "=\"([^\"]+)\"")) ? m[1].str() : std::string();
    };
    const std::string file = attribute("file");
    // rfind with position 0 is a starts-with test, and the prefix is then cut off to name the file
    // under Animations.
    ASSERT_EQ(file.rfind("Animations/", 0), 0u) << "medal file " << file << " is not in Animations/";
    wanted.push_back(
        {file.substr(std::string("Animations/").size()), {attribute("appearanimation"), attribute("loopanimation")}});
  }
  for (const auto& [file, animations] : wanted) {
    const json doc = readJson(kResources / "Animations" / file);
    ASSERT_TRUE(doc.is_object()) << file << " is missing or does not parse";
    for (const std::string& animation : animations) {
      EXPECT_TRUE(doc["animations"].contains(animation)) << file << " lacks animation \"" << animation << "\"";
    }
  }
}

// The aura has no completion handler: the game leaves it on its last pose, so that pose must show nothing.
TEST(SkeletonAnimations, AuraEndsInvisible) {
  // For every animation and slot, the final colour is the last colour key. Without keys it is the
  // slot's setup colour, or white "ffffffff" when that too is absent.
  const json doc = readJson(kResources / "Animations" / "Aura.json");
  ASSERT_TRUE(doc.is_object());
  for (const auto& [animation, timelines] : doc.at("animations").items()) {
    for (const json& slot : doc.at("slots")) {
      const std::string name = slot.at("name");
      const json keys =
          timelines.value("slots", json::object()).value(name, json::object()).value("color", json::array());
      const std::string last =
          keys.empty() ? slot.value("color", std::string("ffffffff")) : keys.back().at("color").get<std::string>();
      // Colours are RRGGBBAA hex, so characters 6 and 7 are the alpha; the default white has "ff"
      // and fails.
      EXPECT_EQ(last.substr(6, 2), "00") << animation << " ends with slot " << name << " visible";
    }
  }
}

TEST_F(BakedArt, FramesTheGameCodeAndDataNameAreBaked) {
  const auto frames = art_lint::framesOf(atlases(), "-hd");
  std::set<std::string> wanted = {
      // run
      "bamboo", "bambooRed", "oonigiri", "oonigiri_smoke", "swoosh", "hurteffect", "hits", "plus", "overdrive", "smoke",
      "overdrive_smoke", "supermeter", "okbutton", "ok",
      // menus and popup
      "corner48", "tiphead", "logo", "howToPlayScroll", "button_share", "button_achievements", "button_leaderboards",
      "button_feedback", "button_newsletter", "no_medal", "achievements_bg", "achievementglow",
      "achievementWindow_achievementsButton", "achievementWindow_shareButton", "achievementWindow_okButton",
      "purkkaframe",
      // scenery
      "stars", "moon", "mountains", "bush01", "bush02", "pond", "backgroundBamboos", "cloud01", "cloud02", "cloud03",
      "cloud04", "cloud05"};
  // The names come from image-like attributes in data.xml and achievement identifiers in
  // achievements.xml.
  const auto dataFrames =
      valuesIn(readText(kResources / "XML" / "data.xml"), {"image", "sequenceimage", "geteffect", "followparticle"});
  const auto icons = valuesIn(readText(kResources / "XML" / "achievements.xml"), {"identifier"});
  // These guard against a missing file or a changed format leaving the regexes to find nothing,
  // which would let the check pass vacuously.
  EXPECT_FALSE(dataFrames.empty());
  EXPECT_FALSE(icons.empty());
  wanted.insert(dataFrames.begin(), dataFrames.end());
  wanted.insert(icons.begin(), icons.end());
  for (const std::string& name : wanted) EXPECT_TRUE(frames.contains(name)) << "no baked frame \"" << name << "\"";
}

// A paint reference to a gradient the file does not define renders as nothing, silently: the frame bakes blank.
TEST(ArtSources, EveryPaintReferenceIsDefinedInItsFile) {
  // Default.svg plus every .svg anywhere under Art.
  std::vector<fs::path> sources = {kResources / "Default.svg"};
  for (const auto& entry : fs::recursive_directory_iterator(kResources / "Art")) {
    if (entry.path().extension() == ".svg") sources.push_back(entry.path());
  }
  // This captures the id in each url(#id). The definition is found by a plain search for id="..."
  // anywhere in the same file.
  const std::regex reference("url\\(#([^)]+)\\)");
  for (const fs::path& source : sources) {
    const std::string svg = readText(source);
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), reference); it != std::sregex_iterator(); ++it) {
      const std::string id = (*it)[1];
      EXPECT_NE(svg.find("id=\"" + id + "\""), std::string::npos) << source.filename() << " uses undefined #" << id;
    }
  }
}

TEST_F(BakedArt, HudAndSceneryFramesHaveTheSizesTheLayoutAssumes) {
  const auto frames = art_lint::framesOf(atlases(), "");
  // A missing frame reports 0 x 0, so the size checks fail instead of dereferencing end().
  auto size = [&](const std::string& name) {
    auto it = frames.find(name);
    return it == frames.end() ? std::pair(0, 0) : std::pair(it->second->sourceWidth, it->second->sourceHeight);
  };
  // The meter bar (159 x 12 at (5, 1.5)) must fit inside the frame art.
  EXPECT_GE(size("supermeter").first, 5 + 159);
  EXPECT_GE(size("supermeter").second, 14);
  // The pole sinks by up to 122 points; the bushes stand on solid blocks 94 points deep and sway 5 degrees.
  EXPECT_GE(size("bamboo").second, 122);
  // Pair equality compares width and height together.
  EXPECT_EQ(size("bambooRed"), size("bamboo"));
  // Each bush must be at least 384 + 20 + 20 = 424 points wide.
  for (const char* bush : {"bush01", "bush02"}) EXPECT_GE(size(bush).first, 384 + 20 + 20) << bush;
  for (int i = 1; i <= 5; ++i) EXPECT_LE(size("cloud0" + std::to_string(i)).second, 55) << "cloud0" << i;
  // The how-to-play button sits under the tap-to-play text; the popup holds texts up to 410 points high.
  EXPECT_LE(size("howToPlayScroll").second, 15);
  EXPECT_GE(size("achievements_bg").second, 425);
  EXPECT_GE(size("achievements_bg").first, 300);
}

// Opaque where the layout needs solid colour: the bushes' lower 94 points stand in front of their colour blocks.
TEST_F(BakedArt, BushesAreSolidInTheirLowest94Points) {
  for (const BakedAtlas& baked : atlases()) {
    if (baked.suffix != "-hd") continue;
    for (const atlas::FrameEntry& f : baked.frames.frames) {
      if (f.name != "bush01" && f.name != "bush02") continue;
      // 94 points at -hd are 188 pixels, less 2, giving 186 rows that must be solid.
      const int solidRows = 94 * 2 - 2;  // -hd pixels, minus the anti-aliased edge row
      int holes = 0;
      // Rows are counted in untrimmed source coordinates, ending at the bottom of the source
      // image.
      for (int y = f.sourceHeight - solidRows; y < f.sourceHeight; ++y) {
        // This converts a source row to a texture row by subtracting the trim's top. A row that
        // the trim cut away was clear, so it counts as a hole.
        const int ty = f.frame.y + y - f.sourceColorRect.y;
        if (ty < f.frame.y || ty >= f.frame.y + f.frame.height) {
          ++holes;
          continue;
        }
        // Two columns are skipped at each side for anti-aliased edges; any alpha below 255 is a
        // hole.
        for (int x = 2; x < f.frame.width - 2; ++x) holes += baked.texture.image.at(f.frame.x + x, ty)[3] < 255;
      }
      EXPECT_EQ(holes, 0) << f.name;
    }
  }
}

}  // namespace

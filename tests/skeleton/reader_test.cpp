/*
 * Checks SkeletonJson. It reads the figure.json fixture into SkeletonData, computes the setup pose
 * and the world transforms derived from it, and scales every length. It also reads newer export
 * forms and reports exact error text for malformed and truncated input. readFixture and readText
 * give a reader with PlainAttachmentLoader. ImagesOnlyLoader takes its place to record and refuse
 * attachment requests. The region helper finds an attachment in the default skin by slot and key
 * and casts it to a region, so a non-region attachment throws std::bad_cast.
 */
#include <gtest/gtest.h>

#include <set>

#include "os/files.h"
#include "skeleton/bounding_box_attachment.h"
#include "skeleton/region_attachment.h"
#include "skeleton/skeleton.h"
#include "skeleton_fixtures.h"

using namespace skeleton;
using skeleton_fixtures::fixturePath;
using skeleton_fixtures::readFixture;
using skeleton_fixtures::readText;

namespace {
const RegionAttachment& region(const SkeletonData& data, const char* slot, const char* name) {
  // findSlot turns the slot name into the index the skin keys attachments by.
  const Attachment* attachment = data.defaultSkin->attachment(data.findSlot(slot), name);
  EXPECT_NE(attachment, nullptr) << slot << "/" << name;
  return dynamic_cast<const RegionAttachment&>(*attachment);
}
}  // namespace

// Bones and slots keep their file order and refer to each other by index, with -1 for a bone
// without a parent.
TEST(SkeletonJson, ReadsBonesSlotsSkinsEventsAndAnimationsInFileOrder) {
  auto data = readFixture("figure.json");
  ASSERT_TRUE(data);
  ASSERT_EQ(data->bones.size(), 3u);
  EXPECT_EQ(data->bones[2].name, "arm");
  EXPECT_EQ(data->bones[2].parent, 1);
  EXPECT_EQ(data->bones[0].parent, -1);
  ASSERT_EQ(data->slots.size(), 3u);
  EXPECT_EQ(data->slots[1].bone, 2);
  EXPECT_EQ(data->slots[1].attachment, "arm");
  EXPECT_EQ(data->slots[2].attachment, "");
  // Colour bytes become fractions of 255, so a channel of 128 reads as 128 / 255.
  EXPECT_FLOAT_EQ(data->slots[1].color.g, 128 / 255.0f);
  EXPECT_FLOAT_EQ(data->slots[1].color.a, 128 / 255.0f);
  EXPECT_FLOAT_EQ(data->slots[0].color.a, 1);
  ASSERT_NE(data->defaultSkin, nullptr);
  ASSERT_NE(data->findSkin("winter"), nullptr);
  // The attachment keeps its own name; the skin keys it by the file's key.
  EXPECT_EQ(region(*data, "arm", "arm").name(), "parts/left/arm");
  EXPECT_EQ(region(*data, "arm", "fist").name(), "fist");
  ASSERT_NE(data->findEvent("step"), nullptr);
  EXPECT_EQ(data->findEvent("step")->stringValue, "left");
  ASSERT_NE(data->findAnimation("wave"), nullptr);
  // An unknown animation name gives null rather than an error.
  EXPECT_FLOAT_EQ(data->findAnimation("wave")->duration(), 1);
  EXPECT_EQ(data->findAnimation("missing"), nullptr);
}

TEST(SkeletonJson, SetupPoseHasWorldTransformsAndCorners) {
  auto data = readFixture("figure.json");
  ASSERT_TRUE(data);
  Skeleton figure(data);
  const Bone& arm = *figure.findBone("arm");
  // These are world values after the setup pose's transforms: the arm sits at (0, 50), turned 0,
  // with scale 2.
  EXPECT_NEAR(arm.worldX(), 0, 1e-4);
  EXPECT_NEAR(arm.worldY(), 50, 1e-4);
  EXPECT_NEAR(arm.worldRotation(), 0, 1e-4);
  EXPECT_NEAR(arm.worldScaleX(), 2, 1e-4);
  // The arm's 4x20 rectangle, turned a quarter on its bone, then stretched twice along the bone's x.
  figure.setPosition(5, 7);
  float corners[8];
  // The skeleton's position (5, 7) is added to every corner, which is why the expected x values
  // start at 5.
  region(*data, "arm", "arm").computeWorldVertices(figure.x(), figure.y(), arm, corners);
  const float expected[8] = {45, 55, 5, 55, 5, 59, 45, 59};  // bottom left, top left, top right, bottom right
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(corners[i], expected[i], 1e-4) << i;
  // The setup attachment is the default skin's "arm" entry for slot index 1.
  EXPECT_EQ(figure.findSlot("arm")->attachment(), data->defaultSkin->attachment(1, "arm"));
  EXPECT_EQ(figure.findSlot("hat")->attachment(), nullptr);
}

TEST(SkeletonJson, ScaleMultipliesEveryLength) {
  auto data = readFixture("figure.json", 0.5f);
  ASSERT_TRUE(data);
  // At scale 0.5 the body's y of 10 reads as 5 and the arm's x of 40 as 20; every length is halved
  // as it is read.
  EXPECT_FLOAT_EQ(data->bones[1].y, 5);
  EXPECT_FLOAT_EQ(data->bones[1].length, 20);
  EXPECT_FLOAT_EQ(data->bones[2].x, 20);
  EXPECT_FLOAT_EQ(data->width, 50);
  const RegionAttachment::Placement& arm = region(*data, "arm", "arm").placement();
  EXPECT_FLOAT_EQ(arm.x, 5);
  EXPECT_FLOAT_EQ(arm.width, 2);
  EXPECT_FLOAT_EQ(arm.height, 10);
  EXPECT_FLOAT_EQ(arm.rotation, 90);  // angles and scale factors are not lengths
  EXPECT_FLOAT_EQ(data->bones[2].scaleX, 2);
  Skeleton figure(data);
  data->findAnimation("wave")->apply(figure, -1, 0.5f, false, nullptr);
  // Body translation to (10, 6) at 0.5 seconds becomes (5, 3) at half scale.
  EXPECT_FLOAT_EQ(figure.findBone("body")->x, 5);  // translate keys are lengths too
  EXPECT_FLOAT_EQ(figure.findBone("body")->y, 3);

  // Scale 0 still reads successfully and collapses every length to 0.
  auto flat = readFixture("figure.json", 0);
  ASSERT_TRUE(flat);
  EXPECT_FLOAT_EQ(region(*flat, "arm", "arm").placement().width, 0);
}

// The newer forms covered here are a "transform" keyword in place of inherit flags, six-digit
// colours, skins as a named array, "rgba" and "value" keys, numeric curves with "c3", and
// "drawOrder" spelled in camel case.
TEST(SkeletonJson, ReadsTheLaterExportForms) {
  auto data = readText(R"({
    "bones": [{"name": "root"}, {"name": "tip", "parent": "root", "transform": "noScale"}],
    "slots": [{"name": "a", "bone": "root"}, {"name": "b", "bone": "tip", "color": "ff0000"}],
    "skins": [{"name": "default", "attachments": {"a": {"a": {"width": 2, "height": 2}}}}, {"name": "empty"}],
    "animations": {"go": {
      "bones": {"tip": {"rotate": [{"value": 10}, {"time": 2, "value": 30, "curve": 0.25, "c3": 0.75}]}},
      "slots": {"b": {"rgba": [{"color": "00ff00ff"}]}},
      "drawOrder": [{"offsets": [{"slot": "a", "offset": 1}]}]
    }}})");
  ASSERT_TRUE(data);
  // "noScale" turns off scale inheritance while keeping rotation inheritance.
  EXPECT_FALSE(data->bones[1].inheritScale);
  EXPECT_TRUE(data->bones[1].inheritRotation);
  EXPECT_FLOAT_EQ(data->slots[1].color.r, 1);
  // A six-digit colour has no alpha byte, so alpha reads as 1.
  EXPECT_FLOAT_EQ(data->slots[1].color.a, 1);
  ASSERT_NE(data->defaultSkin, nullptr);
  EXPECT_NE(data->defaultSkin->attachment(0, "a"), nullptr);
  EXPECT_NE(data->findSkin("empty"), nullptr);
  Skeleton skeleton(data);
  const Animation& go = *data->findAnimation("go");
  EXPECT_FLOAT_EQ(go.duration(), 2);
  go.apply(skeleton, -1, 0, false, nullptr);  // keys without a time sit at 0
  EXPECT_FLOAT_EQ(skeleton.bones()[1].rotation, 10);
  EXPECT_FLOAT_EQ(skeleton.slots()[1].color().g, 1);
  // Offset 1 moves slot "a" one place later, so the order a b becomes b a.
  EXPECT_EQ(skeleton.drawOrder()[0]->data().name, "b");
  go.apply(skeleton, 0, 1, false, nullptr);  // the symmetric curve passes the middle at the middle
  EXPECT_NEAR(skeleton.bones()[1].rotation, 20, 1e-3);
}

// Lookup failures are bare messages naming the missing thing, while format problems start with
// "Invalid skeleton file: ". The draw order cases move a slot past the end of the order: offset 1
// for the only slot, and the largest int for the second of two slots.
TEST(SkeletonJson, BadFilesGiveNoDataAndTheReason) {
  const std::string bones = R"("bones": [{"name": "root"}])";
  const std::string slot = R"("slots": [{"name": "s", "bone": "root"}])";
  const struct Case {
    std::string json;
    std::string error;  // the whole text, or its beginning when it ends in "..."
  } cases[] = {
      {"", "Invalid JSON: ..."},
      {"[1, 2]", "Invalid skeleton file: the file is not a JSON object"},
      // An event's integer beyond an int (found by fuzzing).
      {R"({"events": {"tick": {"int": 1e40}}})", "Invalid skeleton file: \"int\" is out of range"},
      {R"({"bones": [{"name": "a", "parent": "ghost"}]})", "Parent bone not found: ghost"},
      {"{" + bones + R"(, "slots": [{"name": "s", "bone": "ghost"}]})", "Slot bone not found: ghost"},
      {"{" + bones + "," + slot + R"(, "skins": {"default": {"ghost": {}}}})", "Skin slot not found: ghost"},
      {"{" + bones + "," + slot + R"(, "skins": {"default": {"s": {"m": {"type": "mesh"}}}}})",
       "Unknown attachment type: mesh"},
      {"{" + bones + "," + slot + R"(, "skins": {"default": {"s": {"b": {"type": "boundingbox",
         "vertexCount": 3, "vertices": [3, 0, 0, 1, 1, 1, 1, 0, 2, 0]}}}}})",
       "Unsupported bounding box vertices: b"},
      {"{" + bones + R"(, "animations": {"a": {"bones": {"ghost": {}}}}})", "Bone not found: ghost"},
      {"{" + bones + R"(, "animations": {"a": {"slots": {"ghost": {}}}}})", "Slot not found: ghost"},
      {"{" + bones + R"(, "animations": {"a": {"events": [{"name": "ghost"}]}}})", "Event not found: ghost"},
      {"{" + bones + "," + slot +
           R"(, "animations": {"a": {"draworder": [{"offsets": [{"slot": "s", "offset": 1}]}]}}})",
       "Invalid draw order offset: s"},
      // Draw order offsets beyond an int, and at its end (found by fuzzing).
      {"{" + bones + "," + slot +
           R"(, "animations": {"a": {"draworder": [{"offsets": [{"slot": "s", "offset": 1e40}]}]}}})",
       "Invalid skeleton file: \"offset\" is out of range"},
      {"{" + bones + R"(, "slots": [{"name": "s", "bone": "root"}, {"name": "t", "bone": "root"}],
         "animations": {"a": {"draworder": [{"offsets": [{"slot": "t", "offset": 2147483647}]}]}}})",
       "Invalid draw order offset: t"},
      {R"({"bones": [{"name": "root", "x": "ten"}]})", R"(Invalid skeleton file: "x" is not a number)"},
      {"{" + bones + R"(, "slots": [{"name": "s", "bone": "root", "color": "red"}]})",
       R"(Invalid skeleton file: "color" is not a colour: red)"},
      {"{" + bones + R"(, "animations": {"a": {"bones": {"root": {"rotate": [{"curve": "bouncy"}]}}}}})",
       "Invalid skeleton file: unknown curve: bouncy"},
      {R"({"bones": {"name": "root"}})", R"(Invalid skeleton file: "bones" is not an array)"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(readText(c.json, &error)) << c.json;
    // Only the text before the three dots is compared, so a parser message can carry any detail
    // after it.
    if (c.error.ends_with("...")) {
      EXPECT_TRUE(error.starts_with(c.error.substr(0, c.error.size() - 3))) << error;
    } else {
      EXPECT_EQ(error, c.error) << c.json;
    }
  }
}

TEST(SkeletonJson, EveryTruncationOfAGoodFileFailsCleanly) {
  const std::string whole = *os::readFile(fixturePath("figure.json"));
  // Writing length + 2 < size keeps the size_t from wrapping below 0. Only prefixes of at most
  // size - 3 characters are tried, and a file shorter than 3 characters gives no iterations.
  for (size_t length = 0; length + 2 < whole.size(); ++length) {
    std::string error;
    EXPECT_FALSE(readText(whole.substr(0, length), &error)) << length;
    // A failed read must always explain itself.
    EXPECT_FALSE(error.empty()) << length;
  }
}

TEST(SkeletonJson, UnreadableFileIsReported) {
  SkeletonJson reader(std::make_unique<PlainAttachmentLoader>());
  // A file that cannot be read fails the same way as bad content, through error().
  EXPECT_FALSE(reader.readSkeletonDataFile("/nonexistent/ninja.json"));
  EXPECT_EQ(reader.error(), "Unable to read skeleton file: /nonexistent/ninja.json");
}

// A loader as a renderer writes one: regions only, from a fixed set of images.
class ImagesOnlyLoader : public AttachmentLoader {
 public:
  std::set<std::string> images = {"parts/left/arm", "body", "fist", "hat", "mitten"};
  std::vector<std::string> seen;

  // Each request is recorded as "name|path" before any refusal. Non-region types and names outside
  // images fail through setError with a null result.
  std::unique_ptr<Attachment> newAttachment(const Skin&, AttachmentType type, const std::string& name,
                                            const std::string& path) override {
    seen.push_back(name + "|" + path);
    if (type != AttachmentType::Region) {
      // The message holds the enum's numeric value, which is why a bounding box shows as 1 below.
      setError("Unknown attachment type: ", std::to_string(static_cast<int>(type)));
      return nullptr;
    }
    if (!images.contains(name)) {
      setError("Region not found: ", name);
      return nullptr;
    }
    return std::make_unique<RegionAttachment>(name);
  }
};

TEST(SkeletonJson, TheLoaderMakesAttachmentsAndItsErrorStopsTheRead) {
  auto loader = std::make_unique<ImagesOnlyLoader>();
  // The reader takes ownership of the loader, so this reference is kept to inspect and change it
  // while the reader holds it.
  ImagesOnlyLoader& images = *loader;
  SkeletonJson reader(std::move(loader));
  ASSERT_TRUE(reader.readSkeletonDataFile(fixturePath("figure.json"))) << reader.error();
  EXPECT_TRUE(reader.error().empty());
  // For a region with no separate path the path equals the name.
  EXPECT_NE(std::find(images.seen.begin(), images.seen.end(), "parts/left/arm|parts/left/arm"), images.seen.end());

  // The same reader and loader are reused; the loader's refusal stops the read and its message
  // becomes the reader's error.
  images.images.erase("fist");
  EXPECT_FALSE(reader.readSkeletonDataFile(fixturePath("figure.json")));
  EXPECT_EQ(reader.error(), "Region not found: fist");

  const std::string boxed = R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
      "skins": {"default": {"s": {"box": {"type": "boundingbox", "vertices": [0, 0, 1, 0, 1, 1]}}}}})";
  EXPECT_FALSE(reader.readSkeletonData(boxed));
  EXPECT_EQ(reader.error(), "Unknown attachment type: 1");

  SkeletonJson plain(std::make_unique<PlainAttachmentLoader>());
  plain.setScale(2);
  // Scale 2 doubles the bounding box vertices as they are read, so {0, 0, 1, 0, 1, 1} becomes {0,
  // 0, 2, 0, 2, 2}.
  auto data = plain.readSkeletonData(boxed);
  ASSERT_TRUE(data) << plain.error();
  const auto& box = dynamic_cast<const BoundingBoxAttachment&>(*data->defaultSkin->attachment(0, "box"));
  EXPECT_EQ(box.vertices(), (std::vector<float>{0, 0, 2, 0, 2, 2}));
}

// The readers of the bundle's atlas formats and the caches built on them: good files load exactly, every kind
// of broken file is one log line and no texture or frame.
#include <gtest/gtest.h>
#include <zlib.h>

#include <optional>
#include <thread>

#include "engine/image.h"
#include "engine/property_list.h"
#include "engine/pvr_ccz.h"
#include "engine/render_fixture.h"
#include "engine/sprite_frame_cache.h"
#include "engine/test_atlas.h"
#include "engine/texture_cache.h"
#include "os/files.h"
#include "os/log.h"
#include "os/main_queue.h"
#include "os/paths.h"
#include "support/log_capture.h"
#include "support/threads_at_once.h"

namespace {

using engine::Color4B;
using engine::Image;
using render_testing::cczContainer;
using render_testing::pvrCczBytes;
using render_testing::pvrPayload;

// Every pixel differs from its neighbours, so a swapped, flipped or shifted pixel shows up in an
// exact comparison. Red and green wrap modulo 256 from x or y = 7 on, and alpha falls by one per
// column.
Image gradientImage(int width, int height) {
  return render_testing::imageOf(width, height, [](int x, int y) {
    return Color4B(static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 40), 7, static_cast<uint8_t>(255 - x));
  });
}

// The pixels must come back byte for byte as written, for both flag values. This shows the reader
// neither flips rows nor changes premultiplied colours.
TEST(PvrCczReader, ReadsPixelsTopDownWithThePremultipliedFlag) {
  const Image source = gradientImage(5, 3);
  for (bool premultiplied : {true, false}) {
    const auto image = engine::decodePvrCcz(pvrCczBytes(source, premultiplied), "test");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 5);
    EXPECT_EQ(image->height, 3);
    EXPECT_EQ(image->premultiplied, premultiplied);
    EXPECT_EQ(image->pixels, source.pixels);
  }
}

// Works on a copy, so a single good file can be damaged in several different ways.
std::string withByte(std::string bytes, size_t at, char value) {
  bytes.replace(at, 1, 1, value);
  return bytes;
}

// Overwrites header field number `field` at byte field * 4 in little-endian order; for example,
// field 5 (the pixel byte count) occupies bytes 20 to 23.
std::string withLittle32(std::string payload, size_t field, uint32_t value) {
  for (int i = 0; i < 4; ++i) payload[field * 4 + i] = static_cast<char>((value >> (8 * i)) & 0xff);
  return payload;
}

// A file a reader refuses, and why (the end of its one log line), where the test checks it.
struct BrokenFile {
  // Names the case in assertion messages.
  const char* what;
  std::string bytes;
  // Only the PNG test compares this text; the pvr.ccz cases leave it empty.
  const char* why = "";
};

// Each case breaks exactly one rule of a 4 x 4 premultiplied file. Its payload is 52 + 64 = 116
// bytes, so changing byte 15 declares 120 or 112 instead. Bytes 20 and 21 lie inside the zlib
// stream, just past the 16-byte header. "zero width" also sets the byte count to 0 so that only
// the width is wrong. "pixels missing" keeps the header, which still claims 64 bytes of pixels.
std::vector<BrokenFile> brokenPvrCczFiles() {
  const Image source = gradientImage(4, 4);
  const std::string good = pvrCczBytes(source, true);
  const std::string payload = pvrPayload(source, true);
  return {
      {"empty file", ""},
      {"wrong magic", withByte(good, 0, 'X')},
      {"unknown compression", cczContainer(payload, 1)},
      {"truncated stream", good.substr(0, good.size() - 20)},
      {"corrupt stream", withByte(withByte(good, 20, '\x55'), 21, '\x55')},
      {"declared length too long", withByte(good, 15, static_cast<char>(good[15] + 4))},
      {"declared length too short", withByte(good, 15, static_cast<char>(good[15] - 4))},
      {"data length not w*h*4", cczContainer(withLittle32(payload, 5, 60))},
      {"zero width", cczContainer(withLittle32(withLittle32(payload, 2, 0), 5, 0))},
      {"width above 8192", cczContainer(withLittle32(payload, 2, 9000))},
      {"wrong header length", cczContainer(withLittle32(payload, 0, 44))},
      {"wrong tag", cczContainer(withLittle32(payload, 11, 0x21525651))},
      {"not RGBA8888", cczContainer(withLittle32(payload, 4, 0x8010))},
      {"pixels missing", cczContainer(payload.substr(0, 52))},
  };
}

// A fresh capture for each case means each failure must produce exactly one line, and that line
// must name the file passed in.
TEST(PvrCczReader, RejectsEveryBrokenFileWithOneLogLine) {
  for (const BrokenFile& c : brokenPvrCczFiles()) {
    testing_support::LogCapture log;
    EXPECT_FALSE(engine::decodePvrCcz(c.bytes, "broken.pvr.ccz")) << c.what;
    ASSERT_EQ(log.lines().size(), 1u) << c.what;
    EXPECT_NE(log.lines()[0].find("broken.pvr.ccz"), std::string::npos) << c.what;
  }
}

TEST(PvrCczReader, RefusesALengthTheFileCannotHoldBeforeAllocatingIt) {
  // 20 bytes declaring a 8192 x 8192 texture: 256 MiB that four bytes of zlib stream can never fill.
  const auto bytes = os::readFile(ZORPA_FUZZ_REGRESSIONS "/pvr_ccz/header_declares_256_mib.pvr.ccz");
  // The fixture is a 16-byte header plus a 4-byte stream; 8192 * 8192 * 4 bytes is the 256 MiB it
  // declares.
  ASSERT_TRUE(bytes);
  ASSERT_EQ(bytes->size(), 20u);
  testing_support::LogCapture log;
  EXPECT_FALSE(engine::decodePvrCcz(*bytes, "huge.pvr.ccz"));
  EXPECT_TRUE(log.contains("huge.pvr.ccz: payload length larger than the file can hold"));
}

// Big-endian, as PNG stores every integer.
std::string big32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

std::string pngChunk(const char* type, const std::string& data) {
  const std::string typed = type + data;
  // The CRC covers the type and the data but not the length, and the length counts only the data.
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
  // Chunk layout: length, type, data, CRC.
  return big32(uint32_t(data.size())) + typed + big32(uint32_t(crc));
}

// A PNG with the given header fields, extra chunks before the image data, and rows of raw samples (filter 0 added).
std::string pngOf(uint32_t width, uint32_t height, uint8_t depth, uint8_t colorType, const std::string& extra,
                  const std::vector<std::string>& rows, uint8_t interlace = 0) {
  std::string raw;
  // Each row is prefixed with a filter byte of 0, so its samples go into the stream unchanged.
  for (const std::string& row : rows) raw += '\0' + row;
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string compressed(size, '\0');
  compress(reinterpret_cast<Bytef*>(compressed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
           static_cast<uLong>(raw.size()));
  compressed.resize(size);
  // The two zero bytes are the compression and filter methods; interlace is the last field.
  const std::string header =
      big32(width) + big32(height) + std::string{char(depth), char(colorType), 0, 0, char(interlace)};
  return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + extra + pngChunk("IDAT", compressed) +
         pngChunk("IEND", "");
}

// Lets expected pixels be written as a plain list of bytes.
engine::PixelBytes rgba(std::initializer_list<uint8_t> bytes) { return bytes; }

// Each case decodes to two pixels in one row. The colour key (1,2,3) makes only the first RGB
// pixel transparent. The 1-bit byte 0x40 reads as bits 0 then 1, giving black then white. The
// 16-bit case keeps the high byte of each sample. The 2-bit byte 0x40 is index 1, then index 0.
// The short tRNS sets alpha only for entry 0, so entry 1 stays 255.
TEST(PngReader, ConvertsEveryKindOfPixelToStraightRgba) {
  const struct {
    const char* what;
    std::string bytes;
    engine::PixelBytes pixels;  // two pixels, one row
  } cases[] = {
      {"RGBA, 8 bits", pngOf(2, 1, 8, 6, "", {"\x10\x20\x30\x40\x50\x60\x70\x80"}),
       rgba({0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80})},
      {"RGB with a colour key",
       pngOf(2, 1, 8, 2, pngChunk("tRNS", std::string("\0\x01\0\x02\0\x03", 6)), {"\x01\x02\x03\x01\x02\x04"}),
       rgba({1, 2, 3, 0, 1, 2, 4, 255})},
      {"grey, 1 bit", pngOf(2, 1, 1, 0, "", {"\x40"}), rgba({0, 0, 0, 255, 255, 255, 255, 255})},
      {"grey and alpha, 16 bits: the high bytes", pngOf(2, 1, 16, 4, "", {"\x12\xff\x34\xff\xab\x01\xcd\x01"}),
       rgba({0x12, 0x12, 0x12, 0x34, 0xab, 0xab, 0xab, 0xcd})},
      {"palette, 2 bits, with transparency",
       pngOf(2, 1, 2, 3, pngChunk("PLTE", "\x01\x02\x03\x04\x05\x06") + pngChunk("tRNS", "\x80"), {"\x40"}),
       rgba({4, 5, 6, 255, 1, 2, 3, 0x80})},
      {"palette, 8 bits", pngOf(2, 1, 8, 3, pngChunk("PLTE", "\x01\x02\x03\x04\x05\x06"), {std::string("\x01\0", 2)}),
       rgba({4, 5, 6, 255, 1, 2, 3, 255})},
  };
  for (const auto& c : cases) {
    testing_support::LogCapture log;
    const auto image = engine::decodePNG(c.bytes, "kind.png");
    // On failure, the message shows the reader's first log line.
    ASSERT_TRUE(image) << c.what << ": " << (log.lines().empty() ? "" : log.lines()[0]);
    EXPECT_EQ(image->width, 2) << c.what;
    EXPECT_EQ(image->height, 1) << c.what;
    EXPECT_EQ(image->pixels, c.pixels) << c.what;
  }
}

std::string withFlippedByte(std::string bytes, size_t at) {
  // An XOR with 0x55 always changes the byte.
  bytes[at] = static_cast<char>(bytes[at] ^ 0x55);
  return bytes;
}

std::vector<BrokenFile> damagedPngFiles() {
  // When the fixture cannot be read it becomes empty bytes, and its expected message then does not
  // match.
  const std::string fuzzed = os::readFile(ZORPA_FUZZ_REGRESSIONS "/png/chunk_length_beyond_file.png").value_or("");
  const std::string palette = pngChunk("PLTE", "\x01\x02\x03\x04\x05\x06");
  // Layout: an 8-byte signature, then IHDR as length, type, 13 bytes of data and CRC, ending at
  // byte 33. Byte 29 is therefore the first byte of the IHDR CRC.
  const std::string good = pngOf(2, 1, 8, 6, "", {std::string(8, '\x7f')});
  const size_t idatData = good.find("IDAT") + 4;
  // The trailing IEND chunk is 12 bytes and the IDAT CRC is 4, so what remains between them is the
  // stream.
  const size_t idatLength = good.size() - 12 - idatData - 4;
  // The zlib stream's checksum (its last byte) wrong, with a chunk CRC that matches the changed stream.
  const std::string badAdler = good.substr(0, idatData - 8) +
                               pngChunk("IDAT", withFlippedByte(good.substr(idatData, idatLength), idatLength - 1)) +
                               pngChunk("IEND", "");
  // The first tEXt case flips byte 11, the first byte of that chunk's CRC (4 + 4 + 3 bytes in).
  // The 8-bit palette has two colours, so index 2 is past its end. The one-colour palette makes
  // the second 1-bit index, 1, out of range.
  return {
      {"a chunk declaring 2 GB in a 75-byte file (found by fuzzing)", fuzzed, "IDAT: chunk data is too large"},
      {"wider than a texture", pngOf(8193, 1, 8, 6, "", {std::string(8193 * 4, '\0')}),
       "Invalid IHDR data (Image width exceeds user limit in IHDR)"},
      {"8192 x 8192 from a few bytes of data", pngOf(8192, 8192, 8, 6, "", {""}), "image data too short for its size"},
      {"no header first", good.substr(0, 8) + good.substr(33), "IDAT: Missing IHDR before IDAT"},
      {"another format", "GIF89a\x01\x02\x03\x04", "Not a PNG file"},
      {"cut short", good.substr(0, good.size() - 20), "file cut short"},
      {"a bad CRC in the header", withFlippedByte(good, 29), "IHDR: CRC error"},
      {"a bad CRC in a text chunk",
       pngOf(2, 1, 8, 6, withFlippedByte(pngChunk("tEXt", std::string("a\0b", 3)), 11), {std::string(8, '\x7f')}),
       "tEXt: CRC error"},
      {"a bad zlib checksum", badAdler, "IDAT: incorrect data check"},
      {"an 8-bit index past a short palette", pngOf(2, 1, 8, 3, palette, {std::string("\x01\x02", 2)}),
       "palette index past the palette"},
      {"a 1-bit index past a one-colour palette", pngOf(2, 1, 1, 3, pngChunk("PLTE", "\x01\x02\x03"), {"\x40"}),
       "palette index past the palette"},
      {"a palette image without its palette", pngOf(2, 1, 8, 3, "", {std::string(2, '\0')}),
       "IDAT: Missing PLTE before IDAT"},
  };
}

TEST(PngReader, RefusesEveryDamagedFileWithOneLineBeforeAllocatingWhatItClaims) {
  for (const BrokenFile& c : damagedPngFiles()) {
    testing_support::LogCapture log;
    EXPECT_FALSE(engine::decodePNG(c.bytes, "damaged.png")) << c.what;
    // The whole log must be exactly one line: the fixed prefix, the file name and the expected
    // reason.
    EXPECT_EQ(log.lines(), std::vector<std::string>{std::string("#Error: cannot decode image damaged.png: ") + c.why})
        << c.what;
  }
}

TEST(PngReader, DecodesWhatItWrote) {
  const Image source = gradientImage(7, 5);
  // writePNG must create a file that decodePNG then reads back to identical size and pixels.
  const auto file = os::Paths::dataDir() / "png_reader_round_trip.png";  // this process's own folder
  ASSERT_TRUE(engine::writePNG(source, file));
  const auto bytes = os::readFile(file);
  ASSERT_TRUE(bytes);
  const auto image = engine::decodePNG(*bytes, "round_trip.png");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 7);
  EXPECT_EQ(image->height, 5);
  EXPECT_EQ(image->pixels, source.pixels);
  std::filesystem::remove(file);
}

// The launch decodes its atlases on every core. Every broken file and a good one of each format decoded on several
// threads at once: each decode gets the image and the lines it gets alone, and the race checker's build of this
// test sees any state of libpng or zlib written from two threads.
TEST(ImageDecodersOnSeveralThreads, EachDecodeGetsWhatItGetsAlone) {
  // One decode's result, together with the log lines that only this decode wrote.
  struct Decode {
    std::optional<Image> image;
    std::vector<std::string> lines;
  };
  // Order: broken pvr.ccz, damaged PNG, then one good file of each format. The last check depends
  // on the good files coming last.
  std::vector<std::pair<std::string, bool>> files;  // the bytes, and whether they are a pvr.ccz
  for (BrokenFile& c : brokenPvrCczFiles()) files.emplace_back(std::move(c.bytes), true);
  for (BrokenFile& c : damagedPngFiles()) files.emplace_back(std::move(c.bytes), false);
  files.emplace_back(pvrCczBytes(gradientImage(6, 4), true), true);
  files.emplace_back(pngOf(2, 1, 8, 6, "", {std::string(8, '\x7f')}), false);
  // Each call to decodeAll decodes every file in order and collects each file's log lines around
  // that one call alone.
  const auto decodeAll = [&] {
    std::vector<Decode> decodes;
    for (const auto& [bytes, isPvrCcz] : files) {
      Decode& d = decodes.emplace_back();
      d.lines = os::collectLogLines([&] {
        d.image = isPvrCcz ? engine::decodePvrCcz(bytes, "atlas.pvr.ccz") : engine::decodePNG(bytes, "image.png");
      });
    }
    return decodes;
  };
  // The single-threaded run is the reference the concurrent runs must match.
  const std::vector<Decode> alone = decodeAll();

  constexpr int kThreads = 4;
  // Results are indexed by thread, as the loop below reads them.
  const std::vector<std::vector<Decode>> atOnce =
      testing_support::resultsOnThreadsAtOnce(kThreads, [&](int) { return decodeAll(); });

  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(atOnce[t].size(), alone.size());
    for (size_t i = 0; i < alone.size(); ++i) {
      SCOPED_TRACE("thread " + std::to_string(t) + ", file " + std::to_string(i));
      EXPECT_EQ(atOnce[t][i].lines, alone[i].lines);
      // Whether a decode succeeds or fails must match the reference; pixels are compared only
      // where the reference produced an image.
      ASSERT_EQ(atOnce[t][i].image.has_value(), alone[i].image.has_value());
      if (alone[i].image) {
        EXPECT_EQ(atOnce[t][i].image->pixels, alone[i].image->pixels);
      }
    }
  }
  // The second-to-last and last entries are the two good files.
  EXPECT_TRUE(alone[alone.size() - 2].image && alone.back().image) << "the good files decode";
}

TEST(PropertyList, ReadsNestedValues) {
  std::string error;
  // Checks entity decoding, a negative integer, a real, a boolean, and an array holding a
  // dictionary.
  const auto root = engine::parsePropertyList(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>name</key><string>a &amp; b</string>
  <key>count</key><integer>-12</integer>
  <key>ratio</key><real>0.25</real>
  <key>on</key><true/>
  <key>list</key><array><string>x</string><dict/></array>
</dict></plist>)",
                                              error);
  ASSERT_TRUE(root) << error;
  EXPECT_EQ(*root->find("name")->asString(), "a & b");
  EXPECT_EQ(root->find("count")->asNumber(), -12);
  EXPECT_EQ(root->find("ratio")->asNumber(), 0.25);
  EXPECT_EQ(root->find("on")->asBool(), true);
  ASSERT_EQ(root->find("list")->asArray()->size(), 2u);
  EXPECT_TRUE((*root->find("list")->asArray())[1].asDictionary());
  // A key that is absent gives null rather than an empty value.
  EXPECT_EQ(root->find("missing"), nullptr);
}

TEST(PropertyList, RefusesMalformedLists) {
  // Each case must fail and leave a non-empty error.
  for (const char* xml : {
           "<plist><dict><key>a</key>",                                               // unterminated
           "<plist><dict><key>a</key><string>x</string><key>b</key></dict></plist>",  // key without value
           "<plist><dict><string>x</string></dict></plist>",                          // value without key
           "<plist><dict><key>a</key><integer>1x</integer></dict></plist>",           // bad number
           "<plist><dict><key>a</key><blob/></dict></plist>",                         // unknown element
           "<plist></plist>",                                                         // no value
           "not xml at all",
       }) {
    std::string error;
    EXPECT_FALSE(engine::parsePropertyList(xml, error)) << xml;
    EXPECT_FALSE(error.empty()) << xml;
  }
}

TEST(PropertyList, IntegersHoldOnlyWhatSixtyFourBitsCan) {
  const auto integer = [](const std::string& text) {
    std::string error;
    const auto root = engine::parsePropertyList("<plist><integer>" + text + "</integer></plist>", error);
    // Null when parsing fails or the root is not a number.
    return root ? root->asNumber() : std::nullopt;
  };
  // Both ends of the 64-bit signed range are accepted, then compared as doubles.
  EXPECT_EQ(integer("9223372036854775807"), 9223372036854775807.0);
  EXPECT_EQ(integer("-9223372036854775808"), -9223372036854775808.0);
  // A fraction is dropped and an exponent is applied, as long as the result fits.
  EXPECT_EQ(integer("+2.75"), 2);
  EXPECT_EQ(integer("1e3"), 1000);
  // Rejected: beyond int64 in either direction, one past the largest value, NaN and infinities.
  for (const char* outside : {"1e300", "-1e19", "9223372036854775808", "nan", "inf", "-inf"}) {
    EXPECT_FALSE(integer(outside)) << outside;
  }
  // The frame list fuzzing found it with.
  const auto bytes = os::readFile(ZORPA_FUZZ_REGRESSIONS "/property_list/integer_out_of_range.plist");
  ASSERT_TRUE(bytes);
  std::string error;
  EXPECT_FALSE(engine::parsePropertyList(*bytes, error));
  // The error text names the value and its line.
  EXPECT_EQ(error, "bad integer \"1e300\" at line 7");
}

TEST(PropertyList, ParsesGeometryStrings) {
  // Spaces are allowed anywhere between tokens.
  EXPECT_EQ(engine::parsePlistRect("{{1,2},{30,40.5}}"), engine::Rect(1, 2, 30, 40.5f));
  EXPECT_EQ(engine::parsePlistRect(" { { 1 , 2 } , { 3 , 4 } } "), engine::Rect(1, 2, 3, 4));
  EXPECT_EQ(engine::parsePlistPoint("{-1.5,2}"), engine::Vec2(-1.5f, 2));
  EXPECT_EQ(engine::parsePlistSize("{8,9}"), engine::Size(8, 9));
  // Refused: empty text, a point, a one-number size, an unclosed or extra brace, and a non-number.
  for (const char* bad : {"", "{1,2}", "{{1,2},{3}}", "{{1,2},{3,4}", "{{a,2},{3,4}}", "{{1,2},{3,4}}}"}) {
    EXPECT_FALSE(engine::parsePlistRect(bad)) << bad;
  }
  EXPECT_FALSE(engine::parsePlistPoint("{1e300,0}"));  // beyond a float
}

class AtlasFiles : public render_testing::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // Each test gets its own folder, and both caches are cleared so that no frame or texture
    // carries over from an earlier test.
    folder_ = render_testing::scratchFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    engine::SpriteFrameCache::instance().removeSpriteFrames();
    engine::TextureCache::instance().removeAllTextures();
  }
  // The cache keys its textures by this string, as the textureForKey check below shows.
  std::string path(const std::string& name) const { return (folder_ / name).string(); }

  // A list of one 4 x 4 frame of an 8 x 8 texture carrying `key` with `value`, loaded afresh: the frame, or null
  // when it was skipped (with a line in `log`).
  std::shared_ptr<engine::SpriteFrame> frameWith(const char* key, const char* value) {
    // The texture is rewritten on every call, so each case starts from the same files.
    render_testing::writeBytes(folder_ / "atlas.pvr.ccz", pvrCczBytes(gradientImage(8, 8), true));
    std::string xml =
        render_testing::frameListXml({{"a.png", {0, 0, 4, 4}, false, {}, {4, 4}}}, "atlas.pvr.ccz", {8, 8});
    // The first "    </dict>" is the close of the frame's own dictionary, so the extra key becomes
    // part of that frame.
    xml.insert(xml.find("    </dict>"), std::string("      <key>") + key + "</key><string>" + value + "</string>\n");
    render_testing::writeBytes(folder_ / "atlas.plist", xml);
    // Without this clear, a skipped frame could still be found from an earlier call.
    engine::SpriteFrameCache::instance().removeSpriteFrames();
    // The file as a whole still loads when its one frame is skipped.
    EXPECT_TRUE(engine::SpriteFrameCache::instance().addSpriteFramesWithFile(path("atlas.plist"))) << value;
    return engine::SpriteFrameCache::instance().spriteFrameByName("a.png");
  }

  std::filesystem::path folder_;
};

TEST_F(AtlasFiles, FrameListLoadsFramesWithTheirTexture) {
  render_testing::writeBytes(folder_ / "atlas.pvr.ccz", pvrCczBytes(gradientImage(16, 8), true));
  render_testing::writeBytes(folder_ / "atlas.plist",
                             render_testing::frameListXml({{"plain.png", {0, 0, 4, 4}, false, {0, 0}, {4, 4}},
                                                           {"turned.png", {4, 0, 6, 3}, true, {0, 0}, {6, 3}},
                                                           {"trimmed.png", {10, 0, 2, 2}, false, {1, -1}, {6, 6}}},
                                                          "atlas.pvr.ccz", {16, 8}));
  auto& frames = engine::SpriteFrameCache::instance();
  ASSERT_TRUE(frames.addSpriteFramesWithFile(path("atlas.plist")));

  const auto turned = frames.spriteFrameByName("turned.png");
  ASSERT_TRUE(turned);
  EXPECT_TRUE(turned->rotated());
  EXPECT_EQ(turned->rectInPixels(), engine::Rect(4, 0, 6, 3));
  // Pixels divided by two: (4,0,6,3) becomes (2,0,3,1.5).
  EXPECT_EQ(turned->rect(), engine::Rect(2, 0, 3, 1.5f));  // points at two pixels per point
  const auto trimmed = frames.spriteFrameByName("trimmed.png");
  ASSERT_TRUE(trimmed);
  EXPECT_EQ(trimmed->offsetInPixels(), engine::Vec2(1, -1));
  EXPECT_EQ(trimmed->originalSizeInPixels(), engine::Size(6, 6));
  // The frames hold the cache's texture object itself, not a separate copy.
  EXPECT_EQ(trimmed->texture(), engine::TextureCache::instance().textureForKey(path("atlas.pvr.ccz")));

  // Removing by file drops every frame that the file added.
  frames.removeSpriteFramesFromFile(path("atlas.plist"));
  EXPECT_FALSE(frames.spriteFrameByName("plain.png"));
  EXPECT_FALSE(frames.spriteFrameByName("turned.png"));
}

TEST_F(AtlasFiles, BadFrameListsAreOneLogLineAndNoFrames) {
  render_testing::writeBytes(folder_ / "atlas.pvr.ccz", pvrCczBytes(gradientImage(8, 8), true));
  // "CCZ!" followed by junk, so the texture file exists but cannot be decoded.
  render_testing::writeBytes(folder_ / "corrupt.pvr.ccz", "CCZ!garbage");
  const std::string good =
      render_testing::frameListXml({{"a.png", {0, 0, 4, 4}, false, {}, {4, 4}}}, "atlas.pvr.ccz", {8, 8});
  const struct {
    const char* what;
    std::string xml;
  } cases[] = {
      {"not XML", "{frames = ()}"},
      {"cut short", good.substr(0, good.size() / 2)},
      {"no frames", "<plist><dict><key>metadata</key><dict/></dict></plist>"},
      {"no texture name", "<plist><dict><key>frames</key><dict/></dict></plist>"},
      {"missing texture",
       render_testing::frameListXml({{"a.png", {0, 0, 4, 4}, false, {}, {4, 4}}}, "absent.pvr.ccz", {8, 8})},
      {"corrupt texture",
       render_testing::frameListXml({{"a.png", {0, 0, 4, 4}, false, {}, {4, 4}}}, "corrupt.pvr.ccz", {8, 8})},
      {"texture outside the folder",
       render_testing::frameListXml({{"a.png", {0, 0, 4, 4}, false, {}, {4, 4}}}, "../atlas.pvr.ccz", {8, 8})},
  };
  for (const auto& c : cases) {
    render_testing::writeBytes(folder_ / "bad.plist", c.xml);
    testing_support::LogCapture log;
    // Each case must fail, log at least one line naming the list, and add no frame.
    EXPECT_FALSE(engine::SpriteFrameCache::instance().addSpriteFramesWithFile(path("bad.plist"))) << c.what;
    EXPECT_FALSE(log.lines().empty()) << c.what;
    EXPECT_TRUE(log.contains("bad.plist")) << c.what;
    EXPECT_FALSE(engine::SpriteFrameCache::instance().spriteFrameByName("a.png")) << c.what;
  }
}

TEST_F(AtlasFiles, MalformedFrameIsSkippedAndTheRestLoads) {
  render_testing::writeBytes(folder_ / "atlas.pvr.ccz", pvrCczBytes(gradientImage(8, 8), true));
  std::string xml = render_testing::frameListXml(
      {{"good.png", {0, 0, 4, 4}, false, {}, {4, 4}}, {"bad.png", {0, 0, 4, 4}, false, {}, {4, 4}}}, "atlas.pvr.ccz",
      {8, 8});
  // The search starts after "bad.png", so only the second frame's 13-character rect is replaced by
  // one with a one-number size.
  const size_t badFrame = xml.find("{{0,0},{4,4}}", xml.find("bad.png"));
  xml.replace(badFrame, 13, "{{0,0},{4}}");
  render_testing::writeBytes(folder_ / "atlas.plist", xml);
  testing_support::LogCapture log;
  EXPECT_TRUE(engine::SpriteFrameCache::instance().addSpriteFramesWithFile(path("atlas.plist")));
  EXPECT_TRUE(engine::SpriteFrameCache::instance().spriteFrameByName("good.png"));
  EXPECT_FALSE(engine::SpriteFrameCache::instance().spriteFrameByName("bad.png"));
  // One line for the skipped frame and nothing else.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.contains("bad.png"));
}

TEST_F(AtlasFiles, ClearColumnsAreReadAndABadRunSkipsItsFrame) {
  // Only runs with 0 <= start < end <= 4, the frame's width, are accepted; a one-number value also
  // skips the frame.
  const struct {
    const char* value;
    std::optional<engine::ClearColumns> read;  // none: the frame is skipped
  } cases[] = {
      {"{1,3}", engine::ClearColumns{1, 3}},
      {"{0,4}", engine::ClearColumns{0, 4}},
      {"{3,1}", std::nullopt},
      {"{2,2}", std::nullopt},
      {"{-1,2}", std::nullopt},
      {"{1,5}", std::nullopt},
      {"{1}", std::nullopt},
  };
  for (const auto& c : cases) {
    testing_support::LogCapture log;
    const auto frame = frameWith("clearColumns", c.value);
    if (c.read) {
      ASSERT_TRUE(frame) << c.value;
      EXPECT_EQ(frame->clearColumnsInPixels(), c.read) << c.value;
    } else {
      EXPECT_FALSE(frame) << c.value;
      EXPECT_TRUE(log.contains("clearColumns")) << c.value;
    }
  }
}

TEST_F(AtlasFiles, AnOpaqueRectIsReadAndABadOneSkipsItsFrame) {
  // The rect must be non-empty and lie within the 4 x 4 frame; for example, {{1,0},{4,4}} reaches
  // x = 5.
  const struct {
    const char* value;
    std::optional<engine::Rect> read;  // none: the frame is skipped
  } cases[] = {
      {"{{1,2},{3,1}}", engine::Rect{1, 2, 3, 1}},
      {"{{0,0},{4,4}}", engine::Rect{0, 0, 4, 4}},
      {"{{1,0},{4,4}}", std::nullopt},   // past the right edge
      {"{{0,3},{4,2}}", std::nullopt},   // past the bottom
      {"{{-1,0},{2,2}}", std::nullopt},  // before the left edge
      {"{{0,0},{0,2}}", std::nullopt},   // empty
      {"{1,2}", std::nullopt},
  };
  for (const auto& c : cases) {
    testing_support::LogCapture log;
    const auto frame = frameWith("opaqueRect", c.value);
    if (c.read) {
      ASSERT_TRUE(frame) << c.value;
      EXPECT_EQ(frame->opaqueRectInPixels(), c.read) << c.value;
    } else {
      EXPECT_FALSE(frame) << c.value;
      EXPECT_TRUE(log.contains("opaqueRect")) << c.value;
    }
  }
}

TEST_F(AtlasFiles, TextureCacheSharesOneTexturePerFileAndRemovesByKey) {
  render_testing::writeBytes(folder_ / "image.pvr.ccz", pvrCczBytes(gradientImage(4, 4), false));
  auto& cache = engine::TextureCache::instance();
  const auto first = cache.addImage(path("image.pvr.ccz"));
  ASSERT_TRUE(first);
  // A second request for the same path returns the same shared object.
  EXPECT_EQ(cache.addImage(path("image.pvr.ccz")), first);
  // A 4 x 4 pixel texture is 2 x 2 points.
  EXPECT_EQ(first->contentSize(), engine::Size(2, 2));
  cache.removeTextureForKey(path("image.pvr.ccz"));
  EXPECT_FALSE(cache.textureForKey(path("image.pvr.ccz")));
  // After removal, loading again creates a new texture instead of reviving the old one.
  EXPECT_NE(cache.addImage(path("image.pvr.ccz")), first);

  testing_support::LogCapture log;
  // Only 30 bytes remain: the 16-byte header and 14 bytes of stream.
  render_testing::writeBytes(folder_ / "broken.pvr.ccz", pvrCczBytes(gradientImage(4, 4), false).substr(0, 30));
  EXPECT_FALSE(cache.addImage(path("broken.pvr.ccz")));
  EXPECT_FALSE(cache.addImage(path("absent.png")));
  // One line for each failed load.
  EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(AtlasFiles, TexturesLoadedOnOtherThreadsUploadOnTheMainThread) {
  for (int i = 0; i < 4; ++i) {
    render_testing::writeBytes(folder_ / ("t" + std::to_string(i) + ".pvr.ccz"),
                               pvrCczBytes(gradientImage(4 + i, 4), true));
  }
  // Several threads ask for the same files at once: each file becomes one texture.
  std::vector<std::shared_ptr<engine::Texture2D>> loaded(16);
  std::vector<std::thread> threads;
  for (int t = 0; t < 16; ++t) {
    // Each of the 16 threads asks for file t % 4, so four threads share each file.
    threads.emplace_back([&, t] {
      loaded[t] = engine::TextureCache::instance().addImage(path("t" + std::to_string(t % 4) + ".pvr.ccz"));
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < 16; ++t) {
    ASSERT_TRUE(loaded[t]);
    // Every request for a file gets the same object as the first thread that asked for it.
    EXPECT_EQ(loaded[t], loaded[t % 4]);
  }
  EXPECT_EQ(engine::TextureCache::instance().textureCount(), 4u);
  // Each texture made off the main thread posted its upload to the main queue, one a drain.
  size_t ran = 0;
  // Drains repeat until one runs nothing, adding up how many tasks ran.
  for (size_t n; (n = os::MainQueue::instance().drain()) > 0;) ran += n;
  EXPECT_GE(ran, 4u);
  for (int i = 0; i < 4; ++i) {
    // A non-zero name shows the upload ran, and the width shows each texture came from its own
    // file.
    EXPECT_NE(loaded[i]->name(), 0u);
    EXPECT_EQ(loaded[i]->pixelsWide(), 4 + i);
  }
}

}  // namespace

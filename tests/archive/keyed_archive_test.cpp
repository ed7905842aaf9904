/*
 * Tests the keyed archive by round trips and by archive text written by hand. Sample holds every
 * entry kind, writing through encodeWithCoder and reading back through initWithCoder. Other serves
 * as a class in the wrong place, and Unregistered as a class the writer does not know. SetUp
 * registers Sample and Other by the names that appear as "$class" before each test. archive()
 * stores a root object under the key "data" and unarchive() reads it back; withEntries() wraps
 * given entries in a root Sample so faulty input can be fed to the reader.
 */
#include "archive/keyed_archive.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "support/log_capture.h"

using archive::Codable;
using archive::Date;
using archive::KeyedArchiver;
using archive::KeyedUnarchiver;

namespace {

// Every kind of entry the archive knows, so one round trip covers them all.
struct Sample : Codable {
  int32_t number = 0;
  bool flag = false;
  // Optional members stand for entries that may be absent: encodeWithCoder writes them only when
  // set, and a missing entry decodes back to nullopt.
  std::optional<std::string> text;
  uint32_t count = 0;
  std::optional<Date> when;
  std::optional<std::vector<std::shared_ptr<Sample>>> children;
  std::optional<std::map<std::string, std::shared_ptr<Sample>, std::less<>>> named;
  std::shared_ptr<Sample> next;

  // The order of the calls is the order of the keys in the written text, as the test of absent
  // objects checks for number, flag and count. next is always handed to encodeObject, and a null
  // next writes no entry.
  void encodeWithCoder(KeyedArchiver& coder) const override {
    coder.encodeInt32(number, "number");
    coder.encodeBool(flag, "flag");
    if (text) coder.encodeString(*text, "text");
    coder.encodeUnsignedNumber(count, "count");
    if (when) coder.encodeDate(*when, "when");
    if (children) coder.encodeArray(*children, "children");
    if (named) coder.encodeDictionary(*named, "named");
    coder.encodeObject(next, "next");
  }
  // Each decode call reads a missing or wrong-typed entry as 0, false, nullopt or null, so a
  // Sample is still built from any set of entries.
  static std::shared_ptr<Sample> initWithCoder(KeyedUnarchiver& coder) {
    auto sample = std::make_shared<Sample>();
    sample->number = coder.decodeInt32("number");
    sample->flag = coder.decodeBool("flag");
    sample->text = coder.decodeString("text");
    sample->count = coder.decodeUnsignedNumber("count");
    sample->when = coder.decodeDate("when");
    sample->children = coder.decodeArray<Sample>("children");
    sample->named = coder.decodeDictionary<Sample>("named");
    sample->next = coder.decodeObject<Sample>("next");
    return sample;
  }
};

// Registered but empty. It decodes only where any Codable is asked for, and is left out where a
// Sample belongs.
struct Other : Codable {
  void encodeWithCoder(KeyedArchiver&) const override {}
  static std::shared_ptr<Other> initWithCoder(KeyedUnarchiver&) { return std::make_shared<Other>(); }
};

// Never registered and without initWithCoder, so the writer leaves it out and logs that it is not
// registered.
struct Unregistered : Codable {
  void encodeWithCoder(KeyedArchiver&) const override {}
};

class KeyedArchive : public testing::Test {
 protected:
  void SetUp() override {
    archive::registerArchivedClass<Sample>("Sample");
    archive::registerArchivedClass<Other>("Other");
  }

  // "data" is the top-level key that unarchive() and the hand-built archives of withEntries() both
  // read.
  static std::string archive(const Codable& root) {
    KeyedArchiver archiver;
    archiver.encodeObject(&root, "data");
    return archiver.finishEncoding();
  }

  // When the bytes are refused, forReadingWithData gives nothing, and this returns nullptr rather
  // than failing.
  static std::shared_ptr<Sample> unarchive(std::string_view bytes) {
    auto unarchiver = KeyedUnarchiver::forReadingWithData(bytes);
    return unarchiver ? unarchiver->decodeObject<Sample>("data") : nullptr;
  }

  // An archive whose root Sample has the given entries (JSON text).
  static std::string withEntries(const std::string& entries) {
    // The entries are keyed by name, each wrapped in a type tag such as "i32", "bool" or "obj".
    // For example, withEntries("{}") is a Sample with no entries, which decodes to all defaults.
    return R"({"$archiver":"zorpa-keyed-archive","$version":1,"$top":{"data":{"obj":{"$class":"Sample","$entries":)" +
           entries + "}}}}";
  }
};

std::shared_ptr<Sample> leaf(int32_t number) {
  auto sample = std::make_shared<Sample>();
  sample->number = number;
  return sample;
}

TEST_F(KeyedArchive, EveryEntryKindRoundTripsExactly) {
  Sample root;
  // The lowest int32 and the highest uint32 come back unchanged only if neither value is narrowed
  // or sign-converted on the way.
  root.number = std::numeric_limits<int32_t>::min();
  root.flag = true;
  root.text = "ninja \xE5\xBF\x8D\xE8\x80\x85 \"quoted\"\n";
  root.count = std::numeric_limits<uint32_t>::max();
  // A date with nanoseconds and one before 1970: both must come back to the same instant.
  root.when = Date(std::chrono::nanoseconds(1700000000123456789LL));
  root.children = std::vector{leaf(1), leaf(std::numeric_limits<int32_t>::max()), leaf(-7)};
  (*root.children)[2]->when = Date(std::chrono::nanoseconds(-86400000000001LL));
  // The empty string is a valid dictionary key and must not be dropped.
  root.named = std::map<std::string, std::shared_ptr<Sample>, std::less<>>{{"a", leaf(10)}, {"", leaf(11)}};
  root.next = leaf(42);
  // A chain of two next objects; the last has no next, which is checked to stay null after
  // decoding.
  root.next->next = leaf(43);

  auto decoded = unarchive(archive(root));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->number, root.number);
  EXPECT_TRUE(decoded->flag);
  EXPECT_EQ(decoded->text, root.text);
  EXPECT_EQ(decoded->count, root.count);
  EXPECT_EQ(decoded->when, root.when);
  ASSERT_TRUE(decoded->children);
  ASSERT_EQ(decoded->children->size(), 3u);
  EXPECT_EQ((*decoded->children)[1]->number, std::numeric_limits<int32_t>::max());
  EXPECT_EQ((*decoded->children)[2]->when, (*root.children)[2]->when);
  ASSERT_TRUE(decoded->named);
  EXPECT_EQ(decoded->named->at("a")->number, 10);
  EXPECT_EQ(decoded->named->at("")->number, 11);
  ASSERT_TRUE(decoded->next && decoded->next->next);
  EXPECT_EQ(decoded->next->next->number, 43);
  EXPECT_FALSE(decoded->next->next->next);
}

TEST_F(KeyedArchive, AbsentObjectsWriteNoEntryAndKeysKeepTheirWrittenOrder) {
  Sample root;  // no text, date, lists or next object
  // The bytes are searched as text: absent members leave no "text" or "next" key, and the keys
  // that are present keep the order in which encodeWithCoder wrote them.
  const std::string bytes = archive(root);
  auto unarchiver = KeyedUnarchiver::forReadingWithData(bytes);
  ASSERT_TRUE(unarchiver);
  auto decoded = unarchiver->decodeObject<Sample>("data");
  ASSERT_TRUE(decoded);
  EXPECT_FALSE(decoded->text);
  EXPECT_FALSE(decoded->children);
  EXPECT_FALSE(decoded->named);
  EXPECT_EQ(bytes.find("\"text\""), std::string::npos);
  EXPECT_EQ(bytes.find("\"next\""), std::string::npos);
  EXPECT_LT(bytes.find("\"number\""), bytes.find("\"flag\""));
  EXPECT_LT(bytes.find("\"flag\""), bytes.find("\"count\""));
}

// A missing or wrong-typed entry reads as 0, false or nothing, and never disturbs the other entries.
TEST_F(KeyedArchive, MissingOrWrongTypedEntriesReadAsZeroFalseOrNothing) {
  struct Case {
    const char* name;
    const char* entries;
  };
  // Every case leaves every field at its default. For example, 2147483648 is one past the int32
  // maximum, and 4294967296 is 2^32, one past the uint32 maximum, so number and count stay 0.
  const Case cases[] = {
      {"no entries", R"({})"},
      {"integer as bool", R"({"number":{"bool":true},"flag":{"i32":1}})"},
      {"integer as object", R"({"number":{"obj":5},"count":{"i32":5}})"},
      {"integer out of range", R"({"number":{"i32":2147483648}})"},
      {"integer below range", R"({"number":{"i32":-2147483649}})"},
      {"integer as fraction", R"({"number":{"i32":1.5}})"},
      {"integer as text", R"({"number":{"i32":"12"}})"},
      {"entry not an object", R"({"number":12,"flag":true,"text":"x"})"},
      {"bool as number", R"({"flag":{"bool":1}})"},
      {"text as number", R"({"text":{"obj":12}})"},
      {"number negative", R"({"count":{"obj":{"$number":-1}}})"},
      {"number too large", R"({"count":{"obj":{"$number":4294967296}}})"},
      {"number as text", R"({"count":{"obj":"7"}})"},
      {"date as text", R"({"when":{"obj":{"$date":"soon"}}})"},
      {"date as plain integer", R"({"when":{"obj":1700000000}})"},
      {"list as dictionary", R"({"children":{"obj":{"$dictionary":{}}},"named":{"obj":{"$array":[]}}})"},
      {"list not a list", R"({"children":{"obj":{"$array":{}}},"named":{"obj":{"$dictionary":[]}}})"},
      {"null objects", R"({"text":{"obj":null},"next":{"obj":null},"children":{"obj":null}})"},
      {"object without class", R"({"next":{"obj":{"$entries":{}}}})"},
      {"object without entries", R"({"next":{"obj":{"$class":"Sample"}}})"},
      {"object of another class", R"({"next":{"obj":{"$class":"Other","$entries":{}}}})"},
      {"object of an unknown class", R"({"next":{"obj":{"$class":"Nope","$entries":{}}}})"},
  };
  testing_support::LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto decoded = unarchive(withEntries(c.entries));
    // Even when every entry is bad, the root Sample itself still decodes.
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->number, 0);
    EXPECT_FALSE(decoded->flag);
    EXPECT_FALSE(decoded->text);
    EXPECT_EQ(decoded->count, 0u);
    EXPECT_FALSE(decoded->when);
    EXPECT_FALSE(decoded->children);
    EXPECT_FALSE(decoded->named);
    EXPECT_FALSE(decoded->next);
  }
}

// A left-out object adds one text to problems() naming its class, and it writes nothing to the
// log.
TEST_F(KeyedArchive, ObjectsLeftOutAreNamedAsProblemsInsteadOfLogged) {
  const struct {
    const char* entries;
    const char* problem;
  } cases[] = {
      {R"({"next":{"obj":{"$class":"Nope","$entries":{}}}})", "an unknown class Nope"},
      {R"({"next":{"obj":{"$class":"Other","$entries":{}}}})", "class Other where another class belongs"},
  };
  for (const auto& c : cases) {
    testing_support::LogCapture log;
    auto unarchiver = KeyedUnarchiver::forReadingWithData(withEntries(c.entries));
    ASSERT_TRUE(unarchiver);
    EXPECT_TRUE(unarchiver->decodeObject<Sample>("data"));
    EXPECT_EQ(unarchiver->problems(), std::vector<std::string>{c.problem});
    EXPECT_TRUE(log.lines().empty());
  }
}

TEST_F(KeyedArchive, ListsAndDictionariesLeaveOutElementsOfOtherKinds) {
  // Of the six array elements only the two Samples survive, in their order. The dictionary keeps
  // only "y", an empty Sample, and drops the Other and the plain number.
  auto decoded = unarchive(withEntries(R"({
    "children":{"obj":{"$array":[
      {"$class":"Sample","$entries":{"number":{"i32":1}}}, "text", 5, null, {"$class":"Other","$entries":{}},
      {"$class":"Sample","$entries":{"number":{"i32":2}}}]}},
    "named":{"obj":{"$dictionary":{"x":{"$class":"Other","$entries":{}},"y":{"$class":"Sample","$entries":{}},"z":7}}}})"));
  ASSERT_TRUE(decoded && decoded->children && decoded->named);
  ASSERT_EQ(decoded->children->size(), 2u);
  EXPECT_EQ((*decoded->children)[0]->number, 1);
  EXPECT_EQ((*decoded->children)[1]->number, 2);
  EXPECT_EQ(decoded->named->size(), 1u);
  EXPECT_TRUE(decoded->named->contains("y"));
}

// decodeObject<Codable> accepts any registered class, while decodeObject<Sample> on the same
// stored Other yields null.
TEST_F(KeyedArchive, AnyRegisteredClassDecodesAsCodable) {
  Other other;
  KeyedArchiver archiver;
  archiver.encodeObject(&other, "data");
  auto unarchiver = KeyedUnarchiver::forReadingWithData(archiver.finishEncoding());
  ASSERT_TRUE(unarchiver);
  EXPECT_TRUE(std::dynamic_pointer_cast<Other>(unarchiver->decodeObject<Codable>("data")));
  EXPECT_FALSE(unarchiver->decodeObject<Sample>("data"));
}

TEST_F(KeyedArchive, BytesThatAreNotAnArchiveAreRefusedWithTheReason) {
  // Each case is refused: empty or blank bytes, cut-off JSON, a top-level value that is not an
  // object, a missing or wrong "$archiver", a "$top" that is not an object, text after the object,
  // invalid UTF-8 inside a string, and one byte over kMaximumArchiveSize.
  const std::string cases[] = {
      "",
      " ",
      "{",
      R"({"$archiver":"zorpa-keyed-archive","$version":1,"$top":{"data":{"obj":)",
      "[]",
      "null",
      R"("text")",
      R"({"$top":{}})",
      R"({"$archiver":"something else","$top":{}})",
      R"({"$archiver":"zorpa-keyed-archive","$top":[]})",
      R"({"$archiver":"zorpa-keyed-archive","$top":{}} trailing)",
      std::string("{\"$archiver\":\"zorpa-keyed-archive\",\"$top\":{\"x\":{\"obj\":\"\xff\xfe\"}}}"),
      std::string(KeyedUnarchiver::kMaximumArchiveSize + 1, ' '),
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes.substr(0, 80));
    testing_support::LogCapture log;
    std::string why;
    EXPECT_FALSE(KeyedUnarchiver::forReadingWithData(bytes, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(log.lines().empty()) << "the reader of the file logs, naming it";
  }
}

TEST_F(KeyedArchive, DeepNestingReadsAsNothingBeyondTheLimit) {
  // Each Sample's "next" holds another: the chain is cut at the depth limit instead of running the stack out.
  std::string entries = "{}";
  // Each pass wraps the previous entries in one more next object, so the chain is 2000 levels deep
  // below the root Sample.
  for (int i = 0; i < 2000; ++i) entries = R"({"next":{"obj":{"$class":"Sample","$entries":)" + entries + "}}}";
  auto unarchiver = KeyedUnarchiver::forReadingWithData(withEntries(entries));
  ASSERT_TRUE(unarchiver);
  auto decoded = unarchiver->decodeObject<Sample>("data");
  ASSERT_TRUE(decoded);
  // depth starts at 1 to count the root. A chain exactly kMaximumDepth long means every object
  // past the limit read as nothing, with one problem recorded.
  int depth = 1;
  for (auto s = decoded->next; s; s = s->next) ++depth;
  EXPECT_EQ(depth, KeyedUnarchiver::kMaximumDepth);
  EXPECT_EQ(unarchiver->problems(), std::vector<std::string>{"objects nested too deeply at Sample"});
}

// A Sample whose next is itself would recurse without end, so the writer cuts it at the depth
// limit. The Unregistered object writes no "stranger" entry at all.
TEST_F(KeyedArchive, ACycleOrAnUnregisteredClassIsLeftOutWhenWriting) {
  auto looped = std::make_shared<Sample>();
  looped->next = looped;
  Unregistered stranger;
  testing_support::LogCapture log;
  KeyedArchiver archiver;
  archiver.encodeObject(looped, "data");
  archiver.encodeObject(&stranger, "stranger");
  auto unarchiver = KeyedUnarchiver::forReadingWithData(archiver.finishEncoding());
  // The self-reference keeps the shared_ptr count above zero, so it is reset once writing is done.
  looped->next.reset();  // break the cycle for the leak checker
  ASSERT_TRUE(unarchiver);
  EXPECT_TRUE(unarchiver->decodeObject<Sample>("data"));
  EXPECT_FALSE(unarchiver->containsValue("stranger"));
  EXPECT_TRUE(log.contains("nested too deeply"));
  EXPECT_TRUE(log.contains("is not registered"));
}

// The invalid byte is replaced on writing. Only the text around it is checked, since the test does
// not fix the length of the replacement.
TEST_F(KeyedArchive, TextThatIsNotUtf8IsWrittenReplacedInsteadOfFailing) {
  Sample root;
  root.text = std::string("bad \xff byte");
  auto decoded = unarchive(archive(root));
  ASSERT_TRUE(decoded && decoded->text);
  EXPECT_EQ(decoded->text->substr(0, 4), "bad ");
  EXPECT_EQ(decoded->text->substr(decoded->text->size() - 5), " byte");
}

}  // namespace

// The order of the carousel's entry names: case ignored, accented Latin letters beside their plain letters, and any
// bytes taken without harm.
#include "framework/widgets/localized_compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/widgets/scroll_item.h"

namespace {

using framework::widgets::localizedCaseInsensitiveCompare;

// Turns an ordering into a word, so that a failed EXPECT_STREQ prints "ascending" or "descending"
// rather than an opaque value. std::weak_ordering can only be compared with a literal 0, so less <
// 0 gives "ascending" and equivalent falls through both tests to "same".
const char* orderName(std::weak_ordering order) { return order < 0 ? "ascending" : order > 0 ? "descending" : "same"; }

// Each row is checked in both directions, so the comparison must be antisymmetric as well as
// giving the listed order.
TEST(LocalizedCompareTest, OrdersTextsIgnoringCaseWithAccentsBesideTheirLetters) {
  // Each row holds two texts and the ordering expected for a against b.
  const struct {
    const char* a;
    const char* b;
    std::weak_ordering expected;
  } cases[] = {
      {"Éclair", "Zebra", std::weak_ordering::less},
      {"éclair", "zebra", std::weak_ordering::less},
      {"apple", "APPLE", std::weak_ordering::equivalent},
      {"b", "A", std::weak_ordering::greater},
      {"", "", std::weak_ordering::equivalent},
      {"", "a", std::weak_ordering::less},
      // The same letters: the plain one first, and case still does not count.
      {"Eclair", "éclair", std::weak_ordering::less},
      {"eclair", "Éclair", std::weak_ordering::less},
      {"éclair", "ÉCLAIR", std::weak_ordering::equivalent},
      // Accents count only between the same letters.
      {"éclair", "eclairs", std::weak_ordering::less},
      {"éclair", "ezra", std::weak_ordering::less},
      {"Ölkanne", "Oma", std::weak_ordering::less},
      {"Ñandú", "nandu", std::weak_ordering::greater},
      {"Łódź", "lodz", std::weak_ordering::greater},
      {"Łódź", "Lucerne", std::weak_ordering::less},
      {"Čapek", "Dvořák", std::weak_ordering::less},
      // Letters that stand for two.
      {"Ærø", "aero", std::weak_ordering::greater},
      {"Ærø", "AF", std::weak_ordering::less},
      {"straße", "STRASSE", std::weak_ordering::greater},
      {"straße", "strasser", std::weak_ordering::less},
      {"Œuvre", "oeuvre", std::weak_ordering::greater},
      // Other characters after the Latin letters, by their code; bytes that are not UTF-8 as they are.
      {"Ωmega", "zulu", std::weak_ordering::greater},
      {"Ωmega", "Ωmega", std::weak_ordering::equivalent},
      {"中国", "日本", std::weak_ordering::less},
      {"\xc3", "\xc3\xa9", std::weak_ordering::greater},
      {"\xff\xfe", "a", std::weak_ordering::greater},
      {"a\xc3", "a\xc3", std::weak_ordering::equivalent},
      {"\xc4\x80\xc4", "\xc4\x81", std::weak_ordering::greater},
      {"\xe2\x82", "\xe2\x82\xac", std::weak_ordering::less},
  };
  for (const auto& c : cases) {
    // Labels any failure with the pair being compared, because the loop itself gives no row
    // number.
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_STREQ(orderName(localizedCaseInsensitiveCompare(c.a, c.b)), orderName(c.expected));
    // 0 <=> expected flips the ordering: less becomes greater, greater becomes less and equivalent
    // stays equivalent. The swapped call must therefore give exactly the reverse of the listed
    // result.
    EXPECT_STREQ(orderName(localizedCaseInsensitiveCompare(c.b, c.a)), orderName(0 <=> c.expected))
        << "the reverse order";
  }
}

// An entry whose name is given.
class NamedItem : public framework::widgets::ScrollItem {
 public:
  // Keeps its own copy of the name, so name() returns the same text on every call.
  explicit NamedItem(std::string name) : name_(std::move(name)) {}
  std::string name() const override { return name_; }

 private:
  std::string name_;
};

// The carousel's two comparisons, compareNames and compareValues, must both sort entries the way a
// reader expects.
TEST(LocalizedCompareTest, EntriesSortByNameAsAReaderExpects) {
  std::vector<std::shared_ptr<framework::widgets::ScrollItem>> entries;
  // The input mixes case and accents and puts the plain and accented forms of the same word next
  // to each other.
  for (const char* name : {"Zebra", "éclair", "apple", "Eclair", "Banana", "ananas"}) {
    entries.push_back(std::make_shared<NamedItem>(name));
  }
  // Captures entries by reference, so each call reads the order left by the latest sort.
  auto names = [&entries] {
    std::vector<std::string> result;
    for (const auto& entry : entries) result.push_back(entry->name());
    return result;
  };
  // Case is ignored, so ananas and apple come before Banana. The plain Eclair comes before the
  // accented éclair, and both come before Zebra.
  const std::vector<std::string> expected{"ananas", "apple", "Banana", "Eclair", "éclair", "Zebra"};

  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return a->compareNames(*b) < 0; });
  EXPECT_EQ(names(), expected);
  // Reversing first means the second sort cannot pass just by leaving the earlier order in place.
  // compareValues has to build the same order itself.
  std::reverse(entries.begin(), entries.end());
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return a->compareValues(*b) < 0; });
  EXPECT_EQ(names(), expected);

  // compareNames ignores case: these two names differ only in case and compare as equivalent.
  EXPECT_EQ(NamedItem("apple").compareNames(NamedItem("APPLE")), std::weak_ordering::equivalent);
  // A base ScrollItem with no name override is expected to sort before any named entry.
  EXPECT_EQ(framework::widgets::ScrollItem().compareValues(NamedItem("a")), std::weak_ordering::less)
      << "an entry without a name comes first";
}

}  // namespace

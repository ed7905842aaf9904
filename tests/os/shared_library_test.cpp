// Libraries loaded at run time: a function found and called, and a missing library or function refused with one
// log line naming it.
#include "os/shared_library.h"

#include <gtest/gtest.h>

#include "os/log.h"

TEST(SharedLibrary, BindsAFunctionThatCanBeCalled) {
  // open answers an optional that is empty on failure; bind takes its pointer type from its first
  // argument and fills it in.
  const auto math = os::SharedLibrary::open("libm.so.6");
  ASSERT_TRUE(math);
  double (*hypotenuse)(double, double) = nullptr;
  ASSERT_TRUE(math->bind(hypotenuse, "hypot"));
  EXPECT_EQ(hypotenuse(3, 4), 5);
}

TEST(SharedLibrary, AMissingLibraryOrFunctionIsRefusedWithOneLine) {
  std::optional<os::SharedLibrary> missing;
  const auto libraryLines = os::collectLogLines([&] { missing = os::SharedLibrary::open("libzorpa-missing.so.1"); });
  EXPECT_FALSE(missing);
  ASSERT_EQ(libraryLines.size(), 1u);
  // rfind at position 0 checks only the prefix, because the loader's own reason follows the colon.
  EXPECT_EQ(libraryLines[0].rfind("#Error: cannot load libzorpa-missing.so.1: ", 0), 0u) << libraryLines[0];

  const auto math = os::SharedLibrary::open("libm.so.6");
  ASSERT_TRUE(math);
  // The pointer starts non-null so the test can see that a failed bind resets it to nullptr.
  void (*function)() = reinterpret_cast<void (*)()>(1);
  bool bound = true;
  const auto functionLines = os::collectLogLines([&] { bound = math->bind(function, "zorpa_missing_function"); });
  EXPECT_FALSE(bound);
  EXPECT_EQ(function, nullptr);
  EXPECT_EQ(functionLines, std::vector<std::string>{"#Error: libm.so.6 has no function zorpa_missing_function"});
}

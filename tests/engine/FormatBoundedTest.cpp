/*
 * Checks that formatting into a bounded UTF-16 buffer cuts text that is too long, still terminates
 * it and reports the cut in its HRESULT. A parameterized table covers capacities in units; two
 * plain tests cover refused capacities and the variant that counts bytes.
 */
#include "engine/FormatBounded.h"

#include <climits>
#include <string>

#include <gtest/gtest.h>

namespace {

struct BoundedCase {
  const char* what;
  // In char16_t units, terminator included, so 10 leaves room for nine digits; at most 16, the
  // size of the test's buffer.
  std::size_t capacity;
  int value;
  HRESULT result;
  std::u16string text;
};

class FormatBoundedCases : public ::testing::TestWithParam<BoundedCase> {};

TEST_P(FormatBoundedCases, CutsAndTerminates) {
  const BoundedCase& c = GetParam();
  char16_t buffer[16];
  // Nonzero filler: the text compares equal only if the call itself wrote the terminator in the
  // right place.
  std::fill(std::begin(buffer), std::end(buffer), u'#');
  EXPECT_EQ(FormatBounded(buffer, c.capacity, u"%d", c.value), c.result);
  EXPECT_EQ(std::u16string(buffer), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, FormatBoundedCases,
    ::testing::Values(BoundedCase{"short", 10, 42, S_OK, u"42"},
                      BoundedCase{"nine digits fill the count text exactly", 10, 123456789, S_OK, u"123456789"},
                      BoundedCase{"ten digits keep the first nine", 10, 1234567890, STRSAFE_E_INSUFFICIENT_BUFFER,
                                  u"123456789"},
                      BoundedCase{"room for the terminator only", 1, 7, STRSAFE_E_INSUFFICIENT_BUFFER, u""},
                      BoundedCase{"negative", 10, -12, S_OK, u"-12"}, BoundedCase{"zero", 10, 0, S_OK, u"0"},
                      BoundedCase{"the most negative count", 16, INT_MIN, S_OK, u"-2147483648"},
                      BoundedCase{"the largest count", 16, INT_MAX, S_OK, u"2147483647"}));

TEST(FormatBounded, RefusesCapacitiesItCannotHonourAndLeavesTheBufferAlone) {
  char16_t buffer[4] = {u'x', u'y', u'z', 0};
  EXPECT_EQ(FormatBounded(buffer, 0, u"%d", 1), E_INVALIDARG);
  EXPECT_EQ(FormatBounded(buffer, static_cast<std::size_t>(INT_MAX) + 1, u"%d", 1), E_INVALIDARG);
  // One byte halves to zero units, refused like the zero capacity above.
  EXPECT_EQ(FormatBoundedBytes(buffer, 1, u"%d", 1), E_INVALIDARG);
  EXPECT_EQ(std::u16string(buffer), u"xyz");
}

TEST(FormatBounded, ByteCapacityIsHalvedDroppingTheOddByte) {
  // The walk's child paths: 522 bytes give 260 units and a terminator.
  char16_t child[262];
  const std::u16string folder = u"D:\\" + std::u16string(200, u'a');
  // 203 units of folder, a backslash and 56 of these make exactly 260.
  const std::u16string fits(260 - folder.size() - 1, u'b');
  EXPECT_EQ(FormatBoundedBytes(child, 522, u"%s\\%s", folder.c_str(), fits.c_str()), S_OK);
  EXPECT_EQ(std::u16string(child), folder + u"\\" + fits);

  const std::u16string tooLong = fits + u"c";
  // 523 / 2 is still 261, so the 261-unit path loses its last unit to the terminator.
  EXPECT_EQ(FormatBoundedBytes(child, 523, u"%s\\%s", folder.c_str(), tooLong.c_str()),
            STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::u16string(child), (folder + u"\\" + tooLong).substr(0, 260));
}

}  // namespace

// The program's directives: %s, %d, %f and %%, each value written as what it
// is, and a text cut to the buffer with its whole length given.
#include <climits>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/CString.h"
#include "platform/TextFormat.h"

namespace {

using platform::FormatText;
using platform::FormatValue;

// Formats twice: a null buffer of capacity 0 gives the length, then a string of exactly that many
// units takes the text, so "%d" with 42 measures 2 and fills 2. No unit is left over for a
// terminator, and one the second pass failed to write would still show as '#'.
std::u16string Formatted(const char16_t* format, std::initializer_list<FormatValue> values) {
  std::u16string text(FormatText(nullptr, 0, format, values), u'#');
  EXPECT_EQ(FormatText(text.data(), text.size(), format, values), text.size());
  return text;
}

// Each row calls Formatted while the table is being built, so a length mismatch is reported there,
// before the loop and without the row's name.
TEST(TextFormat, EachDirectiveWritesItsValue) {
  struct Case {
    const char* what;
    std::u16string text;  // as formatted
    std::u16string expected;
  };
  const std::u16string key = u".t&xt";
  // The numbers sit on edges: a float third times 100 is about 33.3333343 and ends in 4, where a
  // double third would end in 3; 0.0000005000001 is just over half of the sixth decimal and rounds
  // up.
  const Case cases[] = {
      {"plain text", Formatted(u"no directives", {}), u"no directives"},
      {"a percent sign", Formatted(u"100%%", {}), u"100%"},
      {"a text", Formatted(u"[%s]", {u"\uD55C.zip"}), u"[\uD55C.zip]"},
      {"a string's text", Formatted(u"%s", {key}), key},
      {"an empty text", Formatted(u"[%s]", {u""}), u"[]"},
      {"a null text", Formatted(u"[%s]", {static_cast<const char16_t*>(nullptr)}), u"[]"},
      {"an int", Formatted(u"%d", {42}), u"42"},
      {"zero", Formatted(u"%d", {0}), u"0"},
      {"a negative int", Formatted(u"%d", {-12}), u"-12"},
      {"the most negative int", Formatted(u"%d", {INT_MIN}), u"-2147483648"},
      {"the largest int", Formatted(u"%d", {INT_MAX}), u"2147483647"},
      {"a count past 32 bits", Formatted(u"%d", {std::uint64_t{5000000000}}), u"5000000000"},
      {"the largest 64-bit count", Formatted(u"%d", {std::numeric_limits<std::uint64_t>::max()}),
       u"18446744073709551615"},
      {"the most negative 64-bit", Formatted(u"%d", {std::numeric_limits<std::int64_t>::min()}),
       u"-9223372036854775808"},
      {"six decimals", Formatted(u"%f", {62.5}), u"62.500000"},
      {"a single-precision third", Formatted(u"%f", {static_cast<double>(1.0f / 3.0f) * 100.0}), u"33.333334"},
      {"rounded at the sixth", Formatted(u"%f", {0.0000005000001}), u"0.000001"},
      {"a negative double", Formatted(u"%f", {-0.25}), u"-0.250000"},
      {"a large double", Formatted(u"%f", {1e15}), u"1000000000000000.000000"},
      {"the report's row",
       Formatted(u"<tr><td>%s</td><td>%f%%</td><td>%d</td><td>%d</td></tr>\r\n",
                 {u".txt", 62.5, std::uint64_t{2}, std::uint64_t{300}}),
       u"<tr><td>.txt</td><td>62.500000%</td><td>2</td><td>300</td></tr>\r\n"},
      {"the walk's child path", Formatted(u"%s\\%s", {u"D:\\a", u"b.zip"}), u"D:\\a\\b.zip"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, c.expected) << c.what;

  // The class library's Format takes the same values.
  CString row;
  row.Format(u"%s: %d of %f%%", u"k", -3, 12.5);
  EXPECT_EQ(row.str(), u"k: -3 of 12.500000%");
}

// A value is written as what it is, whichever directive takes it; what is not
// a directive of the program's texts is written as it stands and takes none.
TEST(TextFormat, OtherDirectivesAndMissingValues) {
  // Holds the format instead of finished text, because every row is given the same three values in
  // the loop.
  struct Case {
    const char* what;
    const char16_t* format;
    std::u16string text;
  };
  // In the first row %d takes u"k", %s takes 2.5 and %f takes 7, which stays "7" without decimals.
  // In the second, the fourth %s finds no value, yet the space before it is kept.
  const Case cases[] = {
      {"values in order, each as what it is", u"%d|%s|%f", u"k|2.500000|7"},
      {"a directive beyond the values writes nothing", u"%s %s %s %s", u"k 2.500000 7 "},
      {"others stand as written", u"%x %5d %c %", u"%x %5d %c %"},
      {"a lone percent sign at the end", u"50%", u"50%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The last two rows use none of the values; leftovers must change neither the text nor its
    // length.
    EXPECT_EQ(Formatted(c.format, {u"k", 2.5, 7}), c.text);
  }
}

TEST(TextFormat, CutsToTheCapacityAndGivesTheWholeLength) {
  // One unit longer than the whole "abc-123", so a write past the capacity of 4 lands inside the
  // array and shows.
  char16_t buffer[8];
  std::fill(std::begin(buffer), std::end(buffer), u'#');
  EXPECT_EQ(FormatText(buffer, 4, u"%s-%d", {u"abc", 123}), 7u);
  // Built from a counted five units, as the cut text has no terminator: the fifth is still '#'.
  EXPECT_EQ(std::u16string(buffer, 5), u"abc-#");
  // Capacity 0 with a real buffer only measures, so the 'a' of the earlier call stays.
  EXPECT_EQ(FormatText(buffer, 0, u"%d", {1}), 1u);
  EXPECT_EQ(buffer[0], u'a');
}

}  // namespace

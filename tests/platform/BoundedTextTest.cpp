// Bounded copy and append into fixed buffers: cut to fit, always terminated,
// and an unterminated buffer left alone.
#include <string>

#include <gtest/gtest.h>

#include "platform/BoundedText.h"

namespace {

using platform::StringCchCatW;
using platform::StringCchCopyW;

// The capacity counts the terminator, so four units hold "abc" but cut "abcd", and one unit holds
// only the empty string.
TEST(BoundedTextTest, CopyCutsToCapacityLessOneAndTerminates) {
  struct Case {
    const char16_t* text;
    std::size_t capacity;
    std::u16string result;
    std::int32_t code;
  };
  for (const Case& c :
       {Case{u"abc", 4, u"abc", platform::S_OK},
        Case{u"abcd", 4, u"abc", platform::STRSAFE_E_INSUFFICIENT_BUFFER}, Case{u"", 1, u"", platform::S_OK},
        Case{u"a", 1, u"", platform::STRSAFE_E_INSUFFICIENT_BUFFER}}) {
    char16_t buffer[8];
    // With no zero left in the buffer, the later reads show whether the copy wrote its own
    // terminator and where it stopped.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(StringCchCopyW(buffer, c.capacity, c.text), c.code) << c.capacity;
    EXPECT_EQ(std::u16string(buffer), c.result);
    EXPECT_EQ(buffer[c.capacity], u'#');  // nothing written past the capacity
  }
  char16_t untouched[2] = {u'x', 0};
  // Zero capacity has no room even for a terminator, so this is a bad argument rather than a cut.
  EXPECT_EQ(StringCchCopyW(untouched, 0, u"abc"), platform::STRSAFE_E_INVALID_PARAMETER);
  EXPECT_EQ(untouched[0], u'x');

  char16_t cut[4];
  EXPECT_EQ(std::u16string(platform::lstrcpynW(cut, u"abcdef", 4)), u"abc");
}

TEST(BoundedTextTest, AppendFillsUpToCapacityLessOne) {
  char16_t buffer[8] = u"ab";
  EXPECT_EQ(StringCchCatW(buffer, 6, u"cd"), platform::S_OK);
  EXPECT_EQ(std::u16string(buffer), u"abcd");
  // The capacity is the whole buffer's, not the room left: of 6 units, 4 hold text and 1 the
  // terminator, so only 'e' fits.
  EXPECT_EQ(StringCchCatW(buffer, 6, u"efg"), platform::STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::u16string(buffer), u"abcde");
  // Full: nothing more goes in, and the text stays terminated.
  EXPECT_EQ(StringCchCatW(buffer, 6, u"x"), platform::STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::u16string(buffer), u"abcde");
}

TEST(BoundedTextTest, AppendLeavesABufferWithoutTerminatorAlone) {
  // The zero lies at index 4, just outside the stated capacity of 4, so a search that ran past the
  // capacity would find it and wrongly accept the buffer.
  char16_t buffer[5] = {u'a', u'b', u'c', u'd', 0};
  EXPECT_EQ(StringCchCatW(buffer, 4, u"x"), platform::STRSAFE_E_INVALID_PARAMETER);
  EXPECT_EQ(std::u16string(buffer, 4), u"abcd");
  EXPECT_EQ(buffer[4], 0);
}

}  // namespace

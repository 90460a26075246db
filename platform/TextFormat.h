#pragma once
// The program's texts with values put in, the same on every target: %s, %d
// and %f, each taking the next value, and %% for a percent sign.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>

namespace platform {

// The results of formatting into a fixed buffer, as the system numbers them.
constexpr std::int32_t S_OK = 0;
constexpr std::int32_t E_INVALIDARG = static_cast<std::int32_t>(0x80070057u);
constexpr std::int32_t STRSAFE_E_INSUFFICIENT_BUFFER = static_cast<std::int32_t>(0x8007007Au);

// One value of a text: a UTF-16 text, an integer of any width, or a double.
// Each is written as what it is, whichever of the three directives takes it:
// a text as it stands (none for a null one), an integer in decimal with a
// minus sign when negative, a double in fixed notation with six decimals.
class FormatValue {
 public:
  enum class Kind { kText, kSigned, kUnsigned, kDouble };

  FormatValue(const char16_t* text) : kind_(Kind::kText), text_(text) {}
  FormatValue(const std::u16string& text) : kind_(Kind::kText), text_(text.c_str()) {}
  FormatValue(double value) : kind_(Kind::kDouble), double_(value) {}
  template <typename Integer, std::enable_if_t<std::is_integral_v<Integer>, int> = 0>
  FormatValue(Integer value)
      : kind_(std::is_signed_v<Integer> ? Kind::kSigned : Kind::kUnsigned),
        signed_(static_cast<std::int64_t>(value)),
        unsigned_(static_cast<std::uint64_t>(value)) {}

  Kind kind() const { return kind_; }
  const char16_t* text() const { return text_; }
  std::int64_t asSigned() const { return signed_; }
  std::uint64_t asUnsigned() const { return unsigned_; }
  double asDouble() const { return double_; }

 private:
  Kind kind_;
  const char16_t* text_ = nullptr;
  std::int64_t signed_ = 0;
  std::uint64_t unsigned_ = 0;
  double double_ = 0.0;
};

// Writes the format with its directives filled, in order, from the values:
// %s, %d and %f each take the next one (nothing once they are used up), %%
// gives a percent sign, and any other % is written as it stands. At most
// `capacity` units go into the buffer, without a terminator; the result is
// the length of the whole text, so a result above `capacity` says it was cut.
std::size_t FormatText(char16_t* buffer, std::size_t capacity, const char16_t* format,
                       std::initializer_list<FormatValue> values);

}  // namespace platform

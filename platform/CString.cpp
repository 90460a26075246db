/*
 * Loading and formatting replace the whole text, while trimming and lowering edit it in place and
 * return the string for chaining.
 */
#include "platform/CString.h"

#include "platform/Resources.h"
#include "platform/TextFormat.h"

BOOL CString::LoadString(UINT id) {
  text_ = platform::LoadStringResource(id);
  return text_.empty() ? FALSE : TRUE;
}

void CString::Format(const char16_t* format, ...) {
  std::va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

// The new text is complete before the assignment, so an argument may point into this string's old
// text.
void CString::FormatV(const char16_t* format, std::va_list args) { text_ = platform::FormatText(format, args); }

CString& CString::TrimRight(const char16_t* set) {
  std::size_t end = text_.size();
  // The end moves back while the last unit is in the set: "a. ." with the set ". " becomes "a".
  while (end > 0 &&
         std::char_traits<char16_t>::find(set, std::char_traits<char16_t>::length(set), text_[end - 1]))
    --end;
  text_.resize(end);
  return *this;
}

CString& CString::TrimRight(char16_t unit) {
  // The unit becomes a terminated set of one; a zero unit makes an empty set and trims nothing.
  const char16_t set[2] = {unit, 0};
  return TrimRight(set);
}

CString& CString::MakeLower() {
  for (char16_t& c : text_)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return *this;
}

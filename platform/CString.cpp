#include "platform/CString.h"

#include "platform/Resources.h"

BOOL CString::LoadString(UINT id) {
  text_ = platform::LoadStringResource(id);
  return text_.empty() ? FALSE : TRUE;
}

void CString::FormatValues(const char16_t* format, std::initializer_list<platform::FormatValue> values) {
  text_.resize(platform::FormatText(nullptr, 0, format, values));
  platform::FormatText(text_.data(), text_.size(), format, values);
}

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

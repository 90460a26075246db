#pragma once
// The class library's string: UTF-16 text with value semantics.
#include <initializer_list>
#include <string>

#include "platform/Afx.h"
#include "platform/TextFormat.h"

class CString {
 public:
  CString() = default;
  CString(const char16_t* text) : text_(text ? text : u"") {}
  CString(const char16_t* text, int length) : text_(text, static_cast<std::size_t>(length)) {}
  CString(const std::u16string& text) : text_(text) {}
  CString(std::u16string&& text) : text_(std::move(text)) {}

  int GetLength() const { return static_cast<int>(text_.size()); }
  bool IsEmpty() const { return text_.empty(); }
  void Empty() { text_.clear(); }
  const char16_t* GetString() const { return text_.c_str(); }
  operator const char16_t*() const { return text_.c_str(); }
  char16_t GetAt(int index) const { return text_[static_cast<std::size_t>(index)]; }
  const std::u16string& str() const { return text_; }

  CString& operator=(const char16_t* text) {
    text_ = text ? text : u"";
    return *this;
  }
  CString& operator+=(const CString& other) {
    text_ += other.text_;
    return *this;
  }
  CString& operator+=(const char16_t* text) {
    if (text) text_ += text;
    return *this;
  }
  CString& operator+=(char16_t unit) {
    text_ += unit;
    return *this;
  }
  friend CString operator+(CString a, const CString& b) { return a += b; }
  friend CString operator+(CString a, const char16_t* b) { return a += b; }
  friend bool operator==(const CString& a, const CString& b) { return a.text_ == b.text_; }
  friend bool operator!=(const CString& a, const CString& b) { return a.text_ != b.text_; }
  friend bool operator==(const CString& a, const char16_t* b) { return a.text_ == (b ? b : u""); }
  friend bool operator!=(const CString& a, const char16_t* b) { return !(a == b); }

  // The text of a string resource; FALSE (and empty) when there is none.
  BOOL LoadString(UINT id);
  // The directives of platform/TextFormat.h: %s, %d, %f and %%.
  template <typename... Values>
  void Format(const char16_t* format, const Values&... values) {
    FormatValues(format, {platform::FormatValue(values)...});
  }
  void FormatValues(const char16_t* format, std::initializer_list<platform::FormatValue> values);
  // Removes the whole trailing run of units that belong to the set.
  CString& TrimRight(const char16_t* set);
  CString& TrimRight(char16_t unit);
  // A to Z become a to z; every other unit stays.
  CString& MakeLower();

 private:
  std::u16string text_;
};

// The HTML report of the statistics table, written as it is made: rows are
// gathered into a piece of bounded size, and each piece is converted and
// written before the next one is begun, so memory does not grow with the
// table. A piece ends only between rows: no character is ever cut. A key's
// characters that the ANSI code page cannot hold are written as character
// references, so no name is printed as another.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>

#include "engine/Scan.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/TextFormat.h"
#include "res/resource.h"

using namespace platform;

namespace {

// The empty table's text where the string tables have none: the Korean one,
// as the program has always written it.
constexpr char16_t kNoItems[] = u"항목이 없습니다.";

// Code units gathered before a piece is written: at most 128 KiB once
// converted, even at four bytes a unit.
constexpr std::size_t kPieceUnits = 32 * 1024;

// The key as HTML text: its markup characters as character references. The
// string is reused from row to row.
void EscapeMarkup(const CString& key, std::u16string& escaped) {
  escaped.clear();
  for (char16_t unit : key.str()) {
    switch (unit) {
      case u'&':
        escaped += u"&amp;";
        break;
      case u'<':
        escaped += u"&lt;";
        break;
      case u'>':
        escaped += u"&gt;";
        break;
      default:
        escaped += unit;
        break;
    }
  }
}

// The characters of a key (its markup already escaped) that the system's ANSI
// code page cannot hold, as HTML character references ("&#xD55C;", one for a
// surrogate pair): no close match ("a" for "ā") nor a default character that
// other keys print too. A lone surrogate, which no page holds, is the
// reference of its own unit. The strings are reused from row to row.
class KeyReferences {
 public:
  KeyReferences() : utf8_(GetACP() == CP_UTF8) {}

  // The key itself when the page holds all of it: one conversion, and
  // character by character only for a key it does not.
  const std::u16string& Make(const std::u16string& key) {
    if (Holds(key.data(), key.size())) return key;
    referenced_.clear();
    for (std::size_t i = 0; i < key.size();) {
      const std::size_t units =
          IsHigh(key[i]) && i + 1 < key.size() && IsLow(key[i + 1]) ? std::size_t{2} : std::size_t{1};
      if (Holds(key.data() + i, units)) {
        referenced_.append(key, i, units);
      } else {
        AppendReference(units == 2 ? 0x10000 + ((char32_t{key[i]} - 0xD800) << 10) + (key[i + 1] - 0xDC00)
                                   : char32_t{key[i]});
      }
      i += units;
    }
    return referenced_;
  }

 private:
  static bool IsHigh(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
  static bool IsLow(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

  // UTF-8 holds every character but a lone surrogate, and takes no report of
  // a default character; any other page is asked without its close matches.
  // A '?' of the key is its own character, not the default one.
  bool Holds(const char16_t* text, std::size_t length) {
    if (length == 0) return true;
    if (utf8_) {
      for (std::size_t i = 0; i < length; ++i) {
        if (IsHigh(text[i]) && i + 1 < length && IsLow(text[i + 1])) ++i;
        else if (IsHigh(text[i]) || IsLow(text[i])) return false;
      }
      return true;
    }
    // Two bytes a unit hold any single- or double-byte page; a text that
    // still does not fit is taken character by character.
    if (bytes_.size() < 2 * length) bytes_.resize(2 * length);
    bool usedDefault = false;
    return WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, static_cast<int>(length), bytes_.data(),
                               static_cast<int>(bytes_.size()), &usedDefault) > 0 &&
           !usedDefault;
  }

  void AppendReference(char32_t codePoint) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    char16_t digits[8];
    int count = 0;
    do {
      digits[count++] = kDigits[codePoint & 0xF];
      codePoint >>= 4;
    } while (codePoint != 0);
    referenced_ += u"&#x";
    while (count > 0) referenced_ += digits[--count];
    referenced_ += u';';
  }

  bool utf8_;
  std::u16string referenced_;
  std::string bytes_;
};

// Text in the system's ANSI code page, written a piece at a time.
class PieceWriter {
 public:
  explicit PieceWriter(Handle file) : file_(file), units_(new (std::nothrow) char16_t[kPieceUnits]) {}

  bool ok() const { return ok_ && units_; }

  void Add(const char16_t* text, std::size_t length) {
    if (!ok()) return;
    if (length > kPieceUnits - used_) Flush();
    if (length > kPieceUnits) {
      // Longer than a whole piece: a piece of its own.
      Write(text, length);
      return;
    }
    std::char_traits<char16_t>::copy(units_.get() + used_, text, length);
    used_ += length;
  }

  // Formats straight into the piece; a text that does not fit in what is left
  // goes into the next one, and one longer than a piece is a piece of its own.
  void AddFormatted(const char16_t* format, std::initializer_list<FormatValue> values) {
    if (!ok()) return;
    const std::size_t length = FormatText(units_.get() + used_, kPieceUnits - used_, format, values);
    if (length <= kPieceUnits - used_) {
      used_ += length;
      return;
    }
    Flush();
    if (!ok()) return;
    if (length <= kPieceUnits) {
      used_ = FormatText(units_.get(), kPieceUnits, format, values);
      return;
    }
    CString whole;
    whole.FormatValues(format, values);
    Add(whole.GetString(), static_cast<std::size_t>(whole.GetLength()));
  }

  bool Finish() {
    Flush();
    return ok();
  }

 private:
  void Flush() {
    if (used_ == 0) return;
    Write(units_.get(), used_);
    used_ = 0;
  }

  // The room is asked of the conversion first, so a code page of more than
  // two bytes a character (UTF-8 as the system code page) writes whole too.
  void Write(const char16_t* text, std::size_t length) {
    if (!ok_) return;
    const int units = static_cast<int>(length);
    const int needed = WideCharToMultiByte(CP_ACP, 0, text, units, nullptr, 0);
    if (needed <= 0) {
      ok_ = false;
      return;
    }
    const std::size_t size = static_cast<std::size_t>(needed);
    if (size > room_) {
      bytes_.reset(new (std::nothrow) char[size]);
      room_ = bytes_ ? size : 0;
      if (!bytes_) {
        ok_ = false;
        return;
      }
    }
    const int produced = WideCharToMultiByte(CP_ACP, 0, text, units, bytes_.get(), needed);
    std::uint32_t written = 0;
    ok_ = produced == needed && WriteFile(file_, bytes_.get(), static_cast<std::uint32_t>(size), &written) &&
          written == size;
  }

  Handle file_;
  std::unique_ptr<char16_t[]> units_;
  std::size_t used_ = 0;
  std::unique_ptr<char[]> bytes_;
  std::size_t room_ = 0;
  bool ok_ = true;
};

}  // namespace

ScanEnd Scan::WriteReport() {
  if (!m_reportFile) return ScanEnd::kReportNotWritten;

  PieceWriter out(m_reportFile.get());
  if (m_stats.IsEmpty()) {
    // In the language of the other texts: the Korean text in a Western code
    // page would be question marks.
    CString noItems;
    if (!noItems.LoadString(IDS_NO_ITEMS) || noItems.IsEmpty()) noItems = kNoItems;
    out.Add(noItems.GetString(), static_cast<std::size_t>(noItems.GetLength()));
    return out.Finish() ? ScanEnd::kFinished : ScanEnd::kReportNotWritten;
  }

  CString header;
  CString rowFormat;
  CString footer;
  header.LoadString(IDS_REPORT_HEADER);
  rowFormat.LoadString(IDS_REPORT_ROW);
  footer.LoadString(IDS_REPORT_FOOTER);

  out.Add(header.GetString(), static_cast<std::size_t>(header.GetLength()));
  CString key;
  std::u16string escaped;
  KeyReferences references;
  ExtensionStat stat{};
  for (ExtensionStatMap::Position position = m_stats.GetStartPosition(); position && out.ok();) {
    m_stats.GetNextAssoc(position, key, stat);
    // The markup first, so that a key's own '&' never reads as a reference.
    EscapeMarkup(key, escaped);
    out.AddFormatted(rowFormat, {references.Make(escaped), static_cast<double>(stat.averageRatio) * 100.0,
                                 stat.occurrences, stat.totalSize});
  }
  out.Add(footer.GetString(), static_cast<std::size_t>(footer.GetLength()));
  return out.Finish() ? ScanEnd::kFinished : ScanEnd::kReportNotWritten;
}

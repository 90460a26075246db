// The HTML report of the statistics table.
#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "app/QuorbelDlg.h"
#include "platform/CodePage.h"
#include "platform/File.h"

using namespace platform;

namespace {

// Fixed in the program, the same whatever the language of the other texts.
constexpr char16_t kNoItems[] = u"항목이 없습니다.";

// The row format with its integer conversions taking 64-bit values ("%d"
// becomes "%llu"), since the count and the total no longer fit an int. False
// when the format's conversions are not the ones a row is filled with, in
// order: the key, the ratio, the count, the total.
bool WidenRowFormat(const CString& format, std::u16string& widened) {
  static constexpr char16_t kExpected[] = {u's', u'f', u'd', u'd'};
  widened.clear();
  std::size_t conversion = 0;
  for (const char16_t* p = format.GetString(); *p; ++p) {
    widened += *p;
    if (*p != u'%') continue;
    ++p;
    if (*p == u'%') {
      widened += *p;
      continue;
    }
    for (; *p == u'-' || *p == u'+' || *p == u' ' || *p == u'#' || *p == u'.' || (*p >= u'0' && *p <= u'9'); ++p)
      widened += *p;
    if (conversion == sizeof kExpected / sizeof kExpected[0] || *p != kExpected[conversion]) return false;
    widened += *p == u'd' ? u"llu" : std::u16string(1, *p);
    ++conversion;
  }
  return true;
}

// The key as HTML text: its markup characters as character references.
std::u16string EscapeMarkup(const CString& key) {
  std::u16string escaped;
  escaped.reserve(static_cast<std::size_t>(key.GetLength()));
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
  return escaped;
}

// The text in the system's ANSI code page, in one write. The room is asked of
// the conversion first, so a code page of more than two bytes a character
// (UTF-8 as the system code page) writes the whole text too.
bool WriteAnsi(Handle file, const CString& text) {
  const int length = text.GetLength();
  if (length == 0) return true;
  const int needed = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0);
  if (needed <= 0) return false;
  std::unique_ptr<char[]> bytes(new (std::nothrow) char[static_cast<std::size_t>(needed)]);
  if (!bytes) return false;
  const int produced = WideCharToMultiByte(CP_ACP, 0, text, length, bytes.get(), needed);
  if (produced != needed) return false;
  std::uint32_t written = 0;
  const std::uint32_t size = static_cast<std::uint32_t>(produced);
  return WriteFile(file, bytes.get(), size, &written) && written == size;
}

}  // namespace

bool CQuorbelDlg::WriteReport() {
  if (!m_reportFile) return false;

  CString text;
  if (m_stats.IsEmpty()) {
    text = kNoItems;
  } else {
    CString header;
    CString rowFormat;
    CString footer;
    header.LoadString(IDS_REPORT_HEADER);
    rowFormat.LoadString(IDS_REPORT_ROW);
    footer.LoadString(IDS_REPORT_FOOTER);
    std::u16string format;
    if (!WidenRowFormat(rowFormat, format)) return false;

    text = header;
    CString key;
    CString row;
    ExtensionStat stat{};
    for (ExtensionStatMap::Position position = m_stats.GetStartPosition(); position;) {
      m_stats.GetNextAssoc(position, key, stat);
      row.Format(format.c_str(), EscapeMarkup(key).c_str(), static_cast<double>(stat.averageRatio) * 100.0,
                 static_cast<unsigned long long>(stat.occurrences),
                 static_cast<unsigned long long>(stat.totalSize));
      text += row;
    }
    text += footer;
  }
  return WriteAnsi(m_reportFile.get(), text);
}

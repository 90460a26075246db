// The program's resources as the platform's loader hands them out: both dialog
// templates control by control, the drive list's initial data, the string
// table, the icon group and the version block.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Resources.h"
#include "platform/testing/Locale.h"
#include "res/StringTables.h"
#include "res/resource.h"

namespace {

using platform::FindResourceBytes;
using platform::ResourceBytes;

// The low ten bits name the language and the bits above them the variant: 0x0409 and 0x0809 share
// language 0x09 and differ in variant, 1 and 2.
constexpr std::uint16_t kKorean = 0x0412;
constexpr std::uint16_t kEnglishUs = 0x0409;
constexpr std::uint16_t kEnglishUk = 0x0809;

// Style bits, spelled out as the system defines them.
constexpr std::uint32_t WS_CHILD = 0x40000000, WS_VISIBLE = 0x10000000, WS_GROUP = 0x00020000,
                        WS_TABSTOP = 0x00010000, WS_VSCROLL = 0x00200000, WS_BORDER = 0x00800000;
// Apart from SS_NOPREFIX these are values of one small type field, not flags to be combined:
// SS_LEFT is zero, and a control has one of them at a time.
constexpr std::uint32_t SS_LEFT = 0x0, SS_ICON = 0x3, SS_LEFTNOWORDWRAP = 0xC, SS_NOPREFIX = 0x80;
constexpr std::uint32_t CBS_DROPDOWNLIST = 0x3, CBS_SORT = 0x100;
constexpr std::uint32_t BS_PUSHBUTTON = 0x0, BS_DEFPUSHBUTTON = 0x1, BS_GROUPBOX = 0x7;
constexpr std::uint32_t ES_AUTOHSCROLL = 0x80, ES_READONLY = 0x800;
constexpr std::uint32_t kShown = WS_CHILD | WS_VISIBLE;
constexpr std::uint32_t kLabel = kShown | SS_LEFT | WS_GROUP;
constexpr std::uint32_t kButton = kShown | BS_PUSHBUTTON | WS_TABSTOP;

// A cursor over little-endian resource bytes that never reads past the end.
class Reader {
 public:
  // Keeps the pointer without copying, so the bytes must outlive the reader.
  Reader(const void* data, std::size_t size) : p_(static_cast<const unsigned char*>(data)), size_(size) {}
  bool ok() const { return ok_; }
  std::size_t offset() const { return at_; }
  // An offset equal to the size is valid and means the end. Anything beyond it fails the reader,
  // and nothing sets ok_ back to true, so callers can make many reads and check once.
  void Seek(std::size_t at) {
    if (at > size_) ok_ = false;
    at_ = at;
  }
  // Rounds up from the start of the block, not from the memory address: 5 becomes 8, 8 stays 8.
  // Going through Seek, it fails when the rounded offset lies past the end.
  void Align4() { Seek((at_ + 3) & ~std::size_t{3}); }
  // Puts the lowest byte first: 12 04 read with width 2 gives 0x0412. A read that does not fit
  // returns 0 and leaves the cursor where it was. Width may be at most 4, the size of the result.
  std::uint32_t Read(std::size_t width) {
    if (!ok_ || at_ + width > size_) {
      ok_ = false;
      return 0;
    }
    std::uint32_t v = 0;
    // The cast comes before the shift so that a top byte of 0x80 or more reaches bit 31 in
    // unsigned arithmetic.
    for (std::size_t i = 0; i < width; ++i) v |= static_cast<std::uint32_t>(p_[at_ + i]) << (8 * i);
    at_ += width;
    return v;
  }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Read(2)); }
  std::uint32_t U32() { return Read(4); }
  std::int16_t S16() { return static_cast<std::int16_t>(U16()); }
  std::u16string Text() {
    std::u16string s;
    // The terminator is consumed but not added. A failed read also returns 0, so a text without a
    // terminator ends the loop at the end of the data.
    for (char16_t c; ok_ && (c = U16()) != 0;) s += c;
    return s;
  }
  // A name or a number: 0 for none, 0xFFFF then a number, or a text.
  std::u16string NameOrOrdinal() {
    // This unit is either a marker or the first letter of a text, so in the last case it has to be
    // put back in front of what Text reads. The units FFFF 0080 give "#128".
    std::uint16_t first = U16();
    if (first == 0) return u"";
    if (first == 0xFFFF) return u"#" + ToText(U16());
    std::u16string s(1, static_cast<char16_t>(first));
    return s + Text();
  }
  static std::u16string ToText(unsigned n) {
    std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
  }

 private:
  const unsigned char* p_;
  std::size_t size_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

// Predefined class atoms and their names, upper-cased: templates may carry
// either.
std::u16string ClassName(std::u16string name) {
  // Takes the "#number" form that NameOrOrdinal makes. An atom not listed here passes through
  // unchanged, as only the letters a to z are altered below.
  if (name == u"#128") return u"BUTTON";
  if (name == u"#129") return u"EDIT";
  if (name == u"#130") return u"STATIC";
  if (name == u"#133") return u"COMBOBOX";
  for (char16_t& c : name)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return name;
}

// Serves both as parse result and as expected row. The rows in the tests are filled by position,
// so the order of the fields matters, and they leave out the last two, which then default to zero.
struct Control {
  std::u16string className;
  int id;
  std::u16string text;
  int x, y, cx, cy;
  std::uint32_t style;
  std::uint32_t exStyle = 0;
  std::uint32_t helpId = 0;
};

// Fields that a template does not carry keep these defaults: a classic one leaves weight, italic
// and charset at 0, and one without a font leaves face empty.
struct Template {
  bool extended = false;
  std::uint32_t style = 0, exStyle = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  std::u16string menu, windowClass, caption;
  int pointSize = 0, weight = 0, italic = 0, charset = 0;
  std::u16string face;
  std::vector<Control> controls;
};

// Reads straight through and relies on the reader's lasting failure flag, checked once at the end.
// Pass a fresh Template: controls are appended, and after a false return the fields may be partly
// filled.
bool ParseTemplate(ResourceBytes bytes, Template* t) {
  Reader r(bytes.data, bytes.size);
  std::uint16_t count;
  // The second word tells the two formats apart. An extended template has 0xFFFF there; in a
  // classic one it is the upper half of the style, such as 0x80C8 for the About box.
  r.Seek(2);
  t->extended = r.U16() == 0xFFFF;
  r.Seek(0);
  if (t->extended) {
    r.U16();  // version
    r.U16();  // signature
    r.U32();  // help id
    // The extended format stores the extended style before the style, the classic one after it.
    // The same swap applies to the controls below.
    t->exStyle = r.U32();
    t->style = r.U32();
  } else {
    t->style = r.U32();
    t->exStyle = r.U32();
  }
  count = r.U16();
  // The comma operator fixes the order of the reads from left to right, which the cursor depends
  // on. As arguments of one call they could run in any order.
  t->x = r.S16(), t->y = r.S16(), t->cx = r.S16(), t->cy = r.S16();
  t->menu = r.NameOrOrdinal();
  t->windowClass = r.NameOrOrdinal();
  t->caption = r.Text();
  constexpr std::uint32_t DS_SETFONT = 0x40;
  // The font fields are present only when this bit is set. Reading them regardless would take the
  // first control's bytes for a font and shift what follows.
  if (t->style & DS_SETFONT) {
    t->pointSize = r.U16();
    if (t->extended) {
      t->weight = r.U16();
      // Italic and charset take one byte each, unlike the words around them.
      t->italic = static_cast<int>(r.Read(1));
      t->charset = static_cast<int>(r.Read(1));
    }
    t->face = r.Text();
  }
  // Checking ok() keeps a large count in a damaged block from adding empty controls long after the
  // data has run out.
  for (int i = 0; i < count && r.ok(); ++i) {
    // Control records start on a four-byte boundary, while the texts before them end at any even
    // offset.
    r.Align4();
    Control c{};
    if (t->extended) {
      c.helpId = r.U32();
      c.exStyle = r.U32();
      c.style = r.U32();
    } else {
      c.style = r.U32();
      c.exStyle = r.U32();
    }
    c.x = r.S16(), c.y = r.S16(), c.cx = r.S16(), c.cy = r.S16();
    // Extended templates hold a 32-bit id and classic ones a 16-bit id. Both are read as signed,
    // so 0xFFFFFFFF and 0xFFFF alike become -1 and one expected value fits both formats.
    c.id = t->extended ? static_cast<int>(static_cast<std::int32_t>(r.U32())) : r.S16();
    c.className = ClassName(r.NameOrOrdinal());
    // The text can be a number too: the About box's icon control names its picture this way and
    // yields "#128". It does not go through ClassName, which would turn that into BUTTON.
    c.text = r.NameOrOrdinal();
    // Skipped unread, but it must be stepped over to reach the next control. A length that leads
    // past the end makes Seek fail the reader.
    const std::size_t extra = r.U16();  // creation data
    r.Seek(r.offset() + extra);
    t->controls.push_back(c);
  }
  return r.ok();
}

class ResourcesTest : public ::testing::Test {};

// Makes the platform pick resources for a Korean or an English user; false
// when this run cannot (under Wine the locale of the run decides).
bool UseKorean() { return platform::testing::UseUiLanguage(kKorean); }
// UK English is tried only when US English cannot be selected. Either will do for the dialog
// tests, which expect the same English texts from both.
bool UseEnglish() {
  return platform::testing::UseUiLanguage(kEnglishUs) || platform::testing::UseUiLanguage(kEnglishUk);
}

void ExpectControls(const std::vector<Control>& actual, const std::vector<Control>& expected) {
  // Stops before the loop indexes past the shorter list. An ASSERT in a helper leaves only the
  // helper, so the calling test goes on.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("control #" + std::to_string(i + 1));
    const Control& a = actual[i];
    const Control& e = expected[i];
    EXPECT_EQ(a.className, e.className);
    EXPECT_EQ(a.id, e.id);
    EXPECT_EQ(a.text, e.text);
    EXPECT_EQ(a.x, e.x);
    EXPECT_EQ(a.y, e.y);
    EXPECT_EQ(a.cx, e.cx);
    EXPECT_EQ(a.cy, e.cy);
    EXPECT_EQ(a.style, e.style) << std::hex << a.style << " vs " << e.style;
    // These two are held to zero rather than to the expected row, so a value put in a row for them
    // would have no effect.
    EXPECT_EQ(a.exStyle, 0u);
    EXPECT_EQ(a.helpId, 0u);
  }
}

const std::u16string kCaption = u"Quorbel ( https://quorbel.example.org )";

// Covers what does not depend on the language; the font face does, so the callers check it. The
// style includes the 0x40 bit, without which ParseTemplate would leave pointSize and charset at 0.
void ExpectMainDialogFrame(const Template& t) {
  EXPECT_TRUE(t.extended);
  EXPECT_EQ(t.style, 0x90C800C0u);
  EXPECT_EQ(t.exStyle, 0x00040000u);
  EXPECT_EQ(t.x, 0);
  EXPECT_EQ(t.y, 0);
  EXPECT_EQ(t.cx, 319);
  EXPECT_EQ(t.cy, 150);
  EXPECT_EQ(t.caption, kCaption);
  // Spelled out apart from kCaption, so a change to that constant alone cannot alter the start of
  // the title unnoticed.
  EXPECT_EQ(t.caption.substr(0, 10), u"Quorbel ( ");
  EXPECT_EQ(t.menu, u"");
  EXPECT_EQ(t.windowClass, u"");
  EXPECT_EQ(t.pointSize, 9);
  EXPECT_EQ(t.weight, 0);
  EXPECT_EQ(t.italic, 0);
  EXPECT_EQ(t.charset, 1);
}

// The parts of the main dialog that both languages share.
constexpr std::uint32_t kComboStyle = kShown | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP;
constexpr std::uint32_t kEditStyle = kShown | ES_READONLY | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr std::uint32_t kGroupBox = kShown | BS_GROUPBOX;
// Unlike kLabel this does not wrap: a folder path too long for the control is cut off on its one
// line.
constexpr std::uint32_t kFolderStyle = kShown | SS_LEFTNOWORDWRAP | WS_GROUP;
constexpr std::uint32_t kOkStyle = kShown | BS_DEFPUSHBUTTON | WS_TABSTOP;
// Built from WS_CHILD instead of kShown, so WS_VISIBLE is missing: the button with id 2 is in the
// template but starts out hidden.
constexpr std::uint32_t kCancelStyle = WS_CHILD | BS_PUSHBUTTON | WS_TABSTOP;

// The rows must follow the template's order, which is also the dialog's tab order. Positions and
// sizes are in dialog units, not pixels.
TEST_F(ResourcesTest, EnglishMainDialogHasItsLayoutTextsAndAFontEverySystemHas) {
  if (!UseEnglish()) GTEST_SKIP() << "this run's locale selects another UI language";
  Template t;
  ASSERT_TRUE(ParseTemplate(FindResourceBytes(platform::RT_DIALOG, IDD_MAIN_DIALOG), &t));
  ExpectMainDialogFrame(t);
  EXPECT_EQ(t.face, u"MS Shell Dlg");
  ExpectControls(t.controls, {
                                 {u"STATIC", IDC_STATIC, u"Select Drive", 7, 14, 45, 8, kLabel},
                                 {u"COMBOBOX", IDC_COMBO_DRIVE, u"", 55, 11, 48, 170, kComboStyle},
                                 {u"BUTTON", IDC_BUTTON_START, u"Start", 108, 11, 50, 14, kButton},
                                 {u"BUTTON", IDC_STATIC, u"Output", 7, 30, 305, 93, kGroupBox},
                                 {u"STATIC", IDC_STATIC, u"Output File :", 14, 45, 46, 8, kLabel},
                                 {u"EDIT", IDC_EDIT_OUTPUT, u"", 62, 41, 200, 14, kEditStyle},
                                 {u"BUTTON", IDC_BUTTON_OPEN, u"Open", 267, 41, 38, 14, kButton},
                                 {u"STATIC", IDC_STATIC, u"Scanning Folder :", 14, 64, 65, 8, kLabel},
                                 {u"STATIC", IDC_STATIC_FOLDER, u"", 82, 64, 223, 8, kFolderStyle},
                                 {u"STATIC", IDC_STATIC, u"Scanned File :", 14, 78, 53, 8, kLabel},
                                 {u"STATIC", IDC_STATIC_SCANNED_FILE, u"", 70, 77, 234, 8, kLabel},
                                 {u"STATIC", IDC_STATIC, u"Number of .zip Files :", 14, 92, 80, 8, kLabel},
                                 {u"STATIC", IDC_STATIC_ZIP_COUNT, u"", 97, 92, 38, 8, kLabel},
                                 {u"STATIC", IDC_STATIC, u"Total Files :", 14, 107, 44, 8, kLabel},
                                 {u"STATIC", IDC_STATIC_TOTAL_FILES, u"", 61, 107, 45, 8, kLabel},
                                 {u"BUTTON", 1, u"OK", 7, 129, 50, 14, kOkStyle},
                                 {u"BUTTON", 2, u"??", 60, 129, 50, 14, kCancelStyle},
                             });
}

// Rows match the English ones in order, id, class, style, top and height; texts differ, and so do
// some left edges and widths. The Start button, for one, sits at 103 here and at 108 there.
TEST_F(ResourcesTest, KoreanMainDialogHasItsLayoutTextsAndFont) {
  if (!UseKorean()) GTEST_SKIP() << "this run's locale selects another UI language";
  Template t;
  ASSERT_TRUE(ParseTemplate(FindResourceBytes(platform::RT_DIALOG, IDD_MAIN_DIALOG), &t));
  ExpectMainDialogFrame(t);
  EXPECT_EQ(t.face, u"굴림");
  ExpectControls(t.controls, {
                                 {u"STATIC", IDC_STATIC, u"검사 드라이브", 7, 14, 44, 8, kLabel},
                                 {u"COMBOBOX", IDC_COMBO_DRIVE, u"", 53, 11, 48, 170, kComboStyle},
                                 {u"BUTTON", IDC_BUTTON_START, u"시작", 103, 11, 50, 14, kButton},
                                 {u"BUTTON", IDC_STATIC, u"결과", 7, 30, 305, 93, kGroupBox},
                                 {u"STATIC", IDC_STATIC, u"결과 파일:", 14, 45, 33, 8, kLabel},
                                 {u"EDIT", IDC_EDIT_OUTPUT, u"", 58, 41, 204, 14, kEditStyle},
                                 {u"BUTTON", IDC_BUTTON_OPEN, u"열기", 267, 41, 38, 14, kButton},
                                 {u"STATIC", IDC_STATIC, u"검파 폴더:", 14, 64, 33, 8, kLabel},
                                 {u"STATIC", IDC_STATIC_FOLDER, u"", 52, 64, 253, 8, kFolderStyle},
                                 {u"STATIC", IDC_STATIC, u"검사된 파일:", 14, 78, 40, 8, kLabel},
                                 {u"STATIC", IDC_STATIC_SCANNED_FILE, u"", 58, 77, 246, 8, kLabel},
                                 {u"STATIC", IDC_STATIC, u".zip 파일 개수:", 14, 92, 47, 8, kLabel},
                                 {u"STATIC", IDC_STATIC_ZIP_COUNT, u"", 67, 92, 68, 8, kLabel},
                                 {u"STATIC", IDC_STATIC, u"총 파일:", 14, 107, 26, 8, kLabel},
                                 {u"STATIC", IDC_STATIC_TOTAL_FILES, u"", 46, 107, 60, 8, kLabel},
                                 {u"BUTTON", 1, u"확인", 7, 129, 50, 14, kOkStyle},
                                 {u"BUTTON", 2, u"취소", 60, 129, 50, 14, kCancelStyle},
                             });
}

// The About box in the user's language: the same classic template, Korean
// for a Korean system and English for every other.
TEST_F(ResourcesTest, AboutBoxIsAClassicTemplateWithTheIconInEitherLanguage) {
  struct Case {
    bool korean;
    const char16_t* caption;
    const char16_t* face;
    const char16_t* version;
    const char16_t* ok;
  };
  const Case cases[] = {
      {true, u"Quorbel 정보", u"굴림", u"Quorbel 버전 1.0", u"확인"},
      {false, u"About Quorbel", u"MS Shell Dlg", u"Quorbel version 1.0", u"OK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.korean ? "Korean user" : "English user");
    // Uses continue because GTEST_SKIP would leave the whole test before the other language had
    // its turn.
    if (!(c.korean ? UseKorean() : UseEnglish())) continue;
    // Made anew in each round, as ParseTemplate appends to the controls already there.
    Template t;
    ASSERT_TRUE(ParseTemplate(FindResourceBytes(platform::RT_DIALOG, IDD_ABOUTBOX), &t));
    EXPECT_FALSE(t.extended);
    // Differs from the main dialog's style in one bit, WS_VISIBLE: this template does not ask to
    // be shown on creation.
    EXPECT_EQ(t.style, 0x80C800C0u);
    EXPECT_EQ(t.exStyle, 0u);
    EXPECT_EQ(t.x, 0);
    EXPECT_EQ(t.y, 0);
    EXPECT_EQ(t.cx, 235);
    EXPECT_EQ(t.cy, 61);
    EXPECT_EQ(t.caption, c.caption);
    EXPECT_EQ(t.pointSize, 9);
    EXPECT_EQ(t.face, c.face);
    ExpectControls(t.controls,
                   {
                       {u"STATIC", IDC_STATIC, u"#128", 11, 17, 20, 21, kShown | SS_ICON},
                       {u"STATIC", IDC_STATIC, c.version, 40, 10, 119, 8, kLabel | SS_NOPREFIX},
                       {u"STATIC", IDC_STATIC, u"Copyright (C) 2026 Quorbel", 40, 25, 119, 8, kLabel},
                       {u"BUTTON", 1, c.ok, 178, 7, 50, 14, kShown | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
                       {u"STATIC", IDC_STATIC, u"https://quorbel.example.org", 41, 40, 103, 8, kLabel},
                   });
  }
}

// One entry is 2 + 2 + 4 + 1 + 1 = 10 bytes. The 24 letters take 240 bytes and the closing zero
// word 2 more, so the block is 242 bytes long.
TEST_F(ResourcesTest, DriveListDataHoldsTheLettersCToZThenTheEnd) {
  for (bool korean : {true, false}) {
    SCOPED_TRACE(korean ? "Korean user" : "English user");
    if (!(korean ? UseKorean() : UseEnglish())) continue;
    ResourceBytes bytes = FindResourceBytes(platform::RT_DLGINIT, IDD_MAIN_DIALOG);
    ASSERT_NE(bytes.data, nullptr);
    Reader r(bytes.data, bytes.size);
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
      SCOPED_TRACE(std::string(1, letter));
      EXPECT_EQ(r.U16(), IDC_COMBO_DRIVE);
      EXPECT_EQ(r.U16(), 0x0403);
      // The length counts the letter and the zero byte after it, which the next two reads check.
      EXPECT_EQ(r.U32(), 2u);
      EXPECT_EQ(r.Read(1), static_cast<std::uint32_t>(letter));
      EXPECT_EQ(r.Read(1), 0u);
    }
    // A zero where the next control id would stand ends the list. The offset check below then
    // makes sure that nothing trails it.
    EXPECT_EQ(r.U16(), 0u);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.offset(), bytes.size);
  }
}

// The bundle of sixteen ids that holds the given one, in the language the
// loader picks.
std::vector<std::u16string> StringBundle(unsigned id) {
  std::vector<std::u16string> texts;
  // Bundles are numbered from 1: ids 96 to 111 give 96 / 16 + 1 = 7.
  ResourceBytes bytes = FindResourceBytes(platform::RT_STRING, id / 16 + 1);
  // An absent bundle gives an empty list, which is not equal to sixteen empty texts, so a missing
  // table fails the comparison.
  if (!bytes.data) return texts;
  Reader r(bytes.data, bytes.size);
  for (int i = 0; i < 16 && r.ok(); ++i) {
    std::u16string s;
    // Strings here carry a length in units in front and no terminator. An id without a text has
    // length 0 and still takes its place, which keeps index and id in step.
    for (std::uint16_t n = r.U16(); n > 0 && r.ok(); --n) s += static_cast<char16_t>(r.U16());
    texts.push_back(s);
  }
  return texts;
}

struct Text {
  unsigned id;
  std::u16string text;
};

// The lists the resource script makes its tables from.
#define QUORBEL_TEST_TEXT(id, text) Text{id, u"" text},
// Adjacent literals join, so the u"" in front makes the list's text a UTF-16 literal. The comma
// each expansion ends with is allowed at the end of a braced list.
const std::vector<Text> kEnglishTexts = {QUORBEL_ENGLISH_TEXTS(QUORBEL_TEST_TEXT)};
const std::vector<Text> kKoreanTexts = {QUORBEL_KOREAN_TEXTS(QUORBEL_TEST_TEXT)};
#undef QUORBEL_TEST_TEXT

// Every table as its language's list has it, and nothing else in the bundles
// of sixteen ids that hold its texts: the About text and the report's pieces
// (96 to 111) stay a bundle of their own, as the program has always had them.
TEST_F(ResourcesTest, EachStringTableHoldsItsLanguagesListAndNothingElse) {
  struct Case {
    const char* name;
    std::uint16_t language;
    const std::vector<Text>& texts;
  };
  // UK English has a table of its own, US English serves every other
  // English system: both from the one list.
  const Case cases[] = {
      {"Korean", kKorean, kKoreanTexts},
      {"US English", kEnglishUs, kEnglishTexts},
      {"UK English", kEnglishUk, kEnglishTexts},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!platform::testing::UseUiLanguage(c.language)) continue;
    // Comparing with the last entry is enough to drop repeats while the list keeps the ids of a
    // bundle together. If they were scattered, a bundle would merely be checked twice.
    std::vector<unsigned> bundles;
    for (const Text& t : c.texts)
      if (bundles.empty() || bundles.back() != t.id / 16) bundles.push_back(t.id / 16);
    for (unsigned bundle : bundles) {
      SCOPED_TRACE("ids " + std::to_string(bundle * 16) + " to " + std::to_string(bundle * 16 + 15));
      // Starts as sixteen empty texts, so an id that is in the table but not in the list shows up
      // as a difference. Id 101 belongs to bundle 6 and goes into slot 5.
      std::vector<std::u16string> expected(16);
      for (const Text& t : c.texts)
        if (t.id / 16 == bundle) expected[t.id % 16] = t.text;
      EXPECT_EQ(StringBundle(bundle * 16), expected);
    }
  }
  // This part needs no language switch, so it runs under any locale. The order of the ids counts
  // as well as their presence.
  std::vector<unsigned> english;
  std::vector<unsigned> korean;
  for (const Text& t : kEnglishTexts) english.push_back(t.id);
  for (const Text& t : kKoreanTexts) korean.push_back(t.id);
  EXPECT_EQ(english, korean) << "a text in one language only";
  // Looking at the English list suffices, since its ids have just been compared with the Korean
  // ones.
  for (const Text& t : kEnglishTexts) {
    if (t.id / 16 == 96 / 16) {
      EXPECT_TRUE(t.id >= IDS_ABOUTBOX && t.id <= IDS_REPORT_FOOTER) << t.id;
    }
  }
}

// Three header words are followed by one 14-byte entry per image. Its last word is the id of the
// RT_ICON resource that holds the picture, which the loop then fetches.
TEST_F(ResourcesTest, IconGroupHasA32And16PixelImageOf16Colours) {
  ResourceBytes group = FindResourceBytes(platform::RT_GROUP_ICON, IDR_MAINFRAME);
  ASSERT_NE(group.data, nullptr);
  Reader r(group.data, group.size);
  EXPECT_EQ(r.U16(), 0u);
  EXPECT_EQ(r.U16(), 1u);  // icons, not cursors
  // The loop below reads exactly two entries, so any other count has to stop the test here.
  ASSERT_EQ(r.U16(), 2u);
  std::vector<int> sizes;
  for (int i = 0; i < 2; ++i) {
    const int width = static_cast<int>(r.Read(1));
    const int height = static_cast<int>(r.Read(1));
    EXPECT_EQ(width, height);
    EXPECT_EQ(r.Read(1), 16u);  // colours
    // Read only to move past the byte, so that the planes start at the right offset.
    r.Read(1);
    EXPECT_EQ(r.U16(), 1u);  // planes
    EXPECT_EQ(r.U16(), 4u);  // bits per pixel
    const std::uint32_t bytes = r.U32();
    const std::uint16_t id = r.U16();
    sizes.push_back(width);

    // The image itself: a 16-colour bitmap of that size with its mask.
    ResourceBytes image = FindResourceBytes(platform::RT_ICON, id);
    ASSERT_NE(image.data, nullptr);
    EXPECT_EQ(image.size, bytes);
    Reader bmp(image.data, image.size);
    EXPECT_EQ(bmp.U32(), 40u);
    EXPECT_EQ(static_cast<int>(bmp.U32()), width);
    // The header counts the colour rows and the mask rows together, so a 32-pixel image states 64.
    EXPECT_EQ(static_cast<int>(bmp.U32()), 2 * height);
    EXPECT_EQ(bmp.U16(), 1u);
    EXPECT_EQ(bmp.U16(), 4u);
    // Rows are padded to whole 32-bit units. At width 32 a colour row takes 16 bytes and a mask
    // row 4; at width 16 they take 8 and 4, the mask being padded from 2.
    const std::uint32_t colourRow = ((width * 4 + 31) / 32) * 4, maskRow = ((width + 31) / 32) * 4;
    // Header, sixteen palette entries of 4 bytes, then both bitmaps: 40 + 64 + 20 * 32 = 744 bytes
    // for the large image and 40 + 64 + 12 * 16 = 296 for the small one.
    EXPECT_EQ(image.size, 40 + 16 * 4 + (colourRow + maskRow) * height);
  }
  EXPECT_EQ(sizes, (std::vector<int>{32, 16}));
}

// One node of the version block: its key, its value and its children.
struct VersionNode {
  std::u16string key;
  // Decides where the value goes: 1 fills text, anything else fills binary, and the other one
  // stays empty.
  std::uint16_t type = 0;
  std::u16string text;
  std::vector<std::uint8_t> binary;
  std::vector<VersionNode> children;
};

// Expects the reader at the node's first byte and on success leaves it at the node's stated end.
// Children are read by recursion with this node's end as their limit, so none can reach outside
// its parent.
bool ParseVersionNode(Reader& r, std::size_t end, VersionNode* node) {
  const std::size_t start = r.offset();
  const std::uint16_t length = r.U16();
  const std::uint16_t valueLength = r.U16();
  node->type = r.U16();
  node->key = r.Text();
  r.Align4();
  const std::size_t nodeEnd = start + length;
  // Six bytes are the three header words. Refusing less also guarantees progress: a child of
  // length 0 would put the cursor back at its own start and the loop over children would never
  // finish.
  if (!r.ok() || length < 6 || nodeEnd > end) return false;
  if (node->type == 1) {
    // Text values count code units, terminator included.
    for (std::uint16_t i = 0; i < valueLength && r.offset() < nodeEnd; ++i) node->text += r.U16();
    while (!node->text.empty() && node->text.back() == 0) node->text.pop_back();
  } else {
    for (std::uint16_t i = 0; i < valueLength; ++i) node->binary.push_back(static_cast<std::uint8_t>(r.Read(1)));
  }
  r.Align4();
  // Fewer than six bytes left cannot hold another header, so they are taken as padding.
  while (r.ok() && r.offset() + 6 <= nodeEnd) {
    VersionNode child;
    if (!ParseVersionNode(r, nodeEnd, &child)) return false;
    node->children.push_back(child);
    // A node's length leaves out the padding after it, so the next sibling is found by rounding
    // up.
    r.Align4();
  }
  // The stated length has the last word, also when rounding up has just carried the cursor past
  // it.
  r.Seek(nodeEnd);
  return r.ok();
}

// Returns the first match, or null if there is none. The pointer refers into the node's own list,
// so it holds only while the node lives and its children are not changed.
const VersionNode* Child(const VersionNode& node, const std::u16string& key) {
  for (const VersionNode& c : node.children)
    if (c.key == key) return &c;
  return nullptr;
}

// Does not check the range: i + 3 must lie inside b. The top byte is made unsigned before the
// shift, as 0xFE moved up 24 bits would not fit a signed int.
std::uint32_t Dword(const std::vector<std::uint8_t>& b, std::size_t i) {
  return b[i] | (b[i + 1] << 8) | (b[i + 2] << 16) | (static_cast<std::uint32_t>(b[i + 3]) << 24);
}

TEST_F(ResourcesTest, VersionBlockIs1001WithItsKoreanTexts) {
  ResourceBytes bytes = FindResourceBytes(platform::RT_VERSION, 1);
  ASSERT_NE(bytes.data, nullptr);
  Reader r(bytes.data, bytes.size);
  VersionNode root;
  ASSERT_TRUE(ParseVersionNode(r, bytes.size, &root));
  EXPECT_EQ(root.key, u"VS_VERSION_INFO");

  // Thirteen values of 4 bytes. It has to be an ASSERT, because the Dword calls below read up to
  // byte 51 unchecked.
  ASSERT_EQ(root.binary.size(), 52u);
  const std::vector<std::uint8_t>& f = root.binary;
  EXPECT_EQ(Dword(f, 0), 0xFEEF04BDu);
  EXPECT_EQ(Dword(f, 8), 0x00010000u);   // file version 1.0
  EXPECT_EQ(Dword(f, 12), 0x00000001u);  // .0.1
  EXPECT_EQ(Dword(f, 16), 0x00010000u);  // product version
  EXPECT_EQ(Dword(f, 20), 0x00000001u);
  EXPECT_EQ(Dword(f, 24), 0x3Fu);  // flags mask
  EXPECT_EQ(Dword(f, 28), 0u);     // flags
  EXPECT_EQ(Dword(f, 32), 0x4u);   // 32-bit Windows
  EXPECT_EQ(Dword(f, 36), 0x1u);   // application
  EXPECT_EQ(Dword(f, 40), 0u);
  EXPECT_EQ(Dword(f, 44), 0u);
  EXPECT_EQ(Dword(f, 48), 0u);

  const VersionNode* strings = Child(root, u"StringFileInfo");
  ASSERT_NE(strings, nullptr);
  ASSERT_EQ(strings->children.size(), 1u);
  const VersionNode& table = strings->children[0];
  // The key is language and code page in hexadecimal: 0412 is kKorean and 04B0 is 1200, UTF-16.
  EXPECT_EQ(table.key, u"041204B0");
  const std::vector<std::pair<std::u16string, std::u16string>> expected = {
      {u"CompanyName", u""},
      {u"FileDescription", u"Quorbel MFC 응용 프로그램"},
      {u"FileVersion", u"1, 0, 0, 1"},
      {u"InternalName", u"Quorbel"},
      {u"LegalCopyright", u"Copyright (C) 2026 Quorbel"},
      {u"LegalTrademarks", u""},
      {u"OriginalFilename", u"Quorbel.EXE"},
      {u"ProductName", u"Quorbel 응용 프로그램"},
      {u"ProductVersion", u"1, 0, 0, 1"},
  };
  // Guards the indexing below. Since entries are compared by position, their order in the block
  // matters too.
  ASSERT_EQ(table.children.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(table.children[i].key, expected[i].first);
    // ParseVersionNode strips trailing zeros, so an empty text matches whether the block stores a
    // lone terminator or no value at all.
    EXPECT_EQ(table.children[i].text, expected[i].second);
  }

  const VersionNode* vars = Child(root, u"VarFileInfo");
  ASSERT_NE(vars, nullptr);
  const VersionNode* translation = Child(*vars, u"Translation");
  ASSERT_NE(translation, nullptr);
  // Two little-endian words, 0x0412 and 0x04B0: the same pair as in the string table's key. They
  // have to change together, as programs use this pair to find the table.
  EXPECT_EQ(translation->binary, (std::vector<std::uint8_t>{0x12, 0x04, 0xB0, 0x04}));
}

}  // namespace

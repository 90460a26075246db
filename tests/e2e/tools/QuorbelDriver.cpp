// Drives a running Quorbel from outside, as a person at the keyboard and mouse
// would: finds its windows, picks a drive, clicks buttons, presses keys, opens
// the system menu, reads texts and message boxes. Used by the end-to-end tests.
//
//   QuorbelDriver <step> [args] <step> [args] ...
//
// Steps run in order; each prints what it read as "name=value" lines (UTF-8)
// and the driver stops with exit code 1 at the first step that fails, after
// an "error=" line and the top-level windows that exist then ("window.N=",
// as the step windows prints them). Every wait is for a condition, bounded
// by the time given or, where none is, by kSettleMs. Steps:
//   find-main MS            wait for the main dialog
//   rect                    the main dialog's place on screen: WxH+X+Y
//   controls                every control of the main dialog: class|id|text
//   select LETTER           pick a drive letter from the list
//   click ID                click a button of the main dialog
//   text ID / enabled ID    a control's text / whether it is enabled
//   wait-enabled ID MS, wait-disabled ID MS, wait-text ID OLD MS
//   wait-box MS             wait for a message box of the main dialog
//   box-ok                  answer it with its OK button, until it closes
//   key VK                  press a key in the focused control
//   sysmenu-last            open the system menu (Alt+Space), pick its last item
//   syscommand ID           send a system command
//   dialog CAPTION MS       a dialog's controls, then close it with its OK
//   window CAPTION MS       a dialog's place (WxH+X+Y) and owner (main, none
//                           or other), leaving it open
//   workarea                the work area of the main dialog's monitor: L,T,R,B
//   main-state TAG          whether the main dialog is enabled and is its
//                           thread's active window: TAG.enabled, TAG.active
//   close                   the caption's close box
//   wait-gone MS            wait until the main dialog is gone; fails at
//                           once if a message box of it shows meanwhile
//   windows                 every top-level window: handle|class|caption|
//                           visible|owner|process id
//   fit EXE LANG ID CAPTION each control's text measured against its client
//                           rectangle, in the font that dialog template ID of
//                           EXE (a Windows path) in language LANG names, at
//                           the system's DPI: the main dialog when CAPTION is
//                           "main", else the dialog with that caption.
//                           fit.dpi, fit.N=class|id|text|needed WxH|has WxH|
//                           fits or clipped, fit.clipped (how many are)
//   sleep MS                (for screenshots, not for tests)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

HWND mainWindow = nullptr;
HWND boxWindow = nullptr;

// What a wait without a time of its own allows: the program's answer to a
// step, on a machine as loaded as a test run's may be.
constexpr DWORD kSettleMs = 60000;
// How long a control of the program may take to answer WM_GETTEXT.
constexpr UINT kAnswerMs = 30000;

// One line per value: CR, LF and backslash are written as \r, \n and \\.
void Print(const std::wstring& name, const std::wstring& value) {
  std::wstring line = name + L"=";
  for (wchar_t c : value) {
    if (c == L'\r') line += L"\\r";
    else if (c == L'\n') line += L"\\n";
    else if (c == L'\\') line += L"\\\\";
    else line += c;
  }
  line += L"\n";
  int n =
      WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), bytes.data(), n, nullptr, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// A top-level window's caption, as the system keeps it: no message to the
// window's program, which may be busy.
std::wstring Caption(HWND window) {
  wchar_t buffer[1024] = {};
  GetWindowTextW(window, buffer, 1024);
  return buffer;
}

BOOL CALLBACK PrintWindow(HWND window, LPARAM param) {
  int& n = *reinterpret_cast<int*>(param);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  wchar_t handle[32], owner[32];
  std::swprintf(handle, 32, L"%p", static_cast<void*>(window));
  std::swprintf(owner, 32, L"%p", static_cast<void*>(GetWindow(window, GW_OWNER)));
  Print(L"window." + std::to_wstring(n++),
        std::wstring(handle) + L"|" + ClassOf(window) + L"|" + Caption(window) + L"|" +
            (IsWindowVisible(window) ? L"visible" : L"hidden") + L"|" + owner + L"|" + std::to_wstring(process));
  return TRUE;
}

void PrintWindows() {
  int n = 0;
  EnumWindows(PrintWindow, reinterpret_cast<LPARAM>(&n));
  Print(L"windows", std::to_wstring(n));
}

[[noreturn]] void Fail(const std::wstring& why) {
  Print(L"error", why);
  PrintWindows();
  std::exit(1);
}

// A control's text: WM_GETTEXT crosses processes, the answer is copied back
// into our buffer. A control that does not answer fails the step.
std::wstring Text(HWND window) {
  wchar_t buffer[1024] = {};
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buffer), SMTO_NORMAL, kAnswerMs,
                           &result)) {
    if (!IsWindow(window)) return std::wstring();
    Fail(L"a window of class " + ClassOf(window) + L" did not answer WM_GETTEXT within " +
         std::to_wstring(kAnswerMs) + L" ms (error " + std::to_wstring(GetLastError()) + L")");
  }
  return buffer;
}

struct Search {
  bool (*match)(HWND, const Search&);
  std::wstring text;
  HWND owner;
  HWND found;
};

BOOL CALLBACK Visit(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<Search*>(param);
  if (search->match(window, *search)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

HWND FindTopLevel(bool (*match)(HWND, const Search&), const std::wstring& text, HWND owner) {
  Search search{match, text, owner, nullptr};
  EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool IsMain(HWND window, const Search&) {
  return IsWindowVisible(window) && ClassOf(window) == L"#32770" && Caption(window).rfind(L"Quorbel ( ", 0) == 0;
}
bool IsOwnedDialog(HWND window, const Search& s) {
  return IsWindowVisible(window) && ClassOf(window) == L"#32770" && GetWindow(window, GW_OWNER) == s.owner;
}
bool HasCaption(HWND window, const Search& s) {
  return IsWindowVisible(window) && ClassOf(window) == L"#32770" && Caption(window) == s.text;
}
bool IsPopupMenu(HWND window, const Search&) { return IsWindowVisible(window) && ClassOf(window) == L"#32768"; }

// Polls every 20 ms until found or the time is up.
template <typename Probe>
bool WaitFor(DWORD timeoutMs, Probe probe) {
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  for (;;) {
    if (probe()) return true;
    if (GetTickCount64() >= end) return false;
    Sleep(20);
  }
}

HWND Main() {
  if (!mainWindow || !IsWindow(mainWindow)) Fail(L"no main window (find-main first)");
  return mainWindow;
}

HWND Control(int id) {
  HWND control = GetDlgItem(Main(), id);
  if (!control) Fail(L"no control " + std::to_wstring(id));
  return control;
}

// The window that has the keyboard focus in the program's thread.
HWND Focus(HWND window) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  DWORD thread = GetWindowThreadProcessId(window, nullptr);
  if (GetGUIThreadInfo(thread, &info) && info.hwndFocus) return info.hwndFocus;
  return window;
}

void PressKey(HWND target, UINT vk) {
  PostMessageW(target, WM_KEYDOWN, vk, 1);
  PostMessageW(target, WM_KEYUP, vk, 0xC0000001);
}

// The box's message text: the one static that is not the icon.
std::wstring BoxText(HWND box) {
  HWND text = GetDlgItem(box, 0xFFFF);
  return text ? Text(text) : std::wstring();
}

std::wstring Place(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  return std::to_wstring(r.right - r.left) + L"x" + std::to_wstring(r.bottom - r.top) + L"+" +
         std::to_wstring(r.left) + L"+" + std::to_wstring(r.top);
}

void PrintChildren(const std::wstring& prefix, HWND parent) {
  int i = 0;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT), ++i) {
    Print(prefix + L"." + std::to_wstring(i),
          ClassOf(child) + L"|" + std::to_wstring(GetDlgCtrlID(child)) + L"|" + Text(child));
  }
}

// The font a dialog template names, as the dialog manager makes it: its
// point size at the system's DPI, its weight, italics and face.
struct TemplateFont {
  int points = 0;
  int weight = FW_DONTCARE;
  bool italic = false;
  std::wstring face;
};

const WORD* SkipNameOrOrdinal(const WORD* at) {
  if (*at == 0) return at + 1;
  if (*at == 0xFFFF) return at + 2;
  while (*at) ++at;
  return at + 1;
}

bool ReadTemplateFont(const std::wstring& exe, WORD language, int id, TemplateFont* font) {
  HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return false;
  bool found = false;
  HRSRC resource = FindResourceExW(module, MAKEINTRESOURCEW(5), MAKEINTRESOURCEW(id), language);  // RT_DIALOG
  const WORD* at = resource ? static_cast<const WORD*>(LockResource(LoadResource(module, resource))) : nullptr;
  if (at) {
    const bool extended = at[0] == 1 && at[1] == 0xFFFF;
    DWORD style = 0;
    if (extended) {
      std::memcpy(&style, at + 6, sizeof style);
      at += 13;  // version, signature, help id, extended style, style, items, x, y, cx, cy
    } else {
      std::memcpy(&style, at, sizeof style);
      at += 9;  // style, extended style, items, x, y, cx, cy
    }
    at = SkipNameOrOrdinal(SkipNameOrOrdinal(SkipNameOrOrdinal(at)));  // menu, class, title
    if (style & DS_SETFONT) {
      font->points = at[0];
      ++at;
      if (extended) {
        font->weight = at[0];
        font->italic = (at[1] & 0xFF) != 0;
        at += 2;
      }
      font->face = reinterpret_cast<const wchar_t*>(at);
      found = true;
    }
  }
  FreeLibrary(module);
  return found;
}

// What a control's text needs, in the template's font, against its client
// rectangle: word-wrapped statics within their width and height, every
// other text on one line with the control's own margins.
void PrintFits(HWND dialog, HFONT font) {
  int n = 0, clipped = 0;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const std::wstring kind = ClassOf(child);
    const std::wstring text = Text(child);
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    // An icon's static holds the icon's number, not a text.
    const bool icon = kind == L"Static" && (style & SS_TYPEMASK) == SS_ICON;
    if (text.empty() || icon || !(style & WS_VISIBLE)) continue;
    RECT client = {};
    GetClientRect(child, &client);
    // Room the control keeps for itself on each side of the text.
    int marginX = 0, marginY = 0;
    UINT format = DT_CALCRECT | DT_SINGLELINE;
    if (kind == L"Static") {
      const LONG type = style & SS_TYPEMASK;
      if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT) format = DT_CALCRECT | DT_WORDBREAK;
      if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    } else if (kind == L"Button") {
      // The frame and the focus rectangle of a push button; a group box's
      // caption starts after its line's corner and leaves a gap behind.
      marginX = (style & BS_TYPEMASK) == BS_GROUPBOX ? 10 : 4;
      marginY = (style & BS_TYPEMASK) == BS_GROUPBOX ? 0 : 2;
    } else if (kind == L"Edit") {
      const LRESULT margins = SendMessageW(child, EM_GETMARGINS, 0, 0);
      marginX = (LOWORD(margins) + HIWORD(margins) + 1) / 2;
      format |= DT_NOPREFIX;
    } else if (kind == L"ComboBox") {
      // The drop-down button takes the right end.
      client.right -= GetSystemMetrics(SM_CXVSCROLL);
      marginX = 2;
      format |= DT_NOPREFIX;
    }
    const int haveW = client.right - client.left - 2 * marginX;
    const int haveH = client.bottom - client.top - 2 * marginY;
    RECT needed = {0, 0, haveW, 0};
    HDC dc = GetDC(dialog);
    HGDIOBJ old = SelectObject(dc, font);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed, format);
    SelectObject(dc, old);
    ReleaseDC(dialog, dc);
    const bool fits = needed.right <= haveW && needed.bottom <= haveH;
    if (!fits) ++clipped;
    Print(L"fit." + std::to_wstring(n++),
          kind + L"|" + std::to_wstring(GetDlgCtrlID(child)) + L"|" + text + L"|" +
              std::to_wstring(needed.right) + L"x" + std::to_wstring(needed.bottom) + L"|" +
              std::to_wstring(haveW) + L"x" + std::to_wstring(haveH) + L"|" + (fits ? L"fits" : L"clipped"));
  }
  Print(L"fit.clipped", std::to_wstring(clipped));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // The system's own pixels, as the program (DPI-aware by its manifest)
  // sees them: an unaware driver would be shown scaled ones.
  SetProcessDPIAware();
  std::vector<std::wstring> args(argv + 1, argv + argc);
  std::size_t i = 0;
  auto next = [&]() -> std::wstring {
    if (i >= args.size()) Fail(L"missing argument");
    return args[i++];
  };
  auto number = [&]() { return static_cast<DWORD>(std::wcstoul(next().c_str(), nullptr, 0)); };

  while (i < args.size()) {
    const std::wstring step = next();
    if (step == L"find-main") {
      DWORD timeout = number();
      if (!WaitFor(timeout, [] { return (mainWindow = FindTopLevel(IsMain, L"", nullptr)) != nullptr; }))
        Fail(L"main window did not appear");
      Print(L"caption", Caption(mainWindow));
    } else if (step == L"select") {
      // A person opens the list and picks the letter; the list is sorted C..Z.
      std::wstring letter = next();
      HWND combo = Control(1000);
      SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(letter[0] - L'C'), 0);
      Print(L"selected", Text(combo));
    } else if (step == L"click") {
      PostMessageW(Control(static_cast<int>(number())), BM_CLICK, 0, 0);
    } else if (step == L"rect") {
      Print(L"rect", Place(Main()));
    } else if (step == L"controls") {
      PrintChildren(L"control", Main());
    } else if (step == L"text") {
      int id = static_cast<int>(number());
      Print(L"text." + std::to_wstring(id), Text(Control(id)));
    } else if (step == L"enabled") {
      int id = static_cast<int>(number());
      Print(L"enabled." + std::to_wstring(id), IsWindowEnabled(Control(id)) ? L"1" : L"0");
    } else if (step == L"wait-disabled" || step == L"wait-enabled") {
      int id = static_cast<int>(number());
      DWORD timeout = number();
      bool wantEnabled = step == L"wait-enabled";
      HWND control = Control(id);
      if (!WaitFor(timeout, [&] { return (IsWindowEnabled(control) != FALSE) == wantEnabled; }))
        Fail(step + L" timed out on " + std::to_wstring(id));
    } else if (step == L"wait-text") {
      // Until the control shows something other than the given text.
      int id = static_cast<int>(number());
      std::wstring old = next();
      DWORD timeout = number();
      HWND control = Control(id);
      if (!WaitFor(timeout, [&] { return Text(control) != old; }))
        Fail(L"the text of " + std::to_wstring(id) + L" stayed \"" + old + L"\"");
    } else if (step == L"wait-box") {
      DWORD timeout = number();
      HWND owner = Main();
      if (!WaitFor(timeout, [&] { return (boxWindow = FindTopLevel(IsOwnedDialog, L"", owner)) != nullptr; }))
        Fail(L"no message box");
      Print(L"box.caption", Caption(boxWindow));
      Print(L"box.text", BoxText(boxWindow));
    } else if (step == L"box-ok") {
      if (!boxWindow) Fail(L"no box to answer");
      HWND box = boxWindow;
      boxWindow = nullptr;
      PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
      if (!WaitFor(kSettleMs, [&] { return !IsWindow(box) || !IsWindowVisible(box); }))
        Fail(L"the box did not close");
    } else if (step == L"key") {
      PressKey(Focus(Main()), number());
    } else if (step == L"sysmenu-last") {
      // Alt+Space opens the system menu; Up wraps round to its last item,
      // Enter picks it. (Wine's own menu also has an item on "A", so the
      // mnemonic alone would be ambiguous there.)
      PostMessageW(Main(), WM_SYSCOMMAND, SC_KEYMENU, L' ');
      if (!WaitFor(kSettleMs, [] { return FindTopLevel(IsPopupMenu, L"", nullptr) != nullptr; }))
        Fail(L"the system menu did not open");
      Print(L"sysmenu", L"open");
      PressKey(Main(), VK_UP);
      PressKey(Main(), VK_RETURN);
    } else if (step == L"syscommand") {
      PostMessageW(Main(), WM_SYSCOMMAND, number(), 0);
    } else if (step == L"dialog") {
      // A dialog of the program by its caption: its controls, then its OK.
      std::wstring caption = next();
      DWORD timeout = number();
      HWND found = nullptr;
      if (!WaitFor(timeout, [&] { return (found = FindTopLevel(HasCaption, caption, nullptr)) != nullptr; }))
        Fail(L"no dialog captioned " + caption);
      Print(L"dialog.caption", Caption(found));
      PrintChildren(L"dialog.control", found);
      PostMessageW(GetDlgItem(found, IDOK), BM_CLICK, 0, 0);
      if (!WaitFor(kSettleMs, [&] { return !IsWindow(found); })) Fail(L"the dialog did not close");
    } else if (step == L"window") {
      std::wstring caption = next();
      DWORD timeout = number();
      HWND found = nullptr;
      if (!WaitFor(timeout, [&] { return (found = FindTopLevel(HasCaption, caption, nullptr)) != nullptr; }))
        Fail(L"no dialog captioned " + caption);
      HWND owner = GetWindow(found, GW_OWNER);
      Print(L"window.rect", Place(found));
      Print(L"window.owner", owner == Main() ? L"main" : owner ? L"other" : L"none");
    } else if (step == L"workarea") {
      MONITORINFO info = {};
      info.cbSize = sizeof info;
      if (!GetMonitorInfoW(MonitorFromWindow(Main(), MONITOR_DEFAULTTONEAREST), &info)) Fail(L"no monitor");
      const RECT& a = info.rcWork;
      Print(L"workarea", std::to_wstring(a.left) + L"," + std::to_wstring(a.top) + L"," +
                             std::to_wstring(a.right) + L"," + std::to_wstring(a.bottom));
    } else if (step == L"main-state") {
      std::wstring tag = next();
      GUITHREADINFO info = {};
      info.cbSize = sizeof info;
      GetGUIThreadInfo(GetWindowThreadProcessId(Main(), nullptr), &info);
      Print(tag + L".enabled", IsWindowEnabled(Main()) ? L"1" : L"0");
      Print(tag + L".active", info.hwndActive == Main() ? L"1" : L"0");
    } else if (step == L"close") {
      // The caption's close box.
      PostMessageW(Main(), WM_SYSCOMMAND, SC_CLOSE, 0);
    } else if (step == L"wait-gone") {
      DWORD timeout = number();
      HWND window = Main();
      HWND box = nullptr;
      if (!WaitFor(timeout, [&] {
            box = IsWindow(window) ? FindTopLevel(IsOwnedDialog, L"", window) : nullptr;
            return box || !IsWindow(window);
          }))
        Fail(L"the main window is still there");
      if (box) Fail(L"a box showed before the main window went: " + BoxText(box));
      Print(L"main", L"gone");
    } else if (step == L"windows") {
      PrintWindows();
    } else if (step == L"fit") {
      const std::wstring exe = next();
      const WORD language = static_cast<WORD>(number());
      const int id = static_cast<int>(number());
      const std::wstring caption = next();
      HWND dialog = caption == L"main" ? Main() : nullptr;
      if (!dialog &&
          !WaitFor(kSettleMs, [&] { return (dialog = FindTopLevel(HasCaption, caption, nullptr)) != nullptr; }))
        Fail(L"no dialog captioned " + caption);
      TemplateFont font;
      if (!ReadTemplateFont(exe, language, id, &font)) Fail(L"no font in dialog template " + std::to_wstring(id));
      HDC screen = GetDC(nullptr);
      const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
      ReleaseDC(nullptr, screen);
      Print(L"fit.dpi", std::to_wstring(dpi));
      Print(L"fit.font", font.face + L" " + std::to_wstring(font.points));
      HFONT made = CreateFontW(-MulDiv(font.points, dpi, 72), 0, 0, 0, font.weight, font.italic, FALSE, FALSE,
                               DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                               FF_DONTCARE, font.face.c_str());
      PrintFits(dialog, made);
      DeleteObject(made);
    } else if (step == L"sleep") {
      Sleep(number());
    } else {
      Fail(L"unknown step " + step);
    }
  }
  return 0;
}

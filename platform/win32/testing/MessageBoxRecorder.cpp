// Message boxes are answered from a CBT hook of the thread: when a box is
// activated, its text (the static with id 0xFFFF) is recorded and OK is posted
// to it, which its own modal loop then takes.
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/win32/ProgramDialogs.h"
#include "platform/win32/WideCast.h"

#include <windows.h>

#include <algorithm>
#include <functional>

namespace platform::testing {
namespace {

constexpr int kMessageBoxTextId = 0xFFFF;

// The header keeps no state: each live recorder's texts are kept here, and
// one hook serves all of them.
struct Recording {
  const MessageBoxRecorder* owner;
  std::vector<std::u16string> texts;
  std::function<void()> look;
};
std::vector<Recording> recordings;
HHOOK hook = nullptr;
// Boxes already answered: a box can be activated more than once.
std::vector<HWND> answered;

bool IsMessageBox(HWND window) {
  // Activation can pass to another program's window when one of ours is
  // hidden; only this thread's boxes are ours to answer.
  if (::GetWindowThreadProcessId(window, nullptr) != ::GetCurrentThreadId()) return false;
  char16_t className[16];
  const int length = ::GetClassNameW(window, win32::Wide(className), 16);
  if (std::u16string(className, length > 0 ? static_cast<std::size_t>(length) : 0) != u"#32770") return false;
  // The program's own dialogs are of the same class and have 0xFFFF statics too.
  return !win32::IsProgramDialog(window) && ::GetDlgItem(window, kMessageBoxTextId) != nullptr;
}

std::u16string TextOf(HWND window) {
  std::u16string value(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, u'\0');
  const int length = ::GetWindowTextW(window, win32::Wide(&value[0]), static_cast<int>(value.size()));
  value.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return value;
}

LRESULT CALLBACK OnCbt(int code, WPARAM wParam, LPARAM lParam) {
  HWND window = reinterpret_cast<HWND>(wParam);
  if (code == HCBT_ACTIVATE && IsMessageBox(window) &&
      std::find(answered.begin(), answered.end(), window) == answered.end()) {
    for (Recording& recording : recordings)
      if (recording.look) recording.look();
    const std::u16string text = TextOf(::GetDlgItem(window, kMessageBoxTextId));
    for (Recording& recording : recordings) recording.texts.push_back(text);
    answered.push_back(window);
    ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  } else if (code == HCBT_DESTROYWND) {
    answered.erase(std::remove(answered.begin(), answered.end(), window), answered.end());
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

MessageBoxRecorder::MessageBoxRecorder() {
  if (recordings.empty()) hook = ::SetWindowsHookExW(WH_CBT, &OnCbt, nullptr, ::GetCurrentThreadId());
  recordings.push_back({this, {}, {}});
}

MessageBoxRecorder::~MessageBoxRecorder() {
  recordings.erase(std::remove_if(recordings.begin(), recordings.end(),
                                  [this](const Recording& r) { return r.owner == this; }),
                   recordings.end());
  if (recordings.empty() && hook) {
    ::UnhookWindowsHookEx(hook);
    hook = nullptr;
    answered.clear();
  }
}

void MessageBoxRecorder::WhenShown(std::function<void()> look) {
  for (Recording& recording : recordings)
    if (recording.owner == this) recording.look = std::move(look);
}

std::vector<std::u16string> MessageBoxRecorder::texts() const {
  for (const Recording& recording : recordings)
    if (recording.owner == this) return recording.texts;
  return {};
}

}  // namespace platform::testing

// Message boxes are answered from a CBT hook of the thread: when a box is
// activated, its text (the static with id 0xFFFF) is recorded and OK is posted
// to it, which its own modal loop then takes. The hook runs inside the
// system's code, which nothing may unwind through, and a box shows however
// little memory is left (tests make it run out while one is shown): each
// recording has its room made ahead, and a box whose record finds none is
// noted as a shortage.
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/win32/ProgramDialogs.h"
#include "platform/win32/WideCast.h"

#include <windows.h>

#include <algorithm>
#include <functional>
#include <new>
#include <string_view>

namespace platform::testing {
namespace {

constexpr int kMessageBoxTextId = 0xFFFF;
// Enough for any box of the program, and for more boxes than a test shows.
constexpr std::size_t kTextRoom = 2048;
constexpr std::size_t kTextsRoom = 256;

// The header keeps no state: each live recorder's texts are kept here, and
// one hook serves all of them.
struct Recording {
  const MessageBoxRecorder* owner;
  std::vector<std::u16string> texts;
  std::function<void()> look;
  // The next text's room.
  std::u16string next;
};
std::vector<Recording> recordings;
HHOOK hook = nullptr;
// Boxes already answered: a box can be activated more than once.
std::vector<HWND> answered;

void MakeRoom(Recording& recording) noexcept {
  try {
    recording.next.reserve(kTextRoom);
    recording.texts.reserve(kTextsRoom);
  } catch (const std::bad_alloc&) {
    // Made at a later box, once there is memory again.
  }
}

bool IsMessageBox(HWND window) {
  // Activation can pass to another program's window when one of ours is
  // hidden; only this thread's boxes are ours to answer.
  if (::GetWindowThreadProcessId(window, nullptr) != ::GetCurrentThreadId()) return false;
  char16_t className[16];
  const int length = ::GetClassNameW(window, win32::Wide(className), 16);
  if (std::u16string_view(className, length > 0 ? static_cast<std::size_t>(length) : 0) != u"#32770")
    return false;
  // The program's own dialogs are of the same class and have 0xFFFF statics too.
  return !win32::IsProgramDialog(window) && ::GetDlgItem(window, kMessageBoxTextId) != nullptr;
}

// The window's text into each recording, in the room made ahead when it fits.
void Record(HWND window) noexcept {
  const std::size_t units = static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1;
  for (Recording& recording : recordings) {
    std::u16string& value = recording.next;
    try {
      value.resize(units);
      const int length = ::GetWindowTextW(window, win32::Wide(&value[0]), static_cast<int>(units));
      value.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
      recording.texts.push_back(std::move(value));
    } catch (const std::bad_alloc&) {
      // Not recorded: the test that looks for the text sees it missing.
    }
    value.clear();
    MakeRoom(recording);
  }
}

LRESULT CALLBACK OnCbt(int code, WPARAM wParam, LPARAM lParam) {
  HWND window = reinterpret_cast<HWND>(wParam);
  if (code == HCBT_ACTIVATE && IsMessageBox(window) &&
      std::find(answered.begin(), answered.end(), window) == answered.end()) {
    for (Recording& recording : recordings)
      if (recording.look) recording.look();
    Record(::GetDlgItem(window, kMessageBoxTextId));
    try {
      answered.push_back(window);
    } catch (const std::bad_alloc&) {
      // Answered all the same; a second activation would record it again.
    }
    ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  } else if (code == HCBT_DESTROYWND) {
    answered.erase(std::remove(answered.begin(), answered.end(), window), answered.end());
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

MessageBoxRecorder::MessageBoxRecorder() {
  if (recordings.empty()) hook = ::SetWindowsHookExW(WH_CBT, &OnCbt, nullptr, ::GetCurrentThreadId());
  recordings.push_back({this, {}, {}, {}});
  MakeRoom(recordings.back());
  answered.reserve(kTextsRoom);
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

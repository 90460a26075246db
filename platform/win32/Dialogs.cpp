// Dialogs from the module's RT_DIALOG templates. The system calls a stdcall
// procedure; a trampoline forwards to our DialogProc, which it keeps from
// WM_INITDIALOG on (DWLP_USER belongs to the caller).
#include "platform/Window.h"
#include "platform/win32/ProgramDialogs.h"

#include <windows.h>

#include <algorithm>
#include <new>
#include <vector>

namespace platform {
namespace {

HWND Hwnd(WindowHandle window) { return static_cast<HWND>(window); }

// What the trampoline needs at WM_INITDIALOG: our procedure and its parameter.
struct DialogStart {
  DialogProc proc;
  std::intptr_t param;
};

// The live dialogs of this thread and their procedures. Kept in process
// memory rather than in a window property: the lookup runs for every message,
// and under Wine each property read is a round trip to the server.
struct LiveDialog {
  HWND dialog;
  DialogProc proc;
};
thread_local std::vector<LiveDialog> liveDialogs;

DialogProc ProcOf(HWND dialog) {
  for (const LiveDialog& live : liveDialogs)
    if (live.dialog == dialog) return live.proc;
  return nullptr;
}

void Forget(HWND dialog) {
  liveDialogs.erase(std::remove_if(liveDialogs.begin(), liveDialogs.end(),
                                   [dialog](const LiveDialog& live) { return live.dialog == dialog; }),
                    liveDialogs.end());
}

INT_PTR CALLBACK Trampoline(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogProc proc;
  if (message == WM_INITDIALOG) {
    const auto* start = reinterpret_cast<const DialogStart*>(lParam);
    proc = start->proc;
    lParam = start->param;
    // Called by the dialog manager: nothing may unwind into it. A dialog
    // that cannot be kept here would answer nothing, not even its OK button,
    // so it ends at once.
    try {
      liveDialogs.push_back({dialog, proc});
    } catch (const std::bad_alloc&) {
      ::EndDialog(dialog, -1);
      return FALSE;
    }
  } else {
    // Messages before WM_INITDIALOG (WM_SETFONT, ...) go to the dialog manager.
    proc = ProcOf(dialog);
    if (!proc) return FALSE;
  }
  const INT_PTR result = proc(dialog, message, wParam, lParam);
  if (message == WM_NCDESTROY) Forget(dialog);
  return result;
}

}  // namespace

namespace win32 {
bool IsProgramDialog(WindowHandle window) { return ProcOf(Hwnd(window)) != nullptr; }
}  // namespace win32

std::intptr_t DialogBoxParamW(int templateId, WindowHandle parent, DialogProc proc, std::intptr_t param) {
  DialogStart start{proc, param};
  return ::DialogBoxParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId), Hwnd(parent), &Trampoline,
                           reinterpret_cast<LPARAM>(&start));
}

WindowHandle CreateDialogParamW(int templateId, WindowHandle parent, DialogProc proc, std::intptr_t param) {
  // WM_INITDIALOG comes before CreateDialogParamW returns: start may live here.
  DialogStart start{proc, param};
  return ::CreateDialogParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId), Hwnd(parent),
                              &Trampoline, reinterpret_cast<LPARAM>(&start));
}

bool EndDialog(WindowHandle dialog, std::intptr_t result) { return ::EndDialog(Hwnd(dialog), result) != FALSE; }

bool DestroyWindow(WindowHandle window) { return ::DestroyWindow(Hwnd(window)) != FALSE; }

void SetDialogUserData(WindowHandle dialog, void* data) {
  ::SetWindowLongPtrW(Hwnd(dialog), DWLP_USER, reinterpret_cast<LONG_PTR>(data));
}

void* GetDialogUserData(WindowHandle dialog) {
  return reinterpret_cast<void*>(::GetWindowLongPtrW(Hwnd(dialog), DWLP_USER));
}

void SetDialogResult(WindowHandle dialog, std::intptr_t result) {
  ::SetWindowLongPtrW(Hwnd(dialog), DWLP_MSGRESULT, result);
}

}  // namespace platform

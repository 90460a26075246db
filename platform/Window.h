#pragma once
// Windows of the thread: the message queue, texts and enabled state of
// controls, dialogs made from the program's templates, message boxes.
#include <cstdint>

#include "platform/Handle.h"

namespace platform {

// One queued message; the layout of the Win32 record, so that it crosses as is.
struct Message {
  WindowHandle hwnd;
  std::uint32_t message;
  std::uintptr_t wParam;
  std::intptr_t lParam;
  std::uint32_t time;
  std::int32_t x;
  std::int32_t y;
};

constexpr std::uint32_t WM_NULL = 0x0000;
constexpr std::uint32_t WM_DESTROY = 0x0002;
constexpr std::uint32_t WM_SETTEXT = 0x000C;
constexpr std::uint32_t WM_GETTEXT = 0x000D;
constexpr std::uint32_t WM_GETTEXTLENGTH = 0x000E;
constexpr std::uint32_t WM_PAINT = 0x000F;
constexpr std::uint32_t WM_CLOSE = 0x0010;
constexpr std::uint32_t WM_QUIT = 0x0012;
constexpr std::uint32_t WM_ICONERASEBKGND = 0x0027;
constexpr std::uint32_t WM_QUERYDRAGICON = 0x0037;
constexpr std::uint32_t WM_GETICON = 0x007F;
constexpr std::uint32_t WM_SETICON = 0x0080;
constexpr std::uint32_t WM_KEYDOWN = 0x0100;
constexpr std::uint32_t WM_INITDIALOG = 0x0110;
constexpr std::uint32_t WM_COMMAND = 0x0111;
constexpr std::uint32_t WM_SYSCOMMAND = 0x0112;
constexpr std::uint32_t WM_USER = 0x0400;

constexpr std::uint32_t BN_CLICKED = 0;
constexpr std::uint32_t BM_CLICK = 0x00F5;

constexpr std::uint32_t CB_ADDSTRING = 0x0143;
constexpr std::uint32_t CB_GETCOUNT = 0x0146;
constexpr std::uint32_t CB_GETCURSEL = 0x0147;
constexpr std::uint32_t CB_GETLBTEXT = 0x0148;
constexpr std::uint32_t CB_GETLBTEXTLEN = 0x0149;
constexpr std::uint32_t CB_SETCURSEL = 0x014E;
constexpr std::intptr_t CB_ERR = -1;

constexpr std::uint32_t PM_NOREMOVE = 0x0000;
constexpr std::uint32_t PM_REMOVE = 0x0001;

constexpr std::uint32_t MB_OK = 0x0000;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

constexpr std::uint32_t SC_CLOSE = 0xF060;

constexpr std::uint32_t GW_OWNER = 4;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr std::uint32_t WS_CHILD = 0x40000000;
constexpr std::uint32_t WS_VISIBLE = 0x10000000;
constexpr std::uint32_t WS_MINIMIZE = 0x20000000;
constexpr std::uint32_t VK_RETURN = 0x0D;
constexpr std::uint32_t VK_ESCAPE = 0x1B;

// Builds the WM_COMMAND word from a control id and a notification code.
constexpr std::uintptr_t MakeCommandWParam(int id, std::uint32_t code) {
  return (static_cast<std::uintptr_t>(code & 0xFFFF) << 16) | (static_cast<std::uint32_t>(id) & 0xFFFF);
}

bool PeekMessageW(Message* message, WindowHandle window, std::uint32_t filterMin, std::uint32_t filterMax,
                  std::uint32_t remove);
std::intptr_t DispatchMessageW(const Message* message);
bool PostMessageW(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
void PostQuitMessage(int exitCode);
std::intptr_t SendMessageW(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                           std::intptr_t lParam);

bool SetWindowTextW(WindowHandle window, const char16_t* text);
int GetWindowTextLengthW(WindowHandle window);
int GetWindowTextW(WindowHandle window, char16_t* buffer, int capacity);
// Returns whether the window was disabled before.
bool EnableWindow(WindowHandle window, bool enable);
bool IsWindowEnabled(WindowHandle window);
bool IsWindowVisible(WindowHandle window);
WindowHandle GetDlgItem(WindowHandle dialog, int id);
int GetDlgCtrlID(WindowHandle window);
bool IsWindow(WindowHandle window);

// Ownership and activation of top-level windows. GetWindow answers GW_OWNER
// (null for a child or an unowned window); GetParent gives a child's parent
// and a popup's owner; GetWindowLongW answers GWL_STYLE and GWL_EXSTYLE.
WindowHandle GetWindow(WindowHandle window, std::uint32_t relation);
WindowHandle GetParent(WindowHandle window);
std::int32_t GetWindowLongW(WindowHandle window, int index);
// The window's most recently active owned popup, or the window itself.
WindowHandle GetLastActivePopup(WindowHandle window);
WindowHandle GetActiveWindow();
// Returns the window that was active before.
WindowHandle SetActiveWindow(WindowHandle window);

int MessageBoxW(WindowHandle owner, const char16_t* text, const char16_t* caption, std::uint32_t type);

// Dialogs. The procedure returns nonzero for a message it handled; zero leaves
// the message to the dialog manager's default processing.
using DialogProc = std::intptr_t (*)(WindowHandle, std::uint32_t, std::uintptr_t, std::intptr_t);

// Runs the dialog of the template with the given id modally; the value given
// to EndDialog, or -1 when the dialog could not be created. The owner (the
// parent's top-level window) is disabled before the dialog is created;
// EndDialog enables it again and activates it if the dialog was active.
std::intptr_t DialogBoxParamW(int templateId, WindowHandle parent, DialogProc proc, std::intptr_t param);
// Creates the dialog without running it; WM_INITDIALOG has been handled when
// it returns.
WindowHandle CreateDialogParamW(int templateId, WindowHandle parent, DialogProc proc, std::intptr_t param);
bool EndDialog(WindowHandle dialog, std::intptr_t result);
bool DestroyWindow(WindowHandle window);

// The dialog's own slot for its object (DWLP_USER).
void SetDialogUserData(WindowHandle dialog, void* data);
void* GetDialogUserData(WindowHandle dialog);
// What the dialog procedure answers for messages that carry a result.
void SetDialogResult(WindowHandle dialog, std::intptr_t result);

}  // namespace platform

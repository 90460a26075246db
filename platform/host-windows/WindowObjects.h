#pragma once
// The host's windows: plain objects in a table, reached through handles that
// are never reused, so that a destroyed window's handle stays invalid.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Paint.h"
#include "platform/Window.h"

namespace platform::host {

constexpr std::uint32_t kStyleChild = 0x40000000;
constexpr std::uint32_t kStyleVisible = 0x10000000;
constexpr std::uint32_t kStyleDisabled = 0x08000000;
constexpr std::uint32_t kStyleTabStop = 0x00010000;

enum class WindowKind { kDialog, kButton, kStatic, kEdit, kComboBox, kOther };

struct Window {
  WindowHandle handle = nullptr;
  WindowKind kind = WindowKind::kOther;
  int id = 0;
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  std::u16string text;
  // Set by WM_SETICON: ICON_SMALL, ICON_BIG.
  std::intptr_t icons[2] = {};
  WindowHandle parent = nullptr;  // controls: their dialog
  WindowHandle owner = nullptr;   // dialogs: the top-level window of the one given at creation
  std::vector<WindowHandle> children;
  bool destroying = false;
  // Screen coordinates; controls keep an empty one.
  Rect rect{0, 0, 0, 0};
  // Top-level windows: the last of its owned popups (or itself) to be active.
  WindowHandle lastActivePopup = nullptr;

  // Dialogs.
  DialogProc proc = nullptr;
  void* userData = nullptr;
  std::intptr_t messageResult = 0;
  bool ended = false;
  std::intptr_t endResult = 0;

  // Combo boxes.
  std::vector<std::u16string> items;
  int selection = -1;
};

// A new window in the table; a control is added to its parent's children.
Window* NewWindow(WindowKind kind, WindowHandle parent);
// The live window, or null. Pointers go stale when a procedure runs: look
// the handle up again after every call out.
Window* LookupWindow(WindowHandle handle);
void ForgetWindow(WindowHandle handle);
// Windows owned by the given one (dialogs created with it as their parent).
std::vector<WindowHandle> OwnedWindows(WindowHandle owner);
bool IsDescendant(WindowHandle ancestor, WindowHandle window);
// Every window that is no control, owned or not.
std::vector<WindowHandle> TopLevelWindows();
// The window itself, or for a control the top-level window it sits in.
WindowHandle TopLevelOf(WindowHandle window);
// Activation leaves the window for its owner, when that can take it, else
// for none: where Windows sends it among other top-level windows is judged
// under Wine (the end-to-end run), not re-created here.
void ActivateOwner(WindowHandle leaving);

// The window's procedure: the dialog manager around a dialog's procedure,
// or the control's class procedure.
std::intptr_t CallWindowProcedure(WindowHandle handle, std::uint32_t message, std::uintptr_t wParam,
                                  std::intptr_t lParam);
std::intptr_t DialogWindowProcedure(WindowHandle handle, std::uint32_t message, std::uintptr_t wParam,
                                    std::intptr_t lParam);
std::intptr_t ControlProcedure(WindowHandle handle, std::uint32_t message, std::uintptr_t wParam,
                               std::intptr_t lParam);
// DefWindowProc: texts, and the system menu's Close.
std::intptr_t DefaultProcedure(WindowHandle handle, std::uint32_t message, std::uintptr_t wParam,
                               std::intptr_t lParam);

// Drops the posted messages aimed at a window that is going.
void RemovePostedMessages(WindowHandle handle);

}  // namespace platform::host

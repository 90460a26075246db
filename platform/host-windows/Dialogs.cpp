// Dialogs from the program's templates: creation, the dialog manager's
// default processing, its keyboard handling in the modal loop, and ending.
#include <functional>
#include <utility>

#include "platform/File.h"
#include "platform/Resources.h"
#include "platform/Window.h"
#include "platform/WindowPlacement.h"
#include "platform/host-windows/DialogTemplate.h"
#include "platform/host-windows/HostWindows.h"
#include "platform/host-windows/WindowObjects.h"
#include "platform/host/HostErrors.h"

namespace platform::host {
namespace {

constexpr std::uint32_t kButtonTypeMask = 0x0F;
constexpr std::uint32_t kDefPushButton = 0x01;  // BS_DEFPUSHBUTTON

constexpr std::uint32_t kStyleCaption = 0x00C00000;   // WS_CAPTION
constexpr std::uint32_t kStyleDlgFrame = 0x00400000;  // WS_DLGFRAME
constexpr std::uint32_t kStyleBorder = 0x00800000;    // WS_BORDER
constexpr std::uint32_t kDialogModalFrame = 0x80;     // DS_MODALFRAME
constexpr std::uint32_t kDialogAbsAlign = 0x01;       // DS_ABSALIGN

// The dialog base units and frame metrics that Wine gives the templates'
// 9-point fonts: 7 by 14 pixels, a 3-pixel dialog frame, a 19-pixel caption.
constexpr int kBaseUnitX = 7;
constexpr int kBaseUnitY = 14;
constexpr int kDialogFrame = 3;
constexpr int kCaption = 19;

// MulDiv: rounded to the nearest, halves away from zero.
std::int32_t MulDiv(std::int32_t value, std::int32_t numerator, std::int32_t denominator) {
  const std::int64_t product = static_cast<std::int64_t>(value) * numerator;
  const std::int64_t half = denominator / 2;
  return static_cast<std::int32_t>(product >= 0 ? (product + half) / denominator
                                                : (product - half) / denominator);
}

// The window's rectangle from the template: its client area in dialog units
// with the frame around it, placed at the template's position from the
// owner's corner (or the screen's).
Rect TemplateRect(const DialogTemplate& layout, WindowHandle owner) {
  std::int32_t frameX = 0, frameY = 0, caption = 0;
  if ((layout.style & kStyleDlgFrame) || (layout.style & kDialogModalFrame)) frameX = frameY = kDialogFrame;
  else if (layout.style & kStyleBorder) frameX = frameY = 1;
  if ((layout.style & kStyleCaption) == kStyleCaption) caption = kCaption;
  const std::int32_t width = MulDiv(layout.cx, kBaseUnitX, 4) + 2 * frameX;
  const std::int32_t height = MulDiv(layout.cy, kBaseUnitY, 8) + 2 * frameY + caption;
  std::int32_t x = MulDiv(layout.x, kBaseUnitX, 4), y = MulDiv(layout.y, kBaseUnitY, 8);
  Rect origin{0, 0, 0, 0};
  if (owner && !(layout.style & kDialogAbsAlign) && GetWindowRect(owner, &origin)) {
    x += origin.left;
    y += origin.top;
  }
  return Rect{x, y, x + width, y + height};
}

std::function<bool()>& IdleHandler() {
  static std::function<bool()> handler;
  return handler;
}

char16_t Fold(char16_t unit) { return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - 32) : unit; }

bool SameName(const std::u16string& name, const char16_t* upper) {
  std::size_t i = 0;
  for (; i < name.size() && upper[i]; ++i)
    if (Fold(name[i]) != upper[i]) return false;
  return i == name.size() && upper[i] == u'\0';
}

WindowKind KindOf(const NameOrOrdinal& windowClass) {
  if (windowClass.isOrdinal) {
    switch (windowClass.ordinal) {
      case 0x80:
        return WindowKind::kButton;
      case 0x81:
        return WindowKind::kEdit;
      case 0x82:
        return WindowKind::kStatic;
      case 0x85:
        return WindowKind::kComboBox;
      default:
        return WindowKind::kOther;
    }
  }
  if (SameName(windowClass.name, u"BUTTON")) return WindowKind::kButton;
  if (SameName(windowClass.name, u"EDIT")) return WindowKind::kEdit;
  if (SameName(windowClass.name, u"STATIC")) return WindowKind::kStatic;
  if (SameName(windowClass.name, u"COMBOBOX")) return WindowKind::kComboBox;
  return WindowKind::kOther;
}

// The dialog manager's default WM_CLOSE: the Cancel command, unless a Cancel
// button exists and is disabled.
void CloseAsCancel(WindowHandle dialog) {
  WindowHandle cancel = GetDlgItem(dialog, IDCANCEL);
  if (cancel && !IsWindowEnabled(cancel)) return;
  PostMessageW(dialog, WM_COMMAND, MakeCommandWParam(IDCANCEL, BN_CLICKED),
               reinterpret_cast<std::intptr_t>(cancel));
}

int DefaultButtonId(WindowHandle dialog, int none) {
  Window* w = LookupWindow(dialog);
  if (w) {
    for (WindowHandle child : w->children) {
      Window* c = LookupWindow(child);
      if (c && c->kind == WindowKind::kButton && (c->style & kButtonTypeMask) == kDefPushButton) return c->id;
    }
  }
  return none;
}

// IsDialogMessage's keys: Escape is Cancel, Enter the default button.
bool HandleDialogKey(WindowHandle dialog, const Message& message) {
  if (message.message != WM_KEYDOWN) return false;
  if (message.hwnd != dialog && !IsDescendant(dialog, message.hwnd)) return false;
  if (message.wParam == VK_ESCAPE) {
    SendMessageW(dialog, WM_COMMAND, MakeCommandWParam(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<std::intptr_t>(GetDlgItem(dialog, IDCANCEL)));
    return true;
  }
  if (message.wParam == VK_RETURN) {
    const int id = DefaultButtonId(dialog, IDOK);
    WindowHandle button = GetDlgItem(dialog, id);
    if (!button || IsWindowEnabled(button))
      SendMessageW(dialog, WM_COMMAND, MakeCommandWParam(id, BN_CLICKED),
                   reinterpret_cast<std::intptr_t>(button));
    return true;
  }
  return false;
}

Window* ValidDialog(WindowHandle handle) {
  Window* w = LookupWindow(handle);
  if (!w || w->kind != WindowKind::kDialog) {
    SetLastError(kErrorInvalidWindowHandle);
    return nullptr;
  }
  return w;
}

}  // namespace

void SetIdleHandler(std::function<bool()> handler) { IdleHandler() = std::move(handler); }

std::intptr_t DialogWindowProcedure(WindowHandle handle, std::uint32_t message, std::uintptr_t wParam,
                                    std::intptr_t lParam) {
  Window* dialog = LookupWindow(handle);
  if (!dialog) return 0;
  dialog->messageResult = 0;
  const DialogProc proc = dialog->proc;
  const std::intptr_t handled = proc ? proc(handle, message, wParam, lParam) : 0;
  dialog = LookupWindow(handle);
  if (!dialog) return handled;
  if (!handled) {
    switch (message) {
      case WM_CLOSE:
        CloseAsCancel(handle);
        return 0;
      case WM_INITDIALOG:
        return 0;
      default:
        return DefaultProcedure(handle, message, wParam, lParam);
    }
  }
  // These answer with the procedure's own return; the rest with the slot.
  if (message == WM_INITDIALOG || message == WM_QUERYDRAGICON) return handled;
  return dialog->messageResult;
}

}  // namespace platform::host

namespace platform {

using host::LookupWindow;
using host::Window;
using host::WindowKind;

WindowHandle CreateDialogParamW(int templateId, WindowHandle parent, DialogProc proc, std::intptr_t param) {
  const ResourceBytes resource = FindResourceBytes(RT_DIALOG, static_cast<std::uint32_t>(templateId));
  host::DialogTemplate layout;
  if (!resource.data) {
    SetLastError(host::kErrorResourceNotFound);
    return nullptr;
  }
  if (!host::ParseDialogTemplate(resource.data, resource.size, &layout)) {
    SetLastError(host::kErrorInvalidParameter);
    return nullptr;
  }
  // A popup is owned by the top-level window of the one it is given.
  const WindowHandle owner = host::TopLevelOf(parent);
  Window* dialog = host::NewWindow(WindowKind::kDialog, nullptr);
  // Shown once WM_INITDIALOG is done, if the template says so.
  dialog->style = layout.style & ~host::kStyleVisible;
  dialog->exStyle = layout.exStyle;
  dialog->text = layout.title;
  dialog->owner = owner;
  dialog->rect = host::TemplateRect(layout, owner);
  dialog->proc = proc;
  const WindowHandle handle = dialog->handle;

  WindowHandle focus = nullptr;
  for (const host::DialogItemTemplate& item : layout.items) {
    Window* control = host::NewWindow(host::KindOf(item.windowClass), handle);
    control->id = item.id;
    control->style = item.style | host::kStyleChild;
    control->exStyle = item.exStyle;
    if (!item.title.isOrdinal) control->text = item.title.name;  // an ordinal names an icon
    const std::uint32_t usable = host::kStyleTabStop | host::kStyleVisible;
    if (!focus && (control->style & usable) == usable && !(control->style & host::kStyleDisabled))
      focus = control->handle;
  }

  host::DialogWindowProcedure(handle, WM_INITDIALOG, reinterpret_cast<std::uintptr_t>(focus), param);
  dialog = LookupWindow(handle);
  if (!dialog) return nullptr;
  if (layout.style & host::kStyleVisible) {
    dialog->style |= host::kStyleVisible;
    SetActiveWindow(handle);
  }
  return handle;
}

std::intptr_t DialogBoxParamW(int templateId, WindowHandle parent, DialogProc proc, std::intptr_t param) {
  // The owner takes no input while the dialog runs, from before its
  // WM_INITDIALOG on; EndDialog gives it back.
  const WindowHandle owner = host::TopLevelOf(parent);
  const bool disabled = owner && IsWindowEnabled(owner);
  if (disabled) EnableWindow(owner, false);
  const WindowHandle handle = CreateDialogParamW(templateId, parent, proc, param);
  if (!handle) {
    if (disabled && IsWindow(owner)) EnableWindow(owner, true);
    return -1;
  }
  if (Window* dialog = LookupWindow(handle)) {
    dialog->style |= host::kStyleVisible;
    SetActiveWindow(handle);
  }

  Message message;
  for (;;) {
    Window* dialog = LookupWindow(handle);
    if (!dialog) break;
    if (dialog->ended) break;
    if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        // Handed on, so that the loop outside ends too.
        PostQuitMessage(static_cast<int>(message.wParam));
        break;
      }
      if (!host::HandleDialogKey(handle, message)) DispatchMessageW(&message);
      continue;
    }
    // Nothing else can ever post on this one thread: ask the test, or end.
    std::function<bool()> idle = host::IdleHandler();
    if (idle && idle()) continue;
    EndDialog(handle, -1);
  }

  std::intptr_t result = 0;
  if (Window* dialog = LookupWindow(handle)) {
    // Left without EndDialog (a quit request): the default button's id, as
    // Wine's dialog manager answers.
    result = dialog->ended ? dialog->endResult : host::DefaultButtonId(handle, 0);
    DestroyWindow(handle);
  }
  // A run left without EndDialog (a quit request) leaves the owner disabled,
  // as Wine's does.
  return result;
}

bool EndDialog(WindowHandle dialog, std::intptr_t result) {
  Window* w = host::ValidDialog(dialog);
  if (!w) return false;
  w->ended = true;
  w->endResult = result;
  // As Wine's: the owner is enabled whether or not the run disabled it; the
  // dialog is hidden, and activation goes back to the owner.
  const WindowHandle owner = w->owner;
  if (IsWindow(owner)) EnableWindow(owner, true);
  w->style &= ~host::kStyleVisible;
  if (GetActiveWindow() == dialog) host::ActivateOwner(dialog);
  return true;
}

void SetDialogUserData(WindowHandle dialog, void* data) {
  if (Window* w = host::ValidDialog(dialog)) w->userData = data;
}

void* GetDialogUserData(WindowHandle dialog) {
  Window* w = host::ValidDialog(dialog);
  return w ? w->userData : nullptr;
}

void SetDialogResult(WindowHandle dialog, std::intptr_t result) {
  if (Window* w = host::ValidDialog(dialog)) w->messageResult = result;
}

}  // namespace platform

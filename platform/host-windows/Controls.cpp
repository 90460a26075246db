// The control classes: push buttons click, combo boxes keep their list; every
// other message is the default window procedure's.
#include <algorithm>

#include "platform/Window.h"
#include "platform/host-windows/WindowObjects.h"

namespace platform::host {
namespace {

constexpr std::uint32_t kSortedList = 0x0100;    // CBS_SORT
constexpr std::uint32_t kResetContent = 0x014B;  // CB_RESETCONTENT
constexpr std::uint32_t kStyleMask = 0x0003;
constexpr std::uint32_t kDropDownList = 0x0003;  // CBS_DROPDOWNLIST

char16_t Fold(char16_t unit) { return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit; }

// The list's order ignores case, as the system's comparison does.
int CompareIgnoringCase(const std::u16string& a, const std::u16string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t x = Fold(a[i]), y = Fold(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Binary search as the list box does it: an equal item is inserted before the
// one the search meets.
std::size_t SortedPosition(const std::vector<std::u16string>& items, const std::u16string& text) {
  int low = 0, high = static_cast<int>(items.size()) - 1;
  while (low <= high) {
    const int middle = (low + high) / 2;
    const int order = CompareIgnoringCase(items[static_cast<std::size_t>(middle)], text);
    if (order == 0) return static_cast<std::size_t>(middle);
    if (order > 0) high = middle - 1;
    else low = middle + 1;
  }
  return static_cast<std::size_t>(low);
}

std::intptr_t CopyText(const std::u16string& text, char16_t* buffer, std::size_t capacity) {
  const std::size_t n = std::min(text.size(), capacity - 1);
  text.copy(buffer, n);
  buffer[n] = u'\0';
  return static_cast<std::intptr_t>(n);
}

std::intptr_t ComboBoxProcedure(Window* box, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  auto& items = box->items;
  const auto index = static_cast<std::intptr_t>(wParam);
  const bool inRange = index >= 0 && static_cast<std::size_t>(index) < items.size();
  switch (message) {
    case CB_ADDSTRING: {
      const auto* text = reinterpret_cast<const char16_t*>(lParam);
      std::u16string item = text ? text : u"";
      const std::size_t at = (box->style & kSortedList) ? SortedPosition(items, item) : items.size();
      items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
      if (box->selection >= static_cast<int>(at)) ++box->selection;
      return static_cast<std::intptr_t>(at);
    }
    case CB_GETCOUNT:
      return static_cast<std::intptr_t>(items.size());
    case CB_GETCURSEL:
      return box->selection < 0 ? CB_ERR : box->selection;
    case CB_SETCURSEL:
      // -1 clears the selection; another index out of range leaves it.
      if (inRange) box->selection = static_cast<int>(index);
      else if (index == -1) box->selection = -1;
      return inRange ? index : CB_ERR;
    case CB_GETLBTEXTLEN:
      return inRange ? static_cast<std::intptr_t>(items[static_cast<std::size_t>(index)].size()) : CB_ERR;
    case CB_GETLBTEXT: {
      if (!inRange || !lParam) return CB_ERR;
      const std::u16string& item = items[static_cast<std::size_t>(index)];
      return CopyText(item, reinterpret_cast<char16_t*>(lParam), item.size() + 1);
    }
    case kResetContent:
      items.clear();
      box->selection = -1;
      return 0;
    default:
      break;
  }
  // A drop-down list's text is its selected item, and cannot be set; a combo
  // box with an edit field keeps a text of its own.
  if ((box->style & kStyleMask) != kDropDownList) return DefaultProcedure(box->handle, message, wParam, lParam);
  switch (message) {
    case WM_GETTEXTLENGTH:
      return box->selection < 0
                 ? 0
                 : static_cast<std::intptr_t>(items[static_cast<std::size_t>(box->selection)].size());
    case WM_GETTEXT: {
      if (wParam == 0 || !lParam) return 0;
      const std::u16string empty;
      const std::u16string& text = box->selection < 0 ? empty : items[static_cast<std::size_t>(box->selection)];
      return CopyText(text, reinterpret_cast<char16_t*>(lParam), wParam);
    }
    case WM_SETTEXT:
      return CB_ERR;
    default:
      return DefaultProcedure(box->handle, message, wParam, lParam);
  }
}

}  // namespace

std::intptr_t ControlProcedure(WindowHandle handle, std::uint32_t message, std::uintptr_t wParam,
                               std::intptr_t lParam) {
  Window* control = LookupWindow(handle);
  if (!control) return 0;
  switch (control->kind) {
    case WindowKind::kComboBox:
      return ComboBoxProcedure(control, message, wParam, lParam);
    case WindowKind::kButton:
      if (message == BM_CLICK) {
        // A disabled button does not click; the parent hears it as a click.
        if (!(control->style & kStyleDisabled) && control->parent)
          SendMessageW(control->parent, WM_COMMAND, MakeCommandWParam(control->id, BN_CLICKED),
                       reinterpret_cast<std::intptr_t>(handle));
        return 0;
      }
      return DefaultProcedure(handle, message, wParam, lParam);
    default:
      return DefaultProcedure(handle, message, wParam, lParam);
  }
}

}  // namespace platform::host

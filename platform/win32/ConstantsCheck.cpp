// Our constants must be the system's: every one in the facility headers
// (program.platform_rules fails when one is not in these lists). They are
// defined before <windows.h> turns the same names into macros, so they are
// captured under other names first, then compared with the macros once
// <windows.h> is in.
#include "platform/CodePage.h"
#include "platform/ErrorMode.h"
#include "platform/File.h"
#include "platform/FileSystemRedirection.h"
#include "platform/FolderListing.h"
#include "platform/Handle.h"
#include "platform/Icon.h"
#include "platform/Menu.h"
#include "platform/Paint.h"
#include "platform/Resources.h"
#include "platform/Shell.h"
#include "platform/TextFormat.h"
#include "platform/Threads.h"
#include "platform/Window.h"
#include "platform/WindowPlacement.h"

// FILE_ATTRIBUTE_RECALL_ON_OPEN (0x40000) and FILE_ATTRIBUTE_RECALL_ON_DATA_ACCESS
// (0x400000) are not in MinGW-w64's headers: Microsoft's documented values.

// One line per kind of constant.
// clang-format off
#define QUORBEL_CONSTANTS(X)                                                                       \
  X(GENERIC_READ) X(GENERIC_WRITE)                                                                 \
  X(FILE_SHARE_READ) X(FILE_SHARE_WRITE) X(FILE_SHARE_DELETE)                                      \
  X(CREATE_NEW) X(CREATE_ALWAYS) X(OPEN_EXISTING) X(OPEN_ALWAYS)                                   \
  X(FILE_ATTRIBUTE_READONLY) X(FILE_ATTRIBUTE_HIDDEN) X(FILE_ATTRIBUTE_SYSTEM)                     \
  X(FILE_ATTRIBUTE_DIRECTORY) X(FILE_ATTRIBUTE_ARCHIVE) X(FILE_ATTRIBUTE_NORMAL)                   \
  X(FILE_ATTRIBUTE_REPARSE_POINT) X(INVALID_FILE_ATTRIBUTES) X(FILE_FLAG_BACKUP_SEMANTICS)        \
  X(FILE_ATTRIBUTE_OFFLINE) X(IO_REPARSE_TAG_MOUNT_POINT) X(IO_REPARSE_TAG_SYMLINK)                \
  X(ERROR_SUCCESS) X(ERROR_FILE_NOT_FOUND) X(ERROR_PATH_NOT_FOUND) X(ERROR_ACCESS_DENIED)          \
  X(ERROR_NOT_READY) X(ERROR_SHARING_VIOLATION) X(ERROR_DISK_FULL) X(ERROR_ALREADY_EXISTS)         \
  X(ERROR_CRC) X(ERROR_SEEK) X(ERROR_SECTOR_NOT_FOUND) X(ERROR_READ_FAULT) X(ERROR_DEV_NOT_EXIST)  \
  X(ERROR_BAD_NET_RESP) X(ERROR_UNEXP_NET_ERR) X(ERROR_NETNAME_DELETED) X(ERROR_SEM_TIMEOUT)       \
  X(ERROR_MEDIA_CHANGED) X(ERROR_NO_MEDIA_IN_DRIVE) X(ERROR_IO_DEVICE)                             \
  X(ERROR_DISK_OPERATION_FAILED) X(ERROR_DEVICE_NOT_CONNECTED) X(ERROR_DEVICE_REMOVED)             \
  X(FILE_BEGIN) X(FILE_CURRENT) X(FILE_END) X(MAX_PATH) X(INFINITE)                               \
  X(CP_ACP) X(CP_UTF8) X(WC_NO_BEST_FIT_CHARS)                                                     \
  X(WM_NULL) X(WM_DESTROY) X(WM_SETTEXT) X(WM_GETTEXT) X(WM_GETTEXTLENGTH) X(WM_PAINT)             \
  X(WM_CLOSE) X(WM_QUIT) X(WM_ICONERASEBKGND) X(WM_QUERYDRAGICON) X(WM_SETICON) X(WM_KEYDOWN)      \
  X(WM_INITDIALOG) X(WM_COMMAND) X(WM_SYSCOMMAND) X(WM_USER)                                       \
  X(BN_CLICKED) X(BM_CLICK)                                                                        \
  X(CB_ADDSTRING) X(CB_GETCOUNT) X(CB_GETCURSEL) X(CB_GETLBTEXT) X(CB_GETLBTEXTLEN)                \
  X(CB_SETCURSEL) X(CB_ERR)                                                                        \
  X(PM_NOREMOVE) X(PM_REMOVE) X(MB_OK) X(IDOK) X(IDCANCEL)                                         \
  X(SC_CLOSE) X(VK_RETURN) X(VK_ESCAPE) X(WM_GETICON) X(ICON_SMALL) X(ICON_BIG)                  \
  X(ERROR_NO_MORE_FILES)                                                                           \
  X(ERROR_INVALID_FUNCTION)                                                                        \
  X(SEM_FAILCRITICALERRORS) X(SEM_NOOPENFILEERRORBOX)                                              \
  X(S_OK) X(E_INVALIDARG) X(STRSAFE_E_INSUFFICIENT_BUFFER)                                        \
  X(MF_STRING) X(MF_BYCOMMAND) X(MF_BYPOSITION) X(MF_SEPARATOR) X(SM_CXICON) X(SM_CYICON)          \
  X(CSIDL_APPDATA) X(SW_SHOWNORMAL) X(SW_SHOW)                                                     \
  X(GW_OWNER) X(GWL_STYLE) X(GWL_EXSTYLE) X(WS_CHILD) X(WS_VISIBLE) X(WS_MINIMIZE)                 \
  X(SWP_NOSIZE) X(SWP_NOMOVE) X(SWP_NOZORDER) X(SWP_NOACTIVATE)
// clang-format on

// In <windows.h> the resource types are MAKEINTRESOURCE pointers.
#define QUORBEL_RESOURCE_TYPES(X) X(RT_ICON) X(RT_DIALOG) X(RT_STRING) X(RT_GROUP_ICON) X(RT_VERSION)

namespace ours {
#define QUORBEL_CAPTURE(name) constexpr long long k_##name = static_cast<long long>(platform::name);
QUORBEL_CONSTANTS(QUORBEL_CAPTURE)
QUORBEL_RESOURCE_TYPES(QUORBEL_CAPTURE)
#undef QUORBEL_CAPTURE
constexpr long long k_INVALID_HANDLE_VALUE = platform::kInvalidHandleNumber;
}  // namespace ours

// The class library's basic types are global and clash with <windows.h>'s, so
// its header is read into a namespace of its own for its two constants (its
// own includes are in already).
namespace class_library {
#include "platform/Afx.h"
}  // namespace class_library
namespace ours {
constexpr long long k_TRUE = class_library::TRUE;
constexpr long long k_FALSE = class_library::FALSE;
}  // namespace ours

#include <windows.h>
#include <shlobj.h>
#include <strsafe.h>

// The pasted name is the one captured; the bare one expands to the macro.
#define QUORBEL_CHECK(name) \
  static_assert(ours::k_##name == static_cast<long long>(name), #name " differs from <windows.h>");
QUORBEL_CONSTANTS(QUORBEL_CHECK)
QUORBEL_CHECK(TRUE)
QUORBEL_CHECK(FALSE)

// No constant expression looks into a pointer; as the last thing in this file,
// MAKEINTRESOURCE is made to give the number itself.
#undef MAKEINTRESOURCEW
#define MAKEINTRESOURCEW(i) (i)
QUORBEL_RESOURCE_TYPES(QUORBEL_CHECK)
// INVALID_HANDLE_VALUE is a handle made from a number; HANDLE is made the
// number's type the same way.
#define HANDLE LONG_PTR
QUORBEL_CHECK(INVALID_HANDLE_VALUE)
// RT_DLGINIT (240) is the class library's own type; <windows.h> has none.

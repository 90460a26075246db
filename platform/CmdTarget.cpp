/*
 * Ends the message map chain with an empty root table and walks the chain from the most derived
 * class upward, so a derived entry hides a base's for the same message.
 */
#include "platform/CmdTarget.h"

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, nullptr}};
  static const AFX_MSGMAP map = {nullptr, entries};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

BOOL CCmdTarget::DispatchToMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const bool command = message == platform::WM_COMMAND;
  // The id is in the low word, the notification code in the high: 0x00010002 gives id 2, code 1.
  const UINT id = static_cast<UINT>(wParam & 0xFFFF);
  const UINT code = static_cast<UINT>((wParam >> 16) & 0xFFFF);
  for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->baseMap ? map->baseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = map->entries; e->message != 0; ++e) {
      if (e->message != message) continue;
      if (command && (e->id != id || e->code != code)) continue;
      *result = e->thunk(this, wParam, lParam);
      return TRUE;
    }
  }
  return FALSE;
}

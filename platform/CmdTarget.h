#pragma once
// The root of everything that has a message map.
#include "platform/MessageMap.h"

class CCmdTarget {
 public:
  virtual ~CCmdTarget() = default;
  static const AFX_MSGMAP* GetThisMessageMap();

  // Finds the handler for a message in this class's map or a base's; calls it
  // and gives TRUE, or FALSE when no map has one.
  BOOL DispatchToMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

 protected:
  virtual const AFX_MSGMAP* GetMessageMap() const;
};

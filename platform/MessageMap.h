/*
 * Turns member handlers into plain function pointers, so that a class's table is constant data.
 * The BEGIN, ON and END macros together write one GetThisMessageMap, and each ON macro picks the
 * thunk template that fits its handler's signature. A lookup starts at the virtual GetMessageMap,
 * which gives the object's most derived table, and goes on through baseMap.
 */
#pragma once
// Message maps: a static table per class from a message (or a command id and
// notification) to a member handler, with the base class's table behind it.
#include "platform/Afx.h"
#include "platform/Window.h"

class CCmdTarget;

// Calls one member handler with the message's parameters; gives its result.
using AfxHandlerThunk = LRESULT (*)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);

struct AFX_MSGMAP_ENTRY {
  // Message 0 therefore cannot have a handler of its own.
  UINT message;  // 0 ends the table
  UINT code;     // notification code, for WM_COMMAND
  UINT id;       // control or command id, for WM_COMMAND
  AfxHandlerThunk thunk;
};

struct AFX_MSGMAP {
  // A function, because the base's table is a local static with no name outside it.
  const AFX_MSGMAP* (*baseMap)();  // null for the root
  const AFX_MSGMAP_ENTRY* entries;
};

namespace afx {
// The handler is a template argument, so each one gets its own thunk and the table needs no member
// pointers. The cast is unchecked: the target must really be a T.
template <class T, void (T::*Handler)()>
LRESULT Call(CCmdTarget* target, WPARAM, LPARAM) {
  (static_cast<T*>(target)->*Handler)();
  return 0;
}
template <class T, void (T::*Handler)(UINT, LPARAM)>
LRESULT CallWithIdAndParam(CCmdTarget* target, WPARAM wParam, LPARAM lParam) {
  (static_cast<T*>(target)->*Handler)(static_cast<UINT>(wParam), lParam);
  return 0;
}
template <class T, HCURSOR (T::*Handler)()>
LRESULT CallForCursor(CCmdTarget* target, WPARAM, LPARAM) {
  return reinterpret_cast<LRESULT>((static_cast<T*>(target)->*Handler)());
}
template <class T, LRESULT (T::*Handler)(WPARAM, LPARAM)>
LRESULT CallWithParams(CCmdTarget* target, WPARAM wParam, LPARAM lParam) {
  return (static_cast<T*>(target)->*Handler)(wParam, lParam);
}
}  // namespace afx

// Leaves the class in protected access, so members declared after it need their own access label.
#define DECLARE_MESSAGE_MAP()                   \
 public:                                        \
  static const AFX_MSGMAP* GetThisMessageMap(); \
                                                \
 protected:                                     \
  const AFX_MSGMAP* GetMessageMap() const override;

// Opens the entries array and leaves it open for the ON macros, which depend on the local name
// ThisClass and so compile only before END_MESSAGE_MAP.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                 \
    using ThisClass [[maybe_unused]] = theClass;                                    \
    using TheBaseClass = baseClass;                                                 \
    static const AFX_MSGMAP_ENTRY entries[] = {
// The zero row stops the scan of this table; without it the scan would run past the array.
#define END_MESSAGE_MAP()                                                    \
  { 0, 0, 0, nullptr }                                                       \
  }                                                                          \
  ;                                                                          \
  static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, entries}; \
  return &map;                                                               \
  }

// Code 0 is what a menu item sends, so other notifications from the same id do not match.
#define ON_COMMAND(id, handler) \
  {platform::WM_COMMAND, 0, static_cast<UINT>(id), &afx::Call<ThisClass, &ThisClass::handler>},
#define ON_BN_CLICKED(id, handler) \
  {platform::WM_COMMAND, platform::BN_CLICKED, static_cast<UINT>(id), &afx::Call<ThisClass, &ThisClass::handler>},
#define ON_MESSAGE(message, handler) \
  {static_cast<UINT>(message), 0, 0, &afx::CallWithParams<ThisClass, &ThisClass::handler>},
#define ON_WM_CLOSE() {platform::WM_CLOSE, 0, 0, &afx::Call<ThisClass, &ThisClass::OnClose>},
#define ON_WM_PAINT() {platform::WM_PAINT, 0, 0, &afx::Call<ThisClass, &ThisClass::OnPaint>},
#define ON_WM_SYSCOMMAND() \
  {platform::WM_SYSCOMMAND, 0, 0, &afx::CallWithIdAndParam<ThisClass, &ThisClass::OnSysCommand>},
#define ON_WM_QUERYDRAGICON() \
  {platform::WM_QUERYDRAGICON, 0, 0, &afx::CallForCursor<ThisClass, &ThisClass::OnQueryDragIcon>},

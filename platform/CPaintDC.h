/*
 * Ties a window's paint cycle to an object's lifetime, so drawing belongs inside the scope that
 * holds it.
 */
#pragma once
// The class library's paint context: BeginPaint on construction, EndPaint on
// destruction.
#include "platform/Paint.h"
#include "platform/Wnd.h"

using HDC = platform::DeviceContext;

class CRect : public platform::Rect {
 public:
  CRect() : platform::Rect{0, 0, 0, 0} {}
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

class CPaintDC {
 public:
  // BeginPaint runs in the body because m_hDC is declared before m_hWnd: an initializer for it
  // would read the window handle before it is set.
  explicit CPaintDC(CWnd* window) : m_hWnd(window->m_hWnd) { m_hDC = platform::BeginPaint(m_hWnd, &m_ps); }
  ~CPaintDC() { platform::EndPaint(m_hWnd, &m_ps); }
  // A copy would call EndPaint a second time for the same BeginPaint.
  CPaintDC(const CPaintDC&) = delete;
  CPaintDC& operator=(const CPaintDC&) = delete;

  HDC GetSafeHdc() const { return m_hDC; }
  BOOL DrawIcon(int x, int y, HICON icon) { return platform::DrawIcon(m_hDC, x, y, icon) ? TRUE : FALSE; }

  platform::PaintStruct m_ps{};
  HDC m_hDC = nullptr;

 private:
  HWND m_hWnd;
};

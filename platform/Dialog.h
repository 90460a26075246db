#pragma once
// Dialogs made from the program's templates: the modal run, data exchange and
// the initial list items the template's initial data carries.
#include "platform/Paint.h"
#include "platform/Wnd.h"

class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
  CWnd* m_pDlgWnd;
  BOOL m_bSaveAndValidate;
};

// Attaches a wrapper object to the dialog's control with the given id.
void DDX_Control(CDataExchange* exchange, int id, CWnd& control);

class CDialog : public CWnd {
  DECLARE_MESSAGE_MAP()

 public:
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  ~CDialog() override;

  // Creates the window from the template, runs it until EndDialog, destroys
  // it. Its owner (CWnd::GetSafeOwner) takes no input meanwhile.
  virtual std::intptr_t DoModal();
  // Creates the window without a modal run (the caller drives it), owned by
  // the parent or else the main window.
  BOOL Create();
  void DestroyWindow();
  void EndDialog(int result);

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();

  UINT templateId() const { return m_templateId; }

 protected:
  virtual void DoDataExchange(CDataExchange* exchange);
  BOOL UpdateData(BOOL saveAndValidate = TRUE);
  // Carries out the template's initial data (RT_DLGINIT): list items.
  BOOL ExecuteDlgInit(UINT templateId);
  // Whether the template asks the class library to centre the dialog.
  virtual BOOL CheckAutoCenter();
  // A handler of this dialog's ran out of memory; its message went
  // unanswered.
  virtual void OnHandlerOutOfMemory() {}

 private:
  static std::intptr_t DialogProcedure(HWND hwnd, std::uint32_t message, std::uintptr_t wParam,
                                       std::intptr_t lParam);
  static std::intptr_t AnswerMessage(HWND hwnd, std::uint32_t message, std::uintptr_t wParam,
                                     std::intptr_t lParam);
  void OnOkCommand() { OnOK(); }
  void OnCancelCommand() { OnCancel(); }
  // After OnInitDialog: centres a modal or unowned dialog that is still
  // hidden where its template put it, if CheckAutoCenter says so.
  void CentreAfterInit(const platform::Rect& before);

  UINT m_templateId;
  CWnd* m_pParentWnd;
};

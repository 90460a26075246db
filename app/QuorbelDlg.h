#pragma once
// The main dialog: the drive list, Start and Open over one scan, whose
// progress its texts show.
#include <cstdint>

#include "engine/Scan.h"
#include "engine/ScanView.h"
#include "platform/CString.h"
#include "platform/Dialog.h"
#include "res/resource.h"

class CQuorbelDlg : public CDialog, private ScanView {
  DECLARE_MESSAGE_MAP()

 public:
  explicit CQuorbelDlg(CWnd* parent = nullptr);
  ~CQuorbelDlg() override;

  // The scan of the chosen drive (Start) and its closing box; OK and a
  // close request stop it.
  void OnStart();
  void OnOK() override;
  void OnClose();

  const CString& reportPath() const { return m_scan.m_reportPath; }

  // The system menu's About item, the minimised icon, and Open.
  void OnSysCommand(UINT id, LPARAM lParam);
  void OnPaint();
  // Where the minimised icon goes in one direction of the client area:
  // centred, the division truncated toward zero.
  static std::int32_t IconOffset(std::int32_t room, std::int32_t icon);
  HCURSOR OnQueryDragIcon();
  void OnOpenReport();
  void OpenReportInViewer(CString reportPath);
  static BOOL GetSpecialFolderPath(int folder, char16_t* path, int capacity);

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
  BOOL OnInitDialog() override;
  // A handler that found no memory left its message unanswered: a scan that
  // ran it would leave something out of its report.
  void OnHandlerOutOfMemory() override { m_scan.NoteShortage(); }

 private:
  // The scan's view: its texts in the four static controls, and the
  // messages dispatched as they are, with no keyboard translation and no
  // dialog keyboard handling.
  void ShowProgress(ProgressText which, const char16_t* text) override;
  bool TakeWaitingMessage() override;

 public:
  Scan m_scan{*this};
  CButton m_btnOpen;
  CButton m_btnStart;
  CStatic m_staticTotalFiles;
  CStatic m_staticFolder;
  CStatic m_staticScannedFile;
  CStatic m_staticZipCount;
  CEdit m_editOutput;
  CComboBox m_comboDrive;
  HICON m_hIcon = nullptr;
};

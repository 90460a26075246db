#pragma once
// The main dialog: the owner of all scan state for its whole modal run.
#include <cstdint>

#include "engine/DriveIdentity.h"
#include "engine/ExtensionStatMap.h"
#include "engine/ScanEnd.h"
#include "platform/CString.h"
#include "platform/Dialog.h"
#include "platform/UniqueHandle.h"
#include "res/resource.h"

class ScanPacing;

class CQuorbelDlg : public CDialog {
  DECLARE_MESSAGE_MAP()

 public:
  explicit CQuorbelDlg(CWnd* parent = nullptr);
  ~CQuorbelDlg() override;

  // The scan (Start), the walk it runs, and its two ways of ending early.
  void OnStart();
  void OnOK() override;
  void OnClose();
  // How the walk ended: kFinished, kStopped, kDriveUnread (the folder could
  // not be listed), kDriveLost or kOutOfMemory. The walk notes which drive
  // it starts on in m_drive.
  ScanEnd ScanFolder(const char16_t* folder);
  // During the walk the progress texts are shown, and the window's messages
  // taken, once this many milliseconds have passed since they last were; at
  // most kMessagesPerLook messages each time.
  static constexpr std::uint64_t kProgressInterval = 50;
  static constexpr int kMessagesPerLook = 16;
  // kFinished when the archive was read or passed over (damaged), kDriveLost
  // when the drive could not give it, kOutOfMemory; kStopped when a stop
  // came while the walk's clock had it look at the window.
  // path is the archive's as the file functions take it, as the walk holds
  // it: the long form past the classic limit.
  ScanEnd AnalyzeArchive(const char16_t* path);
  // Writes the statistics to the open report file: kFinished when the whole
  // text was written, else kReportNotWritten.
  ScanEnd WriteReport();

  const CString& reportPath() const { return m_reportPath; }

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

 public:
  CString m_reportPath;
  std::int32_t m_stop = 0;
  std::int32_t m_zipCount = 0;
  std::int32_t m_fileCount = 0;
  // Folders and archives of the current scan that failed to be read while
  // the drive stayed (in use, online only, failing), told in its closing box.
  std::int32_t m_foldersNotRead = 0;
  std::int32_t m_archivesNotRead = 0;
  platform::unique_hfile m_reportFile;
  ExtensionStatMap m_stats;
  // The drive of the running scan, as its walk found it at the start.
  DriveIdentity m_drive;
  // The running walk's clock, which the analysis of an archive ticks too;
  // none outside a walk.
  ScanPacing* m_pacing = nullptr;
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

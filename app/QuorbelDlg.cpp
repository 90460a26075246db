/*
 * Sets up the main dialog, answers its system menu and paints its icon while minimised. The
 * constructor settles the icon and report path before a window exists, and OnInitDialog then shows
 * both. Messages arrive through the map, and what a handler does not treat itself goes on to
 * Default().
 */
#include "app/QuorbelDlg.h"

#include "app/AboutDlg.h"
#include "platform/CMenu.h"
#include "platform/CPaintDC.h"
#include "platform/Icon.h"
#include "platform/Menu.h"
#include "platform/Paint.h"
#include "platform/Window.h"

using namespace platform;

BEGIN_MESSAGE_MAP(CQuorbelDlg, CDialog)
  ON_WM_SYSCOMMAND()
  ON_WM_PAINT()
  ON_WM_QUERYDRAGICON()
  ON_BN_CLICKED(IDC_BUTTON_START, OnStart)
  ON_WM_CLOSE()
  ON_BN_CLICKED(IDC_BUTTON_OPEN, OnOpenReport)
END_MESSAGE_MAP()

CQuorbelDlg::CQuorbelDlg(CWnd* parent) : CDialog(IDD_MAIN_DIALOG, parent) {
  m_hIcon = LoadIconW(IDR_MAINFRAME);
  m_scan.m_reportPath = DefaultReportPath();
}

CQuorbelDlg::~CQuorbelDlg() = default;

void CQuorbelDlg::DoDataExchange(CDataExchange* exchange) {
  DDX_Control(exchange, IDC_BUTTON_OPEN, m_btnOpen);
  DDX_Control(exchange, IDC_BUTTON_START, m_btnStart);
  DDX_Control(exchange, IDC_STATIC_TOTAL_FILES, m_staticTotalFiles);
  DDX_Control(exchange, IDC_STATIC_FOLDER, m_staticFolder);
  DDX_Control(exchange, IDC_STATIC_SCANNED_FILE, m_staticScannedFile);
  DDX_Control(exchange, IDC_STATIC_ZIP_COUNT, m_staticZipCount);
  DDX_Control(exchange, IDC_EDIT_OUTPUT, m_editOutput);
  DDX_Control(exchange, IDC_COMBO_DRIVE, m_comboDrive);
}

BOOL CQuorbelDlg::OnInitDialog() {
  // Must come first: the base's initialisation runs DoDataExchange, which binds the controls used
  // below.
  CDialog::OnInitDialog();

  if (CMenu* sysMenu = CMenu::FromHandle(GetSystemMenu(m_hWnd, false))) {
    CString aboutText;
    aboutText.LoadString(IDS_ABOUTBOX);
    // Without a text the separator is left out too.
    if (!aboutText.IsEmpty()) {
      sysMenu->AppendMenu(MF_SEPARATOR);
      sysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, aboutText);
    }
  }

  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
  SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));

  m_editOutput.SetWindowText(m_scan.m_reportPath);
  // OnStart reads the current selection, so one is made here.
  m_comboDrive.SendMessage(CB_SETCURSEL, 0, 0);
  // The focus goes to the first control with a tab stop, the drive list.
  return TRUE;
}

// The mask clears the id's low four bits, so IDM_ABOUTBOX must have its own clear to match.
void CQuorbelDlg::OnSysCommand(UINT id, LPARAM) {
  // The low four bits are the system's own; any id of the About item's
  // sixteen opens the box.
  if ((id & 0xFFF0) == IDM_ABOUTBOX) {
    CAboutDlg about;
    about.DoModal();
  } else {
    Default();
  }
}

void CQuorbelDlg::OnPaint() {
  if (!IsIconic(m_hWnd)) {
    Default();
    return;
  }
  CPaintDC dc(this);
  // The background goes first, or it would cover the icon.
  SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);

  CRect rect;
  GetClientRect(m_hWnd, &rect);
  dc.DrawIcon(IconOffset(rect.Width(), GetSystemMetrics(SM_CXICON)),
              IconOffset(rect.Height(), GetSystemMetrics(SM_CYICON)), m_hIcon);
}

// Room 37 and icon 32 give 6 / 2 = 3; room 28 gives -3 / 2 = -1, so a larger icon starts outside
// the area.
std::int32_t CQuorbelDlg::IconOffset(std::int32_t room, std::int32_t icon) { return (room - icon + 1) / 2; }

HCURSOR CQuorbelDlg::OnQueryDragIcon() { return m_hIcon; }

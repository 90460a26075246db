// Resource identifiers, shared by the resource script and the program.
#pragma once

#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_MAIN_DIALOG 102
#define IDS_REPORT_HEADER 102
#define IDS_REPORT_ROW 103
#define IDS_REPORT_FOOTER 104
// The boxes that end a scan other than with "Finished", in a block of their
// own: ids 96 to 111 hold only the texts above.
#define IDS_DRIVE_UNREAD 120
#define IDS_REPORT_UNWRITTEN 121
#define IDS_REPORT_NO_MEMORY 122
#define IDS_DRIVE_NOT_READ_TO_END 123
// The report of an empty table, in the language of the other texts.
#define IDS_NO_ITEMS 124
// The line that any closing box adds for what a scan could not read.
#define IDS_ITEMS_NOT_READ 125
#define IDR_MAINFRAME 128
#define IDM_ABOUTBOX 0x0010

#define IDC_STATIC (-1)
#define IDC_COMBO_DRIVE 1000
#define IDC_BUTTON_START 1001
#define IDC_EDIT_OUTPUT 1002
#define IDC_BUTTON_OPEN 1003
#define IDC_STATIC_SCANNED_FILE 1005
#define IDC_STATIC_ZIP_COUNT 1006
#define IDC_STATIC_FOLDER 1007
#define IDC_STATIC_TOTAL_FILES 1008

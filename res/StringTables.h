// The texts of the string tables, one list per language: Quorbel.rc makes the
// US and the UK English tables from the one English list and the Korean table
// from the Korean one, and the tests read every table back against its list.
// Each entry is TEXT(id, "text"), the text as the resource compiler reads it.
// A new text needs its id in resource.h and a line in each list.
#pragma once

#include "resource.h"

#define QUORBEL_ENGLISH_TEXTS(TEXT)                                                                        \
  TEXT(IDS_ABOUTBOX, "Quorbel About(&A)...")                                                               \
  TEXT(IDS_REPORT_HEADER,                                                                                  \
       "<table border=1><tr><td>Extension</td><td>Average Compress Ratio</td><td>Occurance</td><td>Total " \
       "Real File Size</td></tr>")                                                                         \
  TEXT(IDS_REPORT_ROW, QUORBEL_REPORT_ROW)                                                                 \
  TEXT(IDS_REPORT_FOOTER, QUORBEL_REPORT_FOOTER)                                                           \
  TEXT(IDS_DRIVE_UNREAD, "The drive could not be read:")                                                   \
  TEXT(IDS_REPORT_UNWRITTEN, "The report could not be written:")                                           \
  TEXT(IDS_REPORT_NO_MEMORY, "There was not enough memory to complete the report:")                        \
  TEXT(IDS_DRIVE_NOT_READ_TO_END, "The drive could not be read to its end:")                               \
  TEXT(IDS_NO_ITEMS, "There are no items.")                                                                \
  TEXT(IDS_ITEMS_NOT_READ,                                                                                 \
       "Folders not read: %d. Archives not read: %d (in use by another program, online only, or failing).")

#define QUORBEL_KOREAN_TEXTS(TEXT)                                                                                        \
  TEXT(IDS_ABOUTBOX, "Quorbel 정보(&A)...")                                                                               \
  TEXT(IDS_REPORT_HEADER,                                                                                                 \
       "<table border=1><tr><td>확장자</td><td>평균 압축률</td><td>등장횟수</td><td>원본 파일 크기의 " \
       "총합</td></tr>")                                                                                                  \
  TEXT(IDS_REPORT_ROW, QUORBEL_REPORT_ROW)                                                                                \
  TEXT(IDS_REPORT_FOOTER, QUORBEL_REPORT_FOOTER)                                                                          \
  TEXT(IDS_DRIVE_UNREAD, "드라이브를 읽을 수 없습니다:")                                                                  \
  TEXT(IDS_REPORT_UNWRITTEN, "보고서를 쓸 수 없습니다:")                                                                  \
  TEXT(IDS_REPORT_NO_MEMORY, "메모리가 부족하여 보고서를 완성할 수 없습니다:")                                            \
  TEXT(IDS_DRIVE_NOT_READ_TO_END, "드라이브를 끝까지 읽을 수 없습니다:")                                                  \
  TEXT(IDS_NO_ITEMS, "항목이 없습니다.")                                                                                  \
  TEXT(IDS_ITEMS_NOT_READ,                                                                                                \
       "읽지 못한 폴더: %d개. 읽지 못한 압축 파일: %d개 (다른 프로그램이 사용 중, 온라인 전용 또는 읽기 오류).")

// The report's row and closing tag, the same in every language.
#define QUORBEL_REPORT_ROW "<tr><td>%s</td><td>%f%%</td><td>%d</td><td>%d</td></tr>\r\n"
#define QUORBEL_REPORT_FOOTER "</table>"

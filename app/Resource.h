// The ids of the game's resources: dialog templates, strings, icons and controls.
#pragma once

#include "core/Types.h"

constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDS_ABOUTBOX = 101;
constexpr UINT IDD_TWINFLIP_DIALOG = 102;
constexpr UINT IDR_MAINFRAME = 128;

// The About item of the system menu; the platform keeps the low four bits of system commands.
constexpr UINT IDM_ABOUTBOX = 0x0010;
// The options above it.
constexpr UINT IDM_EVERY_ROW = 0x0020;
constexpr UINT IDM_PREVIEW_3 = 0x0030;
constexpr UINT IDM_PREVIEW_10 = 0x0040;
constexpr UINT IDM_PREVIEW_30 = 0x0050;

// The hidden placeholders of the main dialog; their rectangles lay out the drawn screen.
constexpr int IDC_BOARD = 1000;
constexpr int IDC_START = 1001;
constexpr int IDC_STOP = 1002;
constexpr int IDC_READ = 1003;
constexpr int IDC_TITLE = 1005;
constexpr int IDC_EXIT = IDOK;

// Posted by the dialog to itself once it shows: read the word list named on the command line.
constexpr int IDM_READ_NAMED_LIST = 0x8001;
// Posted to the dialog by a word file's load once it has read the file (words/WordListLoader.h).
constexpr int IDM_WORD_LIST_LOADED = 0x8002;
// Posted by the dialog to itself when a game's end has moved the learner's place: kept outside a paint.
constexpr int IDM_KEEP_LIST_PLACE = 0x8003;

// Registers the templates, strings and icons above; the application does it before anything loads them.
void RegisterResources();

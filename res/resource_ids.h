// Numbers of every resource, command, window and control the editor uses.
// The framework's standard commands keep their standard numbers (57600 up);
// the program's own commands start at 32771; controls at 1000.
#pragma once

namespace res {

// Resources shared by the frame: menu, accelerators, toolbar, icon and the
// document string all carry number 128.
inline constexpr int IDR_MAINFRAME = 128;
inline constexpr int IDI_SECOND_ICON = 129;

// Pictures.
inline constexpr int IDB_TOOLBAR_IMAGES = 128;
inline constexpr int IDB_ABOUT = 130;

// Dialog templates.
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_WORDS = 131;
inline constexpr int IDD_TRANSLATION = 132;
inline constexpr int IDD_SPLASH1 = 133;
inline constexpr int IDD_SPLASH2 = 142;
inline constexpr int IDD_SPLASH3 = 143;
inline constexpr int IDD_SPLASH4 = 144;
inline constexpr int IDD_SPLASH5 = 145;
inline constexpr int IDD_SPLASH6 = 146;
inline constexpr int IDD_FIND = 147;
inline constexpr int IDD_REPLACE = 148;

// Dialog results and the buttons that give them (the dialog template
// format's own numbers).
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// Controls.
inline constexpr int IDC_STATIC = -1;  // a control with no number of its own
inline constexpr int IDC_WORD_LIST = 1000;
inline constexpr int IDC_EDIT_WORD = 1001;
inline constexpr int IDC_ABN = 1002;
inline constexpr int IDC_ACCENT = 1003;
inline constexpr int IDC_PART_WORD = 1006;
inline constexpr int IDC_FULL_WORD = 1007;
inline constexpr int IDC_ADD_WORD = 1008;
inline constexpr int IDC_DELETE_WORD = 1009;
inline constexpr int IDC_FIND_WHAT = 1010;
inline constexpr int IDC_REPLACE_WITH = 1011;
inline constexpr int IDC_REPLACE = 1012;
inline constexpr int IDC_REPLACE_ALL = 1013;

// The program's own commands.
inline constexpr int ID_EDIT_SPELLING = 32771;
inline constexpr int ID_VIEW_WORDS = 32773;

// The framework's commands.
inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_CLOSE = 57602;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_SAVE_AS = 57604;
inline constexpr int ID_FILE_PAGE_SETUP = 57605;
inline constexpr int ID_FILE_PRINT_SETUP = 57606;
inline constexpr int ID_FILE_PRINT = 57607;
inline constexpr int ID_FILE_PRINT_DIRECT = 57608;
inline constexpr int ID_FILE_PRINT_PREVIEW = 57609;
inline constexpr int ID_FILE_MRU_FIRST = 57616;
inline constexpr int ID_FILE_MRU_LAST = 57631;
inline constexpr int ID_EDIT_CLEAR = 57632;
inline constexpr int ID_EDIT_CLEAR_ALL = 57633;
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_CUT = 57635;
inline constexpr int ID_EDIT_FIND = 57636;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_EDIT_REPEAT = 57640;
inline constexpr int ID_EDIT_REPLACE = 57641;
inline constexpr int ID_EDIT_SELECT_ALL = 57642;
inline constexpr int ID_EDIT_UNDO = 57643;
inline constexpr int ID_EDIT_REDO = 57644;
inline constexpr int ID_WINDOW_SPLIT = 57653;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_NEXT_PANE = 57680;
inline constexpr int ID_PREV_PANE = 57681;

// Strings of the framework.
inline constexpr int AFX_IDS_APP_TITLE = 57344;
inline constexpr int AFX_IDS_IDLEMESSAGE = 57345;
inline constexpr int AFX_IDS_PREVIEW_CLOSE = 61445;

// The recent-file list's length.
inline constexpr int kRecentFiles = 4;

// Bars: the View menu's toggles carry the bars' window numbers.
inline constexpr int AFX_IDW_TOOLBAR = 59392;
inline constexpr int AFX_IDW_STATUS_BAR = 59393;

// Status-bar indicators.
inline constexpr int ID_SEPARATOR = 0;
inline constexpr int ID_INDICATOR_EXT = 59136;
inline constexpr int ID_INDICATOR_CAPS = 59137;
inline constexpr int ID_INDICATOR_NUM = 59138;
inline constexpr int ID_INDICATOR_SCRL = 59139;
inline constexpr int ID_INDICATOR_OVR = 59140;
inline constexpr int ID_INDICATOR_REC = 59141;

}  // namespace res

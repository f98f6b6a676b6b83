#pragma once
// Ids of the pen-parameter tab (dialog 132), its pen-list pop-up menu (258) and the name
// dialog (241): the dialogs, their controls and the menu commands.

enum PenParamDialogId : unsigned
{
    IDD_MARK_PARAM = 132,
    IDD_NAME = 241,
};

/// The pop-up menu of the pen list.
inline constexpr unsigned IDR_PEN_LIST_MENU = 258;

// --- pen-parameter tab (132) ---
enum PenParamControlId : int
{
    IDC_PARAM_PEN_LIST = 1040,
    IDC_PARAM_SPEED_LABEL = 1041,
    IDC_PARAM_SPEED = 1042,
    IDC_PARAM_FREQUENCY_LABEL = 1043,
    IDC_PARAM_FREQUENCY = 1044,
    IDC_PARAM_PULSE_WIDTH_LABEL = 1047,
    IDC_PARAM_CURRENT = 1048, ///< current, duty or pulse width by laser type
    IDC_PARAM_CURRENT_LABEL = 1049,
    IDC_PARAM_ADVANCED = 1050,
    IDC_PARAM_APPLY = 1051,
    IDC_PARAM_LIBRARY_LABEL = 1052,
    IDC_PARAM_LIBRARY = 1053,
    IDC_PARAM_SAVE_AS = 1054,
    IDC_PARAM_DELETE = 1055,
    IDC_PARAM_SET_DEFAULT = 1056,
    IDC_PARAM_DUTY_LABEL = 1057,
    IDC_PARAM_ENERGY = 1035,
    IDC_PARAM_PEN_LABEL = 1657,
    IDC_PARAM_PEN = 1658,
    IDC_PARAM_COUNT_LABEL = 1679,
    IDC_PARAM_ENERGY_LABEL = 1691,
    IDC_PARAM_COUNT = 1693,
    IDC_PARAM_USE_DEFAULT = 1827,
};

// --- pen-list pop-up menu (258) ---
enum PenListMenuCommand : unsigned
{
    ID_PEN_CHANGE_COLOR = 32919,
    ID_PEN_APPLY_TO_SELECTION = 32920,
    ID_PEN_TOGGLE_ON_OFF = 32921,
    ID_PEN_ALL_ON = 32946,
    ID_PEN_ALL_OFF = 32947,
};

// --- name dialog (241) ---
enum NameDialogControlId : int
{
    IDC_NAME_EDIT = 1521,
};

enum NameDialogButtonId : int
{
    IDC_NAME_OK = 1,
    IDC_NAME_CANCEL = 2,
};

// --- texts of the pen-parameter tab and its number fields (in the default string table) ---
enum PenParamStringId : unsigned
{
    IDS_ENTER_NUMBER = 63410,
    IDS_ENTER_INTEGER = 63411,
    IDS_PARAM_NAME_INVALID = 63412,
    IDS_PARAM_FILE_EXISTS = 63413,       ///< %1: the name
    IDS_PARAM_FILE_DELETE = 63414,       ///< %1: the name
    IDS_PARAM_FILE_DAMAGED = 63415,      ///< %1: the name, %2: what is wrong
    IDS_PARAM_FILE_READ_ERROR = 63416,   ///< %1: the name
    IDS_PARAM_FILE_WRITE_ERROR = 63417,  ///< %1: the name, %2: the system's reason
    IDS_PARAM_FILE_DELETE_ERROR = 63418, ///< %1: the name
};

#pragma once
// Ids of the mark dialog (253) and the mark panel (133): the dialogs and their controls.

enum MarkDialogId : unsigned
{
    IDD_MARK_PANEL = 133,
    IDD_MARK_DIALOG = 253,
};

// --- mark panel (133) ---
enum MarkPanelControlId : int
{
    IDC_OVERALL_COUNT_LABEL = 1007,
    IDC_OVERALL_COUNT = 1008,
    IDC_CONTINUOUS_MARK = 1009,
    IDC_SELECTED_ONLY = 1010,
    IDC_MARK_COUNTER_LABEL = 1011,
    IDC_MARK_COUNTER = 1012,
    IDC_CLEAR_COUNTER = 1013,
    IDC_REMAIN_COUNT_LABEL = 1014,
    IDC_REMAIN_COUNT = 1015,
    IDC_PANEL_PREVIEW = 1016,
    IDC_PANEL_MARK = 1017,
    IDC_REAL_PATH_PREVIEW = 1919,
};

// --- mark dialog (253) ---
enum MarkDialogControlId : int
{
    IDC_STOP_MARK = 1692,
    IDC_START_MARK = 1693,
    IDC_EXIT_MARK = 1694,
};

// --- messages of the end of a run and of its start ---
enum MarkRunStringId : unsigned
{
    IDS_RUN_ENDED_BOARD_LOST = 61770,
    IDS_RUN_ENDED_LASER_FAULT = 61771,
    IDS_RUN_ENDED_SCANNER_FAULT = 61772,
    IDS_RUN_ENDED_STATUS_UNREADABLE = 61773,
    // A mode the settings switch on whose marking is not built: the run refuses.
    IDS_ROTATE_MODE_NOT_BUILT = 61775,
    IDS_DEPTH_MODE_NOT_BUILT = 61776,
    // Split marking on the XY table.
    IDS_COMMANDS_REFUSED = 61790,      ///< %1 how many
    IDS_TABLE_TRAVEL_TOO_LONG = 61791, ///< %1 the axis, %2 the travel, %3 the motor's workspace
    IDS_TABLE_HOME_OUTSIDE = 61792,    ///< %1 the axis, %2 the home, %3 the travel
};

#pragma once
// Texts that several dialogs show on controls without a control id of their own (unit labels,
// the buttons of a button box, tool tips): the controls carry the string id (WithTextId,
// WithToolTipId) and follow the language with their dialog. Also the names shown for object
// types nobody named.

enum : unsigned
{
    IDS_UNIT_DEGREE = 61870,
    IDS_BUTTON_OK = 61871,
    IDS_BUTTON_CANCEL = 61872,
    IDS_PEN_NUMBER_LABEL = 61873,
    IDS_FILL_TRIANGLE_TIP = 61874,
    IDS_TYPE_UNKNOWN = 61875,       ///< object list: a type it does not know
    IDS_TYPE_UNKNOWN_SHAPE = 61876, ///< selection summary: a type it does not name
    IDS_FILE_WRITE_ERROR = 61940,   ///< %1: the file, %2: the writer's reason
    IDS_LOG_WRITE_ERROR = 61941,    ///< %1: the log file, %2: the writer's reason
    IDS_RECORD_WRITE_ERROR = 61942, ///< %1: the simulated board's record file, %2: the reason
};

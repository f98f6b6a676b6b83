#pragma once
// Ids of the system's resources: menus, dialogs, controls, strings and commands, with the
// numbers the rest of the system and the stored files rely on. Code uses these names.

#include <FrameworkIds.h>
#include <document/DocumentIds.h>

// --- menus and document template ---
enum ResourceId : unsigned
{
    IDR_MAINFRAME = 128,  ///< the frame's menu without a document
    IDR_MARKTYPE = 129,   ///< the document menu; string 129 is the document string
    IDR_EDIT_POPUP = 292, ///< the Select tool's popup: cut, copy, paste, delete
};

// --- dialogs and controls ---
enum DialogId : unsigned
{
    IDD_PROGRESS_NOTICE = 284,
    IDD_GUIDE_LINE = 206,
    IDC_GUIDE_DELETE = 1359,
    IDC_GUIDE_CLEAR = 1360,
    IDC_GUIDE_POSITION = 1361,
    IDC_UNIT_LABEL = 65535, ///< the unit label the unit layer relabels
    IDC_NOTICE_TEXT = 61551,
};

// --- strings ---
enum StringId : unsigned
{
    IDS_OBJECT_LIST_BAR = 61448,
    IDS_PROPERTY_BAR = 61449,
    IDS_NO_BOARD = 61492,
    IDS_FPGA_LOAD_FAILED = 61493,
    IDS_ZOOM_LARGEST = 61495,  ///< the view cannot zoom out further
    IDS_ZOOM_SMALLEST = 61496, ///< the view cannot zoom in further
    IDS_NO_OPENGL = 62904,     ///< the 3-D view has no picture; %1 the reason
    IDS_NO_CORRECTION_FILE = 61501,
    IDS_PROMPT_SELECT = 61463,
    IDS_MOVE_DISTANCE = 61563,
    IDS_SCALE_RATIO = 61564,
    IDS_ROTATE_ANGLE = 61565,
    IDS_PROMPT_BARCODE = 61456,
    IDS_PROMPT_TEXT = 61457,
    IDS_PROMPT_DRAW_DOT = 61480,
    IDS_PROMPT_DRAW_LINE = 61481,
    IDS_PROMPT_DRAW_RECTANGLE = 61483,
    IDS_PROMPT_DRAW_ELLIPSE = 61484,
    IDS_PROMPT_DRAW_POLYGON = 61486,
    IDS_PROMPT_DRAW_CURVE = 61482,
    IDS_PROMPT_DRAW_ARC = 61487,
    IDS_LASER_STATE_ERROR = 61497,
    IDS_SCANNER_STATE_ERROR = 61498,
    IDS_NO_MARK_OBJECT = 61499,
    IDS_OUT_OF_MARK_RANGE = 61500,
    IDS_POINTER_PREVIEW = 61566,
    IDS_MARKING = 61567,
    IDS_SPLIT_SIZE_TOO_LARGE = 61601,
    IDS_WORKPIECE_TOO_HIGH = 61602,
    // Objects that refuse a run.
    IDS_BARCODE_NOT_ENCODABLE = 62460, ///< %1 the object, %2 the encoder's reason, %3 the code's type
    IDS_BITMAP_TOO_LARGE = 62461,      ///< %1 the object
    // Why a bar code cannot be encoded, by kind (the encoder's own text is English).
    IDS_BARCODE_FAULT_SETTING = 62462,
    IDS_BARCODE_FAULT_EMPTY = 62463,
    IDS_BARCODE_FAULT_TOO_LONG = 62464,
    IDS_BARCODE_FAULT_INVALID_DATA = 62465,
    IDS_BARCODE_FAULT_INVALID_CHECK = 62466,
    IDS_BARCODE_FAULT_ENCODER = 62467,
    // Import and export of foreign files.
    IDS_FILE_CANNOT_OPEN = 61606,   ///< followed by the path
    IDS_FILE_NOT_FOUND = 61607,     ///< followed by the path
    IDS_IMPORT_DWG_REFUSED = 61640, ///< %1 the DWG version
    IDS_IMPORT_READING = 61641,     ///< the progress text while a file is read
    IDS_EXPORT_FAILED = 61642,      ///< followed by the path and the reason
    IDS_IMPORT_AT_LINE = 62590,     ///< %1 the line of a damaged file, %2 what is wrong there
    IDS_IMPORT_AT_OFFSET = 62591,   ///< %1 the byte of a damaged file, %2 what is wrong there
    IDS_IMPORT_FAULT_FIRST = 62600, ///< + the kind of an import failure: its wording
    IDS_NO_STANDBY = 61579,
    IDS_LOADING_SOFTWARE = 61580,
    IDS_OPENING_BOARD = 61581,
    IDS_LOADING_DRIVER = 61582,
    IDS_LOADING_SYSTEM_PARAMETERS = 61583,
    IDS_LOADING_CORRECTION = 61584,
    IDS_LOADING_MOTOR_PARAMETERS = 61585,
    IDS_LOADING_MARK_PARAMETERS = 61586,
    ID_INDICATOR_XY = 61590,
    ID_INDICATOR_TOTAL_TIME = 61591,
    ID_INDICATOR_LAST_TIME = 61592,
    IDS_RESET_TABLE = 61593,
    ID_INDICATOR_SERIAL = 61619,
    IDS_TAB_OBJECT_PROPERTIES = 61450,
    IDS_TAB_MARK_PARAMETERS = 61451,
    IDS_PEN_NUMBER = 61461,
    IDS_PEN_COLOR = 61462,
    IDS_PEN_ABOVE_LARGEST = 61502,
    IDS_PEN_ON_OFF = 61551,
    IDS_PEN_ON = 61552,
    IDS_PEN_OFF = 61553,
    IDS_RANGE_IS = 61568, ///< "the range is:", between a field's label and its limits
};

// --- commands ---
enum CommandId : unsigned
{
    ID_FILE_IMPORT = 32771,
    ID_FILE_EXPORT = 32772,
    ID_FILE_CLOSE_ALL = 32773,
    ID_FILE_ACQUIRE = 32774,
    ID_DRAW_SELECT = 32775,
    ID_DRAW_NODE_EDIT = 32777,
    ID_DRAW_POINT = 32778,
    ID_DRAW_LINE = 32779,
    ID_DRAW_CURVE = 32780,
    ID_DRAW_TEXT = 32788,
    ID_DRAW_BARCODE = 32789,
    ID_EDIT_DELETE = 32791,
    ID_EDIT_CENTER = 32792,
    ID_ARRANGE_TRANSFORM = 32793,
    ID_ARRANGE_COMBINE = 32794,
    ID_ARRANGE_BREAK_APART = 32795,
    ID_ARRANGE_GROUP = 32796,
    ID_ARRANGE_UNGROUP = 32797,
    ID_ARRANGE_LOCK = 32800,
    ID_ARRANGE_UNLOCK = 32801,
    ID_ARRANGE_UNLOCK_ALL = 32802,
    ID_ARRANGE_ALIGN = 32803,
    ID_ARRANGE_DISTRIBUTE = 32804,
    ID_ARRANGE_FIT_TO_PATH = 32806,
    ID_ARRANGE_DETACH = 32807,
    ID_ARRANGE_TO_CURVE = 32808,
    ID_SPECIAL_IMAGE_BORDER = 32810,
    ID_SPECIAL_TO_IMAGE = 32811,
    ID_VIEW_ZOOM_IN = 32812,
    ID_VIEW_ZOOM_OUT = 32813,
    ID_VIEW_PAN = 32814,
    ID_VIEW_SHOW_ALL = 32815,
    ID_VIEW_WORK_AREA = 32816,
    ID_VIEW_GRID = 32817,
    ID_VIEW_SNAP_GRID = 32818,
    ID_VIEW_RULER = 32819,
    ID_VIEW_SNAP_GUIDES = 32820,
    ID_VIEW_GUIDE_LINES = 32821,
    ID_VIEW_SNAP_OBJECTS = 32822,
    ID_UNIT_INCH = 32924,
    ID_UNIT_MM = 32925,
    ID_VIEW_SYSTEM_BAR = 32824,
    ID_VIEW_ARRANGE_BAR = 32825,
    ID_VIEW_VIEW_BAR = 32826,
    ID_VIEW_DRAW_BAR = 32827,
    ID_VIEW_AUTOMATION_BAR = 32828,
    ID_VIEW_STATUS_BAR = 32831,
    ID_VIEW_OBJECT_LIST_BAR = 32832,
    ID_AUTO_DELAY = 32834,
    ID_AUTO_INPUT = 32835,
    ID_AUTO_OUTPUT = 32836,
    ID_AUTO_R_AXIS = 32837,
    ID_AUTO_XY_AXIS = 32838,
    ID_AUTO_Z_AXIS = 32839,
    ID_SET_LASER = 32841,
    ID_SET_MARK_AREA = 32842,
    ID_SET_SYSTEM_PARA = 32843,
    ID_SET_USER_LEVEL = 32846,
    ID_SET_STEP_MOTOR = 32848,
    ID_RUN_LASER_ON = 32850,
    ID_DRAW_POLYGON = 32855,
    ID_DRAW_ARC = 32870,
    ID_DRAW_ELLIPSE = 32871,
    ID_DRAW_RECTANGLE = 32872,
    ID_EDIT_INVERT_SELECTION = 32893,
    ID_VIEW_PROPERTY_BAR = 32897,
    ID_VIEW_HOMING_BAR = 32898,
    ID_VIEW_MARK_BAR = 32899,
    ID_RUN_PREVIEW = 32912,
    ID_RUN_MARK = 32918,
    ID_ARRANGE_AUTO_CONNECT = 32927,
    ID_SET_AXIS_ADJUST = 32926,
    ID_VIEW_OFFSET_BAR = 32928,
    ID_VIEW_PEN_BAR = 32938,
    ID_SPECIAL_TABLE_ADJUST = 32939,
    ID_ARRANGE_SCULPT = 32940,
    ID_SPECIAL_SPLIT_MARK = 32941,
    ID_EDIT_ARRAY = 32942,
    ID_SPECIAL_ROTATE_MARK = 32943,
    ID_SPECIAL_MULTI_FILE_MARK = 32949,
    ID_ARRANGE_OPTIMIZE_ORDER = 32950,
    ID_ARRANGE_DASHED = 32956,
    ID_VIEW_SPECIAL_BAR = 32957,
    ID_ARRANGE_DOT_ENERGY = 32959,
    ID_VIEW_3D_BAR = 32960,
    ID_SET_IO = 32961,
    ID_FILE_SAVE_W3D = 32964,
    ID_FILE_OPEN_W3D = 32965,
    ID_FILE_IMPORT_STL = 32966,
    ID_SPECIAL_DEPTH_MARK = 32967,
    ID_SET_PRINTER = 32969,
    ID_SET_LOG = 32971,
    ID_LANGUAGE_FIRST = 35000, ///< the language submenu, filled by the language layer
    ID_LANGUAGE_LAST = 35010,
    ID_EDIT_CUT = 57635,
    ID_EDIT_COPY = 57634,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_SELECT_ALL = 57642,
};

/// Status pane index (WM_SET_PANE_TEXT) of the board serial.
inline constexpr int PANE_BOARD_SERIAL = 4;

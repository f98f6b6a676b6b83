#pragma once
// Ids of the main frame's resources: tool bars and docking bars, their commands that the menus
// do not name elsewhere, the log settings dialog, the selection texts and the keys of the
// translated menu texts. Code uses these names.

#include "Resource.h"

// --- bars (their ids also name them in the stored bar state) ---
enum BarId : unsigned
{
    ID_BAR_SYSTEM = 1001,
    ID_BAR_ARRANGE = 1002,
    ID_BAR_VIEW = 1003,
    ID_BAR_NODE_EDIT = 1004,
    ID_BAR_HOMING = 1005,
    ID_BAR_MARK = 1006,
    ID_BAR_DRAW = 1007,
    ID_BAR_AUTOMATION = 1008,
    ID_BAR_PEN = 1009,
    ID_BAR_OFFSET = 1010,
    ID_BAR_PROPERTY = 1011,
    ID_BAR_OBJECT_LIST = 1012,
    ID_BAR_3D_MODE = 1013,
    ID_BAR_SPECIAL = 1014,
    ID_BAR_3D_DISPLAY = 59392,
    ID_BAR_STATUS = 59393,
};

// --- commands of the tool bars ---
enum FrameCommandId : unsigned
{
    ID_NODE_ADD = 32875,
    ID_NODE_DELETE = 32876,
    ID_NODE_CONNECT = 32877,
    ID_NODE_SPLIT = 32878,
    ID_NODE_TO_LINE = 32879,
    ID_NODE_TO_CURVE = 32880,
    ID_NODE_CUSP = 32881,
    ID_NODE_SMOOTH = 32882,
    ID_NODE_SYMMETRIC = 32884,
    ID_NODE_REVERSE = 32886,
    ID_NODE_CLOSE = 32887,
    ID_NODE_ALIGN = 32888,
    ID_NODE_PRECISE_MOVE = 32972, ///< node menu only
    ID_NODE_COORDINATE = 32973,   ///< node menu only
    ID_HOME_X = 32900,
    ID_HOME_Y = 32901,
    ID_HOME_Z = 32902,
    ID_ARRANGE_SELECT_BY_PEN = 32922,
    ID_VIEW_3D = 32951,
    ID_VIEW_PLANE_XY = 32952,
    ID_VIEW_PLANE_XZ = 32953,
    ID_VIEW_PLANE_YZ = 32954,
    ID_VIEW_ATTACH_3D = 32955,
    // the 3-D tool bar: views, shapes and the scene
    ID_3D_VIEW_FRONT = 37771,
    ID_3D_VIEW_REAR = 37772,
    ID_3D_VIEW_LEFT = 37773,
    ID_3D_VIEW_RIGHT = 37774,
    ID_3D_VIEW_TOP = 37775,
    ID_3D_VIEW_BOTTOM = 37776,
    ID_3D_ZOOM_ALL = 37783,
    ID_3D_ADD_CYLINDER = 32691,
    ID_3D_ADD_SPHERE = 32692,
    ID_3D_ADD_CONE = 32703,
    ID_3D_ADD_INCLINED_PLANE = 32706,
    ID_3D_ADD_LADDER_PLANE = 32707,
    ID_3D_IMPORT_STL_BUTTON = 32962,
    ID_3D_DELETE_SHAPE = 32702,
    ID_3D_SHAPE_PROPERTIES = 32963,
    ID_3D_MODIFY_SHAPE = 32699,
    ID_3D_SHAPE_TO_ORIGIN = 32710,
    ID_3D_SHAPE_TO_ZERO_Z = 32716,
    ID_3D_REBUILD_PREVIEW = 32697,
    ID_3D_UNHANDLED = 32705, ///< on the bar, handled by nothing: always disabled
};

// --- hot keys (application shortcuts) ---
enum HotKeyId : unsigned
{
    ID_HOTKEY_PREVIEW = 1001,
    ID_HOTKEY_MARK = 1002,
    ID_HOTKEY_LEFT = 1101,
    ID_HOTKEY_UP = 1102,
    ID_HOTKEY_RIGHT = 1103,
    ID_HOTKEY_DOWN = 1104,
};

// --- dialogs of the frame and their controls ---
enum FrameDialogId : unsigned
{
    IDD_OBJECT_LIST = 130,
    IDD_OFFSET_BAR = 295,
    IDD_PEN_BAR = 299,
    IDD_SCULPT = 300,
    // Offset strip (295)
    IDC_OFFSET_DISTANCE_LABEL = 1840,
    IDC_OFFSET_DISTANCE = 1841,
    IDC_OFFSET_DELETE_OLD = 1842,
    IDC_OFFSET_OUTWARD = 1843,
    IDC_OFFSET_INWARD = 1844,
    IDC_OFFSET_APPLY = 1848,
    // Shaping window (300)
    IDC_SCULPT_UNION = 1859,
    IDC_SCULPT_DIFFERENCE = 1860,
    IDC_SCULPT_EXCLUSION = 1861,
    IDC_SCULPT_INTERSECTION = 1862,
    IDC_SCULPT_KEEP_LABEL = 1863,
    IDC_SCULPT_KEEP_SOURCE = 1864,
    IDC_SCULPT_KEEP_TARGET = 1865,
    IDC_SCULPT_BOOLEAN = 1866,
    IDC_SCULPT_UNION_TEXT = 1867,
    IDC_SCULPT_INTERSECTION_TEXT = 1868,
    IDC_SCULPT_DIFFERENCE_TEXT = 1869,
    IDC_SCULPT_EXCLUSION_TEXT = 1870,
    IDD_LOG_SETTINGS = 356,
    IDC_LOG_ENABLE = 1994,
    IDC_LOG_FOLDER = 1996,
    IDC_LOG_BROWSE = 1907,
    IDC_LOG_EVENTS = 2002,
    IDC_LOG_EVENTS_LABEL = 2004,
    IDC_LOG_LIMIT_ENABLE = 2007,
    IDC_LOG_LIMIT = 2003,
    IDC_LOG_LIMIT_LABEL = 2005,
    IDC_LOG_FOLDER_LABEL = 2006,
    IDC_OK = 1,
    IDC_CANCEL = 2,
};

// --- the import dialog (the file chooser with its preview and settings) ---
enum ImportDialogId : unsigned
{
    IDD_FILE_IMPORT = 293,
    IDC_IMPORT_PREVIEW_AREA = 1834,
    IDC_IMPORT_SHOW_PREVIEW = 1835,
    IDC_IMPORT_CENTRE = 1836,
    IDC_IMPORT_CIRCLES_TO_DOTS = 1837,
    IDC_IMPORT_TOLERANCE_LABEL = 1901,
    IDC_IMPORT_TOLERANCE = 1902,
    IDC_IMPORT_MAX_LABEL = 1903,
    IDC_IMPORT_MAX_TIME = 1904,
    IDC_IMPORT_UNIT = 1906,
    IDC_IMPORT_MIN_TIME = 1907,
    IDC_IMPORT_MIN_LABEL = 1938,
    IDC_IMPORT_TIME_UNIT = 1939,
};

// --- strings of the frame ---
enum FrameStringId : unsigned
{
    IDS_TYPE_POINT = 61452,
    IDS_TYPE_LINE = 61453,
    IDS_TYPE_RECTANGLE = 61458,
    IDS_TYPE_ARC = 61459,
    IDS_TYPE_POLYGON = 61460,
    IDS_SELECTED = 61463,
    IDS_OBJECT = 61464,
    IDS_SIZE = 61465,
    IDS_NOTHING_SELECTED = 61466,
    IDS_OBJECTS_SELECTED = 61467,
    IDS_TYPE_NONE = 61468,
    IDS_TYPE_ELLIPSE = 61469,
    IDS_TYPE_DELAY = 61470,
    IDS_TYPE_INPUT = 61471,
    IDS_TYPE_OUTPUT = 61472,
    IDS_TYPE_R_AXIS = 61473,
    IDS_TYPE_XY_AXIS = 61474,
    IDS_TYPE_Z_AXIS = 61475,
    IDS_TYPE_FILL = 61476,
    IDS_TYPE_DXF = 61477,
    IDS_TYPE_PLT = 61478,
    IDS_TYPE_BEZIER = 61479,
    IDS_TYPE_GROUP = 61556,
    // Texts of this frame that have no number of their own elsewhere.
    IDS_SAVE_BAR_ERROR = 62900,   ///< "Save toolbar info error!"
    IDS_NO_SLEEP_INHIBIT = 62901, ///< the system refused to hold off standby
    IDS_BAR_3D_DISPLAY = 62902,   ///< caption "Display Tool"
    IDS_SELECT_FOLDER = 62903,    ///< "Select Folder"
    IDS_BAR_NAME_FIRST = 62910,   ///< + (bar id - 1001): window titles of the tool bars
};

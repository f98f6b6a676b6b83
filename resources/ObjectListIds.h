#pragma once
// Ids of the object list (dialog 130), its pop-up menu (237), the user-level dialog (179), the
// change-password dialog (180) and their texts.

#include "FrameIds.h"

// --- object list ---
enum ObjectListId : unsigned
{
    IDC_OBJECT_LIST = 1001,
    IDR_OBJECT_LIST_MENU = 237,
    ID_OBJECT_MOVE_PREVIOUS = 32903,
    ID_OBJECT_MOVE_NEXT = 32904,
    ID_OBJECT_MOVE_TOP = 32905,
    ID_OBJECT_MOVE_BOTTOM = 32906,
    ID_OBJECT_SET_NAME = 32907,
    // Drag cursors, recorded by these ids.
    IDC_CURSOR_NO_DROP = 238,
    IDC_CURSOR_DRAG_ROWS = 239,
    IDC_CURSOR_DRAG_ROW = 241,
};

enum ObjectListStringId : unsigned
{
    IDS_COLUMN_NAME = 61446,
    IDS_COLUMN_TYPE = 61447,
    IDS_KIND_POINT = 61452,
    IDS_KIND_LINE = 61453,
    IDS_KIND_BARCODE = 61456,
    IDS_KIND_TEXT = 61457,
    IDS_KIND_RECTANGLE = 61458,
    IDS_KIND_ARC = 61459,
    IDS_KIND_POLYGON = 61460,
    IDS_KIND_BITMAP = 61526,
    IDS_KIND_COMBINE = 61555,
    IDS_KIND_GROUP = 61556,
    IDS_KIND_DELAY = 61557,
    IDS_KIND_INPUT = 61558,
    IDS_KIND_OUTPUT = 61559,
    IDS_KIND_ROTATE = 61560,
    IDS_KIND_LINKED_AXES = 61561,
    IDS_KIND_Z_AXIS = 61562,
};

// --- user levels and passwords ---
enum UserLevelId : unsigned
{
    IDD_USER_LEVEL = 179,
    IDC_LEVEL_OPERATOR = 1129,
    IDC_LEVEL_TECHNICIAN = 1130,
    IDC_LEVEL_ADMIN = 1131,
    IDC_LEVEL_PASSWORD = 1132,
    IDC_CHANGE_PASSWORD = 1072,
    IDC_LEVEL_GROUP = 1190,    ///< group box "阶级"
    IDC_PASSWORD_GROUP = 1191, ///< group box "密码"
    IDD_CHANGE_PASSWORD = 180,
    IDC_NEW_PASSWORD = 1134,
    IDC_REPEAT_PASSWORD = 1135,
    IDC_NEW_PASSWORD_GROUP = 1136, ///< group box "输入新密码"
    IDC_NEW_PASSWORD_LABEL = 1137,
    IDC_REPEAT_PASSWORD_LABEL = 1138,
    IDC_PASSWORD_HINT = 1139,
    IDS_WRONG_PASSWORD = 61505,
    IDS_PASSWORDS_DIFFER = 61506,
    IDS_PASSWORD_LENGTH = 61554,
};

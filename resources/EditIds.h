#pragma once
// Ids of the Edit and Arrange dialogs and their messages.

enum EditDialogId : unsigned
{
    IDD_ALIGN = 161,
    IDD_DISTRIBUTE = 259,
    IDD_SELECT_BY_PEN = 278,

    // Align (161)
    IDC_ALIGN_H_GROUP = 1170,
    IDC_ALIGN_LEFT = 1171,
    IDC_ALIGN_H_CENTRE = 1172,
    IDC_ALIGN_RIGHT = 1173,
    IDC_ALIGN_V_GROUP = 1174,
    IDC_ALIGN_TOP = 1175,
    IDC_ALIGN_V_CENTRE = 1080,
    IDC_ALIGN_BOTTOM = 1081,
    IDC_ALIGN_PICTURE_FIRST = 1310, ///< 1310 to 1315

    // Distribute (259)
    IDC_DISTRIBUTE_H_GROUP = 1706,
    IDC_DISTRIBUTE_V_GROUP = 1707,
    IDC_DISTRIBUTE_H_FIRST = 1708,       ///< 1708 to 1711: left, centre, gaps, right
    IDC_DISTRIBUTE_V_FIRST = 1712,       ///< 1712 to 1715: top, centre, gaps, bottom
    IDC_DISTRIBUTE_PICTURE_FIRST = 1716, ///< 1716 to 1723
    IDC_DISTRIBUTE_WITHIN = 1932,

    // Select by pen (278)
    IDC_SELECT_PEN_LIST = 1792,

    IDS_LOCKED_NO_EDIT = 61600,
};

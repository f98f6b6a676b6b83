#pragma once
// Ids of the transform dialog (274) and its five pages: dialogs, controls and texts. Control
// ids are unique within their page only; a page's constants carry its name.

enum TransformDialogId : unsigned
{
    IDD_TRANSFORM = 274,
    IDD_TRANSFORM_POSITION = 268,
    IDD_TRANSFORM_ROTATE = 270,
    IDD_TRANSFORM_MIRROR = 271,
    IDD_TRANSFORM_SCALE = 273,
    IDD_TRANSFORM_LEAN = 276,
};

enum TransformControlId : unsigned
{
    IDC_TRANSFORM_TAB = 1753,

    // Shared by every page.
    IDC_TRANSFORM_APPLY = 1443,
    IDC_TRANSFORM_APPLY_COPY = 1444,
    IDC_ANCHOR_FIRST = 1725, ///< anchors 0-8 are 1725-1733
    IDC_ANCHOR_LAST = 1733,
    IDC_ANCHOR_PICTURE = 1739,

    // Position page.
    IDC_POS_HEADING = 1734,
    IDC_POS_X_LABEL = 1735,
    IDC_POS_Y_LABEL = 1736,
    IDC_POS_X = 1737,
    IDC_POS_Y = 1738,
    IDC_POS_Z_LABEL = 1742,
    IDC_POS_Z = 1743,
    IDC_POS_RELATIVE = 1441,

    // Rotate page.
    IDC_ROT_HEADING = 1740,
    IDC_ROT_X_LABEL = 1741,
    IDC_ROT_Y_LABEL = 1742,
    IDC_ROT_Z_LABEL = 1745,
    IDC_ROT_X = 1416,
    IDC_ROT_Y = 32875,
    IDC_ROT_Z = 32877,
    IDC_ROT_ANGLE_LABEL = 1744,
    IDC_ROT_ANGLE = 32876,
    IDC_ROT_RELATIVE = 1743,

    // Mirror page.
    IDC_MIR_VERTICAL = 1441,
    IDC_MIR_HORIZONTAL = 1442,
    IDC_MIR_RATIO_GROUP = 1747,
    IDC_MIR_MODE_GROUP = 1746,
    IDC_MIR_X_LABEL = 1754,
    IDC_MIR_Y_LABEL = 1755,
    IDC_MIR_X_UNIT = 1758,
    IDC_MIR_Y_UNIT = 1759,
    IDC_MIR_RATIO_X = 1762,
    IDC_MIR_SPIN_X = 1763,
    IDC_MIR_RATIO_Y = 1764,
    IDC_MIR_SPIN_Y = 1765,

    // Scale page.
    IDC_SCL_HEADING = 1752,
    IDC_SCL_X_LABEL = 1748,
    IDC_SCL_Y_LABEL = 1749,
    IDC_SCL_Z_LABEL = 1753,
    IDC_SCL_X = 1750,
    IDC_SCL_Y = 1751,
    IDC_SCL_Z = 1754,
    IDC_SCL_PROPORTIONAL = 1747,

    // Lean page.
    IDC_LEAN_HEADING = 1768,
    IDC_LEAN_X_LABEL = 1769,
    IDC_LEAN_Y_LABEL = 1770,
    IDC_LEAN_Z_LABEL = 1771,
    IDC_LEAN_X_UNIT = 1773,
    IDC_LEAN_Y_UNIT = 1774,
    IDC_LEAN_X = 1777,
    IDC_LEAN_Y = 1778,
    IDC_LEAN_Z = 1782,
    IDC_LEAN_SPIN_X = 1780,
    IDC_LEAN_SPIN_Y = 1779,
    IDC_LEAN_SPIN_Z = 1783,
    IDC_LEAN_USE_ANCHOR = 1781,
};

enum TransformStringId : unsigned
{
    IDS_TAB_POSITION = 61574,
    IDS_TAB_ROTATE = 61575,
    IDS_TAB_MIRROR = 61576,
    IDS_TAB_SCALE = 61577,
    IDS_TAB_LEAN = 61578,
    IDS_MIRROR_RATIO_X_BELOW_1 = 61503,
    IDS_MIRROR_RATIO_Y_BELOW_1 = 61504,
};

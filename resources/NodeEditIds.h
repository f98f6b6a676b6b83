#pragma once
// Ids of node editing: the node menu and the three node dialogs with their controls.

enum NodeEditId : unsigned
{
    IDR_NODE_EDIT_POPUP = 291, ///< the node editor's right-button menu

    IDD_NODE_ALIGN = 207,
    IDC_NODE_ALIGN_HORIZONTAL = 1362,
    IDC_NODE_ALIGN_CONTROL_POINTS = 1364,
    IDC_NODE_ALIGN_VERTICAL = 6058,

    IDD_NODE_COORDINATE = 358,
    IDC_NODE_POSITION = 2021, ///< "X:%f Y:%f Z:%f"
    IDC_NODE_X = 2022,
    IDC_NODE_Y = 2023,
    IDC_NODE_Z = 2024,

    IDD_NODE_PRECISE_MOVE = 359,
    IDC_NODE_DX = 2023,
    IDC_NODE_DY = 2024,
    IDC_NODE_DZ = 2025,

    IDC_NODE_LABEL_FIRST = 6022, ///< 6022..6024: the three axis labels of 358 and 359
};

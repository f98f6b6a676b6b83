#pragma once
// Ids of the docked property panel (215) and the pen bar (299, in the docking bar ID_BAR_PEN):
// the dialogs and their controls. IDD_PEN_BAR and ID_BAR_PEN are in FrameIds.h.

enum PanelId : unsigned
{
    IDD_PROPERTY_PANEL = 215,
    IDC_PROPERTY_TAB = 1363, ///< tab control: object properties, marking parameters
    IDD_OBJECT_PROPERTY = 227,

    IDC_PEN_BUTTON_0 = 1850, ///< pen buttons 1850-1857 are pens 0-7
    IDC_PEN_BUTTON_7 = 1857,
    IDC_PEN_CURRENT = 1858, ///< read-only field: the frame's current pen
};

/// Pens with a button on the pen bar.
inline constexpr int kPenButtonCount = 8;

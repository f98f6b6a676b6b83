/*
 * The tool bars are described purely as data: one shared list, built on first use, and a search in
 * it by bar id. Both functions give access to that same list, so a definition that was found is an
 * element of it and not a copy. The two bars that contain separators are also the two that do
 * without true-colour images.
 */
#include "ToolBars.h"

#include "FrameIds.h"

// The list is a local static, so it is built once, on the first call, and later calls return the
// same object. References and pointers into it stay valid because it is const and never grows.
const std::vector<ToolBarDef>& GetToolBarDefs()
{
    // The values follow the member order of ToolBarDef: bar id, buttons, true-colour flag. The
    // order of the buttons is their order on the bar, and a 0 counts as an entry: the 3D mode bar
    // lists seven entries but has five buttons.
    static const std::vector<ToolBarDef> defs = {
        {ID_BAR_SYSTEM,
         {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_IMPORT, ID_FILE_EXPORT, ID_EDIT_CUT, ID_EDIT_COPY,
          ID_EDIT_PASTE, ID_EDIT_DELETE, ID_EDIT_UNDO, ID_EDIT_REDO, ID_RUN_LASER_ON},
         true},
        {ID_BAR_ARRANGE,
         {ID_ARRANGE_COMBINE, ID_ARRANGE_BREAK_APART, ID_ARRANGE_GROUP, ID_ARRANGE_UNGROUP,
          ID_ARRANGE_MIRROR_V, ID_ARRANGE_MIRROR_H, ID_ARRANGE_ALIGN, ID_ARRANGE_LOCK, ID_ARRANGE_UNLOCK,
          ID_ARRANGE_UNLOCK_ALL, ID_EDIT_CENTER, ID_EDIT_SELECT_ALL, ID_EDIT_INVERT_SELECTION,
          ID_ARRANGE_SELECT_BY_PEN},
         true},
        {ID_BAR_VIEW,
         {ID_VIEW_PAN, ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_OUT, ID_VIEW_SHOW_ALL, ID_VIEW_WORK_AREA},
         true},
        {ID_BAR_NODE_EDIT,
         {ID_NODE_ADD, ID_NODE_DELETE, ID_NODE_CONNECT, ID_NODE_SPLIT, ID_NODE_TO_LINE, ID_NODE_TO_CURVE,
          ID_NODE_CUSP, ID_NODE_SMOOTH, ID_NODE_SYMMETRIC, ID_NODE_REVERSE, ID_NODE_CLOSE, ID_NODE_ALIGN},
         true},
        {ID_BAR_HOMING, {ID_HOME_X, ID_HOME_Y, ID_HOME_Z}, true},
        {ID_BAR_MARK, {ID_RUN_PREVIEW, ID_RUN_MARK}, true},
        {ID_BAR_DRAW,
         {ID_DRAW_SELECT, ID_DRAW_NODE_EDIT, ID_DRAW_POINT, ID_DRAW_LINE, ID_DRAW_CURVE, ID_DRAW_ELLIPSE,
          ID_DRAW_ARC, ID_DRAW_RECTANGLE, ID_DRAW_POLYGON, ID_DRAW_TEXT, ID_DRAW_BARCODE},
         true},
        {ID_BAR_AUTOMATION,
         {ID_AUTO_DELAY, ID_AUTO_INPUT, ID_AUTO_OUTPUT, ID_AUTO_R_AXIS, ID_AUTO_XY_AXIS, ID_AUTO_Z_AXIS},
         true},
        {ID_BAR_3D_MODE,
         {ID_VIEW_3D, 0, ID_VIEW_PLANE_XY, ID_VIEW_PLANE_XZ, ID_VIEW_PLANE_YZ, 0, ID_VIEW_ATTACH_3D},
         false},
        {ID_BAR_SPECIAL,
         {ID_SPECIAL_IMAGE_BORDER, ID_SPECIAL_TO_IMAGE, ID_SPECIAL_TABLE_ADJUST, ID_SPECIAL_SPLIT_MARK,
          ID_SPECIAL_ROTATE_MARK, ID_SPECIAL_MULTI_FILE_MARK},
         true},
        {ID_BAR_3D_DISPLAY,
         {ID_3D_VIEW_FRONT,
          ID_3D_VIEW_REAR,
          ID_3D_VIEW_LEFT,
          ID_3D_VIEW_RIGHT,
          ID_3D_VIEW_TOP,
          ID_3D_VIEW_BOTTOM,
          0,
          ID_3D_ZOOM_ALL,
          0,
          ID_3D_ADD_CYLINDER,
          ID_3D_ADD_SPHERE,
          ID_3D_ADD_CONE,
          ID_3D_ADD_INCLINED_PLANE,
          ID_3D_ADD_LADDER_PLANE,
          ID_3D_IMPORT_STL_BUTTON,
          0,
          ID_3D_DELETE_SHAPE,
          ID_3D_SHAPE_PROPERTIES,
          ID_3D_MODIFY_SHAPE,
          ID_3D_SHAPE_TO_ORIGIN,
          ID_3D_SHAPE_TO_ZERO_Z,
          ID_3D_REBUILD_PREVIEW,
          ID_3D_UNHANDLED},
         false},
    };
    return defs;
}

// Compares the ids one after another and returns the address of the shared definition, or null for
// an unknown bar, which the caller has to check.
const ToolBarDef* FindToolBarDef(unsigned barId)
{
    // The loop variable must be a reference; with a copy, the returned address would point to a
    // local that is gone after the return.
    for (const ToolBarDef& d : GetToolBarDefs())
        if (d.barId == barId)
            return &d;
    return nullptr;
}

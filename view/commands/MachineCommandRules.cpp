/*
 * Decides which machine commands may run from the command id and a state snapshot alone, without
 * asking a device or document itself. The switch holds the rules, and the id list repeats its
 * cases and adds ID_SET_AXIS_ADJUST, which falls to the default. Nothing ties the two together, so
 * a command given a rule in the switch has to be entered in the list by hand.
 */
#include "MachineCommandRules.h"

#include <resources/FrameIds.h>
#include <resources/Resource.h>

bool MachineCommandEnabled(unsigned id, const MachineCommandState& s)
{
    const bool idle = !s.marking;
    switch (id) {
    case ID_RUN_LASER_ON:
        return s.connected && !s.previewing && idle;
    case ID_HOME_X:
    case ID_HOME_Y:
    case ID_HOME_Z:
        return s.connected && idle;
    case ID_SPECIAL_TABLE_ADJUST:
    case ID_SPECIAL_SPLIT_MARK:
    case ID_SPECIAL_ROTATE_MARK:
    case ID_SPECIAL_DEPTH_MARK:
    case ID_SPECIAL_MULTI_FILE_MARK:
        return s.level != 0 && s.connected && idle;
    case ID_SET_LASER:
    case ID_SET_MARK_AREA:
    case ID_SET_SYSTEM_PARA:
        // Only level 2 passes. The connection is not asked for, so these stay enabled off line.
        return s.level == 2 && idle;
    case ID_SET_STEP_MOTOR:
        return s.level != 0 && idle;
    case ID_SET_IO:
        return idle;
    case ID_SET_PRINTER:
        return true;
    case ID_AUTO_DELAY:
    case ID_AUTO_INPUT:
    case ID_AUTO_OUTPUT:
    case ID_AUTO_R_AXIS:
    case ID_AUTO_XY_AXIS:
    case ID_AUTO_Z_AXIS:
        // The one group that asks for a document; it does not wait for marking to end.
        return s.hasDoc && s.level != 0;
    default:
        // Dynamic axis fine adjustment has no window: never enabled.
        return false;
    }
}

const std::vector<unsigned>& MachineCommandIds()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<unsigned> ids = {
        ID_RUN_LASER_ON,
        ID_HOME_X,
        ID_HOME_Y,
        ID_HOME_Z,
        ID_SPECIAL_TABLE_ADJUST,
        ID_SPECIAL_SPLIT_MARK,
        ID_SPECIAL_ROTATE_MARK,
        ID_SPECIAL_DEPTH_MARK,
        ID_SPECIAL_MULTI_FILE_MARK,
        ID_SET_LASER,
        ID_SET_MARK_AREA,
        ID_SET_SYSTEM_PARA,
        ID_SET_STEP_MOTOR,
        ID_SET_IO,
        ID_SET_PRINTER,
        ID_AUTO_DELAY,
        ID_AUTO_INPUT,
        ID_AUTO_OUTPUT,
        ID_AUTO_R_AXIS,
        ID_AUTO_XY_AXIS,
        ID_AUTO_Z_AXIS,
        ID_SET_AXIS_ADJUST,
    };
    return ids;
}

#pragma once
// When the machine commands of the Run, Settings, Special and Automation menus and the homing
// bar may run: one rule per command over a snapshot of board, user and engine. Whatever
// downloads, changes device settings or moves an axis waits while a run goes.

#include <vector>

struct MachineCommandState
{
    bool hasDoc = true;
    bool connected = false;
    int level = 2; ///< 0 operator, 1 technician, 2 administrator
    bool previewing = false;
    bool marking = false;
};

/// Whether the command is enabled; false for a command of no rule here.
bool MachineCommandEnabled(unsigned id, const MachineCommandState& s);
/// Every command MachineCommandEnabled has a rule for.
const std::vector<unsigned>& MachineCommandIds();

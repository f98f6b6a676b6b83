#pragma once
// When the Edit and Arrange commands (and the few other commands the editor view enables)
// may run: one rule per command over a snapshot of the document and the user, so the rules
// can be read, and tested, as one table.

#include <vector>

struct EditCommandState
{
    bool hasDoc = false;
    int level = 2;       ///< 0 operator, 1 technician, 2 administrator
    bool view3D = false; ///< the view shows the 3-D scene
    int count = 0;       ///< selected objects
    bool state3 = false; ///< the first selected object is locked (edit state 3)
    int poolCount = 0;   ///< every object the document ever held (removed ones too)
    bool firstLocked = false;
    int firstSegments = 0; ///< segments of the first selected object
    int commonType = 0;    ///< the one entity type of the selection, 0 for a mix
    bool combineFlag = false;
    bool ungroupFlag = false;
    bool convertFlag = false;
    bool textCanAttach = false; ///< the first selected object is a text off any path
    bool textCanBreak = false;  ///< the first selected object is a text on a path
    bool canPaste = false;
    int orderCount = 0;          ///< objects in the job's order
    bool canAutoConnect = false; ///< several convertible, or one unlocked path of several pieces
};

/// Whether the command is enabled; false for a command of no rule here.
bool EditCommandEnabled(unsigned id, const EditCommandState& s);
/// Every command EditCommandEnabled has a rule for.
const std::vector<unsigned>& EditCommandIds();

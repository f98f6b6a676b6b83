#pragma once
// The tool-bar resources of the main frame: per bar its id, its buttons (command ids, 0 for a
// separator), where it docks by default and whether it gets true-colour images.

#include <vector>

struct ToolBarDef
{
    unsigned barId;
    std::vector<unsigned> buttons; ///< command ids; 0 is a separator
    bool trueColour;               ///< images made by the filter chains (else drawn as they are)
};

/// The tool bars in the order the frame creates them.
const std::vector<ToolBarDef>& GetToolBarDefs();
const ToolBarDef* FindToolBarDef(unsigned barId);

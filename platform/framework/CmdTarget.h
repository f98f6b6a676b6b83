#pragma once
// A target of commands: one table of command id -> handler and of command id -> enable/check
// handler per object, filled by the constructor (the message map). The frame routes a command
// to the active view, its document, the child frame, the main frame and the application, and
// the first target with a handler takes it. User-interface thread only.

#include "CmdUI.h"

#include <functional>
#include <vector>

class CCmdTarget
{
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    /// Runs the handler of the id; false when this target has none. The handler may delete
    /// this target, so the caller must not touch it after a true result.
    virtual bool OnCmdMsg(unsigned id);
    /// Lets the update handler of the id fill ui; a command handler alone enables the command.
    /// False when this target knows nothing of the id.
    virtual bool OnUpdateCmdMsg(CCmdUI& ui);

protected:
    void OnCommand(unsigned id, std::function<void()> handler);
    void OnCommandRange(unsigned first, unsigned last, std::function<void(unsigned)> handler);
    void OnUpdateCommand(unsigned id, std::function<void(CCmdUI&)> handler);
    void OnUpdateCommandRange(unsigned first, unsigned last, std::function<void(CCmdUI&)> handler);

private:
    struct CommandEntry
    {
        unsigned first, last;
        std::function<void(unsigned)> handler;
    };
    struct UpdateEntry
    {
        unsigned first, last;
        std::function<void(CCmdUI&)> handler;
    };
    std::vector<CommandEntry> m_commands;
    std::vector<UpdateEntry> m_updates;
};

/*
 * Looks a command id up in tables kept in order of registration, where the first entry whose range
 * holds the id wins. A single id inside a range must therefore be registered before that range:
 * after a range 100 to 110, a later entry for 105 is not reached.
 */
#include "CmdTarget.h"

bool CCmdTarget::OnCmdMsg(unsigned id)
{
    for (const CommandEntry& e : m_commands) {
        if (id >= e.first && id <= e.last) {
            // A copy: the handler may destroy this target and its table with it.
            auto handler = e.handler;
            handler(id);
            return true;
        }
    }
    return false;
}

bool CCmdTarget::OnUpdateCmdMsg(CCmdUI& ui)
{
    for (const UpdateEntry& e : m_updates) {
        if (ui.m_nID >= e.first && ui.m_nID <= e.last) {
            // Enabled beforehand, so a handler that only sets a check mark leaves the command
            // usable; it can still disable it.
            ui.Enable(true);
            e.handler(ui);
            return true;
        }
    }
    for (const CommandEntry& e : m_commands) {
        if (ui.m_nID >= e.first && ui.m_nID <= e.last) {
            ui.Enable(true);
            return true;
        }
    }
    return false;
}

void CCmdTarget::OnCommand(unsigned id, std::function<void()> handler)
{
    // The wrapper drops the id, so single commands and ranges share one table.
    m_commands.push_back({id, id, [h = std::move(handler)](unsigned) { h(); }});
}

void CCmdTarget::OnCommandRange(unsigned first, unsigned last, std::function<void(unsigned)> handler)
{
    m_commands.push_back({first, last, std::move(handler)});
}

void CCmdTarget::OnUpdateCommand(unsigned id, std::function<void(CCmdUI&)> handler)
{
    m_updates.push_back({id, id, std::move(handler)});
}

void CCmdTarget::OnUpdateCommandRange(unsigned first, unsigned last, std::function<void(CCmdUI&)> handler)
{
    m_updates.push_back({first, last, std::move(handler)});
}

// Command tables: a command handler enables its command, an update handler decides, unknown ids are refused.
#include <CmdTarget.h>

#include <gtest/gtest.h>

namespace {

class Target : public CCmdTarget
{
public:
    Target()
    {
        // Command 10 has no update handler, so having a command handler is enough to enable it.
        // Command 11 has both, and there its update handler decides through allow.
        OnCommand(10, [this] { ++ran; });
        OnCommand(11, [this] { ++ran; });
        OnUpdateCommand(11, [this](CCmdUI& ui) {
            ui.Enable(allow);
            ui.SetCheck(1);
        });
        OnCommandRange(20, 24, [this](unsigned id) { last = id; });
    }
    int ran = 0;
    unsigned last = 0;
    bool allow = false;
};

} // namespace

TEST(CmdTarget, HandlersAndUpdateHandlers)
{
    Target t;
    struct Case
    {
        unsigned id;
        bool known;
        bool enabled;
        bool checkSet;
    };
    // Command 11 is known but disabled, as allow is false, and its check is set. 22 is found
    // through the range, 30 nowhere.
    const Case cases[] = {
        {10, true, true, false}, {11, true, false, true}, {22, true, true, false}, {30, false, false, false}};
    for (const Case& c : cases) {
        CCmdUI ui(c.id);
        EXPECT_EQ(t.OnUpdateCmdMsg(ui), c.known) << c.id;
        EXPECT_EQ(ui.m_enabled, c.enabled) << c.id;
        EXPECT_EQ(ui.m_checkSet, c.checkSet) << c.id;
    }
    EXPECT_TRUE(t.OnCmdMsg(10));
    EXPECT_TRUE(t.OnCmdMsg(23));
    EXPECT_FALSE(t.OnCmdMsg(30));
    // Asking for the state runs no command: the count comes from command 10 alone.
    EXPECT_EQ(t.ran, 1);
    EXPECT_EQ(t.last, 23u);
}

// The machine commands of the view: their enable table, and the Automation menu's command
// objects (records, one undo step, Space repeating the command).
#include "../tools/ToolFixture.h"

#include <frame/MainFrame.h>
#include <marking/AutoCommandDlgs.h>
#include <resources/FrameIds.h>
#include <resources/Resource.h>
#include <view/commands/MachineCommandRules.h>
#include <view/dialogs/ModalRun.h>

#include <DisplayUnit.h>
#include <VX_Delay.h>
#include <VX_Input.h>
#include <VX_Output.h>
#include <VX_XYRotate.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// A row names one phase, so it cannot ask for a preview and a run at once; Idle leaves both flags
// of the state false.
enum class Phase
{
    Idle,
    Preview,
    Run
};

// The first four fields feed MachineCommandEnabled, and the last is the answer it must give.
struct EnableCase
{
    unsigned id;
    bool connected;
    int level;
    Phase phase;
    bool enabled;
};

// Rows of one command vary its conditions. ID_SET_STEP_MOTOR differs in level only: off at 0, on
// at 1, with no board. Level 2 in the refused ID_RUN_LASER_ON rows shows that a high level does
// not make up for a missing board, a preview or a run.
const EnableCase kEnableCases[] = {
    {ID_RUN_LASER_ON, true, 0, Phase::Idle, true},
    {ID_RUN_LASER_ON, false, 2, Phase::Idle, false},
    {ID_RUN_LASER_ON, true, 2, Phase::Preview, false},
    {ID_RUN_LASER_ON, true, 2, Phase::Run, false},
    {ID_HOME_Y, true, 0, Phase::Preview, true},
    {ID_HOME_Y, true, 1, Phase::Run, false},
    {ID_HOME_Z, false, 1, Phase::Idle, false},
    {ID_SPECIAL_SPLIT_MARK, true, 0, Phase::Idle, false},
    {ID_SPECIAL_SPLIT_MARK, true, 1, Phase::Preview, true},
    {ID_SPECIAL_MULTI_FILE_MARK, true, 1, Phase::Run, false},
    {ID_SPECIAL_DEPTH_MARK, false, 1, Phase::Idle, false},
    {ID_SET_LASER, false, 1, Phase::Idle, false},
    {ID_SET_SYSTEM_PARA, false, 2, Phase::Preview, true},
    {ID_SET_MARK_AREA, true, 2, Phase::Run, false},
    {ID_SET_STEP_MOTOR, false, 0, Phase::Idle, false},
    {ID_SET_STEP_MOTOR, false, 1, Phase::Idle, true},
    {ID_SET_IO, false, 0, Phase::Idle, true},
    {ID_SET_IO, true, 2, Phase::Run, false},
    {ID_AUTO_DELAY, false, 0, Phase::Idle, false},
    {ID_AUTO_Z_AXIS, false, 1, Phase::Run, true},
    {ID_SET_AXIS_ADJUST, true, 2, Phase::Idle, false},
};

} // namespace

TEST(MachineCommandRules, FollowBoardLevelAndRunState)
{
    // EXPECT lets the loop go on after a failure, so one run reports each wrong row; the streamed
    // values identify it.
    for (const EnableCase& c : kEnableCases) {
        MachineCommandState s;
        s.connected = c.connected;
        s.level = c.level;
        s.previewing = c.phase == Phase::Preview;
        s.marking = c.phase == Phase::Run;
        EXPECT_EQ(MachineCommandEnabled(c.id, s), c.enabled)
            << c.id << " connected " << c.connected << " level " << c.level << " phase "
            << static_cast<int>(c.phase);
    }
}

// The answerer set by a test stands in for the user at the command dialog, while the command
// itself goes through the main window.
class AutoCommandTest : public ToolFixture
{
protected:
    void TearDown() override
    {
        // The answerer and the display unit are kept outside the fixture object, so without this
        // reset they would carry over into the next test.
        ModalRun::SetAnswerer({});
        SetUnit(UNIT_MM);
        ToolFixture::TearDown();
    }
    /// Answers the command dialog with `fill`, then OK.
    void Answer(std::function<void(CCommandDlg&)> fill)
    {
        // The lambda is stored and runs after Answer has returned, so it must hold its own copy of
        // fill.
        ModalRun::SetAnswerer([fill](QDialog& d) {
            // The reference cast throws when another kind of dialog opens, which fails the test at
            // once.
            auto& dlg = dynamic_cast<CCommandDlg&>(d);
            fill(dlg);
            dlg.OnOK();
        });
    }
    // Expects the new record to be the only selected object. Gives null when nothing is selected
    // or the type differs, so callers assert before they dereference it.
    template <class T> const T* Added() const
    {
        EXPECT_EQ(doc->GetSelectedCount(), 1);
        return doc->GetSelectionList().empty() ? nullptr
                                               : dynamic_cast<const T*>(doc->GetSelectionList().front());
    }
};

TEST_F(AutoCommandTest, DelayOfFiveMsHolds5000AsOneUndoStepAndSpaceAddsAnother)
{
    Answer([](CCommandDlg& d) { dynamic_cast<CDelayCmdDlg&>(d).m_edit->setText(QStringLiteral("5")); });
    // Counted before the command, so the check is on the difference and not on what the set-up
    // left.
    const std::size_t undos = Undos();
    ASSERT_TRUE(Main()->RouteCommand(ID_AUTO_DELAY));
    const auto* delay = Added<VX_Delay>();
    ASSERT_NE(delay, nullptr);
    // The dialog takes milliseconds and the record holds a thousand times that: 5 becomes 5000.
    EXPECT_EQ(delay->GetData().m_delay, 5000);
    EXPECT_EQ(Undos(), undos + 1);
    // The remembered kind is checked before Space, which separates a command that was not
    // remembered from a key that did not repeat it.
    EXPECT_EQ(doc->GetPrevToolKind(), ToolId::FirstAutomation);
    Key(Qt::Key_Space);
    EXPECT_EQ(doc->GetEntityList().size(), 2u);
    EXPECT_EQ(CurrentId(), ToolId::Select);
    // The first delay is still in the document, so a different address proves that the selection
    // moved to a second object.
    EXPECT_NE(Added<VX_Delay>(), delay);
}

TEST_F(AutoCommandTest, RecordsTakeMasksModesAndMillimetres)
{
    Answer([](CCommandDlg& d) { dynamic_cast<CInputPortCmdDlg&>(d).m_checks[2]->setChecked(true); });
    ASSERT_TRUE(Main()->RouteCommand(ID_AUTO_INPUT));
    ASSERT_NE(Added<VX_Input>(), nullptr);
    // Mask 5 is 4 + 1: the lambda sets only check 2, so the 1 was already on when the dialog
    // opened.
    EXPECT_EQ(Added<VX_Input>()->GetData().m_inputMask, 5u);

    Answer([](CCommandDlg& d) {
        auto& out = dynamic_cast<COutputPortCmdDlg&>(d);
        EXPECT_FALSE(out.m_width->isEnabled());
        EXPECT_FALSE(out.m_checks[3]->isEnabled());
        out.m_checks[2]->setChecked(true);
        // click() emits the clicked signal, which setChecked() would not; the width must become
        // editable in response.
        out.m_pulse->click();
        EXPECT_TRUE(out.m_width->isEnabled());
        out.m_width->setText(QStringLiteral("25"));
    });
    ASSERT_TRUE(Main()->RouteCommand(ID_AUTO_OUTPUT));
    ASSERT_NE(Added<VX_Output>(), nullptr);
    const OutputData out = Added<VX_Output>()->GetData();
    EXPECT_EQ(out.m_mode, 1);
    EXPECT_EQ(out.m_outputMask, 5u);
    EXPECT_EQ(out.m_pulseWidth, 25);

    // Switched before the dialog opens, so 1 and 0.5 are read as inches and stored as 25.4 and
    // 12.7 mm.
    SetUnit(UNIT_INCH);
    Answer([](CCommandDlg& d) {
        auto& xy = dynamic_cast<CStepperXYCmdDlg&>(d);
        xy.m_endX->setText(QStringLiteral("1"));
        xy.m_endY->setText(QStringLiteral("0.5"));
    });
    ASSERT_TRUE(Main()->RouteCommand(ID_AUTO_XY_AXIS));
    ASSERT_NE(Added<VX_XYRotate>(), nullptr);
    EXPECT_DOUBLE_EQ(Added<VX_XYRotate>()->GetData().m_endX, 25.4);
    EXPECT_DOUBLE_EQ(Added<VX_XYRotate>()->GetData().m_endY, 12.7);
}

TEST_F(AutoCommandTest, RefusedValuesAddNothing)
{
    // Work space 100 mm: the end at it passes, a millionth more is refused with its label.
    struct
    {
        unsigned id;
        const char* text;
        bool accepted;
        const char* message;
    } cases[] = {
        {ID_AUTO_XY_AXIS, "100", true, ""},
        {ID_AUTO_XY_AXIS, "100.000001", false, "终点横坐标的范围是:0.000000 - 100.000000"},
        {ID_AUTO_Z_AXIS, "-1", false, "起点的范围是:0.000000 - 100.000000"},
        {ID_AUTO_DELAY, "-1", false, "延时时间 的范围是:0--1000000"},
        {ID_AUTO_DELAY, "1000001", false, "延时时间 的范围是:0--1000000"},
    };
    for (const auto& c : cases) {
        boxes.clear();
        // Taken anew for each row because the accepted row leaves its record in the document.
        const std::size_t before = doc->GetEntityList().size();
        Answer([&c](CCommandDlg& d) {
            // One lambda serves three dialogs: the type that opened decides which field gets the
            // text.
            if (auto* xy = dynamic_cast<CStepperXYCmdDlg*>(&d))
                xy->m_endX->setText(QString::fromUtf8(c.text));
            else if (auto* z = dynamic_cast<CZAxisCmdDlg*>(&d))
                z->m_start->setText(QString::fromUtf8(c.text));
            else
                dynamic_cast<CDelayCmdDlg&>(d).m_edit->setText(QString::fromUtf8(c.text));
        });
        // True for refused values too: it tells that the command was handled, not that a record
        // was added.
        ASSERT_TRUE(Main()->RouteCommand(c.id));
        EXPECT_EQ(doc->GetEntityList().size(), before + (c.accepted ? 1 : 0)) << c.text;
        if (!c.accepted) {
            ASSERT_EQ(boxes.size(), 1u) << c.text;
            EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.message));
        }
    }
}

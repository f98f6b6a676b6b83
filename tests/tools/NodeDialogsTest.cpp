// The node dialogs: presets, entries read back in mm and inches, refused entries, one undo step each.
#include "ToolFixture.h"

#include <resources/FrameIds.h>
#include <resources/Resource.h>
#include <tools/NodeDialogs.h>
#include <tools/VX_ActionEditNode.h>

#include <DisplayUnit.h>
#include <VX_Bezier.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

using N = VX_BezierNode;

// Runs the node editor's modal dialogs without a user. Each test opens the editor on a 20 mm
// square, selects nodes of the editor's working path, queues an answer and then runs the command
// that opens the dialog. The answer has to be queued first, because the command does not return
// until the dialog closes. Results are read from the document's own path and from the number of
// undo steps.
class NodeDialogs : public ToolFixture
{
protected:
    void TearDown() override
    {
        // The display unit outlives a test, so one that ended in inches would change how later
        // tests read their entries.
        SetUnit(UNIT_MM);
        ToolFixture::TearDown();
    }
    // Each call makes a new square and points path at it. Node 1 is (20, 0) and node 2 is (20,
    // 20). The result is null if the node editor did not start, so callers assert on it.
    VX_ActionEditNode* EditSquare()
    {
        std::vector<N> nodes{N({0, 0}), N({20, 0}), N({20, 20}), N({0, 20})};
        path = new VX_Bezier(std::make_unique<VX_BezierSegment>(nodes));
        doc->RegisterNewEntity(path, 45); // the pool owns it
        Select({path});
        EXPECT_TRUE(lview->OnCmdMsg(ID_DRAW_NODE_EDIT));
        return dynamic_cast<VX_ActionEditNode*>(doc->GetCurrentAction());
    }
    /// Answers the next modal dialog: shows what its edits held, types the texts into the
    /// enabled ones and presses OK; a dialog that refused the entry is then cancelled.
    static void Answer(const std::vector<QString>& texts, QStringList* shown = nullptr)
    {
        // The timer fires inside the dialog's own event loop, after Answer has returned. The texts
        // are therefore captured by value, while shown is a bare pointer and must outlive the
        // dialog.
        QTimer::singleShot(0, [texts, shown] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            const auto edits = dlg->findChildren<QLineEdit*>();
            for (int i = 0; i < edits.size() && i < static_cast<int>(texts.size()); ++i) {
                // A trailing "!" marks an edit that is disabled, so one comparison covers both the
                // preset and whether it can be changed.
                if (shown)
                    *shown << edits[i]->text() + (edits[i]->isEnabled() ? "" : "!");
                if (edits[i]->isEnabled())
                    edits[i]->setText(texts[static_cast<std::size_t>(i)]);
            }
            // An accepted dialog hides itself. One that refuses stays visible, and without the
            // reject its loop would go on and the test would hang.
            dlg->accept();
            if (dlg->isVisible())
                dlg->reject(); // a refused entry kept it open
        });
    }
    VX_Bezier* path = nullptr;
};

TEST_F(NodeDialogs, PreciseMoveReadsTheDisplayUnit)
{
    // Both rows move node 1 from x 20: by 1.5 mm to 21.5, and by 0.1 inch, which is 2.54 mm, to
    // 22.54.
    const struct
    {
        int unit;
        const char* dx;
        double expectX;
    } cases[] = {{UNIT_MM, "1.5", 21.5}, {UNIT_INCH, "0.1", 22.54}};
    for (const auto& c : cases) {
        SetUnit(c.unit);
        VX_ActionEditNode* editor = EditSquare();
        ASSERT_NE(editor, nullptr);
        editor->SelectNodes({editor->GetWorkingPath()->GetAt(0)->GetAt(1)});
        const std::size_t undos = Undos();
        Answer({c.dx, "0", "0"});
        editor->RunCommand(ID_NODE_PRECISE_MOVE);
        EXPECT_NEAR(path->GetAt(0)->GetAt(1)->m_anchor.x, c.expectX, 1e-9);
        EXPECT_EQ(Undos(), undos + 1);
    }
    // A refused entry keeps the dialog open (it is then cancelled); a tiny move records nothing.
    VX_ActionEditNode* editor = dynamic_cast<VX_ActionEditNode*>(doc->GetCurrentAction());
    // The unit is still inches from the last row, which is why the tiny entry below comes to
    // 2.54e-6 mm.
    const std::size_t undos = Undos();
    Answer({"abc", "0", "0"});
    editor->RunCommand(ID_NODE_PRECISE_MOVE);
    Answer({"0.0000001", "0", "0"}); // 2.54e-6 mm
    editor->RunCommand(ID_NODE_PRECISE_MOVE);
    EXPECT_EQ(Undos(), undos);
}

TEST_F(NodeDialogs, CoordinateEditPresetsTheFirstNodeAndOffersOnlyZForSeveral)
{
    VX_ActionEditNode* editor = EditSquare();
    ASSERT_NE(editor, nullptr);
    VX_BezierSegment* work = editor->GetWorkingPath()->GetAt(0);
    editor->SelectNodes({work->GetAt(2)});
    QStringList shown;
    Answer({"5", "6", "7"}, &shown);
    editor->RunCommand(ID_NODE_COORDINATE);
    EXPECT_EQ(shown, QStringList({"20.0000", "20.0000", "0.0000"}));
    EXPECT_EQ(path->GetAt(0)->GetAt(2)->m_anchor, VX_Point(5, 6, 7));
    // With two nodes x and y are disabled, so the 9s are never typed: both nodes keep their x and
    // y and take only z 3.
    editor->SelectNodes({work->GetAt(0), work->GetAt(1)});
    // Answer appends to the list, so the first dialog's texts have to go.
    shown.clear();
    Answer({"9", "9", "3"}, &shown);
    editor->RunCommand(ID_NODE_COORDINATE);
    EXPECT_EQ(shown, QStringList({"0.0000!", "0.0000!", "0.0000"}));
    EXPECT_EQ(path->GetAt(0)->GetAt(0)->m_anchor, VX_Point(0, 0, 3));
    EXPECT_EQ(path->GetAt(0)->GetAt(1)->m_anchor, VX_Point(20, 0, 3));
}

TEST_F(NodeDialogs, AlignNeedsADirection)
{
    VX_ActionEditNode* editor = EditSquare();
    ASSERT_NE(editor, nullptr);
    VX_BezierSegment* work = editor->GetWorkingPath()->GetAt(0);
    editor->SelectNodes({work->GetAt(0), work->GetAt(2)});
    const std::size_t undos = Undos();
    EXPECT_EQ(editor->AlignNodes(false, false, true), 1); // control points alone: nothing
    EXPECT_EQ(Undos(), undos);
    // Answer fills line edits only; this dialog has check boxes, so it gets its own reply.
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        const auto checks = dlg->findChildren<QCheckBox*>();
        ASSERT_EQ(checks.size(), 3);
        for (QCheckBox* b : checks)
            EXPECT_FALSE(b->isChecked());
        checks[0]->setChecked(true); // horizontally
        dlg->accept();
    });
    ASSERT_TRUE(lview->OnCmdMsg(ID_NODE_ALIGN));
    // Node 0 at y 0 sets the level: node 2 drops from (20, 20) to (20, 0) and keeps its x.
    EXPECT_EQ(path->GetAt(0)->GetAt(2)->m_anchor, VX_Point(20, 0));
    EXPECT_EQ(Undos(), undos + 1);
}

} // namespace

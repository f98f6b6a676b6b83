/*
 * Drives the editor view with synthetic input and reads the outcome from the document. A test
 * turns world points into client pixels with P and passes them to the gesture helpers, which build
 * on Send; it delivers each event directly, so the view has handled it when the call returns.
 * Results are then read from the current action, the undo count and entity boxes. A derived SetUp
 * must call this one first, because it fills the view pointer that the helpers use without a
 * check.
 */
#pragma once
// Test support for the mouse tools: the started application's job and its editor view at a
// known zoom (2 pixels per millimetre, world origin at the client centre), snaps off, and
// mouse input sent to the view at world points.

#include <DocFixture.h>

#include <tools/ToolRequest.h>
#include <tools/VX_ActionDrawEdit.h>
#include <view/LumoraView.h>

#include <Hostcfg.h>

#include <QCoreApplication>
#include <QMouseEvent>

class ToolFixture : public DocFixture
{
protected:
    void SetUp() override
    {
        DocFixture::SetUp();
        lview = GetActiveView();
        ASSERT_NE(lview, nullptr);
        ASSERT_GT(lview->ClientRect().width(), 100);
        // At this scale a pixel covers 0.5 mm, the finest step a mouse point can express.
        lview->GetZoom().SetScale(2.0);
        lview->GetZoom().SetCenter(VX_Point(0, 0));
        lview->SetSnapToGrid(0);
        lview->SetSnapToObjects(0);
        lview->SetSnapToGuideLines(0);
        lview->RedrawView();
        ASSERT_NE(doc->GetCurrentAction(), nullptr);
        ASSERT_EQ(doc->GetCurrentAction()->GetToolId(), ToolId::Select);
    }

    /// The grid step of the snap (mm, both axes).
    static void SetGrid(double step)
    {
        // The settings are read, changed and written back whole, so the others keep their values.
        // This sets only the step; the snap itself is switched on at the view.
        CHostcfgSettings s = Hostcfg::GetSettings();
        s.gridSpaceX = s.gridSpaceY = step;
        ASSERT_TRUE(Hostcfg::SetSettings(s));
    }
    QPoint P(double x, double y) const { return lview->WPtoLP(VX_Point(x, y)); }
    void Send(QEvent::Type type, const QPoint& p, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers mods)
    {
        QMouseEvent e(type, QPointF(p), lview->mapToGlobal(QPointF(p)), button, buttons, mods);
        QCoreApplication::sendEvent(lview, &e);
    }
    void PressAt(const QPoint& p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        Send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, mods);
    }
    void MoveTo(const QPoint& p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // As Qt reports a drag: no button changed, the left one held. A release is the reverse.
        Send(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton, mods);
    }
    void ReleaseAt(const QPoint& p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        Send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, mods);
    }
    void Hover(const QPoint& p) { Send(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton, Qt::NoModifier); }
    void Click(const QPoint& p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        Hover(p);
        PressAt(p, mods);
        ReleaseAt(p, mods);
    }
    /// Press, move in steps, release: one gesture.
    void Drag(const QPoint& from, const QPoint& to, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        Hover(from);
        PressAt(from, mods);
        // The halfway point makes the tool handle a move before the final one.
        MoveTo((from + to) / 2, mods);
        MoveTo(to, mods);
        ReleaseAt(to, mods);
    }
    void Key(int key)
    {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(lview, &e);
    }
    // Null when there is no current action or it is of another type.
    VX_ActionDrawEdit* Tool() const { return dynamic_cast<VX_ActionDrawEdit*>(doc->GetCurrentAction()); }
    int CurrentId() const { return doc->GetCurrentAction() ? doc->GetCurrentAction()->GetToolId() : -1; }
    std::size_t Undos() const { return doc->GetUndoManager().GetUndoCount(); }
    static VX_Rect Box(const VX_Entity* e)
    {
        VX_Rect b;
        e->GetBox(b);
        return b;
    }

    CLumoraView* lview = nullptr;
};

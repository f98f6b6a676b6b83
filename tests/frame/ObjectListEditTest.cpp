// A double click in the object list edits a command object in its dialog: the record shown,
// only the changed fields written back as one undo step, everything else left alone.
#include <DocFixture.h>

#include <frame/ObjectListCtrl.h>
#include <frame/ObjectListDlg.h>
#include <marking/AutoCommandDlgs.h>
#include <view/dialogs/ModalRun.h>

#include <DisplayUnit.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>

namespace {

// Puts command objects into the selection, double-clicks the object list and lets a callback play
// the user in the dialog that opens. DoubleClick() installs the callback in ModalRun, calls the
// list's handler and counts the dialogs; the callback reads and fills the fields, then ends the
// dialog through Ok() or reject(). What was written is judged by the job text, the undo count, the
// modified flag and the hints the view received. Callback, unit and user level outlive a single
// dialog, so they have to be put back after use.
template <class Dlg> Dlg& As(QDialog& d)
{
    return dynamic_cast<Dlg&>(d);
}

std::vector<bool> Ticks(const std::array<QCheckBox*, 8>& checks)
{
    std::vector<bool> out;
    for (const QCheckBox* c : checks)
        out.push_back(c->isChecked());
    return out;
}

/// Command objects with values the dialogs show rounded or not at all (high mask bits, an
/// unknown output mode), so that an unchanged OK that rewrote them would be seen.
VX_Entity* MakeDelay()
{
    return new VX_Delay(DelayData{1500});
}
VX_Entity* MakeInput()
{
    // 0x105 has bits 0, 2 and 8 set. The eight boxes can show the first two; bit 8 must survive an
    // edit unseen.
    return new VX_Input(InputData{0x105});
}
VX_Entity* MakeOutput()
{
    // Mode 1 is the pulse, 0x102 sets bits 1 and 8, and 40 is the pulse width.
    return new VX_Output(OutputData{1, 0x102, 40});
}
VX_Entity* MakeOddOutput()
{
    return new VX_Output(OutputData{2, 0x4, 7});
}
VX_Entity* MakeRAxis()
{
    return new VX_RRotate(RRotateData{1.0 / 3.0});
}
VX_Entity* MakeXY()
{
    // In inches 1.000001 mm shows as 0.03937, which would convert back to 0.999998 mm. A field
    // written back without being edited would therefore change the record.
    return new VX_XYRotate(XYRotateData{1.000001, 2.0, 25.4, 12.7});
}
VX_Entity* MakeZ()
{
    return new VX_ZRotate(ZRotateData{3.123456789, 10.0});
}

} // namespace

class ObjectListEditTest : public DocFixture
{
protected:
    void SetUp() override
    {
        // The base comes first, because the list dialog belongs to the application it starts.
        DocFixture::SetUp();
        list = GetObjectListDlg();
        ASSERT_NE(list, nullptr);
    }
    void TearDown() override
    {
        // The last callback refers to variables of a finished test, so it is removed before the
        // application is taken down.
        ModalRun::SetAnswerer({});
        SetUnit(UNIT_MM);
        DocFixture::TearDown();
    }
    /// Registers the object alone in the selection, the job then unmodified and unhinted.
    VX_Entity* Add(VX_Entity* e)
    {
        doc->RegisterNewEntity(e, 45);
        Select({e});
        // Cleared after registering and selecting, so that a flag or hint seen later comes from
        // the double click.
        doc->SetModifiedFlag(false);
        view.hints.clear();
        return e;
    }
    /// Double-clicks with `answer` driving the dialog; the number of dialogs shown.
    int DoubleClick(const std::function<void(QDialog&)>& answer)
    {
        int shown = 0;
        // The callback holds references to locals of this call. It stays installed after the
        // return, so another dialog must not open before it is replaced or cleared.
        ModalRun::SetAnswerer([&](QDialog& d) {
            ++shown;
            answer(d);
        });
        list->OnDblClkList();
        return shown;
    }
    std::size_t Undos() const { return doc->GetUndoManager().GetUndoCount(); }
    // Takes the dialog's own OK path. A dialog that is no CCommandDlg makes the cast throw
    // std::bad_cast, which fails the test.
    static void Ok(QDialog& d) { dynamic_cast<CCommandDlg&>(d).OnOK(); }

    CObjectListDlg* list = nullptr;
};

TEST_F(ObjectListEditTest, EachKindShowsItsRecordAndTakesTheEditAsOneUndoStep)
{
    struct Case
    {
        const char* kind;
        int unit;
        // A factory and not an object, so that the entity is made when its row is run.
        VX_Entity* (*make)();
        std::function<void(QDialog&)> checkAndEdit;
        const char* after; ///< the record's line once edited
    };
    const Case cases[] = {
        {"delay", UNIT_MM, MakeDelay,
         [](QDialog& d) {
             auto& dlg = As<CDelayCmdDlg>(d);
             EXPECT_EQ(dlg.m_edit->text(), "1");
             // The field is in milliseconds and the record in microseconds: 5 becomes 5000, and
             // the old remainder of 500 is dropped.
             dlg.m_edit->setText("5");
         },
         "DELAY 5000"},
        {"input", UNIT_MM, MakeInput,
         [](QDialog& d) {
             auto& dlg = As<CInputPortCmdDlg>(d);
             EXPECT_EQ(Ticks(dlg.m_checks), (std::vector<bool>{1, 0, 1, 0, 0, 0, 0, 0}));
             // Clearing bit 0 and setting bit 7 turns 261 into 261 - 1 + 128 = 388, with the
             // hidden bit 8 (256) kept.
             dlg.m_checks[0]->setChecked(false);
             dlg.m_checks[7]->setChecked(true);
         },
         "INPUT 388"},
        {"output", UNIT_MM, MakeOutput,
         [](QDialog& d) {
             auto& dlg = As<COutputPortCmdDlg>(d);
             EXPECT_EQ(Ticks(dlg.m_checks), (std::vector<bool>{0, 1, 0, 0, 0, 0, 0, 0}));
             EXPECT_TRUE(dlg.m_pulse->isChecked());
             EXPECT_TRUE(dlg.m_width->isEnabled());
             EXPECT_EQ(dlg.m_width->text(), "40");
             // Bit 0 is added to 0x102: 258 + 1 = 259, again with bit 8 kept.
             dlg.m_checks[0]->setChecked(true);
             dlg.m_width->setText("15");
         },
         "OUTPUT 1 259 15"},
        {"R axis", UNIT_MM, MakeRAxis,
         [](QDialog& d) {
             auto& dlg = As<CRAxisCmdDlg>(d);
             EXPECT_EQ(dlg.m_edit->text(), "0.333333333333333");
             dlg.m_edit->setText("90");
         },
         "RROTATE 90"},
        {"XY in inches", UNIT_INCH, MakeXY,
         [](QDialog& d) {
             auto& dlg = As<CStepperXYCmdDlg>(d);
             EXPECT_EQ(dlg.m_startX->text(), "0.03937");
             EXPECT_EQ(dlg.m_endX->text(), "1");
             EXPECT_EQ(dlg.m_endY->text(), "0.5");
             // 2 inches are stored as 50.8 mm. The start stays 1.000001 because its field was not
             // touched, although it shows a rounded value.
             dlg.m_endX->setText("2");
         },
         "XYMOVE 1.000001 2 50.8 12.7"},
        {"Z", UNIT_MM, MakeZ,
         [](QDialog& d) {
             auto& dlg = As<CZAxisCmdDlg>(d);
             EXPECT_EQ(dlg.m_start->text(), "3.12346");
             EXPECT_EQ(dlg.m_end->text(), "10");
             // The end alone is rewritten; the start keeps its nine decimals.
             dlg.m_end->setText("7");
         },
         "ZMOVE 3.123456789 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Set before the double click, since the dialog shows lengths in the current unit.
        SetUnit(c.unit);
        VX_Entity* e = Add(c.make());
        const std::string before = JobText();
        const std::size_t undos = Undos();
        EXPECT_EQ(DoubleClick([&](QDialog& d) {
                      c.checkAndEdit(d);
                      Ok(d);
                  }),
                  1);
        // The line end is part of the search, so DELAY 5000 is not found inside a longer number
        // such as DELAY 50000.
        EXPECT_NE(JobText().find(std::string(c.after) + "\n"), std::string::npos) << JobText();
        EXPECT_EQ(Undos(), undos + 1);
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(view.hints, (std::vector<long>{45}));
        EXPECT_TRUE(e->IsSelected());
        doc->Undo();
        EXPECT_EQ(JobText(), before);
        // Removes the object, so the next kind starts without it.
        doc->DeleteSelection();
    }
}

TEST_F(ObjectListEditTest, UnchangedOkOrCancelLeavesTheRecordAndRecordsNothing)
{
    // A 1500 us delay shows as 1 ms, lengths to 5 decimals, bits 8 and up and mode 2 not at all.
    struct Case
    {
        const char* kind;
        int unit;
        VX_Entity* (*make)();
    };
    const Case cases[] = {
        {"delay", UNIT_MM, MakeDelay},   {"input", UNIT_MM, MakeInput},
        {"output", UNIT_MM, MakeOutput}, {"unknown output mode", UNIT_MM, MakeOddOutput},
        {"R axis", UNIT_MM, MakeRAxis},  {"XY in inches", UNIT_INCH, MakeXY},
        {"Z", UNIT_MM, MakeZ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SetUnit(c.unit);
        Add(c.make());
        const std::string before = JobText();
        const std::size_t undos = Undos();
        EXPECT_EQ(DoubleClick(Ok), 1);
        // Edited, then cancelled.
        EXPECT_EQ(DoubleClick([](QDialog& d) {
                      // Fields are reached by widget type, so one callback serves the dialogs of
                      // all kinds.
                      for (QLineEdit* edit : d.findChildren<QLineEdit*>())
                          edit->setText("1");
                      for (QCheckBox* box : d.findChildren<QCheckBox*>())
                          box->setChecked(!box->isChecked());
                      d.reject();
                  }),
                  1);
        // Nothing is reset between the two runs, so these checks cover the unchanged OK and the
        // cancel together.
        EXPECT_EQ(JobText(), before);
        EXPECT_EQ(Undos(), undos);
        EXPECT_FALSE(doc->IsModified());
        EXPECT_TRUE(view.hints.empty());
        doc->DeleteSelection();
    }
}

TEST_F(ObjectListEditTest, OtherObjectsLockedOnesAndTheOperatorOpenNothing)
{
    VX_Entity* rect = AddRect(0, 0);
    VX_Entity* delay = Add(MakeDelay());
    struct Case
    {
        const char* what;
        std::vector<VX_Entity*> selected;
        bool locked;
        int level;
        int shown;
    };
    // The row that opens the dialog comes last, because it changes the delay that the earlier rows
    // need as it was.
    const Case cases[] = {
        {"a rectangle", {rect}, false, 2, 0},  {"a rectangle before the delay", {rect, delay}, false, 2, 0},
        {"nothing selected", {}, false, 2, 0}, {"a locked delay", {delay}, true, 2, 0},
        {"at level 0", {delay}, false, 0, 0},  {"the delay before a rectangle", {delay, rect}, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set for each row, which also lifts the lock again after the locked case.
        delay->SetLock(c.locked);
        ClearSel();
        // Selected one by one, as the order counts: the rectangle precedes the delay in the job,
        // yet selecting the delay first opens its dialog.
        for (VX_Entity* e : c.selected)
            doc->SelectEntity(e, true);
        doc->OnSelectionChanged();
        GetApp().m_userLevel = c.level;
        const std::string before = JobText();
        EXPECT_EQ(DoubleClick([](QDialog& d) {
                      As<CDelayCmdDlg>(d).m_edit->setText("9");
                      Ok(d);
                  }),
                  c.shown);
        if (c.shown == 0)
            EXPECT_EQ(JobText(), before);
        else
            EXPECT_NE(JobText().find("DELAY 9000\n"), std::string::npos);
    }
    // The level belongs to the application object, so it is put back to 2 by hand.
    GetApp().m_userLevel = 2;
}

TEST_F(ObjectListEditTest, TheListsDoubleClickOpensTheDialog)
{
    Add(MakeDelay());
    // Item views receive mouse events on their viewport, so the event has to go there to take the
    // path of a real click.
    QWidget* area = list->GetListCtrl()->viewport();
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), area->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    int shown = 0;
    // Counts without touching the dialog; the point (5, 5) lies in the first row, the delay.
    ModalRun::SetAnswerer([&](QDialog&) { ++shown; });
    QCoreApplication::sendEvent(area, &click);
    EXPECT_EQ(shown, 1);
}

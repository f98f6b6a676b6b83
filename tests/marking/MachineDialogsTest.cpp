// The machine dialogs and windows on the simulated board do what their commands promise.
#include <MarkRunFixture.h>

#include <marking/AutoCommandDlgs.h>
#include <marking/HomingDlg.h>
#include <marking/IOSettingDlg.h>
#include <marking/LaserOnDlg.h>
#include <marking/MarkParamDlg.h>
#include <marking/MultiFileDlg.h>
#include <marking/PrinterSettingsDlg.h>
#include <resources/FrameIds.h>
#include <resources/Resource.h>
#include <view/LumoraView.h>
#include <view/MarkAreaLayout.h>
#include <view/dialogs/ModalRun.h>

#include <Beamset.h>
#include <DeviceWindows.h>
#include <IniProfile.h>
#include <LanguageText.h>
#include <Stagefit.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <chrono>
#include <map>
#include <thread>

// Checks the pure conversion from the dialog's values to pen values, without a board.
TEST(LaserOnPenValues, CurrentAndPulseFollowTheLaserType)
{
    struct
    {
        int type;
        bool sent;
        // At 20 kHz a period lasts 50 us, and 50 % of it gives the 25 expected for types 0, 2 and
        // 3. Type 1 keeps the percentage itself, 50. Type 4 is refused.
        float current, pulse;
    } cases[] = {
        {0, true, 60.0f, 25.0f}, // the on-time of one 20 kHz period at 50 %, current by the correction
        {1, true, 60.0f, 50.0f}, // CO2: energy and duty as they are
        {2, true, 60.0f, 25.0f}, {3, true, 60.0f, 25.0f}, {4, false, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        BoardPenParameters pen;
        EXPECT_EQ(LaserOnPenValues(c.type, 20.0, 50.0, 60.0, pen), c.sent) << c.type;
        // A refused type makes no promise about pen, so its fields are not looked at.
        if (!c.sent)
            continue;
        EXPECT_FLOAT_EQ(pen.current, c.current) << c.type;
        EXPECT_FLOAT_EQ(pen.pulseWidth, c.pulse) << c.type;
        EXPECT_FLOAT_EQ(pen.frequency, 20.0f);
        // The dialog has no say in this value: it is 400 for each type that is sent, which the
        // next test uses to tell these pens from the job's.
        EXPECT_FLOAT_EQ(pen.jumpDelay, 400.0f);
    }
}

// Shared by the tests that open dialogs through the main frame's commands, with an answerer
// playing the operator.
class MachineDialogsTest : public MarkRunFixture
{
protected:
    void TearDown() override
    {
        // The answerer is static and its lambdas refer to locals of the test, so it must not
        // outlive the test. It goes before the base fixture is torn down.
        ModalRun::SetAnswerer({});
        MarkRunFixture::TearDown();
    }
    static void Set(QLineEdit* edit, const char* text) { edit->setText(QString::fromUtf8(text)); }
};

TEST_F(MachineDialogsTest, LaserOnParksFiresWithTenPensAndClosingRestoresTheJobsPens)
{
    // Puts the job's pens on the board first, so there is a known pen 0 to compare with once the
    // dialog has closed.
    GetApp().DownloadPenParameters(Beamset::GetLaserType());
    const BoardPenRecord jobPen = board->Downloads().pens[0];
    const std::size_t lists = board->Lists().size();
    // Runs while the dialog is open. What it checks holds during firing; the checks after
    // RouteCommand hold once the dialog has closed.
    ModalRun::SetAnswerer([&](QDialog& d) {
        // A cast to a reference throws if the command opened some other dialog, so the test fails
        // there instead of using a wrong type.
        auto& dlg = dynamic_cast<CLaserOnDlg&>(d);
        Set(dlg.m_xEdit, "10");
        Set(dlg.m_frequencyEdit, "20");
        Set(dlg.m_dutyEdit, "50");
        Set(dlg.m_energyEdit, "60");
        dlg.m_onButton->click();
        ASSERT_TRUE(dlg.IsFiring());
        EXPECT_TRUE(board->IsLaserSignalOn());
        const BoardDownloads now = board->Downloads();
        // All ten pens must carry the dialog's value: 50 % of a 50 us period, 25.
        for (int pen = 0; pen < 10; ++pen)
            EXPECT_FLOAT_EQ(now.pens[static_cast<std::size_t>(pen)].values.pulseWidth, 25.0f) << pen;
        EXPECT_EQ(now.firstPen, 0);
        double x = 0, y = 0;
        board->ScannerPosition(x, y);
        EXPECT_DOUBLE_EQ(x, 10.0);
        // F2 and the external start start nothing while the laser is on.
        Main()->OnHotKey(ID_HOTKEY_MARK);
        GetMarkReporter()->ExternalStart();
        // A start that was merely queued would begin here, so the check after it covers that too.
        QCoreApplication::processEvents();
        EXPECT_FALSE(engine->IsMarking());
    });
    ASSERT_TRUE(Main()->RouteCommand(ID_RUN_LASER_ON));
    EXPECT_FALSE(board->IsLaserSignalOn());
    // Neither parking nor firing may go through a list, and the refused starts must not have
    // opened one.
    EXPECT_EQ(board->Lists().size(), lists);
    EXPECT_FLOAT_EQ(board->Downloads().pens[0].values.pulseWidth, jobPen.values.pulseWidth);
    // Pulse width and jump delay are both among the values the dialog sends, so together they show
    // that the job's pen came back.
    EXPECT_FLOAT_EQ(board->Downloads().pens[0].values.jumpDelay, jobPen.values.jumpDelay);
    EXPECT_DOUBLE_EQ(GetApp().GetProfileDouble("CurrentSettings", "LaserOnX", 0.0), 10.0);
}

TEST_F(MachineDialogsTest, LaserOnRefusesValuesOutsideTheirRanges)
{
    // Field 110 mm: X 55 lies on its edge.
    struct
    {
        const char* x;
        const char* frequency;
        const char* message; ///< empty: fires
        // A refused frequency is replaced in its field by 5, whereas a refused position leaves the
        // typed frequency alone, here 20.
        const char* frequencyAfter;
    } cases[] = {
        {"55", "500", "", "500"},
        {"0", "500.01", "频率(kHz) 的范围是:0.00--500.00", "5"},
        {"0", "0", "频率(kHz) 的范围是:0.00--500.00", "5"},
        {"55.01", "20", "超出范围!", "20"},
    };
    for (const auto& c : cases) {
        boxes.clear();
        // A new dialog for each case. The first one fires, and the second case expects the signal
        // off, so firing must not carry over from one to the next.
        CLaserOnDlg dlg;
        // Valid duty and energy, so that only X and the frequency decide. UpdateFields has to come
        // before the two texts are set, or it would overwrite them.
        dlg.m_Duty = dlg.m_Energy = 50.0;
        dlg.UpdateFields();
        Set(dlg.m_xEdit, c.x);
        Set(dlg.m_frequencyEdit, c.frequency);
        // An empty message means that the case must fire, so *c.message == 0 is the expected
        // result for both the return value and the signal.
        EXPECT_EQ(dlg.OnLaserOn(), *c.message == 0) << c.x << " " << c.frequency;
        EXPECT_EQ(board->IsLaserSignalOn(), *c.message == 0);
        if (*c.message) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.message));
        }
        EXPECT_EQ(dlg.m_frequencyEdit->text(), QString::fromUtf8(c.frequencyAfter));
    }
    EXPECT_FALSE(board->IsLaserSignalOn());
}

TEST_F(MachineDialogsTest, HomingZeroesTheCounterAndAStuckAxisTimesOut)
{
    // A single tick is enough here, because the simulated axis is home by the time it is looked
    // at.
    ModalRun::SetAnswerer([](QDialog& d) { dynamic_cast<CHomingDlg&>(d).OnTimer(); });
    ASSERT_TRUE(Main()->RouteCommand(ID_HOME_Y));
    const auto calls = board->Calls();
    auto called = [&](const std::string& name, const std::string& args) {
        return std::any_of(calls.begin(), calls.end(),
                           [&](const BoardCallRecord& r) { return r.name == name && r.args == args; });
    };
    // Homing is followed by zeroing the counter of axis 1, the same number used below to read Y's
    // position.
    EXPECT_TRUE(called("ReturnHome_Y", "20"));
    EXPECT_TRUE(called("StepMotorZeroCounter", "1"));
    // Starts at -1, so the 0 expected afterwards must come from the board.
    float counter = -1.0f;
    ASSERT_TRUE(board->GetStepMotorPosition(1, &counter));
    EXPECT_FLOAT_EQ(counter, 0.0f);

    // Z driven away and never arriving (the board's clock stands): stopped after the time-out.
    ASSERT_TRUE(board->StartStepMotor_Z(50.0f, 1000, 100, 100));
    // Lets the drive to 50 finish, so Z stands away from home; after this line the clock no longer
    // moves and homing cannot complete.
    board->AdvanceClock(100000);
    boxes.clear();
    CHomingDlg dlg(3);
    // 200 mm at 20 mm/s take 10 s, so 100 ticks mean one tick every 100 ms.
    EXPECT_EQ(dlg.TimeoutTicks(), 100); // 2 x 100 mm at 20 mm/s
    for (int i = 0; i < dlg.TimeoutTicks(); ++i)
        dlg.OnTimer();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains("Z"));
    // Being the last call recorded, the stop shows that the axis is not left driving after the
    // message.
    EXPECT_EQ(board->Calls().back().name, "StopStepMotor_Z");
}

TEST_F(MachineDialogsTest, IOSettingsFileIsWrittenOnlyByOkWithTheWidthKept)
{
    const QString file = CIOSettingDlg::FilePath();
    // Begins without a file, so the first dialog has to show its defaults.
    QFile::remove(file);
    {
        CIOSettingDlg dlg;
        EXPECT_EQ(dlg.m_ready->currentIndex(), 0);
        EXPECT_EQ(dlg.m_width->text(), "10");
        dlg.reject();
    }
    EXPECT_FALSE(QFile::exists(file)); // a missing file stays missing
    // Another output than the default, to see whether OK preserves what the operator did not
    // touch.
    ASSERT_TRUE(WritePrivateProfileString("IOSetting", "ReadySignal", "3", file));
    struct
    {
        const char* width;
        // Widths are limited to 0 to 1000000: -5 is raised to 0, 1000001 is lowered to 1000000,
        // and 250 passes unchanged. None of them is refused.
        int written;
    } cases[] = {{"-5", 0}, {"1000001", 1000000}, {"250", 250}};
    for (const auto& c : cases) {
        CIOSettingDlg dlg;
        EXPECT_EQ(dlg.m_ready->currentText(), "OUT3");
        // The index in the list is also the number stored, so index 2 is read back as 2.
        dlg.m_busy->setCurrentIndex(2);
        Set(dlg.m_width, c.width);
        ASSERT_TRUE(dlg.OnOK());
        // The fallback of -1 matches no expected value, so a key that was not written makes the
        // check fail.
        EXPECT_EQ(GetPrivateProfileInt("IOSetting", "EndPulseWidth", -1, file), c.written);
        EXPECT_EQ(GetPrivateProfileInt("IOSetting", "ReadySignal", -1, file), 3);
        EXPECT_EQ(GetPrivateProfileInt("IOSetting", "BusySignal", -1, file), 2);
    }
    // Through the command the engine takes the new outputs.
    ModalRun::SetAnswerer([](QDialog& d) { dynamic_cast<CIOSettingDlg&>(d).OnOK(); });
    ASSERT_TRUE(Main()->RouteCommand(ID_SET_IO));
    EXPECT_EQ(engine->m_ReadySignal, 3);
    EXPECT_EQ(engine->m_BusySignal, 2);
}

// Adds job files on disk and a way to drive the queue window in board time.
class MultiFileTest : public MachineDialogsTest
{
protected:
    /// A job file holding one rectangle at x.
    QString JobFile(const char* name, double x)
    {
        // A separate document, so building the file leaves the fixture's open document alone.
        CLumoraDoc job;
        RectangleData d;
        // A 5 x 5 square whose left edge is at x; the tests recognise later which file was marked
        // by that position.
        d.m_corners = {VX_Point{x, 5}, VX_Point{x, 0}, VX_Point{x + 5, 5}, VX_Point{x + 5, 0}};
        job.RegisterNewEntity(new VX_Rectangle(d), 45);
        const QString path = folders.Path(name);
        EXPECT_TRUE(job.OnSaveDocument(path));
        return path;
    }
    /// Runs the queue window through the command; `during` is called once the first run goes.
    void RunQueue(const std::vector<std::pair<QString, int>>& files, const std::function<void()>& during = {})
    {
        // The whole queue runs inside the answerer, so RouteCommand returns only when the queue
        // has ended or the loop below has given up.
        ModalRun::SetAnswerer([&](QDialog& d) {
            auto& dlg = dynamic_cast<CMultiFileDlg&>(d);
            for (const auto& [path, count] : files)
                ASSERT_TRUE(dlg.Queue().Add(path, count));
            dlg.Refresh();
            dlg.OnStart();
            if (during)
                during();
            // At most 20000 steps of 5 ms, 100 s of board time, so a queue that hangs makes the
            // test fail instead of blocking it. Events are handled before OnTimer, so the window's
            // tick sees a run's end that arrived in the same step.
            for (int i = 0; i < 20000 && dlg.Queue().IsRunning(); ++i) {
                board->AdvanceClock(5);
                QCoreApplication::processEvents();
                dlg.OnTimer();
            }
            // Copied out because the dialog belongs to the command and is out of reach once that
            // returns.
            state = dlg.Queue().GetState();
        });
        ASSERT_TRUE(Main()->RouteCommand(ID_SPECIAL_MULTI_FILE_MARK));
    }
    /// The x of the first vector of each marking list and its repetitions.
    std::vector<std::pair<double, int>> MarkedLists() const
    {
        std::vector<std::pair<double, int>> out;
        for (const BoardListRecord& l : board->Lists())
            if (!l.preview)
                for (const BoardCommandRecord& c : l.commands)
                    if (c.kind == BoardCommandKind::Vector) {
                        // Rounded, so small deviations in the board coordinates do not matter.
                        out.emplace_back(std::round(c.x[0]), l.repetitions);
                        break;
                    }
        return out;
    }
    CJobQueue::State state = CJobQueue::State::Idle;
};

TEST_F(MultiFileTest, MarksTheFilesInOrderWithTheirCountsAndLeavesThemUnchanged)
{
    // The squares span 10 to 15 and 30 to 35, so x = 20 separates the files.
    const QString a = JobFile("a.lrj", 10), b = JobFile("b.lrj", 30);
    QFile fa(a);
    ASSERT_TRUE(fa.open(QIODevice::ReadOnly));
    const QByteArray before = fa.readAll();
    RunQueue({{a, 2}, {b, 1}});
    EXPECT_EQ(state, CJobQueue::State::Done);
    int marksA = 0, marksB = 0;
    bool bSeen = false, order = true;
    for (const auto& [x, reps] : MarkedLists()) {
        if (x < 20) {
            // Adds up repetitions instead of counting lists, so two marks may come as one list
            // repeated twice or as two lists.
            marksA += reps;
            // Turns false for good when a list of the first file follows one of the second.
            order = order && !bSeen;
        } else {
            marksB += reps;
            bSeen = true;
        }
    }
    EXPECT_EQ(marksA, 2);
    EXPECT_EQ(marksB, 1);
    EXPECT_TRUE(order);
    fa.seek(0);
    EXPECT_EQ(fa.readAll(), before);
}

TEST_F(MultiFileTest, TheExternalStopInTheFirstFileStopsTheQueue)
{
    const QString a = JobFile("a.lrj", 10), b = JobFile("b.lrj", 30);
    SetPen(0, 5.0); // slow, so the stop comes while the first file marks
    RunQueue({{a, 3}, {b, 1}}, [&] {
        ASSERT_TRUE(engine->IsMarking());
        board->PressStop();
        // The listen thread sees the input in real time; the clock stands still until then,
        // or a loaded machine would let the whole first file run past it.
        for (int i = 0; i < 5000 && g_bStopRequest.load() == 0 && engine->IsMarking(); ++i) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    EXPECT_EQ(state, CJobQueue::State::Stopped);
    ASSERT_FALSE(board->Lists().empty());
    // The queue's own state is not enough; the list on the board must have been broken off too.
    EXPECT_TRUE(board->Lists().back().stopped);
    for (const auto& [x, reps] : MarkedLists())
        EXPECT_LT(x, 20) << "the second file was marked";
}

TEST_F(MachineDialogsTest, PrinterSettingsOnAGivenPrinterList)
{
    // Replaces the installed printers by a fixed list, so the test does not depend on the machine
    // it runs on.
    CPrinterSettingsDlg::SetPrinterList([] { return QStringList{"Zebra ZT410", "Argox OS-214"}; });
    {
        // First opening: the defaults, the first printer, text shape "3" usable.
        CPrinterSettingsDlg dlg;
        EXPECT_FALSE(dlg.m_enable->isChecked());
        EXPECT_EQ(dlg.m_pages->text(), "2");
        EXPECT_EQ(dlg.m_printer->currentText(), "Zebra ZT410");
        EXPECT_EQ(dlg.m_barType->currentText(), "Code128");
        EXPECT_EQ(dlg.m_shape->currentText(), "3");
        EXPECT_TRUE(dlg.m_shape->isEnabled());
        // Switching to the TrueType choice locks the shape list, and switching back must release
        // it.
        dlg.m_trueType->setChecked(true);
        EXPECT_FALSE(dlg.m_shape->isEnabled());
        dlg.m_trueType->setChecked(false);
        EXPECT_TRUE(dlg.m_shape->isEnabled());
        dlg.m_printer->setCurrentIndex(1);
        dlg.m_type->setCurrentIndex(1);
        dlg.m_angle->setCurrentIndex(3);
        Set(dlg.m_pages, "0");
        // Refused with the dialog still usable: the same one accepts 5 right after.
        EXPECT_FALSE(dlg.OnOK()); // copies 1 .. 9999
        Set(dlg.m_pages, "5");
        ASSERT_TRUE(dlg.OnOK());
    }
    // A second dialog can know these choices only from what OK stored.
    CPrinterSettingsDlg again;
    EXPECT_EQ(again.m_printer->currentText(), "Argox OS-214");
    EXPECT_EQ(again.m_type->currentText(), "ArgoxPPLB");
    EXPECT_EQ(again.m_angle->currentText(), "270");
    EXPECT_EQ(again.m_pages->text(), "5");
    // A stored printer no longer installed gives the first one.
    CPrinterSettingsDlg::SetPrinterList([] { return QStringList{"Other"}; });
    CPrinterSettingsDlg moved;
    EXPECT_EQ(moved.m_printer->currentText(), "Other");
    // An empty function takes the test's list away again.
    CPrinterSettingsDlg::SetPrinterList({});
    // A stored index outside a list selects none there, and OK writes -1 back for it.
    GetApp().WriteProfileInt(QStringLiteral("CurrentSettings"), QStringLiteral("PplbBarType"), 12);
    {
        CPrinterSettingsDlg outside;
        EXPECT_EQ(outside.m_barType->currentIndex(), -1);
        EXPECT_EQ(outside.m_type->currentText(), "ArgoxPPLB");
        ASSERT_TRUE(outside.OnOK());
    }
    // The fallback here is 0, so reading -1 proves that the value was really stored.
    EXPECT_EQ(GetApp().GetProfileInt(QStringLiteral("CurrentSettings"), QStringLiteral("PplbBarType"), 0),
              -1);
}

// Does for the settings windows what the base class does for dialogs; they have an answerer of
// their own.
class SettingsWindowsTest : public MachineDialogsTest
{
protected:
    void TearDown() override
    {
        // Cleared first, then the base class clears the dialogs' answerer.
        DeviceWindows::SetAnswerer({});
        MachineDialogsTest::TearDown();
    }
    void Answer(std::map<QString, QString> texts, bool ok)
    {
        // Texts and ok are captured by value, because the answerer is used long after Answer has
        // returned.
        DeviceWindows::SetAnswerer([texts, ok](CSettingsWindow& w) {
            for (const auto& [field, text] : texts)
                w.FieldEdit(field)->setText(text);
            // Without ok the fields are changed but not confirmed, which is how a cancelled window
            // is played.
            if (ok)
                w.OnOK();
        });
    }
};

TEST_F(SettingsWindowsTest, SplitWindowFitsTheViewOnlyWhenConfirmed)
{
    CLumoraView* view = GetActiveView();
    ASSERT_NE(view, nullptr);
    view->GetZoom().SetScale(7.0);
    // Read back from the zoom instead of assuming 7, so the comparisons rest on what the view
    // really uses.
    const double scale = view->GetZoom().GetScale();
    Answer({{"Split/Enable", "1"}, {"Split/WorkspaceX", "300"}, {"Split/WorkspaceY", "200"}}, false);
    ASSERT_TRUE(Main()->RouteCommand(ID_SPECIAL_SPLIT_MARK));
    EXPECT_EQ(Stagefit::IsSplitMarkEnable(), 0);
    EXPECT_DOUBLE_EQ(view->GetZoom().GetScale(), scale);

    Answer({{"Split/Enable", "1"}, {"Split/WorkspaceX", "300"}, {"Split/WorkspaceY", "200"}}, true);
    ASSERT_TRUE(Main()->RouteCommand(ID_SPECIAL_SPLIT_MARK));
    EXPECT_EQ(Stagefit::IsSplitMarkEnable(), 1);
    // The zoom set above must have given way to a new fit, which happens only after OK.
    EXPECT_NE(view->GetZoom().GetScale(), scale);
    const MarkAreaLayout split = MarkAreaLayout::Current();
    EXPECT_EQ(split.kind, MarkAreaLayout::Kind::Split);
    EXPECT_DOUBLE_EQ(view->GetMarkAreaRect().xmax - view->GetMarkAreaRect().xmin,
                     split.area.xmax - split.area.xmin);
    // Wider than the 110 mm field, so the layout follows the workspace and not the single field.
    EXPECT_GT(split.area.xmax - split.area.xmin, 110.0);
    // Switches only the split mode off and keeps the other settings as they are.
    CStagefitSettings off = Stagefit::GetSettings();
    off.splitMarkEnable = 0;
    ASSERT_TRUE(Stagefit::SetSettings(off));
}

// Covers the way through the window: OK stores the speed and sends the pens, with no separate
// download call by the test.
TEST_F(SettingsWindowsTest, SystemWindowSendsThePointerSpeedWithPen255)
{
    Answer({{"Light/Speed", "1500"}}, true);
    ASSERT_TRUE(Main()->RouteCommand(ID_SET_SYSTEM_PARA));
    EXPECT_DOUBLE_EQ(Hostcfg::GetLightSpeed(), 1500.0);
    EXPECT_FLOAT_EQ(board->Downloads().pens[255].values.markSpeed, 1500.0f);
}

TEST_F(MachineDialogsTest, PenApplyWaitsWhileARunGoes)
{
    AddRect(0, 0, 20, 20, 0);
    // The outline is 80 mm, so at speed 5 a pass takes 16 s and is certainly still going when
    // Apply is tried.
    SetPen(0, 5.0); // slow: the run lasts
    ASSERT_EQ(Mark(), 1);
    ASSERT_TRUE(engine->IsMarking());
    CMarkParamDlg* penPage = Main()->GetMarkParamDlg();
    ASSERT_NE(penPage, nullptr);
    const int downloads = board->Downloads().markParameterDownloads;
    EXPECT_FALSE(penPage->OnApply());
    // The refusal must also leave the board alone: no pens may be sent during the run.
    EXPECT_EQ(board->Downloads().markParameterDownloads, downloads);
    engine->StopRun();
    // StopRun only asks for the stop; the run's end has to be handled before Apply can succeed.
    RunToEnd();
    // The same page now accepts, so the run was the reason for the refusal.
    EXPECT_TRUE(penPage->OnApply());
}

TEST_F(MachineDialogsTest, EnglishTextsOfTheMachineDialogs)
{
    // Comes before the dialogs are built, so that they find the English texts.
    ASSERT_TRUE(LoadLanguageFile(LUMORA_SOURCE_DIR "/resources/language/English.txt"));
    {
        CLaserOnDlg laser;
        EXPECT_EQ(laser.windowTitle(), "Laser on");
        EXPECT_EQ(laser.m_onButton->text(), "Laser on");
        CIOSettingDlg io;
        EXPECT_EQ(io.windowTitle(), "Automation I/O settings");
        CZAxisCmdDlg z;
        EXPECT_EQ(z.windowTitle(), "Z-axis command");
        boxes.clear();
        z.m_start->setText("-1");
        EXPECT_FALSE(z.OnOK());
        ASSERT_EQ(boxes.size(), 1u);
        // The message is put together from the field's label and a range text, and both parts must
        // be English.
        EXPECT_TRUE(boxes[0].text.startsWith("Start")) << boxes[0].text.toStdString();
        EXPECT_TRUE(boxes[0].text.contains("range is:")) << boxes[0].text.toStdString();
    }
    // The language applies to the whole process, and other tests compare with the Chinese texts.
    ResetLanguage();
}

TEST_F(MachineDialogsTest, SignalChoicesShowTheShapeOfTheirSignal)
{
    CIOSettingDlg io;
    // The labels are told apart only by their position, so the indexes below depend on the order
    // in which the dialog creates them.
    const QList<QLabel*> shapes = io.findChildren<QLabel*>(QStringLiteral("signalShape"));
    ASSERT_EQ(shapes.size(), 5); // Ready, Busy, End, Start, Stop
    for (const QLabel* l : shapes)
        EXPECT_FALSE(l->pixmap().isNull());
    // Ready and Busy are levels, End a pulse: two different pictures.
    EXPECT_NE(shapes[0]->pixmap().toImage(), shapes[2]->pixmap().toImage());
    EXPECT_EQ(shapes[0]->pixmap().toImage(), shapes[1]->pixmap().toImage());

    COutputPortCmdDlg output;
    const QList<QRadioButton*> modes = output.findChildren<QRadioButton*>();
    ASSERT_EQ(modes.size(), 2);
    for (const QRadioButton* b : modes)
        EXPECT_FALSE(b->icon().isNull());
}

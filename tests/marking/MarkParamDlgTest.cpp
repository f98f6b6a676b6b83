// The pen tab: range checks by laser type, Apply into the pen and the board, the ".par" library with its
// refused names, Set as default, the pen list and user level 0.
#include <AppFixture.h>

#include <app/LumoraApp.h>
#include <document/LumoraDoc.h>
#include <frame/Globals.h>
#include <frame/MainFrame.h>
#include <marking/MarkParamDlg.h>
#include <marking/NameDlg.h>
#include <resources/PenParamIds.h>
#include <resources/Resource.h>

#include <AppDirectory.h>
#include <Beamset.h>
#include <BoardApi.h>
#include <ColorDialog.h>
#include <ColorListCtrl.h>
#include <DeviceSettings.h>
#include <LanguageText.h>
#include <SimBoard.h>
#include <VX_LayerManager.h>
#include <WriteFaults.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <cmath>
#include <memory>

namespace {

// Drives the pen page of the running application against a simulated board, then checks the pens,
// the saved files and what the board received. A test makes a pen current, types into the edits or
// sets the page's members, and calls the page's handler itself. Prompts are answered from queues:
// names for the name dialog, answers for message boxes, whose texts collect in boxes. Results are
// read from two per-pen arrays of the document, parameters and properties. Laser settings, user
// level and dialog answerers are shared by the whole process, so SetUp saves or installs them and
// TearDown puts them back.
const QString kInvalidName = QString::fromUtf8(
    "参数文件名无效：名称不能为空，不能超过100个字符，不能包含“/”、“\\”或控制字符，也不能是“.”或“..”。");

} // namespace

class MarkParamDlgTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        LoadDeviceSettings(QString::fromStdString(GetAppDirectory()));
        // The board is installed before Start() so that the application comes up with it; the
        // Apply test relies on m_boardConnected being 1.
        CSimBoard::Settings s;
        s.virtualClock = true;
        board = std::make_shared<CSimBoard>(s);
        Board::SetMarkBoard(board);
        ASSERT_TRUE(Start());
        doc = GetActiveDoc();
        ASSERT_NE(doc, nullptr);
        page = Main()->GetMarkParamDlg();
        ASSERT_NE(page, nullptr);
        // Saved before the first SetLaser or level change of a test, so TearDown restores what the
        // application started with.
        savedLaser = Beamset::GetSettings();
        savedLevel = theApp.m_userLevel;
        theApp.m_userLevel = 2;
        // Each prompt uses up one queued name. An empty queue answers Cancel, so a save without a
        // prepared name ends instead of waiting for a user.
        CNameDlg::SetAnswerer([this](QString& name) {
            if (names.empty())
                return int(IDCANCEL);
            name = names.front();
            names.pop_front();
            return int(IDOK);
        });
        // A chosenColor of 0 stands for Cancel. Opaque black can still be chosen, since qRgb(0, 0,
        // 0) sets the alpha byte and gives 0xff000000.
        SetColorDialogAnswerer([this](QRgb, QRgb& chosen) {
            chosen = chosenColor;
            return chosenColor != 0;
        });
    }
    // The answerers capture this fixture, and the menu answerer a local of its test, so they are
    // removed before those objects are gone. The laser settings and the level go back while the
    // application still runs.
    void TearDown() override
    {
        CNameDlg::SetAnswerer({});
        SetColorDialogAnswerer({});
        CMarkParamDlg::SetPopupMenuAnswerer({});
        Beamset::SetSettings(savedLaser);
        theApp.m_userLevel = savedLevel;
        AppFixture::TearDown();
    }

    void SetLaser(int type, double freqMin = 1.0, double freqMax = 1000.0, double maxCurrent = 30.0)
    {
        // Starts from the current settings, so only the type and the three limits differ. A failed
        // assertion here leaves only this helper; the calling test runs on.
        CBeamsetSettings laser = Beamset::GetSettings();
        laser.laserType = type;
        laser.frequencyMin = freqMin;
        laser.frequencyMax = freqMax;
        laser.maxCurrent = maxCurrent;
        ASSERT_TRUE(Beamset::SetSettings(laser));
    }
    template <class W> W* Control(int id) const { return FindControl<W>(page, id); }
    QLineEdit* Edit(int id) const { return Control<QLineEdit>(id); }
    VX_LayerManager& Pens() { return doc->GetLayerManager(); }
    // Returns the document's own record, so writing to it changes the pen at once, without range
    // check, modified flag or download. The pen must be a valid index.
    MarkParameters& Params(int pen) { return Pens().GetMarkParameters()[std::size_t(pen)]; }
    MarkParameterProperty& Props(int pen) { return Pens().GetLayerProperty()[std::size_t(pen)]; }
    // The handlers work on the current pen, while the edits show what ShowPen loaded. Values put
    // into Params beforehand therefore reach the edits here; later ones do not until the pen is
    // shown again.
    void MakeCurrent(int pen)
    {
        ASSERT_TRUE(Pens().SetCurrentLayer(pen));
        page->ShowPen(pen);
    }
    /// Pen with values unlike the defaults in every field.
    void MakeDistinct(int pen)
    {
        MarkParameters& p = Params(pen);
        // The values go in by position, so this list depends on the field order of MarkParameters.
        // The leading 3 is the mark count that the page shows after a file is read.
        p = {3, 1, 600, 1234.5, 3456.25, 321.0, -50.0, 75.5, 180.0, 12.0, 45.0, 2.5, 33.0, 7.25, 3.5, 4.75};
        MarkParameterProperty& prop = Props(pen);
        // The colour is left as it is, because the tests check separately that it is never copied
        // from pen to pen.
        prop.m_onOff = 0;
        prop.m_useDefault = 0;
        prop.m_wobbleEnable = 1;
        prop.m_wobbleFrequency = 777.0;
        prop.m_wobbleAmplitude = 0.35;
    }
    QString ParamFile(const QString& name) const
    {
        return CMarkParamDlg::ParamFolder() + "/" + name + ".par";
    }
    void SelectFile(const QString& name)
    {
        // Tests also write files behind the page's back, so the list is refilled before the
        // search; with a stale list findText could return -1. The handler is then called directly,
        // as a user's choice would do.
        page->OnDropDownParamFiles();
        const int index = page->GetParamFileCombo()->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        page->GetParamFileCombo()->setCurrentIndex(index);
        page->OnSelectParamFile();
    }

    std::shared_ptr<CSimBoard> board;
    CLumoraDoc* doc = nullptr;
    CMarkParamDlg* page = nullptr;
    CBeamsetSettings savedLaser;
    int savedLevel = 2;
    std::deque<QString> names;
    QRgb chosenColor = 0;
};

// One row of values for CheckRanges. The meaning of current follows the laser type: current for 0,
// duty for 1, pulse width for 2 and 3. Energy decides the result in rows of type 2 only.
struct RangeCase
{
    const char* what;
    int laserType;
    double speed, frequency, current, energy;
    int count;
    const char* message; ///< empty: every value passes
};

TEST_F(MarkParamDlgTest, RangeChecksByLaserTypeShowTheFieldsLabelAndLimits)
{
    // The upper pulse width limit is 1000 divided by the frequency: 50 at 20 kHz, 10 at 100 kHz.
    // Frequency therefore has to be tested first, or 0 would be a divisor. At 1000.5 kHz the limit
    // would fall below 1 and a width of 10 would fail as well, yet one message is expected: the
    // check stops at the first value out of range.
    const RangeCase cases[] = {
        {"all in range, type 0", 0, 500, 20, 30, 1, 1, ""},
        {"speed below 2", 0, 1.9, 20, 1, 1, 1, "标刻速度： 的范围是:2.000000--20000.000000"},
        {"speed above 20000", 3, 20000.5, 20, 10, 1, 1, "标刻速度： 的范围是:2.000000--20000.000000"},
        {"speed not a number", 0, NAN, 20, 1, 1, 1, "标刻速度： 的范围是:2.000000--20000.000000"},
        {"count 0", 0, 500, 20, 1, 1, 0, "标刻次数: 的范围是:1--100000"},
        {"count 100001", 1, 500, 20, 50, 1, 100001, "标刻次数: 的范围是:1--100000"},
        {"frequency 0, before any division", 3, 500, 0, 10, 1, 1,
         "激光频率： 的范围是:1.000000--1000.000000"},
        {"frequency above the limit", 2, 500, 1000.5, 10, 50, 1, "激光频率： 的范围是:1.000000--1000.000000"},
        {"type 0 current above the maximum", 0, 500, 20, 30.01, 1, 1, "电流： 的范围是:0.00--30.00"},
        {"type 0 negative current", 0, 500, 20, -0.1, 1, 1, "电流： 的范围是:0.00--30.00"},
        {"type 1 duty below 1", 1, 500, 20, 0.5, 1, 1, "占空比： 的范围是:1.000000--100.000000"},
        {"type 1 duty 100", 1, 500, 20, 100, 1, 1, ""},
        {"type 3 at 20 kHz: 50 us passes", 3, 500, 20, 50, 1, 1, ""},
        {"type 3 at 20 kHz: above 50 us", 3, 500, 20, 50.01, 1, 1, "脉冲宽度： 的范围是:0.100000--50.000000"},
        {"type 3 pulse below 0.1", 3, 500, 20, 0.05, 1, 1, "脉冲宽度： 的范围是:0.100000--50.000000"},
        {"type 2 hidden pulse width still tested", 2, 500, 100, 11, 50, 1,
         "脉冲宽度： 的范围是:0.100000--10.000000"},
        {"type 2 energy 0", 2, 500, 20, 10, 0, 1, "能量 的范围是:0.100000--100.000000"},
        {"type 2 all in range", 2, 500, 20, 10, 100, 1, ""},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetLaser(c.laserType);
        boxes.clear();
        // The members are set directly, past the edits, which lets NAN reach the check. NAN
        // compares false with both limits, so a plain "below or above" test would let it through.
        page->m_MarkSpeed = c.speed;
        page->m_Frequency = c.frequency;
        page->m_Current = c.current;
        page->m_Energy = c.energy;
        page->m_MarkCount = c.count;
        const bool pass = QString::fromUtf8(c.message).isEmpty();
        EXPECT_EQ(page->CheckRanges(c.laserType), pass ? 1 : 0);
        if (pass) {
            EXPECT_TRUE(boxes.empty());
        } else {
            // Asserted, not merely expected, because the next line reads the first box.
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.message));
        }
    }
}

// What the two shared fields must hold after Apply. For type 0 the second one stays at 10.0, the
// value a fresh MarkParameters has, as neither 12 nor 34 belongs there.
struct ApplyCase
{
    int laserType;
    double expectedCurrentOrEnergy, expectedPulseWidthOrDuty;
};

TEST_F(MarkParamDlgTest, ApplyStoresByLaserTypeMarksModifiedAndDownloads)
{
    ASSERT_EQ(theApp.m_boardConnected, 1);
    // Edit 1048 holds 12 and edit 1035 holds 34: type 0 stores 1048 as current, the others
    // 1048 as pulse width or duty and 1035 as current or energy.
    const ApplyCase cases[] = {{0, 12.0, 10.0}, {1, 34.0, 12.0}, {2, 34.0, 12.0}, {3, 34.0, 12.0}};
    for (const ApplyCase& c : cases) {
        SCOPED_TRACE(c.laserType);
        SetLaser(c.laserType);
        // Reset before the pen is shown, so nothing stored in the previous round can satisfy this
        // one. The typed values pass for all four types: at 40 kHz the pulse width may reach 25,
        // and 12 lies below it.
        Params(1) = MarkParameters{};
        MakeCurrent(1);
        // Cleared after the setup, so that a set flag further down can only come from this round's
        // Apply.
        doc->SetModifiedFlag(false);
        Edit(IDC_PARAM_SPEED)->setText("1500");
        Edit(IDC_PARAM_FREQUENCY)->setText("40");
        Edit(IDC_PARAM_CURRENT)->setText("12");
        Edit(IDC_PARAM_ENERGY)->setText("34");
        Edit(IDC_PARAM_COUNT)->setText("3");
        ASSERT_TRUE(page->OnApply());
        const MarkParameters& p = Params(1);
        EXPECT_DOUBLE_EQ(p.m_markSpeed, 1500.0);
        EXPECT_DOUBLE_EQ(p.m_frequency, 40.0);
        EXPECT_DOUBLE_EQ(p.m_currentOrEnergy, c.expectedCurrentOrEnergy);
        EXPECT_DOUBLE_EQ(p.m_pulseWidthOrDuty, c.expectedPulseWidthOrDuty);
        EXPECT_EQ(p.m_markCount, 3);
        EXPECT_TRUE(doc->IsModified());
        // The record is indexed by pen number. Its values are compared at float precision, while
        // the document's are compared as doubles.
        const BoardPenRecord sent = board->Downloads().pens[1];
        EXPECT_TRUE(sent.set);
        EXPECT_FLOAT_EQ(sent.values.markSpeed, 1500.0f);
        EXPECT_FLOAT_EQ(sent.values.frequency, 40.0f);
    }
}

TEST_F(MarkParamDlgTest, ApplyRefusesOutOfRangeAndNonNumbersAndStoresNothing)
{
    SetLaser(0);
    MakeCurrent(1);
    const MarkParameters before = Params(1);
    doc->SetModifiedFlag(false);
    Edit(IDC_PARAM_COUNT)->setText("0");
    EXPECT_FALSE(page->OnApply());
    // The count is made valid again, leaving the speed as the only wrong entry. Text that is no
    // number gets its own message instead of the range message.
    Edit(IDC_PARAM_COUNT)->setText("1");
    Edit(IDC_PARAM_SPEED)->setText("fast");
    EXPECT_FALSE(page->OnApply());
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, QString::fromUtf8("标刻次数: 的范围是:1--100000"));
    EXPECT_EQ(boxes[1].text, GetLanguageText(IDS_ENTER_NUMBER));
    EXPECT_EQ(Params(1), before);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(MarkParamDlgTest, SavedPenReadsIntoAnotherPenExceptItsColour)
{
    // Values unlike the defaults make a field that is lost while writing or reading show up in the
    // comparison of the two pens.
    MakeDistinct(1);
    MakeCurrent(1);
    names = {"steel"};
    page->OnSaveParamFile();
    ASSERT_TRUE(QFile::exists(ParamFile("steel"))) << "the missing folder is created";
    EXPECT_TRUE(boxes.empty());

    const QRgb colour2 = Props(2).m_color;
    MakeCurrent(2);
    doc->SetModifiedFlag(false);
    SelectFile("steel");
    EXPECT_EQ(Params(2), Params(1));
    // Builds the expected record from the source pen with the target's own colour, so a property
    // added later is compared as well.
    MarkParameterProperty expected = Props(1);
    expected.m_color = colour2;
    EXPECT_EQ(Props(2), expected);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(page->m_MarkCount, 3);
    // Rows of the list are pen numbers and column 2 shows on or off. MakeDistinct switched pen 1
    // off, so pen 2 must now read as off too.
    EXPECT_EQ(page->GetPenList()->GetItemText(2, 2), GetLanguageText(IDS_PEN_OFF));
}

TEST_F(MarkParamDlgTest, RefusedNamesWriteNothing)
{
    // The control character is joined in separately, because the literal "\x01b" would be read as
    // the single character 0x1b. The last name is one character over the limit of 100.
    const QString cases[] = {"../x",           "a/b", "a\\b", "..", ".", "", QString("a") + QChar(0x01) + "b",
                             QString(101, 'n')};
    for (const QString& name : cases) {
        SCOPED_TRACE(name.toStdString());
        boxes.clear();
        names = {name};
        page->OnSaveParamFile();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, kInvalidName);
    }
    // This is where "../x" would land if the name were simply appended to the folder's path.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(GetAppDirectory() + "x.par")));
    EXPECT_TRUE(QDir(CMarkParamDlg::ParamFolder()).entryList(QDir::Files).isEmpty());

    // Exactly 100 characters must still be accepted, which fixes the limit from both sides.
    names = {QString(100, 'n')};
    boxes.clear();
    page->OnSaveParamFile();
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(QFile::exists(ParamFile(QString(100, 'n'))));
}

TEST_F(MarkParamDlgTest, OverwriteAndDeleteAskFirst)
{
    MakeCurrent(1);
    Params(1).m_markSpeed = 111.0;
    names = {"steel"};
    page->OnSaveParamFile();
    QFile file(ParamFile("steel"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray first = file.readAll();
    file.close();

    // The pen is changed but not shown again, so the edits still hold the old speed. The later
    // difference between the files shows that saving takes the stored pen, not the edits.
    Params(1).m_markSpeed = 222.0;
    names = {"steel"};
    answers = {IDNO};
    page->OnSaveParamFile();
    ASSERT_EQ(boxes.size(), 1u);
    // The low four bits hold the button set; masking them out keeps icon and default button flags
    // from mattering.
    EXPECT_EQ(boxes[0].type & 0x0F, unsigned(MB_YESNO));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), first);
    file.close();

    names = {"steel"};
    answers = {IDYES};
    page->OnSaveParamFile();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_NE(file.readAll(), first);
    file.close();

    // The entry is selected without calling the select handler, since deleting needs the choice in
    // the combo box only. After the No it stays selected, so the second call concerns the same
    // file.
    page->OnDropDownParamFiles();
    page->GetParamFileCombo()->setCurrentIndex(page->GetParamFileCombo()->findText("steel"));
    boxes.clear();
    answers = {IDNO};
    page->OnDeleteParamFile();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(QFile::exists(ParamFile("steel")));
    answers = {IDYES};
    page->OnDeleteParamFile();
    EXPECT_FALSE(QFile::exists(ParamFile("steel")));
}

TEST_F(MarkParamDlgTest, DamagedOrForeignFileIsRefusedAndThePenStaysUnchanged)
{
    MakeCurrent(1);
    names = {"good"};
    page->OnSaveParamFile();
    QFile good(ParamFile("good"));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    // A valid text is needed to cut in half; the truncated case then begins like a real file and
    // breaks off later.
    const QByteArray text = good.readAll();
    good.close();
    const struct
    {
        const char* name;
        QByteArray contents;
    } cases[] = {
        {"foreign", "PARAMETERS\nsomething else\n"},
        {"truncated", text.left(text.size() / 2)},
        {"empty", ""},
    };
    // Pen 2 gets values unlike those in the file of pen 1, so even a partly applied file would
    // change it visibly.
    MakeDistinct(2);
    const MarkParameters params = Params(2);
    const MarkParameterProperty props = Props(2);
    MakeCurrent(2);
    doc->SetModifiedFlag(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile f(ParamFile(c.name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.contents);
        f.close();
        boxes.clear();
        SelectFile(c.name);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].text.contains(c.name));
        EXPECT_EQ(Params(2), params);
        EXPECT_EQ(Props(2), props);
        EXPECT_FALSE(doc->IsModified());
    }
}

TEST_F(MarkParamDlgTest, SetAsDefaultCopiesIntoFlaggedPensOnlyAfterASuccessfulApply)
{
    SetLaser(0);
    Props(3).m_useDefault = 1;
    Props(7).m_useDefault = 1;
    // Pen 4 is not flagged and must keep its values. The pointer pen is flagged below and must
    // keep them all the same.
    const MarkParameters untouched4 = Params(4);
    const MarkParameters pointer = Params(VX_LayerManager::PointerPen);
    Props(VX_LayerManager::PointerPen).m_useDefault = 1;
    const QRgb colour3 = Props(3).m_color, colour7 = Props(7).m_color;
    MakeDistinct(1);
    Params(1).m_bitmapFlag = 0;
    MakeCurrent(1);

    // A speed of 1 is under the minimum of 2, so Apply fails and neither the file nor the flagged
    // pens may be touched.
    Edit(IDC_PARAM_SPEED)->setText("1");
    page->OnSetDefaultParam();
    EXPECT_FALSE(QFile::exists(ParamFile("default")));
    EXPECT_EQ(Params(3), MarkParameters{});

    Edit(IDC_PARAM_SPEED)->setText("900");
    page->OnSetDefaultParam();
    EXPECT_TRUE(QFile::exists(ParamFile("default")));
    for (int pen : {3, 7}) {
        SCOPED_TRACE(pen);
        EXPECT_EQ(Params(pen), Params(1));
        EXPECT_EQ(Props(pen).m_onOff, 0);
        EXPECT_EQ(Props(pen).m_wobbleEnable, 1);
        EXPECT_DOUBLE_EQ(Props(pen).m_wobbleAmplitude, 0.35);
        // The source pen has this flag at 0, so it is not copied along, just as the colours are
        // not; otherwise the pens would stop following the default.
        EXPECT_EQ(Props(pen).m_useDefault, 1);
    }
    EXPECT_DOUBLE_EQ(Params(3).m_markSpeed, 900.0);
    EXPECT_EQ(Props(3).m_color, colour3);
    EXPECT_EQ(Props(7).m_color, colour7);
    EXPECT_EQ(Params(4), untouched4);
    EXPECT_EQ(Params(VX_LayerManager::PointerPen), pointer);
}

TEST_F(MarkParamDlgTest, SetAsDefaultOnAFailingWriteKeepsTheFileCopiesNothingAndSaysWhy)
{
    SetLaser(0);
    Props(3).m_useDefault = 1;
    MakeCurrent(1);
    // A first good save gives the faults an existing file that they could damage.
    Edit(IDC_PARAM_SPEED)->setText("900");
    page->OnSetDefaultParam();
    const auto read = [&] {
        QFile f(ParamFile("default"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray old = read();
    ASSERT_FALSE(old.isEmpty());
    const MarkParameters pen3 = Params(3);
    for (const WriteFaultCase& fault : kWriteFaults) {
        SCOPED_TRACE(fault.name);
        boxes.clear();
        // The speed differs from the saved 900, so a write or copy that went through despite the
        // fault would be noticed.
        Edit(IDC_PARAM_SPEED)->setText("800");
        {
            // The inner scope ends the fault before the file and folder are examined.
            const ScopedWriteFault failing(fault);
            page->OnSetDefaultParam();
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].text.startsWith(QString("无法写入参数文件“default”：")))
            << boxes[0].text.toStdString();
        EXPECT_TRUE(boxes[0].text.contains(fault.says)) << boxes[0].text.toStdString();
        EXPECT_EQ(read(), old);
        EXPECT_EQ(Params(3), pen3);
        // Only the old file may remain; a leftover temporary file would raise the count.
        EXPECT_EQ(QDir(CMarkParamDlg::ParamFolder()).entryList(QDir::Files).size(), 1);
    }
}

TEST_F(MarkParamDlgTest, UseDefaultReadsTheDefaultFileAndDisablesTheFields)
{
    SetLaser(0);
    MakeCurrent(2);
    Params(2).m_markSpeed = 4321.0;
    // Saving under this name creates the file that the check box reads from.
    names = {"default"};
    page->OnSaveParamFile();
    MakeCurrent(5);
    Control<QCheckBox>(IDC_PARAM_USE_DEFAULT)->setChecked(true);
    page->OnUseDefaultParam();
    EXPECT_DOUBLE_EQ(Params(5).m_markSpeed, 4321.0);
    EXPECT_DOUBLE_EQ(page->m_MarkSpeed, 4321.0);
    EXPECT_EQ(page->m_UseDefault, 1);
    EXPECT_FALSE(Edit(IDC_PARAM_SPEED)->isEnabled());

    Control<QCheckBox>(IDC_PARAM_USE_DEFAULT)->setChecked(false);
    page->OnUseDefaultParam();
    EXPECT_TRUE(Edit(IDC_PARAM_SPEED)->isEnabled());
}

TEST_F(MarkParamDlgTest, PenListTogglesRecoloursAndMenuCommands)
{
    Props(4).m_onOff = 1;
    // Column 2 toggles the pen and column 1 opens the colour dialog.
    page->OnDblclkPenList(4, 2);
    EXPECT_EQ(Props(4).m_onOff, 0);
    EXPECT_EQ(page->GetPenList()->GetItemText(4, 2), GetLanguageText(IDS_PEN_OFF));
    EXPECT_TRUE(doc->IsModified());

    chosenColor = qRgb(10, 200, 30);
    page->OnDblclkPenList(4, 1);
    EXPECT_EQ(Props(4).m_color, chosenColor);
    EXPECT_EQ(page->GetPenList()->GetCellColor(4, 1), chosenColor);

    // The menu is opened on row 0, but this command applies to all pens; the first, a middle and a
    // high one are sampled.
    page->OnPenMenuCommand(0, ID_PEN_ALL_OFF);
    for (int pen : {0, 100, 254})
        EXPECT_EQ(Props(pen).m_onOff, 0);
    page->OnPenMenuCommand(0, ID_PEN_ALL_ON);
    EXPECT_EQ(Props(254).m_onOff, 1);
    EXPECT_EQ(page->GetPenList()->GetItemText(254, 2), GetLanguageText(IDS_PEN_ON));

    // Row changes and the pen-number checks.
    page->OnItemchangedPenList(9);
    EXPECT_EQ(Pens().GetCurrentLayer(), 9);
    // None of 255, 256 and -1 may be taken as a pen to select, so pen 9 stays current.
    page->OnItemchangedPenList(255);
    page->ShowPen(256);
    page->ShowPen(-1);
    EXPECT_EQ(Pens().GetCurrentLayer(), 9);
}

TEST_F(MarkParamDlgTest, UserLevelZeroShowsValuesButAllowsNoChange)
{
    MakeCurrent(3);
    int menusShown = 0;
    // The answer picks the toggle command, so a menu that opens also switches the pen. That makes
    // both the counter and m_onOff show whether it appeared.
    CMarkParamDlg::SetPopupMenuAnswerer([&](QMenu* menu) {
        ++menusShown;
        EXPECT_EQ(menu->actions().size(), 5);
        return unsigned(ID_PEN_TOGGLE_ON_OFF);
    });
    theApp.m_userLevel = 0;
    page->EnableByUserLevel(3);
    // Showing a pen again must not enable the edits that the level has just disabled.
    page->ShowPen(3);
    for (int id : {IDC_PARAM_PEN, IDC_PARAM_SPEED, IDC_PARAM_FREQUENCY, IDC_PARAM_CURRENT, IDC_PARAM_COUNT})
        EXPECT_FALSE(Edit(id)->isEnabled()) << id;
    for (int id : {IDC_PARAM_APPLY, IDC_PARAM_SAVE_AS, IDC_PARAM_DELETE, IDC_PARAM_SET_DEFAULT})
        EXPECT_FALSE(Control<QPushButton>(id)->isEnabled()) << id;
    EXPECT_FALSE(page->GetParamFileCombo()->isEnabled());
    EXPECT_FALSE(Control<QCheckBox>(IDC_PARAM_USE_DEFAULT)->isEnabled());
    EXPECT_EQ(Edit(IDC_PARAM_PEN)->text(), "3");
    page->OnRclickPenList(3, QPoint());
    page->OnDblclkPenList(3, 2);
    EXPECT_EQ(menusShown, 0);
    // Still on: neither the right click nor the double click got through at level 0.
    EXPECT_EQ(Props(3).m_onOff, 1);

    theApp.m_userLevel = 1;
    page->EnableByUserLevel(3);
    EXPECT_TRUE(Edit(IDC_PARAM_SPEED)->isEnabled());
    EXPECT_TRUE(Control<QPushButton>(IDC_PARAM_ADVANCED)->isEnabled());
    page->OnRclickPenList(3, QPoint());
    EXPECT_EQ(menusShown, 1);
    EXPECT_EQ(Props(3).m_onOff, 0);
}

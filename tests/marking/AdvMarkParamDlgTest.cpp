// The advanced pen dialog: range checks by laser type, the bitmap state, the pen list, Apply, and OK and
// Cancel from the pen tab with the stored pen and the board's downloaded pen.
#include <MarkRunFixture.h>

#include <marking/AdvMarkParamDlg.h>
#include <marking/MarkParamDlg.h>
#include <resources/AdvMarkParamIds.h>
#include <resources/PenParamIds.h>

#include <Beamset.h>
#include <DisplayUnit.h>
#include <LanguageText.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <map>

// Exercises the dialog in two ways: built directly with its members set, for the range and
// visibility checks, or opened from the pen tab's button and driven by a callback, for loading and
// storing. The second way follows a value from the pen record into the edits, then back into the
// record, the tab and the board's downloads. Laser settings, user level, display unit and the
// dialog's answerer are shared beyond one test, so TearDown puts them back. A test sets the laser
// type and the pen's values first, makes the pen current, and then opens the dialog.
class AdvMarkParamDlgTest : public MarkRunFixture
{
protected:
    void SetUp() override
    {
        MarkRunFixture::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so it has to be
        // asked for here before the main window is used.
        if (HasFatalFailure())
            return;
        page = Main()->GetMarkParamDlg();
        ASSERT_NE(page, nullptr);
        savedLaser = Beamset::GetSettings();
        savedLevel = theApp.m_userLevel;
        theApp.m_userLevel = 2;
    }
    void TearDown() override
    {
        // The stored callback refers to locals of OpenAdvanced that are gone by now, so it must
        // not remain for a later dialog.
        CAdvMarkParamDlg::SetAnswerer({});
        SetUnit(UNIT_MM);
        Beamset::SetSettings(savedLaser);
        theApp.m_userLevel = savedLevel;
        MarkRunFixture::TearDown();
    }

    // Changes the type and pins the limits that appear in the expected messages: frequency 1 to
    // 1000 and current up to 30. The other settings are carried over from the current ones.
    static void SetLaser(int type)
    {
        CBeamsetSettings laser = Beamset::GetSettings();
        laser.laserType = type;
        laser.frequencyMin = 1.0;
        laser.frequencyMax = 1000.0;
        laser.maxCurrent = 30.0;
        ASSERT_TRUE(Beamset::SetSettings(laser));
    }
    VX_LayerManager& Pens() { return doc->GetLayerManager(); }
    // Returns a reference to the live record, so a test can set up a pen through it and read back
    // what the dialog stored. Tests that need the earlier values take a copy.
    MarkParameters& Params(int pen) { return Pens().GetMarkParameters()[std::size_t(pen)]; }
    MarkParameterProperty& Props(int pen) { return Pens().GetLayerProperty()[std::size_t(pen)]; }
    // The document's current pen and the pen shown on the tab are set separately, and the tests
    // need them to agree. Change the pen's record before calling this, so that the tab shows the
    // new values.
    void MakeCurrent(int pen)
    {
        ASSERT_TRUE(Pens().SetCurrentLayer(pen));
        page->ShowPen(pen);
    }
    /// Pen with values unlike the defaults in every field, all in range for every laser type.
    void MakeDistinct(int pen, int bitmapFlag = 0)
    {
        // The values are assigned by position, so their order must match the members of the
        // struct: count, bitmap flag, DPI, mark and jump speed, jump, laser-on, corner and
        // laser-off delay, corner suppression time, frequency, current or energy, first-pulse
        // suppression, pulse width or duty, first-pulse width and suppression step.
        Params(pen) = {3,     bitmapFlag, 600,  1234.5, 3456.25, 321.0, -50.0, 75.5,
                       180.0, 12.0,       45.0, 2.5,    33.0,    7.25,  3.5,   4.75};
        // Starts at 1 so that a store, which clears it, can be told from no store.
        Props(pen).m_useDefault = 1;
        Props(pen).m_wobbleEnable = 1;
        Props(pen).m_wobbleFrequency = 777.0;
        Props(pen).m_wobbleAmplitude = 0.35;
    }
    /// Opens the dialog from the tab's Advanced button; the action drives it.
    void OpenAdvanced(const std::function<void(CAdvMarkParamDlg&)>& action)
    {
        bool opened = false;
        CAdvMarkParamDlg::SetAnswerer([&](CAdvMarkParamDlg& dlg) {
            opened = true;
            action(dlg);
        });
        QPushButton* advanced = FindControl<QPushButton>(page, IDC_PARAM_ADVANCED);
        ASSERT_NE(advanced, nullptr);
        ASSERT_TRUE(advanced->isEnabled());
        advanced->click();
        // Without this check a button that opened nothing would let a test pass, since the
        // expectations inside the action would not run.
        EXPECT_TRUE(opened);
    }
    static QLineEdit* Edit(CAdvMarkParamDlg& dlg, int id) { return FindControl<QLineEdit>(&dlg, id); }
    // The map is ordered by control id, so the edits are filled in that order and not in the order
    // written. This also reaches disabled and hidden edits, as setText works on them too.
    static void Type(CAdvMarkParamDlg& dlg, const std::map<int, const char*>& texts)
    {
        for (const auto& [id, text] : texts)
            Edit(dlg, id)->setText(QString::fromUtf8(text));
    }

    CMarkParamDlg* page = nullptr;
    CBeamsetSettings savedLaser;
    int savedLevel = 2;
};

// One change to a passing set of values and the message it must cause. The change is a plain
// function pointer, so its lambda cannot capture anything and works on the dialog alone.
struct CheckCase
{
    const char* what;
    int laserType;
    void (*change)(CAdvMarkParamDlg&);
    const char* message; ///< empty: every value passes
};

TEST_F(AdvMarkParamDlgTest, CheckParamsByLaserTypeShowsTheLabelAndLimits)
{
    using D = CAdvMarkParamDlg;
    // The number of decimals in a message differs between fields and laser types, so the expected
    // texts are written out in full. Values that are not numbers count as out of range. A
    // frequency of 0 has to be refused as a frequency before it is used as the divisor in the
    // pulse width limit.
    const CheckCase cases[] = {
        {"all in range", 0, [](D&) {}, ""},
        {"count 0", 0, [](D& d) { d.m_MarkCount = 0; }, "标刻次数: 的范围是:1--100000"},
        {"mark speed below 2", 1, [](D& d) { d.m_MarkSpeed = 1.99; }, "标刻速度: 的范围是:2.00--20000.00"},
        {"jump speed not a number", 2, [](D& d) { d.m_JumpSpeed = NAN; },
         "跳转速度: 的范围是:2.00--20000.00"},
        {"jump delay below 1", 3, [](D& d) { d.m_JumpDelay = 0.5; }, "跳转延时: 的范围是:1.00--10000.00"},
        {"laser-on delay below -500000", 0, [](D& d) { d.m_LaserOnDelay = -500001; },
         "开光延时: 的范围是:-500000.00--10000.00"},
        {"corner delay 0", 0, [](D& d) { d.m_CornerDelay = 0; }, "拐点延时: 的范围是:0.00010--8000.00"},
        {"laser-off below laser-on", 0,
         [](D& d) {
             // The laser-on delay is the lower limit for the laser-off delay, so 40 is refused and
             // the message names 50 as the limit.
             d.m_LaserOnDelay = 50;
             d.m_LaserOffDelay = 40;
         },
         "关光延时: 的范围是:50.00000--20000.00"},
        {"laser-off below laser-on passes for bitmaps", 0,
         [](D& d) {
             // The same 50 and 40 as above, but the bitmap flag lifts the tie between the two
             // delays.
             d.m_LaserOnDelay = 50;
             d.m_LaserOffDelay = 40;
             d.m_BitmapFlag = 1;
         },
         ""},
        {"negative laser-on: the lower limit is 0.00001", 0,
         [](D& d) {
             // With the laser-on delay at -100 the limit does not go below zero with it; 0.00001
             // is the smallest accepted value and passes exactly.
             d.m_LaserOnDelay = -100;
             d.m_LaserOffDelay = 0.00001;
         },
         ""},
        {"DPI 5 with the DPI edit off", 1, [](D& d) { d.m_DPI = 5; }, "DPI: 的范围是:10--2000"},
        {"wobble amplitude 0 with wobble off", 2,
         [](D& d) {
             // The amplitude is tested even while wobble is switched off, so a pen cannot keep an
             // invalid one unnoticed.
             d.m_WobbleEnable = 0;
             d.m_WobbleAmplitude = 0;
         },
         "振幅: 的范围是:0.00010--50.00"},
        {"wobble frequency above 20000", 3, [](D& d) { d.m_WobbleFrequency = 20001; },
         "频率: 的范围是:1.00--20000.00"},
        {"type 0 current above the maximum", 0, [](D& d) { d.m_Current = 30.01; },
         "电流: 的范围是:0.00--30.00"},
        {"type 0 frequency 0 fails before 1000 / F", 0, [](D& d) { d.m_Frequency = 0; },
         "激光频率: 的范围是:1.00--1000.00"},
        {"type 0 at 20 kHz: 50 us passes", 0, [](D& d) { d.m_PulseWidth = 50; }, ""},
        {"type 0 at 20 kHz: above 50 us", 0, [](D& d) { d.m_PulseWidth = 50.01; },
         "脉冲宽度: 的范围是:0.10--50.00"},
        {"type 0 bitmap pulse width up to 5000000", 0,
         [](D& d) {
             // Without the flag the limit is the period, 1000 / 20 kHz = 50 us, as the two cases
             // above show. With the flag it is the fixed 5000000.
             d.m_PulseWidth = 5000000;
             d.m_BitmapFlag = 1;
         },
         ""},
        {"type 0 first-pulse suppression width", 0, [](D& d) { d.m_FirstPulseSuppressionWidth = 0.05; },
         "首脉冲抑制宽度: 的范围是:0.10--5000000.00"},
        {"type 1 corner suppression time", 1, [](D& d) { d.m_CornerSuppressionTime = 1000.5; },
         "拐点抑制时间 的范围是:0.000000--1000.000000"},
        {"type 1 frequency 0", 1, [](D& d) { d.m_Frequency = 0; },
         "激光频率: 的范围是:1.000000--1000.000000"},
        {"type 1 duty 0", 1, [](D& d) { d.m_Duty = 0; }, "占空比： 的范围是:1.000000--100.000000"},
        {"type 1 suppression step", 1, [](D& d) { d.m_SuppressionIncrementStep = 101; },
         "抑制增量步长: 的范围是:1.000000--100.000000"},
        {"type 1 does not test pulse width or current", 1,
         [](D& d) {
             // Neither field is shown for type 1, so values far out of range in them must not
             // block it.
             d.m_PulseWidth = -1;
             d.m_Current = 999;
         },
         ""},
        {"type 2 energy below 1", 2, [](D& d) { d.m_Energy = 0.5; }, "能量 的范围是:1.000000--100.000000"},
        {"type 2 pulse width below 0.03", 2, [](D& d) { d.m_PulseWidth = 0.02; },
         "脉冲宽度: 的范围是:0.030000--50.000000"},
        {"type 3 current 0", 3, [](D& d) { d.m_Current = 0; }, "电流: 的范围是:0.001--30.00"},
        {"type 3 frequency not a number", 3, [](D& d) { d.m_Frequency = NAN; },
         "激光频率: 的范围是:1.000000--1000.000000"},
        {"type 3 at 100 kHz: above 10 us", 3,
         [](D& d) {
             // The upper limit is the period again: 1000 / 100 kHz = 10 us, so 10.5 is refused
             // although it would pass at the baseline's 20 kHz.
             d.m_Frequency = 100;
             d.m_PulseWidth = 10.5;
         },
         "脉冲宽度: 的范围是:0.030000--10.000000"},
        {"another laser type tests only the common fields", 7, [](D& d) { d.m_Current = 999; }, ""},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Type 7 goes to CheckParams alone; the limits set by the case before it stay in force.
        if (c.laserType <= 3) // the laser settings hold types 0 to 3 only
            SetLaser(c.laserType);
        CAdvMarkParamDlg dlg;
        // A baseline that passes for the types tested: laser-off 200 is not below laser-on 100,
        // and a pulse width of 10 fits the 50 us period at 20 kHz. A case that fails therefore
        // does so through its own change.
        dlg.m_MarkCount = 1;
        dlg.m_MarkSpeed = 500;
        dlg.m_JumpSpeed = 2000;
        dlg.m_JumpDelay = 100;
        dlg.m_LaserOnDelay = 100;
        dlg.m_CornerDelay = 50;
        dlg.m_LaserOffDelay = 200;
        dlg.m_DPI = 300;
        dlg.m_WobbleAmplitude = 0.1;
        dlg.m_WobbleFrequency = 1000;
        dlg.m_Current = 10;
        dlg.m_Energy = 50;
        dlg.m_Frequency = 20;
        dlg.m_PulseWidth = 10;
        dlg.m_Duty = 50;
        dlg.m_FirstPulseSuppressionWidth = 100;
        dlg.m_CornerSuppressionTime = 20;
        dlg.m_FirstPulseWidth = 10;
        dlg.m_SuppressionIncrementStep = 10;
        // Comes after the baseline, which would otherwise overwrite the changed value.
        c.change(dlg);
        boxes.clear();
        const bool pass = QString::fromUtf8(c.message).isEmpty();
        EXPECT_EQ(dlg.CheckParams(c.laserType), pass ? 1 : 0);
        if (pass) {
            EXPECT_TRUE(boxes.empty());
        } else {
            // One box even where a later field might fail too: the check reports a single field
            // and returns 0.
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.message));
        }
    }
}

TEST_F(AdvMarkParamDlgTest, FieldsShownByLaserType)
{
    // The order ties this array to the flag lists below, which are read by the same index; a new
    // control needs an entry in each of them.
    const int typeSpecific[] = {IDC_ADV_CURRENT,
                                IDC_ADV_FIRST_PULSE_SUPPRESSION,
                                IDC_ADV_PULSE_WIDTH,
                                IDC_ADV_FIRST_PULSE_WIDTH,
                                IDC_ADV_CORNER_SUPPRESSION,
                                IDC_ADV_SUPPRESSION_STEP,
                                IDC_ADV_DUTY,
                                IDC_ADV_ENERGY};
    // Shown, in the order above.
    const std::map<int, std::vector<bool>> shown{
        {0, {true, true, true, false, false, false, false, false}},
        {1, {false, false, false, true, true, true, true, false}},
        {2, {false, false, true, false, false, false, false, true}},
        {3, {true, false, true, false, false, false, false, false}},
    };
    // The edits of other types are hidden, not just disabled. Current, for example, belongs to
    // types 0 and 3, while energy belongs to type 2.
    for (const auto& [type, visible] : shown) {
        SCOPED_TRACE(type);
        SetLaser(type);
        CAdvMarkParamDlg dlg;
        dlg.ShowByLaserType();
        // isHidden() tells whether the edit itself was hidden. isVisible() would be false for all
        // of them, because this dialog is not shown.
        for (std::size_t i = 0; i < std::size(typeSpecific); ++i)
            EXPECT_EQ(!Edit(dlg, typeSpecific[i])->isHidden(), visible[i]) << typeSpecific[i];
        // Jump speed and DPI stand for the common fields, which stay whatever the type.
        EXPECT_FALSE(Edit(dlg, IDC_ADV_JUMP_SPEED)->isHidden());
        EXPECT_FALSE(Edit(dlg, IDC_ADV_DPI)->isHidden());
    }
}

// Expected edit texts around two clicks on the bitmap check, for one laser type. The two maps need
// not hold the same controls: a field can be reloaded without having been fixed.
struct BitmapCase
{
    int laserType;
    std::map<int, const char*> fixed;    ///< shown and disabled while the flag is set
    std::map<int, const char*> reloaded; ///< the pen's values when it is cleared
};

TEST_F(AdvMarkParamDlgTest, BitmapFlagFixesItsGroupAndClearingRestoresThePen)
{
    // The group depends on the type: type 2 fixes the corner delay alone, and type 1 leaves mark
    // speed and the laser delays out of its list. For type 2 the frequency is in the second map
    // only, as a typed 77 must still go back to the pen's 45.
    const BitmapCase cases[] = {
        {0,
         {{IDC_ADV_MARK_SPEED, "5"},
          {IDC_ADV_LASER_ON_DELAY, "1"},
          {IDC_ADV_CORNER_DELAY, "5"},
          {IDC_ADV_LASER_OFF_DELAY, "1"},
          {IDC_ADV_FREQUENCY, "5"},
          {IDC_ADV_FIRST_PULSE_SUPPRESSION, "1"}},
         {{IDC_ADV_MARK_SPEED, "1234.5"},
          {IDC_ADV_LASER_ON_DELAY, "-50"},
          {IDC_ADV_CORNER_DELAY, "75.5"},
          {IDC_ADV_LASER_OFF_DELAY, "180"},
          {IDC_ADV_FREQUENCY, "45"},
          {IDC_ADV_FIRST_PULSE_SUPPRESSION, "33"}}},
        {1,
         {{IDC_ADV_CORNER_DELAY, "5"},
          {IDC_ADV_CORNER_SUPPRESSION, "1"},
          {IDC_ADV_FREQUENCY, "5"},
          {IDC_ADV_FIRST_PULSE_WIDTH, "100"},
          {IDC_ADV_SUPPRESSION_STEP, "100"}},
         {{IDC_ADV_CORNER_DELAY, "75.5"},
          {IDC_ADV_CORNER_SUPPRESSION, "12"},
          {IDC_ADV_FREQUENCY, "45"},
          {IDC_ADV_FIRST_PULSE_WIDTH, "3.5"},
          {IDC_ADV_SUPPRESSION_STEP, "4.75"}}},
        {2, {{IDC_ADV_CORNER_DELAY, "5"}}, {{IDC_ADV_CORNER_DELAY, "75.5"}, {IDC_ADV_FREQUENCY, "45"}}},
        {3,
         {{IDC_ADV_MARK_SPEED, "5"},
          {IDC_ADV_LASER_ON_DELAY, "1"},
          {IDC_ADV_CORNER_DELAY, "5"},
          {IDC_ADV_LASER_OFF_DELAY, "1"},
          {IDC_ADV_FREQUENCY, "5"}},
         {{IDC_ADV_MARK_SPEED, "1234.5"},
          {IDC_ADV_LASER_ON_DELAY, "-50"},
          {IDC_ADV_CORNER_DELAY, "75.5"},
          {IDC_ADV_LASER_OFF_DELAY, "180"},
          {IDC_ADV_FREQUENCY, "45"}}},
    };
    for (const BitmapCase& c : cases) {
        SCOPED_TRACE(c.laserType);
        SetLaser(c.laserType);
        // The bitmap flag is 0 by default here, so the first click below sets it and the second
        // clears it.
        MakeDistinct(1);
        MakeCurrent(1);
        OpenAdvanced([&](CAdvMarkParamDlg& dlg) {
            QCheckBox* bitmap = FindControl<QCheckBox>(&dlg, IDC_ADV_BITMAP);
            // The DPI edit works the opposite way to the group: it is enabled while the flag is
            // set and disabled while it is clear.
            EXPECT_FALSE(Edit(dlg, IDC_ADV_DPI)->isEnabled());
            // Typed values of the group are replaced by the pen's when the flag is cleared.
            Type(dlg, {{IDC_ADV_CORNER_DELAY, "99"}, {IDC_ADV_FREQUENCY, "77"}});
            bitmap->click();
            EXPECT_TRUE(Edit(dlg, IDC_ADV_DPI)->isEnabled());
            for (const auto& [id, text] : c.fixed) {
                EXPECT_EQ(Edit(dlg, id)->text(), text) << id;
                EXPECT_FALSE(Edit(dlg, id)->isEnabled()) << id;
            }
            // Jump speed lies outside the group and stays editable with the flag set.
            EXPECT_TRUE(Edit(dlg, IDC_ADV_JUMP_SPEED)->isEnabled());
            // Clearing the flag reads the pen's record again. The corner delay thus goes from the
            // typed 99 to the fixed 5 and then to 75.5, not back to 99.
            bitmap->click();
            EXPECT_FALSE(Edit(dlg, IDC_ADV_DPI)->isEnabled());
            for (const auto& [id, text] : c.reloaded) {
                EXPECT_EQ(Edit(dlg, id)->text(), text) << id;
                EXPECT_TRUE(Edit(dlg, id)->isEnabled()) << id;
            }
            dlg.reject();
        });
    }
}

TEST_F(AdvMarkParamDlgTest, WobbleCheckEnablesItsEdits)
{
    MakeDistinct(1);
    // MakeDistinct switches wobble on, so it is switched off here, before the dialog loads the
    // pen.
    Props(1).m_wobbleEnable = 0;
    MakeCurrent(1);
    OpenAdvanced([&](CAdvMarkParamDlg& dlg) {
        EXPECT_FALSE(Edit(dlg, IDC_ADV_WOBBLE_AMPLITUDE)->isEnabled());
        EXPECT_FALSE(Edit(dlg, IDC_ADV_WOBBLE_FREQUENCY)->isEnabled());
        FindControl<QCheckBox>(&dlg, IDC_ADV_WOBBLE_ENABLE)->click();
        EXPECT_TRUE(Edit(dlg, IDC_ADV_WOBBLE_AMPLITUDE)->isEnabled());
        EXPECT_TRUE(Edit(dlg, IDC_ADV_WOBBLE_FREQUENCY)->isEnabled());
        // The member follows the check box at once, without waiting for OK.
        EXPECT_EQ(dlg.m_WobbleEnable, 1);
        dlg.reject();
    });
}

// What the pen must hold after OK. Two slots have a double meaning: the first takes the current
// for types 0 and 3 and the energy for type 2, the second the duty for type 1 and the pulse width
// for the others listed.
struct StoreCase
{
    int laserType;
    double currentOrEnergy, pulseWidthOrDuty, cornerSuppression, firstPulseSuppression;
};

TEST_F(AdvMarkParamDlgTest, OkFromTheTabStoresTheFieldsByLaserTypeAndDownloads)
{
    // Typed: current 12, energy 34, pulse width 8, duty 55, corner suppression 6, first-pulse
    // suppression 3; the pen held 2.5, 7.25, 12 and 33.
    const StoreCase cases[] = {
        {0, 12, 8, 12, 3}, {1, 2.5, 55, 6, 33}, {2, 34, 8, 12, 33}, {3, 12, 8, 12, 33}};
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.laserType);
        SetLaser(c.laserType);
        MakeDistinct(1);
        MakeCurrent(1);
        // Setting up the pen may leave the document modified, so the flag is cleared to make sure
        // that OK is what sets it.
        doc->SetModifiedFlag(false);
        OpenAdvanced([&](CAdvMarkParamDlg& dlg) {
            EXPECT_EQ(dlg.m_PenText, "1");
            EXPECT_EQ(Edit(dlg, IDC_ADV_JUMP_SPEED)->text(), "3456.25");
            // The same texts go into the edits for all four types, including those hidden for the
            // type at hand and the disabled DPI edit, whose 500 is stored all the same.
            Type(dlg, {{IDC_ADV_MARK_SPEED, "1500"},
                       {IDC_ADV_JUMP_SPEED, "2500"},
                       {IDC_ADV_FREQUENCY, "40"},
                       {IDC_ADV_CURRENT, "12"},
                       {IDC_ADV_ENERGY, "34"},
                       {IDC_ADV_PULSE_WIDTH, "8"},
                       {IDC_ADV_DUTY, "55"},
                       {IDC_ADV_CORNER_SUPPRESSION, "6"},
                       {IDC_ADV_FIRST_PULSE_SUPPRESSION, "3"},
                       {IDC_ADV_MARK_COUNT, "2"},
                       {IDC_ADV_WOBBLE_AMPLITUDE, "0.2"},
                       {IDC_ADV_DPI, "500"}});
            dlg.OnOK();
        });
        const MarkParameters& p = Params(1);
        EXPECT_DOUBLE_EQ(p.m_markSpeed, 1500.0);
        EXPECT_DOUBLE_EQ(p.m_jumpSpeed, 2500.0);
        EXPECT_DOUBLE_EQ(p.m_frequency, 40.0);
        EXPECT_EQ(p.m_markCount, 2);
        EXPECT_EQ(p.m_dpi, 500);
        EXPECT_DOUBLE_EQ(p.m_currentOrEnergy, c.currentOrEnergy);
        EXPECT_DOUBLE_EQ(p.m_pulseWidthOrDuty, c.pulseWidthOrDuty);
        EXPECT_DOUBLE_EQ(p.m_cornerSuppressionTime, c.cornerSuppression);
        EXPECT_DOUBLE_EQ(p.m_firstPulseSuppressionWidth, c.firstPulseSuppression);
        EXPECT_DOUBLE_EQ(Props(1).m_wobbleAmplitude, 0.2);
        // MakeDistinct set this to 1; storing own values takes the pen off the defaults.
        EXPECT_EQ(Props(1).m_useDefault, 0);
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(Pens().GetCurrentLayer(), 1);
        EXPECT_EQ(page->m_PenNo, 1);
        // The tab has to be reloaded after OK, or it would go on showing the old speed of 1234.5.
        EXPECT_DOUBLE_EQ(page->m_MarkSpeed, 1500.0);
        // The board record holds floats, hence the float comparisons, while the document keeps
        // doubles.
        const BoardPenRecord sent = board->Downloads().pens[1];
        EXPECT_TRUE(sent.set);
        EXPECT_FLOAT_EQ(sent.values.markSpeed, 1500.0f);
        EXPECT_FLOAT_EQ(sent.values.jumpSpeed, 2500.0f);
        EXPECT_FLOAT_EQ(sent.values.frequency, 40.0f);
        EXPECT_EQ(board->Downloads().laserType, c.laserType);
    }
}

TEST_F(AdvMarkParamDlgTest, CancelChangesNothingAndTheTabShowsThePenShownBefore)
{
    SetLaser(0);
    MakeDistinct(1);
    MakeCurrent(1);
    doc->SetModifiedFlag(false);
    // Copies, not references: a reference would change along with the pen and the comparison below
    // could not fail.
    const MarkParameters before = Params(1);
    const MarkParameterProperty propBefore = Props(1);
    // A running count is compared because earlier steps may already have downloaded pens.
    const int downloads = board->Downloads().markParameterDownloads;
    OpenAdvanced([&](CAdvMarkParamDlg& dlg) {
        Type(dlg, {{IDC_ADV_MARK_SPEED, "1500"}, {IDC_ADV_MARK_COUNT, "9"}});
        dlg.reject();
    });
    EXPECT_EQ(Params(1), before);
    EXPECT_EQ(Props(1), propBefore);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(board->Downloads().markParameterDownloads, downloads);
    EXPECT_EQ(page->m_PenNo, 1);
    // The tab shows the speed from the pen's record again, not the 1500 typed into the dialog.
    EXPECT_EQ(FindControl<QLineEdit>(page, IDC_PARAM_SPEED)->text(), "1234.5");
}

TEST_F(AdvMarkParamDlgTest, ApplyStoresAndDownloadsAtOnceAndTheDialogStaysOpen)
{
    SetLaser(3);
    MakeDistinct(1);
    MakeCurrent(1);
    doc->SetModifiedFlag(false);
    OpenAdvanced([&](CAdvMarkParamDlg& dlg) {
        Type(dlg, {{IDC_ADV_MARK_SPEED, "1800"}, {IDC_ADV_PULSE_WIDTH, "9"}});
        // The expectations that follow run while the dialog is still open, so they show that
        // storing and downloading do not wait for it to close.
        FindControl<QPushButton>(&dlg, IDC_ADV_APPLY)->click();
        EXPECT_DOUBLE_EQ(Params(1).m_markSpeed, 1800.0);
        EXPECT_DOUBLE_EQ(Params(1).m_pulseWidthOrDuty, 9.0);
        EXPECT_EQ(Props(1).m_useDefault, 0);
        EXPECT_TRUE(doc->IsModified());
        EXPECT_FLOAT_EQ(board->Downloads().pens[1].values.markSpeed, 1800.0f);
        // A result of Accepted would mean that Apply had ended the dialog the way OK does.
        EXPECT_NE(dlg.result(), int(QDialog::Accepted));
        dlg.reject();
    });
    EXPECT_DOUBLE_EQ(Params(1).m_markSpeed, 1800.0) << "Cancel after Apply keeps what Apply stored";
    EXPECT_DOUBLE_EQ(page->m_MarkSpeed, 1800.0);
}

TEST_F(AdvMarkParamDlgTest, RefusedPenTextsAndNonNumbersStoreNothing)
{
    SetLaser(0);
    MakeDistinct(1);
    MakeCurrent(1);
    doc->SetModifiedFlag(false);
    const MarkParameters before = Params(1);
    const QString penRange = QString::fromUtf8("笔号： 的范围是:0--254");
    struct Bad
    {
        const char* pen;
        int editId;
        const char* text;
        QString message;
    };
    // An editId of 0 marks the rows where the pen text itself is wrong. 255 is just past the last
    // pen, 254. "inf" is listed because a text-to-double conversion can accept it, so it needs a
    // test of its own, and "2.5" is a number but not a whole one.
    const Bad cases[] = {
        {"300", 0, "", penRange},
        {"255", 0, "", penRange},
        {"-1", 0, "", penRange},
        {"abc", 0, "", penRange},
        {"", 0, "", penRange},
        {"1", IDC_ADV_JUMP_DELAY, "fast", GetLanguageText(IDS_ENTER_NUMBER)},
        {"1", IDC_ADV_LASER_ON_DELAY, "inf", GetLanguageText(IDS_ENTER_NUMBER)},
        {"1", IDC_ADV_MARK_COUNT, "2.5", GetLanguageText(IDS_ENTER_INTEGER)},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.pen + std::string(" ") + c.text);
        boxes.clear();
        OpenAdvanced([&](CAdvMarkParamDlg& dlg) {
            FindControl<QComboBox>(&dlg, IDC_ADV_PEN)->setEditText(QString::fromUtf8(c.pen));
            if (c.editId)
                Edit(dlg, c.editId)->setText(QString::fromUtf8(c.text));
            // A valid change next to the bad entry: had anything been stored, the pen's speed
            // would differ from the copy taken before.
            Edit(dlg, IDC_ADV_MARK_SPEED)->setText("1700");
            // Saving is tried twice, first directly and then through OnOK, and both attempts must
            // refuse. The number of boxes checked below follows from these two calls.
            EXPECT_FALSE(dlg.SavePenParams());
            dlg.OnOK();
            EXPECT_NE(dlg.result(), int(QDialog::Accepted));
            dlg.reject();
        });
        // Apply says nothing of a pen text that names no pen; OK tells why it stays.
        const bool penText = c.editId == 0;
        // A bad number is reported by both attempts, which makes two boxes; a bad pen text is
        // reported by OK alone, which makes one.
        ASSERT_EQ(boxes.size(), penText ? 1u : 2u);
        EXPECT_EQ(boxes.back().text, c.message);
        if (!penText) {
            EXPECT_EQ(boxes[0].text, c.message);
        }
        EXPECT_EQ(Params(1), before);
        EXPECT_FALSE(doc->IsModified());
    }
}

TEST_F(AdvMarkParamDlgTest, ChoosingAnotherPenLoadsItAndOkStoresIntoThatPen)
{
    SetLaser(0);
    MakeDistinct(1);
    // Pen 4 marks bitmaps: every field still comes from pen 4, none from pen 1.
    Params(4) = {7, 1, 254, 800.0, 900.0, 11.0, 2.0, 3.0, 4.0, 5.0, 60.0, 6.5, 8.0, 9.0, 1.5, 2.25};
    Props(4).m_wobbleEnable = 0;
    Props(4).m_wobbleAmplitude = 0.5;
    MakeCurrent(1);
    const MarkParameters pen1 = Params(1);
    OpenAdvanced([&](CAdvMarkParamDlg& dlg) {
        auto* list = FindControl<QComboBox>(&dlg, IDC_ADV_PEN);
        // The list runs from 0 to 254, so an entry's index is also its pen number and index 4
        // below means pen 4.
        ASSERT_EQ(list->count(), 255);
        EXPECT_EQ(list->itemText(254), "254");
        list->setCurrentIndex(4);
        // Called directly, because setting the index from code does not raise the signal for a
        // choice made by the user.
        dlg.OnSelchangePen();
        EXPECT_EQ(dlg.m_PenText, "4");
        EXPECT_DOUBLE_EQ(dlg.m_JumpSpeed, 900.0);
        EXPECT_EQ(dlg.m_MarkCount, 7);
        EXPECT_DOUBLE_EQ(dlg.m_JumpDelay, 11.0);
        EXPECT_DOUBLE_EQ(dlg.m_Current, 6.5);
        EXPECT_DOUBLE_EQ(dlg.m_PulseWidth, 9.0);
        EXPECT_DOUBLE_EQ(dlg.m_WobbleAmplitude, 0.5);
        EXPECT_EQ(dlg.m_DPI, 254);
        EXPECT_EQ(dlg.m_BitmapFlag, 1);
        // The bitmap group shows its fixed values.
        EXPECT_DOUBLE_EQ(dlg.m_MarkSpeed, 5.0);
        EXPECT_FALSE(Edit(dlg, IDC_ADV_MARK_SPEED)->isEnabled());
        EXPECT_TRUE(Edit(dlg, IDC_ADV_DPI)->isEnabled());
        EXPECT_FALSE(Edit(dlg, IDC_ADV_WOBBLE_AMPLITUDE)->isEnabled());
        dlg.OnOK();
    });
    // OK stores into the pen chosen in the dialog, not into the one it was opened with. Pen 4 also
    // becomes the current pen and the one on the tab.
    EXPECT_EQ(Params(1), pen1);
    EXPECT_EQ(Pens().GetCurrentLayer(), 4);
    EXPECT_EQ(page->m_PenNo, 4);
    EXPECT_EQ(Params(4).m_markCount, 7);
    EXPECT_DOUBLE_EQ(Params(4).m_jumpSpeed, 900.0);
    // The fixed value is stored too: the pen's mark speed goes from 800 to 5 although nothing was
    // typed.
    EXPECT_DOUBLE_EQ(Params(4).m_markSpeed, 5.0);
    EXPECT_TRUE(board->Downloads().pens[4].set);
}

TEST_F(AdvMarkParamDlgTest, UserLevelZeroLocksTheAdvancedButton)
{
    QPushButton* advanced = FindControl<QPushButton>(page, IDC_PARAM_ADVANCED);
    theApp.m_userLevel = 0;
    // The argument is 0 in both calls, so the different outcome comes from the application's user
    // level: 0 locks the button, 1 unlocks it.
    page->EnableByUserLevel(0);
    EXPECT_FALSE(advanced->isEnabled());
    theApp.m_userLevel = 1;
    page->EnableByUserLevel(0);
    EXPECT_TRUE(advanced->isEnabled());
}

TEST_F(AdvMarkParamDlgTest, LengthsAndSpeedsShowInTheDisplayUnitAndAreStoredInMillimetres)
{
    SetLaser(0);
    MakeDistinct(1);
    MakeCurrent(1);
    // The unit is changed before the dialog opens, because its edits and unit labels are filled at
    // that time.
    SetUnit(UNIT_INCH);
    OpenAdvanced([&](CAdvMarkParamDlg& dlg) {
        // 3456.25 / 25.4 = 136.0728346, which the edit shows with five decimals.
        EXPECT_EQ(Edit(dlg, IDC_ADV_JUMP_SPEED)->text(), "136.07283");
        EXPECT_DOUBLE_EQ(dlg.m_MarkSpeed, 1234.5 / 25.4) << "the bitmap group reloads it unrounded";
        // The unit labels share one control id, so they are found by going through the labels and
        // counted, to make sure that none is left in millimetres.
        int units = 0;
        for (QLabel* unit : dlg.findChildren<QLabel*>()) {
            if (unit->property("controlId").toInt() == IDC_ADV_UNIT_LABEL) {
                EXPECT_EQ(unit->text(), "inch");
                ++units;
            }
        }
        EXPECT_EQ(units, 3) << "mark speed, jump speed, wobble amplitude";
        Type(dlg,
             {{IDC_ADV_MARK_SPEED, "10"}, {IDC_ADV_JUMP_SPEED, "20"}, {IDC_ADV_WOBBLE_AMPLITUDE, "0.01"}});
        dlg.OnOK();
    });
    // Stored values are converted back at 25.4 mm to the inch: 10 becomes 254, 20 becomes 508 and
    // 0.01 becomes 0.254.
    EXPECT_DOUBLE_EQ(Params(1).m_markSpeed, 254.0);
    EXPECT_DOUBLE_EQ(Params(1).m_jumpSpeed, 508.0);
    EXPECT_DOUBLE_EQ(Props(1).m_wobbleAmplitude, 0.254);
}

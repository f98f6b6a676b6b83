// Device settings: defaults, refusal of bad values, ini files in the program folder read back alike.
#include "DeviceSettings.h"
#include "Axisdrv.h"
#include "Beamset.h"
#include "BoardApi.h"
#include "Hostcfg.h"
#include "Lenscal.h"
#include "SimBoard.h"
#include "Stagefit.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Returns an empty string both when the file can't be opened and when it has no content, so the
// tests below fail on a missing file just as on an empty one.
QString ReadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Replaces the whole file. The local QFile closes on return, so the text is on disk before the
// test loads it.
void WriteFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}
} // namespace

class DeviceSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The slash matters: file names are appended to the folder directly, as in folder +
        // "Lenscal.ini".
        folder = dir.path() + "/";
    }
    // Googletest builds a new fixture for each test, so each one starts in its own empty folder,
    // which is deleted with the fixture.
    QTemporaryDir dir;
    QString folder;
};

TEST_F(DeviceSettingsTest, DefaultsAreTheCallersPresetsAndAreWrittenBack)
{
    LoadDeviceSettings(folder);
    double fx = 0, fy = 0;
    // The outputs start at values other than the expected ones. If the getter left these three
    // flags alone, their sum would be 27 rather than 0.
    int f1 = 9, f2 = 9, f3 = 9;
    Lenscal::ReadSystemPara(&fx, &fy, &f1, &f2, &f3);
    EXPECT_EQ(fx, 110.0);
    EXPECT_EQ(fy, 110.0);
    EXPECT_EQ(f1 + f2 + f3, 0);
    double c0[9];
    Lenscal::ReadCorrectPara_0(c0);
    EXPECT_EQ(c0[5], 0.0);
    EXPECT_EQ(c0[6], 1.0);
    EXPECT_EQ(c0[8], 1.0);
    int enable = -1;
    double v1 = 0, v2 = 0;
    Beamset::GetPreionization(&enable, &v1, &v2);
    EXPECT_EQ(enable, 0);
    EXPECT_EQ(v1, 1.0);
    int mode = -1, wave = -1;
    double simmer = 0;
    Beamset::GetSPIProperty(&mode, &wave, &simmer);
    EXPECT_EQ(simmer, 0.5);
    int cut = -1;
    double cutValue = 0;
    Hostcfg::GetOptimizationCutting(&cut, &cutValue);
    EXPECT_EQ(cut, 0);
    EXPECT_EQ(cutValue, 100.0);
    double ox = 9, oy = 9, sx = 0, sy = 0;
    Hostcfg::GetLightCorrect(&ox, &oy, &sx, &sy);
    EXPECT_EQ(ox, 0.0);
    EXPECT_EQ(sx, 1.0);
    double step = 0, offset = 0;
    int layers = 0, factor = 0, zMode = -1;
    Stagefit::GetDepthMarkSetting(&step, &layers, &factor, &zMode, &offset);
    EXPECT_EQ(step, 0.1);
    EXPECT_EQ(layers, 10);
    EXPECT_EQ(factor, 1);
    EXPECT_EQ(offset, 0.1);
    double sizeX = 0, sizeY = 0;
    Stagefit::GetSplitSize(&sizeX, &sizeY);
    EXPECT_EQ(sizeX, 110.0);
    // Adding the three switches checks them in one go: with each of them at 0 the sum is 0.
    EXPECT_EQ(Stagefit::IsSplitMarkEnable() + Stagefit::IsRotateMarkEnable() + Stagefit::IsDepthMarkEnable(),
              0);
    // Every library's file holds its keys with the defaults.
    for (const char* file : {"Beamset.ini", "Lenscal.ini", "Hostcfg.ini", "Axisdrv.ini", "Stagefit.ini"})
        EXPECT_FALSE(ReadFile(folder + file).isEmpty()) << file;
    // Loading alone has to create the files, since nothing was stored in this test. Lengths are
    // written with six decimals, counts as plain integers.
    EXPECT_TRUE(ReadFile(folder + "Lenscal.ini").contains("SizeX=110.000000"));
    EXPECT_TRUE(ReadFile(folder + "Stagefit.ini").contains("LayerCount=10"));
}

TEST_F(DeviceSettingsTest, SettingsRoundTripThroughTheirFiles)
{
    LoadDeviceSettings(folder);
    // Changes are made by copying the current settings, editing the copy and handing it back, so
    // fields that aren't touched keep their values.
    CBeamsetSettings laser = Beamset::GetSettings();
    laser.laserType = 2;
    laser.frequencyMin = 20.0;
    laser.frequencyMax = 80.0;
    laser.paMoDelay = 3.5;
    ASSERT_TRUE(Beamset::SetSettings(laser));
    CLenscalSettings lens = Lenscal::GetSettings();
    lens.fieldX = 175.25;
    // The space in the name is deliberate: a path containing one has to come back from the ini
    // file whole.
    lens.correctionFile = folder + "lens 1.cor";
    ASSERT_TRUE(Lenscal::SetSettings(lens));
    CAxisdrvSettings motors = Axisdrv::GetSettings();
    // Axes are addressed by index, and index 2 is the one stored under [MotorZ]. Changing two
    // different axes also shows that their values don't get mixed up.
    motors.axes[2].direction = 1;
    motors.axes[1].homeSpeed = 12.5;
    ASSERT_TRUE(Axisdrv::SetSettings(motors));
    // Another run of the program reads the same values.
    Beamset::LoadSettings(QString());
    LoadDeviceSettings(folder);
    EXPECT_EQ(Beamset::GetLaserType(), 2);
    double fmin = 0, fmax = 0;
    Beamset::GetFrequencyLimit(&fmin, &fmax);
    // Exact comparison works after the trip through text because 20, 80, 3.5 and 175.25 are all
    // exactly representable in binary.
    EXPECT_EQ(fmin, 20.0);
    EXPECT_EQ(fmax, 80.0);
    EXPECT_EQ(Beamset::GetPA_MO_Delay(), 3.5);
    double fx = 0;
    // Outputs that the caller doesn't want are passed as null.
    Lenscal::ReadSystemPara(&fx, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(fx, 175.25);
    QString file;
    Lenscal::ReadCorrectPara_1(0, nullptr, nullptr, nullptr, &file);
    EXPECT_EQ(file, folder + "lens 1.cor");
    int direction = 0;
    Axisdrv::GetMotorDirection(2, &direction);
    EXPECT_EQ(direction, 1);
    float home = 0;
    Axisdrv::GetMotorHomeSpeed(1, &home);
    EXPECT_EQ(home, 12.5f);
}

TEST_F(DeviceSettingsTest, SizesSpeedsAndFrequenciesOfZeroOrBelowAreRefused)
{
    LoadDeviceSettings(folder);
    // One refused change: `set` takes the current settings, spoils them and returns what
    // SetSettings answered, passing on the pointer for the error text.
    struct Case
    {
        const char* what;
        std::function<bool(QString*)> set;
    };
    const std::vector<Case> cases = {
        {"field size 0",
         [](QString* e) {
             auto s = Lenscal::GetSettings();
             s.fieldY = 0;
             return Lenscal::SetSettings(s, e);
         }},
        {"frequency below 0",
         [](QString* e) {
             auto s = Beamset::GetSettings();
             s.frequencyMin = -1;
             return Beamset::SetSettings(s, e);
         }},
        {"frequency range upside down",
         [](QString* e) {
             // 90 and 80 are each acceptable alone, so the refusal has to come from comparing the
             // two limits.
             auto s = Beamset::GetSettings();
             s.frequencyMin = 90;
             s.frequencyMax = 80;
             return Beamset::SetSettings(s, e);
         }},
        {"pointer speed 0",
         [](QString* e) {
             auto s = Hostcfg::GetSettings();
             s.lightSpeed = 0;
             return Hostcfg::SetSettings(s, e);
         }},
        {"motor speed 0",
         [](QString* e) {
             auto s = Axisdrv::GetSettings();
             s.axes[0].speed = 0;
             return Axisdrv::SetSettings(s, e);
         }},
        {"split size below 0",
         [](QString* e) {
             auto s = Stagefit::GetSettings();
             s.splitSizeX = -5;
             return Stagefit::SetSettings(s, e);
         }},
        {"laser type 4",
         [](QString* e) {
             // The laser window offers four choices, numbered from 0, so 4 is the first value past
             // the end.
             auto s = Beamset::GetSettings();
             s.laserType = 4;
             return Beamset::SetSettings(s, e);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        // EXPECT rather than ASSERT lets the remaining cases run after one fails; the trace above
        // names the case concerned.
        EXPECT_FALSE(c.set(&error));
        EXPECT_FALSE(error.isEmpty());
    }
    // Nothing changed, in memory or in the files.
    LoadDeviceSettings(folder);
    double fx = 0, fy = 0;
    Lenscal::ReadSystemPara(&fx, &fy, nullptr, nullptr, nullptr);
    // The settings have just been read again from disk, so a refused value that had reached a file
    // would show here, for example a field height of 0 instead of 110.
    EXPECT_EQ(fy, 110.0);
    EXPECT_EQ(Hostcfg::GetLightSpeed(), 2000.0);
    EXPECT_EQ(Beamset::GetLaserType(), 0);
}

TEST_F(DeviceSettingsTest, BadValuesInAFileFallBackToTheirDefaults)
{
    // One number out of range, one text that is no number and one good value in the same section:
    // each key is judged by itself, so Flag1=1 must survive its bad neighbours.
    WriteFile(folder + "Lenscal.ini", "[Field]\nSizeX=-20\nSizeY=abc\nFlag1=1\n");
    // Speed=0 must become 50 and LimitDirection=7 must become 0, while the valid Direction=1
    // stays. Both files have to exist before the load below.
    WriteFile(folder + "Axisdrv.ini", "[MotorZ]\nSpeed=0\nLimitDirection=7\nDirection=1\n");
    LoadDeviceSettings(folder);
    double fx = 0, fy = 0;
    int flag1 = 0;
    Lenscal::ReadSystemPara(&fx, &fy, &flag1, nullptr, nullptr);
    EXPECT_EQ(fx, 110.0);
    EXPECT_EQ(fy, 110.0);
    EXPECT_EQ(flag1, 1);
    CAxisMotor z;
    ASSERT_TRUE(Axisdrv::GetMotorParameters(2, &z));
    EXPECT_EQ(z.speed, 50.0);
    EXPECT_EQ(z.limitDirection, 0);
    EXPECT_EQ(z.direction, 1);
    // Index 4 lies outside the axes, and the getter reports that through its return value.
    EXPECT_FALSE(Axisdrv::GetMotorParameters(4, &z));
    // Loading also repairs the file: the default has replaced SizeX=-20 on disk.
    EXPECT_TRUE(ReadFile(folder + "Lenscal.ini").contains("SizeX=110.000000"));
}

TEST_F(DeviceSettingsTest, ARunKeepsTheCopyItTookWhenItStarted)
{
    LoadDeviceSettings(folder);
    // GetSettings has to hand out an independent value. If this were a view of the stored
    // settings, the running job would see its layer count drop from 10 to 3 halfway.
    const CStagefitSettings run = Stagefit::GetSettings();
    CStagefitSettings changed = run;
    changed.layerCount = 3;
    ASSERT_TRUE(Stagefit::SetSettings(changed));
    EXPECT_EQ(run.layerCount, 10);
    int layers = 0;
    Stagefit::GetDepthMarkSetting(nullptr, &layers, nullptr, nullptr, nullptr);
    EXPECT_EQ(layers, 3);
}

TEST_F(DeviceSettingsTest, StartUpCallsExist)
{
    LoadDeviceSettings(folder);
    Beamset::InitializeLaserSetting();
    EXPECT_EQ(Beamset::InitializeAdjustEnergy(0), 1);
    EXPECT_EQ(Stagefit::StartAdjustThread(0), 1);
    EXPECT_TRUE(Stagefit::IsAdjustThreadRunning());
    Stagefit::CloseAdjustThread();
    // The state is checked right after the close call, without waiting, so the thread must already
    // count as stopped when CloseAdjustThread returns.
    EXPECT_FALSE(Stagefit::IsAdjustThreadRunning());
    double current = 0;
    EXPECT_TRUE(Beamset::CorrectCurrent(12.0, &current));
    EXPECT_EQ(current, 12.0);
    // With the default settings 12.0 passes through unchanged, while a current that is not a
    // number is refused.
    EXPECT_FALSE(Beamset::CorrectCurrent(std::nan(""), &current));
}

TEST_F(DeviceSettingsTest, TableHomeSendsTheFittedAxesHome)
{
    LoadDeviceSettings(folder);
    CSimBoard::Settings s;
    s.virtualClock = true;
    auto board = std::make_shared<CSimBoard>(s);
    // The board is installed before it is opened so that the refusal on a closed board can be
    // checked first.
    Board::SetMarkBoard(board);
    EXPECT_EQ(Stagefit::ResetTableModulePos(-1), 0); // board not open yet
    ASSERT_EQ(board->OpenUSB_Board(0, 0), 0);
    CStagefitSettings stage = Stagefit::GetSettings();
    // With the Y motor switched off, homing the table must produce a call for X alone.
    stage.motorYEnable = 0;
    ASSERT_TRUE(Stagefit::SetSettings(stage));
    // The simulator records calls from the start, including any made before this point, so the
    // test compares against this count instead of expecting exactly one entry.
    const std::size_t before = board->Calls().size();
    EXPECT_EQ(Stagefit::TableModuleHome(-1), 1);
    const auto calls = board->Calls();
    ASSERT_EQ(calls.size(), before + 1);
    EXPECT_EQ(calls.back().name, "ReturnHome_X");
    EXPECT_EQ(calls.back().args, "20"); // the X axis's home speed
    // The installed board is shared by the whole program; taking it out keeps later tests from
    // talking to this simulator.
    Board::SetMarkBoard(nullptr);
}

// The device setting windows: every field of the value with its label, unit and named choices
// in the interface's language, lengths in the display unit, OK stores and saves, Cancel and bad
// values change nothing; each window is as wide as its widest row.
#include "DeviceWindows.h"
#include "Beamset.h"
#include "DeviceSettings.h"
#include "Lenscal.h"
#include "Stagefit.h"

#include <LanguageText.h>
#include <MessageBox.h>
#include <TestApplication.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {
/// The two texts of the program's string table the windows share.
const LanguageTextEntry kShared[] = {{61568, "的范围是:"}, {63410, "请输入一个数字。"}};
} // namespace

// Runs the real setting windows without a user. A test first installs an answerer, then calls a
// Show function; that call hands the window to the answerer, which fills in fields and presses OK
// or Cancel. The Show function returns 1 when the values were stored and 0 when they were
// cancelled or refused.
class DeviceWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Qt widgets can't be created before the application object exists.
        EnsureApplication();
        AddDefaultLanguageTexts(kShared);
        ASSERT_TRUE(dir.isValid());
        // The settings outlive a single test. Loading from a new, empty folder puts them back to
        // their defaults and directs saving there.
        LoadDeviceSettings(dir.path() + "/");
        // Message boxes are recorded and answered with OK at once, as a real one would wait for a
        // click.
        SetMessageBoxAnswerer([this](const MessageBoxRequest& r) {
            messages.push_back(r.text);
            return IDOK;
        });
    }
    void TearDown() override
    {
        // Both answerers can hold a pointer to this fixture, so they must be gone before it is
        // destroyed.
        DeviceWindows::SetAnswerer({});
        SetMessageBoxAnswerer({});
    }
    /// The window gets the texts, then OK (or Cancel when ok is false).
    void Answer(std::map<QString, QString> texts, bool ok = true)
    {
        // The texts and the flag are captured by value because the lambda runs later, inside the
        // Show call, when Answer has already returned.
        DeviceWindows::SetAnswerer([this, texts, ok](CSettingsWindow& w) {
            shown = w.m_fields.size();
            groups = w.findChildren<QGroupBox*>().size();
            for (const auto& [field, text] : texts) {
                QLineEdit* edit = w.FieldEdit(field);
                ASSERT_NE(edit, nullptr) << field.toStdString();
                edit->setText(text);
            }
            if (ok)
                w.OnOK();
            else
                w.reject();
        });
    }
    QString File(const char* name) const
    {
        QFile f(dir.path() + "/" + name);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir dir;
    // Texts of the message boxes so far. They pile up over several windows, so a test that counts
    // them per window clears the list first.
    std::vector<QString> messages;
    // Field and group counts of the window that Answer last handled, kept because the window
    // itself can't be asked after the Show call.
    std::size_t shown = 0;
    qsizetype groups = 0;
};

TEST_F(DeviceWindowsTest, SplitWindowStoresItsSectionsOnOkAndNothingOnCancel)
{
    // Cancel comes first, while the settings still hold their defaults; after the OK below, a
    // value stored by mistake could no longer be told apart.
    Answer({{"Split/Enable", "1"}, {"Split/SizeX", "50"}}, false);
    EXPECT_EQ(Stagefit::ShowSplitMarkWindow(), 0);
    EXPECT_EQ(Stagefit::IsSplitMarkEnable(), 0);

    Answer({{"Split/Enable", "1"}, {"Split/SizeX", "50"}, {"SplitCorrectY/Lean", "0.5"}});
    EXPECT_EQ(Stagefit::ShowSplitMarkWindow(), 1);
    // Split, its two correction sections, nothing of rotary or depth marking.
    EXPECT_EQ(shown, 20u);
    EXPECT_EQ(groups, 3); // one group per section, though Exchange lists two of them alternately
    const CStagefitSettings s = Stagefit::GetSettings();
    EXPECT_EQ(s.splitMarkEnable, 1);
    EXPECT_DOUBLE_EQ(s.splitSizeX, 50.0);
    // The key SplitCorrectY/Lean belongs to element 2 of the Y correction values.
    EXPECT_DOUBLE_EQ(s.yCorrect[2], 0.5);
    EXPECT_TRUE(File("Stagefit.ini").contains("SizeX=50.000000"));
    EXPECT_TRUE(messages.empty());
}

TEST_F(DeviceWindowsTest, BadValuesNameTheFieldAndChangeNothing)
{
    // The complete text is kept, so the comparison at the end notices any change to the file, not
    // just to the three fields tried.
    const QString before = File("Stagefit.ini");
    // One case for each kind of refusal: a size that must be above 0, a choice outside 0 to 1, and
    // a text that is no number. The message has to begin with the label of the field.
    struct
    {
        const char* field;
        const char* text;
        const char* message;
    } cases[] = {
        {"Depth/ZStep", "0", "Z步距 必须大于0"},
        {"Depth/ZMode", "2", "Z方向 的范围是:0--1"},
        {"Depth/LayerCount", "ten", "层数: 请输入一个数字。"},
    };
    for (const auto& c : cases) {
        messages.clear();
        Answer({{c.field, c.text}});
        EXPECT_EQ(Stagefit::ShowDepthMarkWindow(), 0) << c.field;
        ASSERT_EQ(messages.size(), 1u) << c.field;
        EXPECT_TRUE(messages[0].startsWith(QString::fromUtf8(c.message))) << messages[0].toStdString();
    }
    EXPECT_DOUBLE_EQ(Stagefit::GetSettings().zStep, 0.1);
    EXPECT_EQ(File("Stagefit.ini"), before);
}

TEST_F(DeviceWindowsTest, LengthsShowAndReadInTheWindowsUnit)
{
    QString shownX;
    DeviceWindows::SetAnswerer([&](CSettingsWindow& w) {
        shownX = w.FieldEdit("Field/SizeX")->text();
        // The window works in inches here, so 2 has to be stored as 2 x 25.4 = 50.8 mm.
        w.FieldEdit("Field/SizeY")->setText("2");
        w.OnOK();
    });
    EXPECT_EQ(Lenscal::ShowOpticWindow(0, 0, 1), 1);
    // 110 / 25.4, shown with twelve significant digits.
    EXPECT_EQ(shownX, "4.33070866142"); // 110 mm
    const CLenscalSettings s = Lenscal::GetSettings();
    // The field wasn't edited, so its stored value must survive exactly. Converting the rounded
    // text back would be off by about 7e-11 mm, more than EXPECT_DOUBLE_EQ accepts.
    EXPECT_DOUBLE_EQ(s.fieldX, 110.0);
    EXPECT_DOUBLE_EQ(s.fieldY, 50.8);
}

TEST_F(DeviceWindowsTest, FieldsShowLabelsUnitsAndNamedChoicesWithTheKeyAsTheirTip)
{
    // What the answerer saw in the window, copied out so that it can be checked after the window
    // has closed.
    struct Seen
    {
        QString typeTip, frequencyLabel, firstChoice, focused;
        int typeChoices = 0;
        bool editHidden = false;
    };
    // Opens no window itself; it installs an answerer that fills `seen`. A `choose` of 0 or more
    // picks that entry and presses OK, a negative one cancels.
    const auto look = [this](Seen& seen, int choose) {
        DeviceWindows::SetAnswerer([&seen, choose](CSettingsWindow& w) {
            const auto* type = w.findChild<QComboBox*>();
            ASSERT_NE(type, nullptr);
            seen.typeTip = type->toolTip();
            seen.typeChoices = type->count();
            seen.firstChoice = type->itemText(0);
            // isHidden tells whether the edit was hidden on purpose, which holds even if the
            // window isn't on screen. The combo box stands in for it.
            seen.editHidden = w.FieldEdit("Laser/LaserType")->isHidden();
            // The label is found by the key in its tip, which stays the same in both languages
            // while its text changes.
            for (const QLabel* l : w.findChildren<QLabel*>())
                if (l->toolTip() == "Laser/FrequencyMin")
                    seen.frequencyLabel = l->text();
            seen.focused = w.focusWidget() ? w.focusWidget()->toolTip() : QString();
            if (choose < 0) {
                w.reject();
                return;
            }
            const_cast<QComboBox*>(type)->setCurrentIndex(choose);
            w.OnOK();
        });
    };
    Seen zh;
    look(zh, 2);
    EXPECT_EQ(Beamset::ShowLaserWindow(), 1);
    EXPECT_EQ(Beamset::GetSettings().laserType, 2);
    EXPECT_TRUE(File("Beamset.ini").contains("LaserType=2"));
    EXPECT_EQ(zh.typeTip, "Laser/LaserType");
    EXPECT_EQ(zh.typeChoices, 4);
    EXPECT_TRUE(zh.editHidden);
    EXPECT_EQ(zh.frequencyLabel, QString::fromUtf8("最小频率 (kHz)"));
    EXPECT_EQ(zh.focused, "Laser/LaserType") << "the window opens on its first field";

    // The language applies to the whole program, so it is reset at the end of the test to leave
    // the later ones in Chinese.
    ASSERT_TRUE(LoadLanguageFile(LUMORA_SOURCE_DIR "/resources/language/English.txt"));
    Seen en;
    look(en, -1);
    EXPECT_EQ(Beamset::ShowLaserWindow(), 0);
    EXPECT_EQ(en.frequencyLabel, "Lowest frequency (kHz)");
    EXPECT_EQ(en.firstChoice, "YAG (current)");
    messages.clear();
    Answer({{"Depth/ZStep", "0"}});
    EXPECT_EQ(Stagefit::ShowDepthMarkWindow(), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Z step must be greater than 0");
    ResetLanguage();
}

TEST_F(DeviceWindowsTest, AChoiceShowsTheStoredValuesNameAndOkKeepsIt)
{
    CStagefitSettings t = Stagefit::GetSettings();
    // 1 rather than the first entry, so a combo box that ignored the stored value and stayed at
    // index 0 would be caught.
    t.rotateSplitType = 1;
    ASSERT_TRUE(Stagefit::SetSettings(t));
    QString choice;
    DeviceWindows::SetAnswerer([&](CSettingsWindow& w) {
        for (const QComboBox* box : w.findChildren<QComboBox*>())
            if (box->toolTip() == "Rotate/SplitType")
                choice = box->currentText();
        w.OnOK();
    });
    EXPECT_EQ(Stagefit::ShowRotateMarkWindow(), 1);
    EXPECT_EQ(choice, QString::fromUtf8("对象"));
    // Pressing OK without touching the box must write back the same number, not the index of some
    // default entry.
    EXPECT_EQ(Stagefit::GetSettings().rotateSplitType, 1);
}

TEST_F(DeviceWindowsTest, EveryWindowIsAsWideAsItsWidestRowInEitherLanguage)
{
    const std::pair<const char*, std::function<int()>> windows[] = {
        {"laser", [] { return Beamset::ShowLaserWindow(); }},
        {"optic", [] { return Lenscal::ShowOpticWindow(0, 0, 0); }},
        {"system", [] { return Hostcfg::ShowSystemSettingWindow(0); }},
        {"motor", [] { return Axisdrv::ShowMotorWindow(0); }},
        {"table", [] { return Stagefit::ShowTableAdjustWindow(0); }},
        {"split", [] { return Stagefit::ShowSplitMarkWindow(); }},
        {"rotate", [] { return Stagefit::ShowRotateMarkWindow(); }},
        {"depth", [] { return Stagefit::ShowDepthMarkWindow(); }},
    };
    // Chinese has to come first: once the English file is loaded it stays in force until the reset
    // after the loop.
    for (const bool english : {false, true}) {
        if (english) {
            ASSERT_TRUE(LoadLanguageFile(LUMORA_SOURCE_DIR "/resources/language/English.txt"));
        }
        for (const auto& [name, show] : windows) {
            SCOPED_TRACE(std::string(name) + (english ? " in English" : " in Chinese"));
            DeviceWindows::SetAnswerer([](CSettingsWindow& w) {
                // The layout gets its final sizes, and the scroll bar its visibility, when the
                // window is shown and the pending events are handled, so both steps come before
                // the measurements.
                w.show();
                QCoreApplication::processEvents();
                auto* scroll = w.findChild<QScrollArea*>();
                ASSERT_NE(scroll, nullptr);
                EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
                // A hidden scroll bar alone doesn't prove that the rows fit; the content must also
                // be at least as wide as its own minimum.
                EXPECT_GE(scroll->widget()->width(), scroll->widget()->minimumSizeHint().width());
                // Cancelling leaves the settings as they were for the next window.
                w.reject();
            });
            show();
        }
    }
    ResetLanguage();
}

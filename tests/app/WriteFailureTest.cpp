// Every failed write is told with the writer's reason and the file on its own line: the laser
// settings window, the I/O settings, the password change (each kept open, the file unchanged),
// and once per failure the simulated board's record and the log.
#include <MarkRunFixture.h>
#include <WriteFaults.h>

#include <frame/ChangePasswordDlg.h>
#include <marking/IOSettingDlg.h>

#include <AppDirectory.h>
#include <DeviceWindows.h>
#include <IniProfile.h>
#include <LogFile.h>
#include <SettingsWindow.h>

#include <QFile>
#include <QLineEdit>

namespace {

QByteArray Contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class WriteFailure : public MarkRunFixture
{
protected:
    void TearDown() override
    {
        DeviceWindows::SetAnswerer({});
        MarkRunFixture::TearDown();
    }
    QString Folder() const { return QString::fromStdString(GetAppDirectory()); }
    /// The boxes shown once queued calls ran.
    std::vector<QString> Shown()
    {
        QCoreApplication::processEvents();
        std::vector<QString> texts;
        for (const MessageBoxRequest& b : boxes)
            texts.push_back(b.text);
        return texts;
    }
};

TEST_F(WriteFailure, TheSettingsWindowsAndThePasswordChangeSayWhyAndStayOpen)
{
    // Each attempt brings a value the file does not hold yet: an unchanged file is not written.
    struct Writer
    {
        const char* name;
        const char* file; ///< in the program folder
        std::function<bool(int value)> ok;
    };
    int value = 0;
    DeviceWindows::SetAnswerer([&value](CSettingsWindow& w) {
        w.FieldEdit(QStringLiteral("Laser/MaxCurrent"))->setText(QString::number(20 + value));
        w.OnOK();
    });
    const Writer writers[] = {
        {"laser settings", "Beamset.ini", [](int) { return Beamset::ShowLaserWindow() != 0; }},
        {"I/O settings", "IOSetting.ini",
         [](int v) {
             CIOSettingDlg dlg;
             dlg.m_width->setText(QString::number(100 + v));
             return dlg.OnOK();
         }},
        {"password change", nullptr,
         [](int) {
             CChangePasswordDlg dlg(1);
             dlg.SetPasswords("abc123", "abc123");
             return dlg.OnOK();
         }},
    };
    for (const Writer& w : writers) {
        const QString path =
            w.file ? Folder() + QLatin1String(w.file) : QString::fromStdString(GetAppIniFile());
        ASSERT_TRUE(WritePrivateProfileString("Lumora", "Kept", "1", path)); // a file to keep
        const QByteArray before = Contents(path);
        for (const WriteFaultCase& fault : kWriteFaults) {
            SCOPED_TRACE(std::string(w.name) + ", " + fault.name);
            boxes.clear();
            bool closed = true;
            {
                const ScopedWriteFault failing(fault);
                closed = w.ok(++value);
            }
            EXPECT_FALSE(closed);
            const std::vector<QString> shown = Shown();
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_TRUE(shown[0].contains(fault.says)) << shown[0].toStdString();
            EXPECT_TRUE(shown[0].contains(QLatin1Char('\n') + path + QLatin1Char('\n')))
                << shown[0].toStdString();
            EXPECT_EQ(Contents(path), before);
        }
    }
}

TEST_F(WriteFailure, TheBoardsRecordThatCannotBeWrittenIsToldOnce)
{
    // The fixture's board writes no record; this one does, into the program folder.
    CSimBoard::Settings s;
    s.virtualClock = true;
    s.recordFile = "record.txt";
    s.programFolder = GetAppDirectory();
    Stop();
    board = std::make_shared<CSimBoard>(s);
    Board::SetMarkBoard(board);
    ASSERT_TRUE(Start());
    doc = GetActiveDoc();
    engine = GetMarkEngine();
    panel = GetMarkReporter()->GetMarkPanel();
    SetPen(0, 500.0);
    AddRect(0, 0, 10, 10, 0);
    boxes.clear();
    {
        const ScopedWriteFault full(kWriteFaults[1]); // the disk is full
        for (int run = 0; run < 2; ++run) {
            panel->m_OverallCount = 1;
            ASSERT_EQ(Mark(), 1);
            RunToEnd();
        }
    }
    const std::vector<QString> shown = Shown();
    ASSERT_EQ(shown.size(), 1u) << "told once, not per list";
    EXPECT_TRUE(shown[0].contains("the disk is full")) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QLatin1Char('\n') + Folder() + "record.txt\n")) << shown[0].toStdString();
}

TEST_F(WriteFailure, TheLogThatCannotBeWrittenIsToldOncePerRun)
{
    g_LogFile.Init(GetAppDirectory(), 0);
    g_LogFile.SetEnabled(1);
    boxes.clear();
    {
        const ScopedWriteFault full(kWriteFaults[2]); // full after 10 bytes
        EXPECT_EQ(g_LogFile.WriteLine("a line longer than ten bytes"), 0);
        EXPECT_EQ(g_LogFile.WriteLine("and another one"), 0);
    }
    const std::vector<QString> shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].contains("bytes were not written")) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QLatin1Char('\n') + QString::fromStdString(g_LogFile.CurrentFile()) + "\n"))
        << shown[0].toStdString();
    g_LogFile.SetEnabled(0);
}

} // namespace

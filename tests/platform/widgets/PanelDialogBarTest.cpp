// A dialog bar finishes its set-up once, after construction: controls filled first, then InitBar.

#include <PanelDialogBar.h>

#include <TestApplication.h>

#include <QCoreApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// Records in a caller-owned string which set-up steps a dialog bar runs, so the tests can check
// their order and number. Creating the bar must log nothing; running the event loop then has to
// call DoDataExchange(false), which fills the edit, and after it InitBar, which logs the text it
// finds there. A bar deleted before the loop runs must leave the log empty.
class CRecordingBar : public CPanelDialogBar
{
public:
    explicit CRecordingBar(QString* log) : m_log(log), m_edit(new QLineEdit(this)) {}

    void DoDataExchange(bool toMembers) override
    {
        *m_log += toMembers ? QStringLiteral("save;") : QStringLiteral("load;");
        if (!toMembers)
            m_edit->setText(m_name);
    }
    void InitBar() override { *m_log += QStringLiteral("init:") + m_edit->text() + QLatin1Char(';'); }

    QString* m_log;
    QLineEdit* m_edit;
    QString m_name = QStringLiteral("pen 3");
};

TEST(PanelDialogBar, InitialisesOnceAfterConstructionWithControlsFilled)
{
    EnsureApplication();
    QString log;
    CRecordingBar bar(&log);
    EXPECT_TRUE(log.isEmpty()) << "set-up must wait until the derived bar is complete";

    QCoreApplication::processEvents();
    // The second pass would show a set-up that was queued twice as a longer log.
    QCoreApplication::processEvents();
    EXPECT_EQ(log, QStringLiteral("load;init:pen 3;"));
}

TEST(PanelDialogBar, BarDestroyedBeforeItsSetUpIsNeverTouched)
{
    EnsureApplication();
    QString log;
    delete new CRecordingBar(&log);
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.isEmpty());
}

} // namespace

// Help > About: name, version and build, Qt, the linked libraries with versions and licences,
// and the board's serial and firmware when one is connected.
#include <MarkRunFixture.h>

#include <app/LumoraApp.h>
#include <frame/AboutDlg.h>
#include <frame/MainFrame.h>
#include <view/dialogs/ModalRun.h>

#include <FrameworkIds.h>

#include <QTableWidget>

// Opens the About dialog through the main frame's command and reads it from inside the modal run.
// The answerer receives the dialog and copies its text and table cells into locals of the test,
// which are checked after RouteCommand returns. TearDown installs an empty answerer first, since
// the lambda refers to locals that no longer exist by then.
class AboutDlgTest : public MarkRunFixture
{
protected:
    void TearDown() override
    {
        ModalRun::SetAnswerer({});
        MarkRunFixture::TearDown();
    }
};

TEST_F(AboutDlgTest, ListsBuildLibrariesAndBoard)
{
    QString text;
    QStringList names;
    bool complete = true;
    ModalRun::SetAnswerer([&](QDialog& d) {
        auto& dlg = dynamic_cast<CAboutDlg&>(d);
        text = dlg.Text();
        for (int r = 0; r < dlg.Libraries()->rowCount(); ++r) {
            names << dlg.Libraries()->item(r, 0)->text();
            // One empty version or licence cell in any row turns this false for good.
            complete = complete && !dlg.Libraries()->item(r, 1)->text().isEmpty() &&
                       !dlg.Libraries()->item(r, 2)->text().isEmpty();
        }
    });
    ASSERT_TRUE(Main()->RouteCommand(ID_APP_ABOUT));
    EXPECT_TRUE(text.contains("Lumora"));
    EXPECT_TRUE(text.contains(QString("Qt ") + qVersion()));
    for (const char* name : {"Qt", "Clipper", "FreeType", "Zint", "qpdf", "dxflib"})
        EXPECT_TRUE(names.contains(name)) << name;
    EXPECT_TRUE(complete);
    ASSERT_EQ(theApp.m_boardConnected, 1);
    EXPECT_TRUE(text.contains("SN:SIM0000001, firmware SIM 1.0")) << text.toStdString();
}

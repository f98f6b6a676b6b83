// File > Import and Export in the program: the settings clamps, an imported group registered
// under its file's name (selected, members numbered, one undo removes it), the HPGL export
// command and its refusal to leave a half-written file.
#include <DocFixture.h>
#include <frame/FileImportDlg.h>
#include <frame/Globals.h>
#include <view/LumoraView.h>

#include <Import.h>
#include <VX_ContainerEntity.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using FileImportTest = DocFixture;

// Covers the import dialog's static clamps, a PLT file read and registered as a group in the
// document, and the view's export command. The fixture's chosenFiles supplies the paths for the
// export, while fileRequests and boxes record what the program asked for and reported.
TEST(FileImportDlgClamps, SettingsStayInTheirRanges)
{
    const struct
    {
        double in, out;
    } tolerances[] = {{0.0, 1e-5}, {-3, 1e-5}, {0.05, 0.05}, {1e6, 100000}};
    for (const auto& c : tolerances)
        EXPECT_DOUBLE_EQ(CFileImportDlg::ClampTolerance(c.in), c.out) << c.in;
    // The second argument is the other end of the pair: a maximum stays between the minimum and
    // 100000, a minimum between 1 and the maximum. So 3 with a minimum of 5 becomes 5, and 50 with
    // a maximum of 10 becomes 10.
    EXPECT_EQ(CFileImportDlg::ClampMaxTime(3, 5), 5u);
    EXPECT_EQ(CFileImportDlg::ClampMaxTime(200000, 5), 100000u);
    EXPECT_EQ(CFileImportDlg::ClampMaxTime(20, 5), 20u);
    EXPECT_EQ(CFileImportDlg::ClampMinTime(0, 10), 1u);
    EXPECT_EQ(CFileImportDlg::ClampMinTime(50, 10), 10u);
    EXPECT_EQ(CFileImportDlg::ClampMinTime(4, 10), 4u);
}

TEST_F(FileImportTest, AnImportedGroupIsNamedAfterItsFileSelectedAndUndoneInOneStep)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Part.PLT");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Two strokes drawn with pens 1 and 3, which become the group's two members; pen 3 arrives as
    // layer 2.
    f.write("IN;SP1;PU0,0;PD400,0;PU;SP3;PA0,400;PD400,400;");
    f.close();
    Import::FileImport r =
        CFileImportDlg::ReadWithProgress(nullptr, path, true, Import::Limits::MaxFileBytes);
    ASSERT_NE(r.m_object, nullptr) << r.m_reason;
    // Gives up the import result's ownership, so the group is not destroyed with it.
    VX_Entity* group = r.m_object.release();
    const std::size_t before = doc->GetEntityList().size();
    doc->RegisterImportedEntity(group, "Part.PLT");
    EXPECT_EQ(doc->GetEntityList().size(), before + 1);
    EXPECT_EQ(group->GetEntityName(), "Part.PLT");
    EXPECT_TRUE(group->IsSelected());
    const auto& members = static_cast<VX_ContainerEntity*>(group)->GetEntityList();
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members.back()->GetLayerID(), 2);
    EXPECT_NE(members.front()->GetEntityName(), members.back()->GetEntityName());
    doc->Undo();
    EXPECT_EQ(doc->GetEntityList().size(), before);
}

TEST_F(FileImportTest, ExportWritesTheJobAsHpglAndAFailureLeavesNoFile)
{
    CLumoraView* v = GetActiveView();
    ASSERT_NE(v, nullptr);
    AddRect(0, 0, 10, 5);
    QTemporaryDir dir;
    const QString path = dir.filePath("job");
    chosenFiles.push_back(path);
    v->OnFileExport();
    // The dialog adds the type itself, so its overwrite question names "job.plt".
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].defaultSuffix, QString("plt"));
    QFile out(path + ".plt");
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QByteArray text = out.readAll();
    EXPECT_TRUE(text.startsWith("LT;\r\nSP1;\r\nPU")) << text.left(40).toStdString();
    // HPGL has 40 units per mm, so the corner at (10, 5) is written as 400 200.
    EXPECT_TRUE(text.contains("PD400 200;\r\n"));
    EXPECT_TRUE(boxes.empty());

    // The folder does not exist, so the file cannot be opened. No box had appeared before, so the
    // single one expected below belongs to this failure.
    const QString bad = dir.filePath("missing-folder/job.plt");
    chosenFiles.push_back(bad);
    v->OnFileExport();
    EXPECT_FALSE(QFile::exists(bad));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains("\n" + bad + "\n")) << boxes[0].text.toStdString(); // its own line
}

// A saved job of five kinds in the object list: its rows, a drag, a rename, saving and opening
// again keep order and names, and the rows follow the active job when another one closes.
#include <DocFixture.h>

#include <frame/ObjectListCtrl.h>
#include <frame/ObjectListDlg.h>

#include <VX_Delay.h>
#include <VX_Dot.h>
#include <VX_Ellipse.h>
#include <VX_Group.h>
#include <VX_Rectangle.h>

#include <QFile>

#include <numbers>

namespace {

// Written by the program's own save code: run gui_tests with --gtest_also_run_disabled_tests
// --gtest_filter='ObjectListJob.DISABLED_WriteFixture' to make it again.
const QString kFixture = QStringLiteral(LUMORA_SOURCE_DIR "/tests/frame/jobs/five-kinds.lrj");

QStringList Column(const CObjectListDlg& list, int column)
{
    QStringList out;
    for (int r = 0; r < list.GetRowCount(); ++r)
        out << list.RowText(r, column);
    return out;
}

QStringList JobNames(CLumoraDoc& doc)
{
    QStringList out;
    for (const VX_Entity* e : doc.GetEntityList())
        out << e->GetEntityName();
    return out;
}

} // namespace

using ObjectListJob = DocFixture;

TEST_F(ObjectListJob, DISABLED_WriteFixture)
{
    RectangleData r;
    r.m_corners = {VX_Point{0, 10}, VX_Point{0, 0}, VX_Point{20, 10}, VX_Point{20, 0}};
    doc->RegisterNewEntity(new VX_Rectangle(r), 45);
    // An arc as the arc tool makes it: half a circle of radius 5.
    doc->RegisterNewEntity(new VX_Ellipse(EllipseData{2, 5, 5, 0, std::numbers::pi, {30, 5}}), 45);
    doc->RegisterNewEntity(new VX_Dot(DotData{VX_Point(40, 5)}), 45);
    auto* group = new VX_Group;
    group->AddEntity(new VX_Dot(DotData{VX_Point(50, 0)}));
    group->AddEntity(new VX_Dot(DotData{VX_Point(55, 10)}));
    doc->RegisterNewEntity(group, 45);
    doc->RegisterNewEntity(new VX_Delay(DelayData{1500}), 45);
    ClearSel();
    ASSERT_TRUE(doc->OnSaveDocument(kFixture));
}

class ObjectListJobFile : public DocFixture
{
protected:
    void SetUp() override
    {
        DocFixture::SetUp();
        list = GetObjectListDlg();
        ASSERT_NE(list, nullptr);
        // A copy, so that saving never touches the committed file.
        path = folders.Path(QStringLiteral("five-kinds.lrj"));
        ASSERT_TRUE(QFile::copy(kFixture, path));
        job = dynamic_cast<CLumoraDoc*>(theApp.OpenDocumentFile(path));
        ASSERT_NE(job, nullptr);
        ASSERT_EQ(GetActiveDoc(), job);
    }
    /// Closes the opened job and opens its file again; false when that failed.
    bool Reopen()
    {
        job->OnCloseDocument();
        Pump();
        job = dynamic_cast<CLumoraDoc*>(theApp.OpenDocumentFile(path));
        Pump();
        return job != nullptr && GetActiveDoc() == job;
    }

    CObjectListDlg* list = nullptr;
    CLumoraDoc* job = nullptr;
    QString path;
};

TEST_F(ObjectListJobFile, FiveRowsInJobOrderWithTheirKinds)
{
    EXPECT_EQ(Column(*list, 1), (QStringList{"矩形", "圆弧", "点", "群组", "延时"}));
    EXPECT_EQ(Column(*list, 0), JobNames(*job));
    EXPECT_TRUE(list->GetListCtrl()->SelectedRows().empty());
}

TEST_F(ObjectListJobFile, DragRenameSaveAndOpenKeepOrderAndNames)
{
    const QStringList names = JobNames(*job);
    ASSERT_EQ(names.size(), 5);
    CObjectListCtrl* ctrl = list->GetListCtrl();
    ctrl->resize(300, 400);
    Pump();
    ctrl->SetSelectedRows({1, 2});
    list->OnClickList();
    const QRect row3 = ctrl->visualRect(ctrl->model()->index(3, 0));
    ASSERT_TRUE(ctrl->BeginDrag(ctrl->visualRect(ctrl->model()->index(1, 0)).center()));
    ctrl->DragTo(QPoint(10, row3.bottom() - 1));
    ctrl->Drop(QPoint(10, row3.bottom() - 1));
    const QStringList moved{names[0], names[3], names[1], names[2], names[4]};
    EXPECT_EQ(JobNames(*job), moved);
    EXPECT_EQ(Column(*list, 0), moved);
    EXPECT_EQ(Column(*list, 1), (QStringList{"矩形", "群组", "圆弧", "点", "延时"}));

    ctrl->SetSelectedRows({0});
    list->OnClickList();
    job->SetEntityName(QStringLiteral("logo"));
    EXPECT_EQ(list->RowText(0, 0), QStringLiteral("logo"));
    ASSERT_TRUE(job->OnSaveDocument(path));

    ASSERT_TRUE(Reopen());
    const QStringList kept{"logo", names[3], names[1], names[2], names[4]};
    EXPECT_EQ(JobNames(*job), kept);
    EXPECT_EQ(Column(*list, 0), kept);
    EXPECT_EQ(Column(*list, 1), (QStringList{"矩形", "群组", "圆弧", "点", "延时"}));
}

TEST_F(ObjectListJobFile, RowsFollowTheActiveJobWhenOneCloses)
{
    ASSERT_EQ(list->GetRowCount(), 5);
    // The job of the start-up is still open behind the one from the file.
    ASSERT_NE(doc, job);
    job->OnCloseDocument();
    job = nullptr;
    Pump();
    ASSERT_EQ(GetActiveDoc(), doc);
    EXPECT_EQ(list->GetRowCount(), static_cast<int>(doc->GetEntityList().size()));
    EXPECT_EQ(list->GetRowCount(), 0);
    AddRect(0, 0);
    EXPECT_EQ(list->GetRowCount(), 1);
}

// A save dialog adds its file type to a name typed without one before it asks about replacing,
// so the question names the file that would be overwritten; told not to ask, it takes the file.
#include <TestApplication.h>

#include <FileDialog.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

TEST(FileDialog, ASaveDialogAsksAboutTheExistingFileWithItsTypeAdded)
{
    EnsureApplication();
    TestFolders folders;
    QFile existing(folders.Path("out.plt"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();

    FileDialogRequest request;
    request.open = false;
    request.filter = QStringLiteral("PLT Files (*.plt)");
    request.initialPath = folders.Path();
    request.defaultSuffix = QStringLiteral("plt");
    const std::unique_ptr<QFileDialog> dialog = MakeFileDialog(request, nullptr);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->show();
    dialog->selectFile(QStringLiteral("out"));

    QString asked;
    QTimer::singleShot(0, [&asked] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asked = box->text();
            box->done(QMessageBox::No);
        }
    });
    static_cast<QDialog*>(dialog.get())->accept(); // the dialog's own accept, through its base

    EXPECT_TRUE(asked.contains(QStringLiteral("out.plt"))) << asked.toStdString();
    EXPECT_NE(dialog->result(), QDialog::Accepted);
}

TEST(FileDialog, ASaveDialogLeftToItsCallerTakesTheExistingFileWithoutAsking)
{
    EnsureApplication();
    TestFolders folders;
    QFile existing(folders.Path("scene.w3d"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();

    FileDialogRequest request;
    request.open = false;
    request.filter = QStringLiteral("w3d Files(*.w3d)");
    request.initialPath = folders.Path();
    request.defaultSuffix = QStringLiteral("w3d");
    request.confirmOverwrite = false;
    const std::unique_ptr<QFileDialog> dialog = MakeFileDialog(request, nullptr);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->show();
    dialog->selectFile(QStringLiteral("scene"));

    bool asked = false;
    QTimer::singleShot(0, dialog.get(), [&asked] { // gone with the dialog when no box came
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asked = true;
            box->done(QMessageBox::No);
        }
    });
    static_cast<QDialog*>(dialog.get())->accept();

    EXPECT_FALSE(asked);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    ASSERT_FALSE(dialog->selectedFiles().isEmpty());
    EXPECT_TRUE(dialog->selectedFiles().front().endsWith(QStringLiteral("scene.w3d")));
}

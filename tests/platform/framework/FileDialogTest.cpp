// A save dialog adds its file type to a name typed without one before it asks about replacing,
// so the question names the file that would be overwritten.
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

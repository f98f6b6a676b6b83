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

namespace {

struct SaveAnswer
{
    QString asked; ///< the replace question, empty when none came
    bool accepted;
    QString chosen;
};

/// A save dialog over a folder holding "out.plt", given "out" and accepted; a replace question
/// is answered No.
SaveAnswer SaveOverExisting(bool confirmOverwrite)
{
    EnsureApplication();
    TestFolders folders;
    QFile existing(folders.Path("out.plt"));
    EXPECT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();

    FileDialogRequest request;
    request.open = false;
    request.filter = QStringLiteral("PLT Files (*.plt)");
    request.initialPath = folders.Path();
    request.defaultSuffix = QStringLiteral("plt");
    request.confirmOverwrite = confirmOverwrite;
    const std::unique_ptr<QFileDialog> dialog = MakeFileDialog(request, nullptr);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->show();
    dialog->selectFile(QStringLiteral("out"));

    SaveAnswer answer;
    QTimer::singleShot(0, dialog.get(), [&answer] { // gone with the dialog when no box came
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            answer.asked = box->text();
            box->done(QMessageBox::No);
        }
    });
    static_cast<QDialog*>(dialog.get())->accept(); // the dialog's own accept, through its base
    answer.accepted = dialog->result() == QDialog::Accepted;
    answer.chosen = dialog->selectedFiles().value(0);
    return answer;
}

} // namespace

TEST(FileDialog, ASaveDialogAsksAboutTheExistingFileWithItsTypeAdded)
{
    const SaveAnswer a = SaveOverExisting(true);
    EXPECT_TRUE(a.asked.contains(QStringLiteral("out.plt"))) << a.asked.toStdString();
    EXPECT_FALSE(a.accepted);
}

TEST(FileDialog, ASaveDialogLeftToItsCallerTakesTheExistingFileWithoutAsking)
{
    const SaveAnswer a = SaveOverExisting(false);
    EXPECT_TRUE(a.asked.isEmpty()) << a.asked.toStdString();
    EXPECT_TRUE(a.accepted);
    EXPECT_TRUE(a.chosen.endsWith(QStringLiteral("out.plt"))) << a.chosen.toStdString();
}

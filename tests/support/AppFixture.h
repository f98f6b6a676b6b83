#pragma once
// Test support for the application: runs theApp's start-up in a private program folder and
// profile, answers message boxes and file choosers, and shuts the application down again.

#include <TestApplication.h>

#include <FileDialog.h>
#include <MessageBox.h>

#include <gtest/gtest.h>

#include <QString>
#include <QWidget>

#include <deque>
#include <vector>

class CMainFrame;

/// The child of the page that carries the control id (null when there is none).
template <typename T> T* FindControl(QWidget* page, int id)
{
    for (T* w : page->findChildren<T*>())
        if (w->property("controlId").toInt() == id)
            return w;
    return nullptr;
}

class AppFixture : public ::testing::Test
{
protected:
    /// The application exists before any member of a derived fixture (which may be a widget).
    AppFixture() { EnsureApplication(); }
    void SetUp() override;
    void TearDown() override;

    /// Writes "SimBoard.ini" of the program folder: the simulated board present or not.
    void SetSimBoardPresent(bool present);
    /// Runs InitInstance; false when it failed.
    bool Start();
    /// Runs ExitInstance (TearDown does it too when the test did not).
    int Stop();
    CMainFrame* Main() const;
    /// Lets deferred deletions and queued calls run.
    static void Pump();

    TestFolders folders;
    std::vector<MessageBoxRequest> boxes;
    std::deque<int> answers;                     ///< given in order; IDOK (or IDNO for yes/no) when empty
    std::deque<QString> chosenFiles;             ///< answers of the file choosers; cancel when empty
    std::vector<FileDialogRequest> fileRequests; ///< what the file choosers were asked
    bool started = false;
};

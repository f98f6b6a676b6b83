// Translation of menus and dialogs by their ids, back to the default texts, and the language
// submenu filled from the language folders, and the saved language found by its name alone.
#include <TestApplication.h>

#include <LanguageText.h>
#include <LanguageUi.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

namespace {

void Write(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

class LanguageUiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureApplication();
        ResetLanguage();
        file = new QMenu(QString::fromUtf8("文件(&F)"));
        QAction* open = file->addAction(QString::fromUtf8("打开(&O)"));
        open->setProperty("commandId", 57601u);
        QMenu* view = file->addMenu(QString::fromUtf8("语言"));
        QAction* chinese = view->addAction(QString::fromUtf8("中文"));
        chinese->setProperty("commandId", 35000u);
        languages = view;
    }
    void TearDown() override
    {
        ResetLanguage();
        delete file;
    }
    /// "English" in both folders (the first one's opens "&Open"), "Deutsch" in the later one only.
    void WriteTwoFolders()
    {
        Write(dir.filePath("English.txt"), "1057601=&Open\n");
        Write(later.filePath("English.txt"), "1057601=&Hidden\n");
        Write(later.filePath("Deutsch.txt"), "1057601=&Öffnen\n");
    }
    QTemporaryDir dir;
    QTemporaryDir later;
    QMenu* file = nullptr;
    QMenu* languages = nullptr;
};

} // namespace

TEST_F(LanguageUiTest, MenuAndDialogFollowTheLanguageAndComeBack)
{
    Write(dir.filePath("English.txt"),
          "2129000=&File\n2129001=Language\n1057601=&Open\n35600000=Log settings\n"
          "35601994=Enable\n");
    QDialog dlg;
    dlg.setWindowTitle(QString::fromUtf8("日志设定"));
    auto* enable = new QCheckBox(QString::fromUtf8("启用"), &dlg);
    enable->setProperty("controlId", 1994u);

    ASSERT_TRUE(LoadLanguageFile(dir.filePath("English.txt")));
    TranslateMenu({file}, 129);
    TranslateDialog(&dlg, 356);
    EXPECT_EQ(file->title(), "&File");
    EXPECT_EQ(languages->title(), "Language");
    EXPECT_EQ(file->actions().front()->text(), "&Open");
    EXPECT_EQ(dlg.windowTitle(), "Log settings");
    EXPECT_EQ(enable->text(), "Enable");

    ResetLanguage();
    TranslateMenu({file}, 129);
    TranslateDialog(&dlg, 356);
    EXPECT_EQ(file->title(), QString::fromUtf8("文件(&F)"));
    EXPECT_EQ(file->actions().front()->text(), QString::fromUtf8("打开(&O)"));
    EXPECT_EQ(enable->text(), QString::fromUtf8("启用"));
}

TEST_F(LanguageUiTest, LanguageMenuFromTheFoldersAndSelection)
{
    // The first folder's file of a name hides the later folders' one; the names are in order
    // across the folders.
    WriteTwoFolders();
    Write(dir.filePath("Broken.txt"), "not an entry\n");
    const unsigned last = LoadLanguageMenu(languages, 35000, 35010,
                                           {dir.path(), later.path(), dir.filePath("none")}, "English", {});
    EXPECT_EQ(last, 35003u);
    const QList<QAction*> items = languages->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[1]->text(), "Broken");
    EXPECT_EQ(items[2]->text(), "Deutsch");
    EXPECT_EQ(items[3]->text(), "English");
    EXPECT_TRUE(items[3]->isChecked());
    EXPECT_FALSE(items[0]->isChecked());
    EXPECT_TRUE(SelectLanguage({file}, 35003));
    EXPECT_EQ(GetLanguageText(57601 + 1000000), "&Open");

    EXPECT_TRUE(SelectLanguage({file}, 35002));
    EXPECT_EQ(GetLanguageText(57601 + 1000000), QString::fromUtf8("&Öffnen"));
    EXPECT_TRUE(items[2]->isChecked());
    EXPECT_FALSE(items[3]->isChecked());
    // A file that cannot be read keeps the language and the check marks.
    EXPECT_FALSE(SelectLanguage({file}, 35001));
    EXPECT_EQ(GetLanguageText(57601 + 1000000), QString::fromUtf8("&Öffnen"));
    EXPECT_TRUE(items[2]->isChecked());
    EXPECT_EQ(LoadLanguageMenu(nullptr, 35000, 35010, {dir.path()}, {}, {}), 35000u);
}

TEST_F(LanguageUiTest, SavedLanguageNameFindsItsFileInTheFirstFolderThatHasItAndNothingElse)
{
    WriteTwoFolders();
    Write(dir.filePath("secret.txt"), "1=d\n");
    const QStringList folders{later.filePath("sub"), dir.path()};
    // The name comes from the profile: it never leads out of the language folders.
    Write(later.filePath("sub.txt"), "1=e\n");
    struct Case
    {
        const char* name;
        QString expected;
    };
    const Case cases[] = {
        {"English", dir.filePath("English.txt")},
        {"Deutsch", QString()},
        {"", QString()},
        {"../sub", QString()},
        {"sub/../secret", QString()},
        {"..\\\\secret", QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindLanguageFile(folders, QString::fromUtf8(c.name)), c.expected) << c.name;
    EXPECT_EQ(FindLanguageFile({later.path(), dir.path()}, "English"), later.filePath("English.txt"));
}

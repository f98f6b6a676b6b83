// The string table: default texts by id, a language file that overrides them, a bad file that changes
// nothing.
#include <TestApplication.h>

#include <LanguageText.h>

#include <QFile>

#include <gtest/gtest.h>

TEST(LanguageText, DefaultsLanguageFileAndBadFile)
{
    TestFolders folders;
    static const LanguageTextEntry table[] = {{61580, "加载软件信息！"}, {61619, "SN:00000000"}};
    InitLanguageText(table);
    EXPECT_EQ(GetLanguageText(61580), QString("加载软件信息！"));
    // An id that is not in the table gives an empty text.
    EXPECT_TRUE(GetLanguageText(1).isEmpty());

    const QString good = folders.Path("English.txt");
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file starts with a UTF-8 byte order mark and a comment line, both of which must be
    // skipped. The backslash and n in the entry are two characters that loading turns into a line
    // break.
    f.write("\xEF\xBB\xBF; English\n61580=Loading software information!\\nPlease wait\n");
    f.close();
    ASSERT_TRUE(LoadLanguageFile(good));
    EXPECT_EQ(GetLanguageText(61580), QString("Loading software information!\nPlease wait"));
    // An id the file leaves out keeps its default text.
    EXPECT_EQ(GetLanguageText(61619), QString("SN:00000000"));

    const QString bad = folders.Path("Bad.txt");
    QFile b(bad);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    // The first line is a valid entry, yet it must not take effect, because the second makes the
    // whole file fail.
    b.write("61580=x\nnot an entry\n");
    b.close();
    QString why;
    EXPECT_FALSE(LoadLanguageFile(bad, &why));
    EXPECT_TRUE(why.contains("line 2"));
    EXPECT_EQ(GetLanguageText(61580), QString("Loading software information!\nPlease wait"));
    ResetLanguage();
    EXPECT_EQ(GetLanguageText(61580), QString("加载软件信息！"));
}

// A file that cannot be imported is told in the interface's language: every kind of failure has
// its Chinese and English wording, and File > Import of a damaged DXF shows the line and what is
// wrong there in Chinese, and in English the reader's own words.
#include <DocFixture.h>
#include <frame/FileImportDlg.h>
#include <view/ImportFaultText.h>
#include <view/LumoraView.h>

#include <resources/Resource.h>

#include <Import.h>
#include <LanguageText.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <set>

using namespace Import;

namespace {

/// The placeholders %1..%3 a text uses.
std::set<QChar> Placeholders(const QString& text)
{
    std::set<QChar> out;
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text[i] == QLatin1Char('%') && text[i + 1] >= QLatin1Char('1') && text[i + 1] <= QLatin1Char('3'))
            out.insert(text[i + 1]);
    return out;
}

bool HasChinese(const QString& text)
{
    return text.contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]")));
}

bool HasLatinWord(const QString& text)
{
    return text.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3,}")));
}

class ImportFaultTextTest : public DocFixture
{
protected:
    void TearDown() override
    {
        ResetLanguage();
        DocFixture::TearDown();
    }
    /// File > Import of the file, chosen in the dialog as an operator would.
    void ImportByHand(const QString& path)
    {
        QTimer::singleShot(0, [path] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            auto* import = dynamic_cast<CFileImportDlg*>(dialog);
            ASSERT_NE(import, nullptr);
            import->SelectFile(path);
            QMetaObject::invokeMethod(import->findChild<QFileDialog*>(), "accept");
        });
        GetActiveView()->OnFileImport();
    }
};

} // namespace

TEST_F(ImportFaultTextTest, EveryKindIsWordedInBothLanguagesWithTheSameValues)
{
    std::vector<std::pair<unsigned, QString>> chinese;
    for (int k = 1; k < static_cast<int>(ImportFault::Count_); ++k) {
        const auto fault = static_cast<ImportFault>(k);
        const unsigned id = ImportFaultStringId(fault);
        ASSERT_NE(id, 0u) << k;
        ImportFaultText({}); // joins the defaults
        const QString text = GetLanguageText(id);
        EXPECT_TRUE(HasChinese(text)) << k << ": " << text.toStdString();
        chinese.emplace_back(id, text);
    }
    ASSERT_TRUE(LoadLanguageFile(LUMORA_SOURCE_DIR "/resources/language/English.txt"));
    for (int k = 1; k < static_cast<int>(ImportFault::Count_); ++k) {
        const auto fault = static_cast<ImportFault>(k);
        QString english;
        ASSERT_TRUE(FindLanguageFileText(ImportFaultStringId(fault), &english)) << k;
        EXPECT_FALSE(HasChinese(english)) << k;
        EXPECT_EQ(Placeholders(english), Placeholders(chinese[k - 1].second))
            << k << ": " << english.toStdString();
        // In English the operator reads the reader's own words (the DWG refusal is the older
        // message of the dialog).
        if (fault != ImportFault::DwgDrawing) {
            EXPECT_EQ(english.toStdString(), EnglishFormat(fault)) << k;
        }
    }
}

TEST_F(ImportFaultTextTest, TheWhereAndTheValuesFollowTheLanguage)
{
    const ImportReason reason{
        ImportFault::DxfCountBeyondFile, {.m_line = 12, .m_number = 73, .m_text = "9e9"}, {}};
    EXPECT_EQ(ImportFaultText(reason), QString::fromUtf8("第12行：计数“9e9”（组码73）超过文件所含"));
    const ImportReason at{ImportFault::HpglCommandLetters, {.m_offset = 3}, {}};
    EXPECT_EQ(ImportFaultText(at), QString::fromUtf8("第3字节处：命令需要两个字母"));
    // A reason given as text only is shown as it is.
    EXPECT_EQ(ImportFaultText(ImportReason{ImportFault::Other, {}, "some reason"}), "some reason");
    ASSERT_TRUE(LoadLanguageFile(LUMORA_SOURCE_DIR "/resources/language/English.txt"));
    EXPECT_EQ(ImportFaultText(reason).toStdString(), EnglishText(reason));
    EXPECT_EQ(ImportFaultText(at).toStdString(), EnglishText(at));
}

TEST_F(ImportFaultTextTest, FileImportOfADamagedDxfTellsTheLineInTheInterfacesLanguage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("part.dxf");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n2O\n0\n0\nENDSEC\n0\nEOF\n");
    f.close();
    const std::size_t objects = doc->GetEntityList().size();

    ImportByHand(path);
    ASSERT_EQ(boxes.size(), 1u);
    const QString chinese = boxes[0].text;
    EXPECT_TRUE(chinese.contains(path)) << chinese.toStdString();
    EXPECT_TRUE(chinese.endsWith(QString::fromUtf8("\n第9行：“2O”不是组码"))) << chinese.toStdString();
    // The file's own value is the only Latin text beside the path.
    EXPECT_FALSE(HasLatinWord(chinese.section('\n', -1))) << chinese.toStdString();

    ASSERT_TRUE(LoadLanguageFile(LUMORA_SOURCE_DIR "/resources/language/English.txt"));
    ImportByHand(path);
    ASSERT_EQ(boxes.size(), 2u);
    const QString english = boxes[1].text;
    EXPECT_FALSE(HasChinese(english)) << english.toStdString();
    EXPECT_TRUE(english.endsWith("\nline 9: \"2O\" is not a group code")) << english.toStdString();
    EXPECT_EQ(doc->GetEntityList().size(), objects);
}

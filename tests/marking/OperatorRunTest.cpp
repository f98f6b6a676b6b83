// An operator's way through a job: a pen changed in the pen tab and applied marks at the new
// speed on the next F2; a refused run names the bar code it cannot mark.
#include <MarkRunFixture.h>

#include <marking/MarkParamDlg.h>
#include <resources/FrameIds.h>
#include <resources/PenParamIds.h>

#include <ColorListCtrl.h>
#include <LanguageText.h>
#include <VX_Barcode.h>

#include <QLineEdit>
#include <QPushButton>

namespace {
std::int64_t LastListNs(const CSimBoard& board)
{
    const std::vector<BoardListRecord> lists = board.Lists();
    return lists.empty() ? -1 : lists.back().endNs - lists.back().startNs;
}
} // namespace

class OperatorRunTest : public MarkRunFixture
{
protected:
    CMarkParamDlg* PenPage() const { return Main()->GetMarkParamDlg(); }
    /// Clicks the pen's row, types the speed, presses Apply.
    void ApplySpeed(int pen, const char* speed)
    {
        CColorListCtrl* list = PenPage()->GetPenList();
        list->SelectRow(pen, true);
        list->onClick(pen, 0);
        FindControl<QLineEdit>(PenPage(), IDC_PARAM_SPEED)->setText(QString::fromLatin1(speed));
        FindControl<QPushButton>(PenPage(), IDC_PARAM_APPLY)->click();
    }
    std::int64_t MarkWithF2()
    {
        Main()->OnHotKey(ID_HOTKEY_MARK);
        EXPECT_TRUE(engine->IsMarking());
        RunToEnd(1.0);
        return LastListNs(*board);
    }
};

TEST_F(OperatorRunTest, AppliedPenSpeedIsWhatTheNextRunMarksWith)
{
    ASSERT_NE(PenPage(), nullptr);
    AddRect(0, 0, 20, 20, 1); // 80 mm of vectors on pen 1
    ApplySpeed(1, "1000");
    EXPECT_TRUE(boxes.empty()) << boxes.front().text.toStdString();
    const std::int64_t fast = MarkWithF2();
    EXPECT_EQ(board->Downloads().pens[1].values.markSpeed, 1000.0);

    ApplySpeed(1, "100");
    EXPECT_TRUE(doc->IsModified());
    const std::int64_t slow = MarkWithF2();
    EXPECT_EQ(board->Downloads().pens[1].values.markSpeed, 100.0);
    // 80 mm take 80 ms at 1000 mm/s and 800 ms at 100 mm/s, delays aside.
    EXPECT_GT(slow - fast, 650'000'000) << "fast " << fast << " ns, slow " << slow << " ns";
}

TEST_F(OperatorRunTest, ARunRefusedForABarCodeNamesTheCodesTypeAndTheObject)
{
    tagVXLOGBARCODE rec;
    rec.m_codeType = 12; // EAN-13 takes digits only
    auto* code = new VX_Barcode(tagVXLOGFONT(), rec, VX_Point(), QStringLiteral("ABC"));
    doc->RegisterNewEntity(code, 45);
    const QString name = code->GetEntityName();
    boxes.clear();
    Main()->OnHotKey(ID_HOTKEY_MARK);
    EXPECT_FALSE(engine->IsMarking());
    ASSERT_EQ(boxes.size(), 1u);
    // The encoder's English reason is worded in the interface's language.
    EXPECT_EQ(boxes[0].text, QStringLiteral("EAN-13条码“%1”无法编码：内容含有此条码不能编码的字符或长度不符\n"
                                            "标刻未开始。")
                                 .arg(name));
    ASSERT_TRUE(LoadLanguageFile(LUMORA_SOURCE_DIR "/resources/language/English.txt"));
    boxes.clear();
    Main()->OnHotKey(ID_HOTKEY_MARK);
    ResetLanguage();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              QStringLiteral("The EAN-13 bar code \"%1\" cannot be encoded: The value holds "
                             "characters or a length this code cannot take\nMarking did not start.")
                  .arg(name));
    EXPECT_TRUE(board->Lists().empty());
}

// The digit-table dialog: the default custom table, growing and shrinking by Apply Radix, the
// radix range, a double-byte digit, and OK refusing digits that cannot be told apart.
#include <properties/vartext/JumpMapDlg.h>

#include <MessageBox.h>
#include <TestApplication.h>
#include <VX_SerialCount.h>

#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

namespace {

class JumpMap : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureApplication();
        SetMessageBoxAnswerer([this](const MessageBoxRequest& r) {
            messages << r.text;
            return IDOK;
        });
        dlg = std::make_unique<CJumpMapDlg>(); // after the application
        // The digits and the radix are set first, because ShowTable builds the rows from them.
        dlg->m_digits = SerialCount::BuildDigitSet(SerialCount::kCustomSystem);
        dlg->m_radix = 16;
        dlg->ShowTable();
    }
    // The answerer captures this fixture, so it must not outlive the test.
    void TearDown() override { SetMessageBoxAnswerer({}); }
    QStringList Rows() const
    {
        QStringList rows;
        for (int i = 0; i < dlg->DigitList()->count(); ++i)
            rows << dlg->DigitList()->item(i)->text();
        return rows;
    }
    std::unique_ptr<CJumpMapDlg> dlg;
    QStringList messages;
};

TEST_F(JumpMap, ApplyRadixGrowsShrinksAndKeepsItsRange)
{
    ASSERT_EQ(Rows().size(), 16);
    EXPECT_EQ(Rows().front(), "0 ---> 0");
    EXPECT_EQ(Rows().back(), "15 ---> F");
    dlg->RadixEdit()->setText("20");
    dlg->OnApplyRadix();
    // Growing keeps the 16 rows there were and adds the new ones after them, up to index 19 for
    // radix 20.
    EXPECT_EQ(Rows().mid(16), QStringList({"16 ---> G", "17 ---> H", "18 ---> I", "19 ---> J"}));
    dlg->RadixEdit()->setText("64");
    dlg->OnApplyRadix();
    EXPECT_EQ(dlg->m_digits.back(), "v");
    dlg->RadixEdit()->setText("8");
    dlg->OnApplyRadix();
    EXPECT_EQ(Rows().size(), 8);
    // 1 and 65 lie just outside the range and "x" is no number; each is refused with one message,
    // and the 8 rows stay.
    for (const char* bad : {"1", "65", "x"}) {
        messages.clear();
        dlg->RadixEdit()->setText(bad);
        dlg->OnApplyRadix();
        EXPECT_EQ(Rows().size(), 8) << bad;
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains("2--64"));
    }
}

TEST_F(JumpMap, ApplyValueAndOkRefusesDigitsThatCannotBeToldApart)
{
    dlg->ValueEdit()->setText(QString::fromUtf8("叁"));
    dlg->OnApplyValue(); // no row selected: nothing
    EXPECT_EQ(dlg->m_digits[3], "3");
    dlg->DigitList()->setCurrentRow(3);
    // Selecting row 3 did not overwrite the typed value, so this puts it into the digits and the
    // row's text alike.
    dlg->OnApplyValue();
    EXPECT_EQ(dlg->m_digits[3], QString::fromUtf8("叁"));
    EXPECT_EQ(dlg->DigitList()->item(3)->text(), QString::fromUtf8("3 ---> 叁"));
    dlg->RadixEdit()->setText("16");
    dlg->accept();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);

    // Clears the result of the first OK; otherwise the check after the second one would see the
    // old Accepted.
    dlg->setResult(QDialog::Rejected);
    dlg->DigitList()->setCurrentRow(4);
    dlg->ValueEdit()->setText("1"); // the same as digit 1
    // Digits 1 and 4 are now both "1", so a number containing it could not be read back, and OK
    // must refuse.
    dlg->OnApplyValue();
    dlg->accept();
    EXPECT_NE(dlg->result(), QDialog::Accepted);
    // One message for both OKs together: the first table, with all digits different, raised none.
    ASSERT_EQ(messages.size(), 1);
}

} // namespace

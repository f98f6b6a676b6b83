// The variable-text dialog on a selected text: the list (add, modify across kinds, delete, up,
// down, line break), the range checks, each kind's fields and defaults, and OK giving the list
// to the selection in one undo step while Cancel changes nothing; without the peer module port
// and TCP/IP items are refused with its reason.
#include <DocFixture.h>

#include <properties/vartext/AutoTextDlg.h>
#include <resources/VarTextIds.h>

#include <HostPeers.h>
#include <LanguageText.h>
#include <MessageBox.h>
#include <VX_CommPortText.h>
#include <VX_FileText.h>
#include <VX_SerialText.h>
#include <VX_StaticText.h>
#include <VX_TcpIpText.h>
#include <VX_Text.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

class AutoText : public DocFixture
{
protected:
    void SetUp() override
    {
        DocFixture::SetUp();
        tagVXLOGFONT font;
        font.m_faceName = QStringLiteral("DejaVu Sans");
        // The text starts as variable text with empty content and no items, so a newly opened
        // dialog shows an empty list.
        font.m_variableText = 1;
        text = new VX_Text(font, VX_Point(), QString());
        doc->RegisterNewEntity(text, 35);
        SetMessageBoxAnswerer([this](const MessageBoxRequest& r) {
            messages << r.text;
            return IDOK;
        });
    }
    void TearDown() override
    {
        // The dialog was built on the document, so it must go before the application is shut down.
        dlg.reset();
        SetMessageBoxAnswerer({});
        DocFixture::TearDown();
    }
    // Makes a new dialog in place of the last one. Its list is read from the selected text, so
    // opening again after OK shows what was really stored, and after Cancel nothing of the old
    // edits is left.
    CAutoTextDlg& Open()
    {
        dlg = std::make_unique<CAutoTextDlg>(doc);
        // The path points into this test's own temporary folder, where no file exists unless the
        // test writes one. It is set before the dialog is shown.
        dlg->SetDateFormatFile(formats.filePath("DateTextFormat.txt"));
        dlg->show();
        return *dlg;
    }
    QLineEdit* Edit(unsigned id) { return dlg->Control<QLineEdit>(id); }
    // Switches the group of fields as a user's choice would. The handler is called by hand, so it
    // runs even when the combo already stands on that kind and Qt sends no change signal. The
    // kinds used here are 0 fixed text, 1 file, 2 serial, 3 date, 4 keyboard, 5 port and 6 TCP/IP.
    void Kind(int kind)
    {
        dlg->KindCombo()->setCurrentIndex(kind);
        dlg->OnSelchangeKind();
    }
    void AddFixed(const QString& s)
    {
        Kind(0);
        Edit(IDC_VT_FIXED_TEXT)->setText(s);
        dlg->OnAddItem();
    }
    QStringList Captions() const
    {
        QStringList shown;
        for (int i = 0; i < dlg->ItemList()->count(); ++i)
            shown << dlg->ItemList()->item(i)->text();
        return shown;
    }
    // Copies the serial data out of a list row. The row must exist and hold a serial item, since
    // static_cast checks nothing.
    tagSerialTextData SerialOfRow(int row)
    {
        tagSerialTextData d;
        static_cast<const VX_SerialText&>(*dlg->Items()[static_cast<size_t>(row)]).GetData(d);
        return d;
    }

    VX_Text* text = nullptr;
    std::unique_ptr<CAutoTextDlg> dlg;
    QStringList messages;
    QTemporaryDir formats;
};

TEST_F(AutoText, ListEditingAndOkInOneUndoStepWhileCancelKeepsTheText)
{
    Open();
    EXPECT_TRUE(Captions().isEmpty());
    EXPECT_EQ(dlg->ShownLayout(), 0);
    EXPECT_TRUE(Edit(IDC_VT_FIXED_TEXT)->text().isEmpty());
    AddFixed("A");
    AddFixed("B");
    dlg->OnNewLine();
    EXPECT_EQ(Captions(), QStringList({"Text:A", "Text:B", "New Line"}));
    // Up on the first row, Down on the last and Delete without a row do nothing.
    dlg->ItemList()->setCurrentRow(-1);
    dlg->OnDeleteItem();
    dlg->ItemList()->setCurrentRow(0);
    dlg->OnItemUp();
    dlg->ItemList()->setCurrentRow(2);
    dlg->OnItemDown();
    EXPECT_EQ(Captions(), QStringList({"Text:A", "Text:B", "New Line"}));
    // Row 2 is still selected after the Down that did nothing. "Text:B" moves to row 1 and the
    // selection moves with it, so a second Up would go on moving the same item.
    dlg->OnItemUp();
    EXPECT_EQ(Captions(), QStringList({"Text:A", "New Line", "Text:B"}));
    EXPECT_EQ(dlg->ItemList()->currentRow(), 1);
    // A line-break row keeps the group shown; Modify replaces across kinds.
    Kind(2);
    dlg->ItemList()->setCurrentRow(1);
    EXPECT_EQ(dlg->ShownLayout(), 2);
    // The new item's kind comes from the group shown, not from the row replaced: row 1 is a line
    // break, the serial group is open, so the row becomes a serial item.
    dlg->OnModifyItem();
    EXPECT_EQ(Captions(), QStringList({"Text:A", "Serial Text", "Text:B"}));
    dlg->ItemList()->setCurrentRow(2);
    dlg->OnDeleteItem();
    // The adds, moves and deletes so far touched only the dialog's own list, so the text still has
    // no items.
    dlg->reject();
    EXPECT_TRUE(text->GetVariableTextItems().empty()) << "Cancel keeps the text";

    Open();
    AddFixed("SN");
    Kind(2);
    dlg->OnAddItem();
    // Counted after two items were added, so the one step that follows comes from OK alone and
    // covers both items.
    const std::size_t undos = doc->GetUndoManager().GetUndoCount();
    dlg->accept();
    EXPECT_EQ(doc->GetUndoManager().GetUndoCount(), undos + 1);
    // The content is the items joined in list order: "SN", then the serial number at its default
    // start "0000".
    EXPECT_EQ(text->GetTextContent(), "SN0000");
    Open();
    EXPECT_EQ(Captions(), QStringList({"Text:SN", "Serial Text"}));
}

TEST_F(AutoText, RangeChecksNameTheFieldAndAddNothing)
{
    Open();
    struct Case
    {
        int kind;
        unsigned edit;
        const char* value;
        const char* message;
    } cases[] = {
        {2, IDC_VT_SERIAL_MARKS, "0", "1--10000"},
        {2, IDC_VT_SERIAL_COUNT, "1", "0--0"}, // marks per number 1: the count stays 0
        {1, IDC_VT_FILE_LINE, "0", "1--1000000"},
        {6, IDC_VT_TCP_PORT, "0", "1--65535"},
        {2, IDC_VT_SERIAL_START, "12x4", "x"},
        {6, IDC_VT_TCP_IP, "300.1.1.1", "300.1.1.1\" 不是有效的IP地址"},
    };
    // Each round spoils one field only. This relies on Kind() putting the defaults back: the first
    // case types 0 marks, and the second needs 1 mark again to get the range "0--0".
    for (const Case& c : cases) {
        Kind(c.kind);
        Edit(c.edit)->setText(c.value);
        // Cleared each round so that the size check below proves one box per refusal.
        messages.clear();
        dlg->OnAddItem();
        EXPECT_TRUE(Captions().isEmpty()) << c.value;
        ASSERT_EQ(messages.size(), 1) << c.value;
        // Only the telling part of the message is compared: the range, the rejected address, or
        // for "12x4" the letter that is no digit.
        EXPECT_TRUE(messages[0].contains(c.message)) << messages[0].toStdString();
    }
    Kind(2);
    Edit(IDC_VT_SERIAL_MARKS)->setText("0");
    dlg->OnAddItem();
    // The last round's message is still in the list, so the new one is looked for at the back; it
    // must open with the field's name.
    EXPECT_TRUE(messages.back().startsWith(QString::fromUtf8("每个标刻次数:")))
        << messages.back().toStdString();
}

TEST_F(AutoText, ADateItemShownWithAnUnreadableFormatFileSaysFileReadError)
{
    // A folder where the file should be: it is there and cannot be read. A missing file is
    // no fault.
    struct Case
    {
        bool folder;
        int messages;
    } cases[] = {{true, 1}, {false, 0}};
    for (const Case& c : cases) {
        // Takes away the folder left by the round before, so that the second round really has no
        // file. In the first round there is nothing to remove and the result does not matter.
        QDir(formats.path()).rmdir("DateTextFormat.txt");
        if (c.folder) {
            ASSERT_TRUE(QDir(formats.path()).mkdir("DateTextFormat.txt"));
        }
        Open();
        Kind(3);
        Edit(IDC_VT_DATE_FORMAT)->setText("%Y");
        dlg->OnAddItem();
        // Opening the dialog and switching to the date group may have raised boxes too. From here
        // only those raised by selecting the row count.
        messages.clear();
        dlg->ItemList()->setCurrentRow(0);
        ASSERT_EQ(messages.size(), c.messages) << c.folder;
        if (c.messages) {
            EXPECT_EQ(messages[0], "File read error!");
        }
        EXPECT_EQ(Edit(IDC_VT_DATE_FORMAT)->text(), "%Y") << "the controls are written in every case";
    }
}

TEST_F(AutoText, SerialNumbersInTheirNumberSystems)
{
    Open();
    Kind(2);
    EXPECT_EQ(Edit(IDC_VT_SERIAL_START)->text(), "0000");
    EXPECT_EQ(Edit(IDC_VT_SERIAL_MAXIMUM)->text(), "9999");
    EXPECT_FALSE(dlg->Control<QPushButton>(IDC_VT_SERIAL_CUSTOM)->isEnabled());
    Edit(IDC_VT_SERIAL_START)->setText("0012");
    dlg->OnAddItem();
    // Digits are stored as values, one per place, with leading zeros kept: "0012" gives four
    // entries, so the number shows at the same width again.
    EXPECT_EQ(SerialOfRow(0).m_startDigits, (std::vector<std::uint8_t>{0, 0, 1, 2}));
    dlg->ItemList()->setCurrentRow(0);
    EXPECT_EQ(Edit(IDC_VT_SERIAL_START)->text(), "0012");

    auto* system = dlg->Control<QComboBox>(IDC_VT_SERIAL_SYSTEM);
    system->setCurrentIndex(1);
    dlg->OnSelchangeRadix();
    // The maximum follows the number system, with the highest digit in each of the four places:
    // 9999 becomes 7777.
    EXPECT_EQ(Edit(IDC_VT_SERIAL_MAXIMUM)->text(), "7777");
    EXPECT_EQ(Edit(IDC_VT_SERIAL_START)->text(), "0012") << "left as typed";

    system->setCurrentIndex(5);
    dlg->OnSelchangeRadix();
    EXPECT_TRUE(dlg->Control<QPushButton>(IDC_VT_SERIAL_CUSTOM)->isEnabled());
    // Entries 0 and 1 of the table get new signs, so "乙甲" reads as digit 1 then digit 0, stored as
    // {1, 0}. The start and current numbers are both typed in the new signs.
    QStringList custom = dlg->DigitTable();
    custom[0] = QString::fromUtf8("甲");
    custom[1] = QString::fromUtf8("乙");
    dlg->SetDigitTable(custom);
    Edit(IDC_VT_SERIAL_START)->setText(QString::fromUtf8("乙甲"));
    Edit(IDC_VT_SERIAL_CURRENT)->setText(QString::fromUtf8("乙甲"));
    // An empty maximum is allowed and means no maximum, stored as m_hasMaximum 0.
    Edit(IDC_VT_SERIAL_MAXIMUM)->clear();
    dlg->OnAddItem();
    const tagSerialTextData d = SerialOfRow(1);
    EXPECT_EQ(d.m_startDigits, (std::vector<std::uint8_t>{1, 0}));
    EXPECT_EQ(d.m_hasMaximum, 0);
    EXPECT_EQ(d.m_numberSystem, 5);
}

TEST_F(AutoText, FileDatePortTcpAndKeyboardGroups)
{
    {
        // The inner block closes the file, which writes it out before the dialog is opened on it.
        QFile f(formats.filePath("DateTextFormat.txt"));
        f.open(QIODevice::WriteOnly);
        f.write("%Y-%m-%d\n%H:%M\n");
    }
    Open();
    // A workbook's three sheets, once, the first selected; again when the item is shown.
    Kind(1);
    dlg->Control<QRadioButton>(IDC_VT_FILE_EXCEL)->click();
    // Hands over the path as if it had been browsed for, without opening a file chooser.
    dlg->TakeBrowsedFile(LUMORA_VARTEXT_DATA "/sheets.xls");
    auto* sheets = dlg->Control<QComboBox>(IDC_VT_FILE_SHEET);
    EXPECT_EQ(sheets->count(), 3);
    EXPECT_EQ(sheets->currentIndex(), 0);
    dlg->OnAddItem();
    Kind(0);
    dlg->ItemList()->setCurrentRow(0);
    // Still three sheets and not six: showing the item fills the list anew instead of adding to
    // it.
    EXPECT_EQ(sheets->count(), 3);
    // isVisibleTo asks whether the box itself is hidden within the dialog, whether or not the
    // dialog is on screen.
    EXPECT_FALSE(dlg->Control<QCheckBox>(IDC_VT_FILE_WHOLE)->isVisibleTo(dlg.get()));

    // The style list shows samples; a format that is no line of the file leaves it alone.
    Kind(3);
    auto* style = dlg->Control<QComboBox>(IDC_VT_DATE_STYLE);
    ASSERT_EQ(style->count(), 2);
    style->setCurrentIndex(1);
    dlg->OnSelchangeDateStyle();
    // The list shows a sample, but the field gets the raw format from the file's second line.
    EXPECT_EQ(Edit(IDC_VT_DATE_FORMAT)->text(), "%H:%M");
    Edit(IDC_VT_DATE_FORMAT)->setText("%y");
    dlg->OnAddItem();
    // Row 1 is the "%y" item, as row 0 holds the workbook. Entry 0 is chosen first, so the check
    // below shows that selecting the item left the style list alone.
    style->setCurrentIndex(0);
    dlg->ItemList()->setCurrentRow(1);
    EXPECT_EQ(Edit(IDC_VT_DATE_FORMAT)->text(), "%y");
    EXPECT_EQ(style->currentIndex(), 0);

    // A port item at 4800 baud selects entry 5; 3 data bits keep the selection.
    auto port = std::make_unique<VX_CommPortText>();
    tagComPortTextData c;
    c.m_baudRate = 4800;
    c.m_dataBits = 3;
    c.m_portName = "/dev/ttyUSB9";
    port->SetData(c);
    // The call with null puts the group into its default state. The item's 3 data bits match no
    // entry, so the default "8" has to remain after the second call.
    dlg->ShowCommPortText(nullptr);
    dlg->ShowCommPortText(port.get());
    EXPECT_EQ(dlg->Control<QComboBox>(IDC_VT_COM_BAUD)->currentIndex(), 5);
    EXPECT_EQ(dlg->Control<QComboBox>(IDC_VT_COM_DATA_BITS)->currentText(), "8");
    // The stored port name is shown whether or not such a port exists on this machine.
    EXPECT_EQ(dlg->Control<QComboBox>(IDC_VT_COM_PORT)->currentText(), "/dev/ttyUSB9");

    // TCP defaults, and the keyboard count only with its check.
    Kind(6);
    EXPECT_EQ(Edit(IDC_VT_TCP_IP)->text(), "127.0.0.1");
    EXPECT_EQ(Edit(IDC_VT_TCP_PORT)->text(), "1000");
    EXPECT_EQ(Edit(IDC_VT_TCP_COMMAND)->text(), "TCP:Give me string!");
    Kind(4);
    EXPECT_FALSE(Edit(IDC_VT_KEY_COUNT)->isEnabled());
    dlg->Control<QCheckBox>(IDC_VT_KEY_COUNT_ON)->click();
    EXPECT_TRUE(Edit(IDC_VT_KEY_COUNT)->isEnabled());
    EXPECT_EQ(Edit(IDC_VT_KEY_PROMPT)->text(), QString::fromUtf8("请输入要加工的文本！"));
}

TEST_F(AutoText, WithoutThePeerModuleAPortOrTcpItemIsRefusedWithItsReason)
{
    // Set before the dialog is opened, so that its port list is already built without the module.
    SetHostModulePathForTest(QStringLiteral("/nonexistent/lumora-hosts.so"));
    Open();
    EXPECT_EQ(dlg->Control<QComboBox>(IDC_VT_COM_PORT)->count(), 1) << "only the stored port";
    for (int kind : {5, 6}) {
        messages.clear();
        Kind(kind);
        dlg->OnAddItem();
        EXPECT_EQ(dlg->ItemList()->count(), 0) << kind;
        ASSERT_EQ(messages.size(), 1) << kind;
        // arg("") takes the placeholder out of the message text, so the wording and the module's
        // path can be looked for separately.
        EXPECT_TRUE(messages[0].contains(GetLanguageText(IDS_VT_HOSTS_MISSING).arg("")) &&
                    messages[0].contains("/nonexistent/lumora-hosts.so"))
            << messages[0].toStdString();
    }
    // Other kinds do without it.
    AddFixed("A");
    EXPECT_EQ(dlg->ItemList()->count(), 1);
}

} // namespace

/*
 * Edits a list of text items on a private copy and gives the list to the document when the dialog
 * is accepted. Rows of the list widget and entries of m_items run in parallel, so each command
 * changes both. The kind combo and the stacked pages are kept in step by SelectKind. For each kind
 * with a page, a Make method turns the page's fields into a new item, and a Show method fills the
 * page from an item, or from defaults when given null. CheckFields runs before an item is added or
 * replaced.
 */
#include "AutoTextDlg.h"

#include "JumpMapDlg.h"

#include <document/LumoraDoc.h>
#include <resources/Resource.h>
#include <resources/VarTextIds.h>

#include <AppDirectory.h>
#include <HostPeers.h>
#include <LanguageText.h>
#include <LanguageUi.h>
#include <MessageBox.h>
#include <VX_CommPortText.h>
#include <VX_DateText.h>
#include <VX_FileText.h>
#include <VX_KeyboardText.h>
#include <VX_ReturnText.h>
#include <VX_SerialCount.h>
#include <VX_SerialText.h>
#include <VX_StaticText.h>
#include <VX_TcpIpText.h>
#include <VarTextFiles.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Maps the combo's position to a layout code, which numbers the pages. The two differ for the
// keyboard: position 4 has code 7, and no kind has code 4. The captions in kKindText follow the
// same order as this table, so both must be changed together.
constexpr int kLayoutOfKind[CAutoTextDlg::kKindCount] = {0, 1, 2, 3, 7, 5, 6};
constexpr unsigned kKindText[CAutoTextDlg::kKindCount] = {
    IDS_VT_FIXED, IDS_VT_FILE, IDS_VT_SERIAL, IDS_VT_DATE, IDS_VT_KEYBOARD, IDS_VT_COMPORT, IDS_VT_TCPIP};
const char* const kBauds[] = {"110",   "300",   "600",   "1200",  "2400",   "4800",   "9600",  "14400",
                              "19200", "38400", "56000", "57600", "115200", "128000", "256000"};
const char* const kParities[] = {"NO", "ODD", "EVEN", "MARK", "SPACE"};

// The reverse lookup: code 7 gives position 4. An unknown code, such as 4, gives position 0, the
// fixed text, so the result can be used as an index without another check.
int KindOfLayout(int code)
{
    for (int k = 0; k < CAutoTextDlg::kKindCount; ++k)
        if (kLayoutOfKind[k] == code)
            return k;
    return 0;
}

/// The range of a file text's line by its file kind (TXT, EXCEL).
constexpr int kMaxTxtLine = 1000000;
// The size of a sheet in the xls format: 65536 rows and 256 columns.
constexpr int kMaxXlsLine = 65536;
constexpr int kMaxXlsColumn = 256;
constexpr int kMaxMarksPerNumber = 10000;

} // namespace

int CAutoTextDlg::LayoutCode(int kind)
{
    // Gives -1 for a position outside the table, so a combo without a choice can be passed in
    // directly.
    return kind >= 0 && kind < kKindCount ? kLayoutOfKind[kind] : -1;
}

CAutoTextDlg::CAutoTextDlg(CLumoraDoc* doc, QWidget* parent)
    : QDialog(parent), m_doc(doc),
      m_dateFormatFile(
          QDir(QString::fromStdString(GetAppDirectory())).filePath(QStringLiteral("DateTextFormat.txt")))
{
    setProperty("dialogId", unsigned{IDD_AUTO_TEXT});
    // Builds the pages as well, so it has to run before the translation and before the number
    // systems are added to m_serialSystem, which BuildSerialPage creates. The position of a system
    // in that combo is what gets stored as the item's number system, so the string ids from
    // IDS_VT_BINARY to IDS_VT_CUSTOM must stay consecutive and in order.
    BuildListPart();
    TranslateDialog(this, IDD_AUTO_TEXT);
    // OnInitDialog: the number systems from the string table.
    for (unsigned id = IDS_VT_BINARY; id <= IDS_VT_CUSTOM; ++id)
        m_serialSystem->addItem(GetLanguageText(id));
}

CAutoTextDlg::~CAutoTextDlg() = default;

QLabel* CAutoTextDlg::Label(unsigned id, const char* text, QWidget* parent)
{
    return WithControlId(new QLabel(QString::fromUtf8(text), parent), id); // owned by parent
}

QLineEdit* CAutoTextDlg::Edit(unsigned id, QWidget* parent)
{
    auto* e = WithControlId(new QLineEdit(parent), id); // owned by parent
    // Caps what can be typed into a field at the longest text an item may have.
    e->setMaxLength(VX_VariableText::kMaxItemLength);
    return e;
}

// Lays out the item list at the left, the kind combo and the stacked pages at the right, and the
// commands below. The page builders run here, so the pages' fields exist once this returns.
void CAutoTextDlg::BuildListPart()
{
    auto* grid = new QGridLayout(this); // owned by the dialog
    m_list = WithControlId(new QListWidget(this), unsigned{IDC_VT_ITEMS});
    m_list->setMinimumWidth(200);
    grid->addWidget(m_list, 0, 0, 2, 1);
    auto* kindRow = new QHBoxLayout; // owned by the grid
    kindRow->addWidget(Label(IDC_VT_KIND_LABEL, "自动文字模式:", this));
    m_kind = WithControlId(new QComboBox(this), unsigned{IDC_VT_KIND});
    kindRow->addWidget(m_kind, 1);
    grid->addLayout(kindRow, 0, 1);
    m_pages = new QStackedWidget(this); // owned by the dialog
    grid->addWidget(m_pages, 1, 1);
    const struct
    {
        int code;
        QWidget* page;
    } pages[] = {{0, BuildFixedPage()},   {1, BuildFilePage()},     {2, BuildSerialPage()},
                 {3, BuildDatePage()},    {5, BuildCommPortPage()}, {6, BuildTcpIpPage()},
                 {7, BuildKeyboardPage()}};
    for (const auto& p : pages) {
        // Pages are found by layout code later on, not by their position in the stack.
        m_pageOfCode[p.code] = p.page;
        m_pages->addWidget(p.page);
    }
    auto* buttons = new QHBoxLayout; // owned by the grid
    const struct
    {
        unsigned id;
        const char* text;
        void (CAutoTextDlg::*handler)();
    } commands[] = {{IDC_VT_ADD, "新增", &CAutoTextDlg::OnAddItem},
                    {IDC_VT_DELETE, "删除", &CAutoTextDlg::OnDeleteItem},
                    {IDC_VT_UP, "向上", &CAutoTextDlg::OnItemUp},
                    {IDC_VT_DOWN, "向下", &CAutoTextDlg::OnItemDown},
                    {IDC_VT_MODIFY, "修改", &CAutoTextDlg::OnModifyItem},
                    {IDC_VT_NEW_LINE, "换行", &CAutoTextDlg::OnNewLine}};
    for (const auto& c : commands) {
        auto* b = WithControlId(new QPushButton(QString::fromUtf8(c.text), this), c.id);
        // In a QDialog, Enter presses an auto-default button. Switching that off for the buttons
        // keeps Enter in a text field from adding an item or closing the dialog.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        // The handler is copied into the lambda, because the table it comes from is gone when this
        // function returns.
        connect(b, &QPushButton::clicked, this, [this, h = c.handler] { (this->*h)(); });
    }
    buttons->addStretch(1);
    auto* ok = WithControlId(new QPushButton(QString::fromUtf8("确定"), this), unsigned{IDOK});
    auto* cancel = WithControlId(new QPushButton(QString::fromUtf8("取消"), this), unsigned{IDCANCEL});
    cancel->setAutoDefault(false);
    ok->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
    // Goes through the override of accept, which hands the items to the document; cancel runs the
    // plain reject and leaves the document alone.
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    // Selection, not the current row: the focus alone makes the first row current.
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { OnSelchangeItemList(); });
    // The activated signal comes from the user's choice and not from setCurrentIndex. SelectKind
    // can therefore set the combo while an item is shown without starting OnSelchangeKind, which
    // would replace the item's values with defaults.
    connect(m_kind, &QComboBox::activated, this, [this] { OnSelchangeKind(); });
}

namespace {

/// A group box with a grid; rows of (label, field) pairs are added by the caller.
QGridLayout* Group(QWidget* page, unsigned id, const char* title, QGroupBox** box = nullptr)
{
    auto* outer = new QVBoxLayout(page);                                            // owned by the page
    auto* group = WithControlId(new QGroupBox(QString::fromUtf8(title), page), id); // owned by the page
    outer->addWidget(group);
    outer->addStretch(1);
    if (box)
        *box = group;
    return new QGridLayout(group); // owned by the group
}

} // namespace

// The frame shared by the file, date, serial port and network pages: prefix above, a content box
// in the middle, suffix below. It sets the caller's two field pointers and returns the empty grid
// of the content box, which the caller fills with its own rows from row 0.
QGridLayout* CAutoTextDlg::AffixGroup(QWidget* page, const AffixIds& ids, const char* title,
                                      QLineEdit*& prefix, QLineEdit*& suffix)
{
    QGridLayout* g = Group(page, ids.group, title);
    auto* content = WithControlId(new QGroupBox(QString::fromUtf8("内容"), page), ids.content);
    g->addWidget(Label(ids.prefixLabel, "字首:", page), 0, 0);
    prefix = Edit(ids.prefix, page);
    g->addWidget(prefix, 0, 1);
    g->addWidget(content, 1, 0, 1, 2);
    g->addWidget(Label(ids.suffixLabel, "字尾:", page), 2, 0);
    suffix = Edit(ids.suffix, page);
    g->addWidget(suffix, 2, 1);
    return new QGridLayout(content); // owned by the box
}

QWidget* CAutoTextDlg::BuildFixedPage()
{
    auto* page = new QWidget(this); // owned by the stack
    QGridLayout* g = Group(page, IDC_VT_FIXED_GROUP, "固定文本");
    g->addWidget(Label(IDC_VT_FIXED_LABEL, "文本:", page), 0, 0);
    m_fixedText = Edit(IDC_VT_FIXED_TEXT, page);
    g->addWidget(m_fixedText, 0, 1);
    return page;
}

QWidget* CAutoTextDlg::BuildFilePage()
{
    auto* page = new QWidget(this); // owned by the stack
    QGridLayout* c = AffixGroup(page,
                                {IDC_VT_FILE_GROUP, IDC_VT_FILE_CONTENT, IDC_VT_FILE_PREFIX_LABEL,
                                 IDC_VT_FILE_PREFIX, IDC_VT_FILE_SUFFIX_LABEL, IDC_VT_FILE_SUFFIX},
                                "档案", m_filePrefix, m_fileSuffix);
    m_fileKindGroup = new QButtonGroup(page); // owned by the page
    auto* txt = WithControlId(new QRadioButton(QStringLiteral("TXT"), page), unsigned{IDC_VT_FILE_TXT});
    auto* excel = WithControlId(new QRadioButton(QStringLiteral("EXCEL"), page), unsigned{IDC_VT_FILE_EXCEL});
    // The button ids 0 and 1 are the file kinds that MakeFileText stores.
    m_fileKindGroup->addButton(txt, 0);
    m_fileKindGroup->addButton(excel, 1);
    c->addWidget(txt, 0, 0);
    c->addWidget(excel, 0, 1);
    c->addWidget(Label(IDC_VT_FILE_NAME_LABEL, "文件名", page), 1, 0);
    m_fileName = Edit(IDC_VT_FILE_NAME, page);
    c->addWidget(m_fileName, 1, 1);
    auto* browse =
        WithControlId(new QPushButton(QString::fromUtf8("选择"), page), unsigned{IDC_VT_FILE_BROWSE});
    browse->setAutoDefault(false);
    c->addWidget(browse, 1, 2);
    c->addWidget(Label(IDC_VT_FILE_SHEET_LABEL, "表名", page), 2, 0);
    m_fileSheet = WithControlId(new QComboBox(page), unsigned{IDC_VT_FILE_SHEET});
    c->addWidget(m_fileSheet, 2, 1);
    c->addWidget(Label(IDC_VT_FILE_LINE_LABEL, "行号", page), 3, 0);
    m_fileLine = Edit(IDC_VT_FILE_LINE, page);
    c->addWidget(m_fileLine, 3, 1);
    c->addWidget(Label(IDC_VT_FILE_COLUMN_LABEL, "列号", page), 4, 0);
    m_fileColumn = Edit(IDC_VT_FILE_COLUMN, page);
    c->addWidget(m_fileColumn, 4, 1);
    c->addWidget(Label(IDC_VT_FILE_INCREMENT_LABEL, "增量", page), 5, 0);
    m_fileIncrement = Edit(IDC_VT_FILE_INCREMENT, page);
    c->addWidget(m_fileIncrement, 5, 1);
    m_fileLoop =
        WithControlId(new QCheckBox(QString::fromUtf8("自动循环"), page), unsigned{IDC_VT_FILE_LOOP});
    m_fileWhole = WithControlId(new QCheckBox(QString::fromUtf8("每次读取整个文件"), page),
                                unsigned{IDC_VT_FILE_WHOLE});
    m_fileLineBreak = WithControlId(new QCheckBox(QString::fromUtf8("自动插入换行"), page),
                                    unsigned{IDC_VT_FILE_LINE_BREAK});
    c->addWidget(m_fileLoop, 6, 0, 1, 2);
    c->addWidget(m_fileWhole, 7, 0, 1, 2);
    c->addWidget(m_fileLineBreak, 8, 0, 1, 2);
    // These signals come from real clicks, so OnFileKind can check the button itself without being
    // called again.
    connect(txt, &QRadioButton::clicked, this, [this] { OnFileKind(0); });
    connect(excel, &QRadioButton::clicked, this, [this] { OnFileKind(1); });
    // The file filter follows the kind that is checked at the time of the click. A cancelled file
    // dialog returns an empty path, and the fields then stay as they are.
    connect(browse, &QPushButton::clicked, this, [this] {
        const bool excelKind = m_fileKindGroup->checkedId() == 1;
        const QString path = QFileDialog::getOpenFileName(this, QString(), m_fileName->text(),
                                                          excelKind ? QStringLiteral("xls Files(*.xls)")
                                                                    : QStringLiteral("txt Files(*.txt)"));
        if (!path.isEmpty())
            TakeBrowsedFile(path);
    });
    return page;
}

// The eight text fields are built from a table whose last column points to the member to set, so a
// new row needs just an entry and a member. Their order in the table is their order on the page.
QWidget* CAutoTextDlg::BuildSerialPage()
{
    auto* page = new QWidget(this); // owned by the stack
    QGridLayout* g = Group(page, IDC_VT_SERIAL_GROUP, "序列号设置内容");
    const struct
    {
        unsigned label, edit;
        const char* text;
        QLineEdit** field;
    } rows[] = {{IDC_VT_SERIAL_PREFIX_LABEL, IDC_VT_SERIAL_PREFIX, "字首:", &m_serialPrefix},
                {IDC_VT_SERIAL_SUFFIX_LABEL, IDC_VT_SERIAL_SUFFIX, "字尾:", &m_serialSuffix},
                {IDC_VT_SERIAL_START_LABEL, IDC_VT_SERIAL_START, "开始序号:", &m_serialStart},
                {IDC_VT_SERIAL_CURRENT_LABEL, IDC_VT_SERIAL_CURRENT, "当前序号:", &m_serialCurrent},
                {IDC_VT_SERIAL_MAXIMUM_LABEL, IDC_VT_SERIAL_MAXIMUM, "最大序号:", &m_serialMaximum},
                {IDC_VT_SERIAL_INCREMENT_LABEL, IDC_VT_SERIAL_INCREMENT, "序号增量:", &m_serialIncrement},
                {IDC_VT_SERIAL_MARKS_LABEL, IDC_VT_SERIAL_MARKS, "每个标刻次数:", &m_serialMarks},
                {IDC_VT_SERIAL_COUNT_LABEL, IDC_VT_SERIAL_COUNT, "当前标刻次数:", &m_serialCount}};
    int row = 0;
    for (const auto& r : rows) {
        g->addWidget(Label(r.label, r.text, page), row, 0);
        *r.field = Edit(r.edit, page);
        g->addWidget(*r.field, row++, 1, 1, 2);
    }
    g->addWidget(Label(IDC_VT_SERIAL_SYSTEM_LABEL, "跳号模式:", page), row, 0);
    m_serialSystem = WithControlId(new QComboBox(page), unsigned{IDC_VT_SERIAL_SYSTEM});
    g->addWidget(m_serialSystem, row, 1);
    m_serialCustom =
        WithControlId(new QPushButton(QString::fromUtf8("特殊进制"), page), unsigned{IDC_VT_SERIAL_CUSTOM});
    m_serialCustom->setAutoDefault(false);
    g->addWidget(m_serialCustom, row++, 2);
    m_serialFilterOn = WithControlId(new QCheckBox(QString::fromUtf8("过滤下列序列号"), page),
                                     unsigned{IDC_VT_SERIAL_FILTER_ON});
    g->addWidget(m_serialFilterOn, row++, 0, 1, 3);
    m_serialFilter = Edit(IDC_VT_SERIAL_FILTER, page);
    g->addWidget(m_serialFilter, row++, 0, 1, 3);
    auto* reset =
        WithControlId(new QGroupBox(QStringLiteral("Reset"), page), unsigned{IDC_VT_SERIAL_RESET_GROUP});
    auto* r = new QHBoxLayout(reset); // owned by the box
    m_serialResetOn = WithControlId(new QCheckBox(reset), unsigned{IDC_VT_SERIAL_RESET_ON});
    r->addWidget(m_serialResetOn);
    // Makes one part of the reset time, with both ends of its range allowed.
    const auto spin = [&](unsigned id, int most) {
        auto* s = WithControlId(new QSpinBox(reset), id); // owned by the box
        s->setRange(0, most);
        s->setWrapping(true); // 23 goes on to 0 upward, 0 to 23 downward
        return s;
    };
    m_resetHour = spin(IDC_VT_SERIAL_RESET_HOUR, 23);
    m_resetMinute = spin(IDC_VT_SERIAL_RESET_MINUTE, 59);
    m_resetSecond = spin(IDC_VT_SERIAL_RESET_SECOND, 59);
    r->addWidget(m_resetHour);
    r->addWidget(new QLabel(QStringLiteral(":"), reset)); // owned by the box
    r->addWidget(m_resetMinute);
    r->addWidget(new QLabel(QStringLiteral(":"), reset)); // owned by the box
    r->addWidget(m_resetSecond);
    g->addWidget(reset, row, 0, 1, 3);
    // Fires when the user picks a system, not when ShowSerialText sets the combo. That difference
    // keeps a stored item's digit table and maximum from being replaced while it is being shown.
    connect(m_serialSystem, &QComboBox::activated, this, [this] { OnSelchangeRadix(); });
    connect(m_serialCustom, &QPushButton::clicked, this, [this] { OnCustomRadix(); });
    // Clicks alone arrive here, so code that sets the check boxes has to call EnableSerialFields
    // afterwards, as ShowSerialText does.
    connect(m_serialFilterOn, &QCheckBox::clicked, this, [this] { EnableSerialFields(); });
    connect(m_serialResetOn, &QCheckBox::clicked, this, [this] { EnableSerialFields(); });
    return page;
}

// The style combo offers sample dates, while the field below it holds the pattern itself. Picking
// a sample copies its pattern into the field, where it can still be edited.
QWidget* CAutoTextDlg::BuildDatePage()
{
    auto* page = new QWidget(this); // owned by the stack
    QGridLayout* c = AffixGroup(page,
                                {IDC_VT_DATE_GROUP, IDC_VT_DATE_CONTENT, IDC_VT_DATE_PREFIX_LABEL,
                                 IDC_VT_DATE_PREFIX, IDC_VT_DATE_SUFFIX_LABEL, IDC_VT_DATE_SUFFIX},
                                "时间日期", m_datePrefix, m_dateSuffix);
    c->addWidget(Label(IDC_VT_DATE_STYLE_LABEL, "样式：", page), 0, 0);
    m_dateStyle = WithControlId(new QComboBox(page), unsigned{IDC_VT_DATE_STYLE});
    c->addWidget(m_dateStyle, 0, 1);
    c->addWidget(Label(IDC_VT_DATE_FORMAT_LABEL, "自定日期格式：", page), 1, 0);
    m_dateFormat = Edit(IDC_VT_DATE_FORMAT, page);
    c->addWidget(m_dateFormat, 1, 1);
    connect(m_dateStyle, &QComboBox::activated, this, [this] { OnSelchangeDateStyle(); });
    return page;
}

// The combos are created empty here. FillCommPortLists fills them when the dialog is first shown.
QWidget* CAutoTextDlg::BuildCommPortPage()
{
    auto* page = new QWidget(this); // owned by the stack
    QGridLayout* c = AffixGroup(page,
                                {IDC_VT_COM_GROUP, IDC_VT_COM_CONTENT, IDC_VT_COM_PREFIX_LABEL,
                                 IDC_VT_COM_PREFIX, IDC_VT_COM_SUFFIX_LABEL, IDC_VT_COM_SUFFIX},
                                "串口通讯", m_comPrefix, m_comSuffix);
    const struct
    {
        unsigned label, combo;
        const char* text;
        QComboBox** field;
    } combos[] = {{IDC_VT_COM_PORT_LABEL, IDC_VT_COM_PORT, "端口:", &m_comPort},
                  {IDC_VT_COM_BAUD_LABEL, IDC_VT_COM_BAUD, "波特率:", &m_comBaud},
                  {IDC_VT_COM_DATA_BITS_LABEL, IDC_VT_COM_DATA_BITS, "数据位:", &m_comDataBits},
                  {IDC_VT_COM_STOP_BITS_LABEL, IDC_VT_COM_STOP_BITS, "停止位:", &m_comStopBits},
                  {IDC_VT_COM_PARITY_LABEL, IDC_VT_COM_PARITY, "奇偶校验:", &m_comParity}};
    int row = 0;
    for (const auto& r : combos) {
        c->addWidget(Label(r.label, r.text, page), row, 0);
        *r.field = WithControlId(new QComboBox(page), r.combo);
        c->addWidget(*r.field, row++, 1);
    }
    c->addWidget(Label(IDC_VT_COM_COMMAND_LABEL, "命令:", page), row, 0);
    m_comCommand = Edit(IDC_VT_COM_COMMAND, page);
    c->addWidget(m_comCommand, row++, 1);
    m_comUnicode =
        WithControlId(new QCheckBox(QStringLiteral("Unicode"), page), unsigned{IDC_VT_COM_UNICODE});
    c->addWidget(m_comUnicode, row, 0, 1, 2);
    return page;
}

// The address is a plain text field without a mask; MakeTcpIpText has it parsed when the item is
// built.
QWidget* CAutoTextDlg::BuildTcpIpPage()
{
    auto* page = new QWidget(this); // owned by the stack
    QGridLayout* c = AffixGroup(page,
                                {IDC_VT_TCP_GROUP, IDC_VT_TCP_CONTENT, IDC_VT_TCP_PREFIX_LABEL,
                                 IDC_VT_TCP_PREFIX, IDC_VT_TCP_SUFFIX_LABEL, IDC_VT_TCP_SUFFIX},
                                "网口通讯", m_tcpPrefix, m_tcpSuffix);
    c->addWidget(Label(IDC_VT_TCP_IP_LABEL, "IP地址:", page), 0, 0);
    m_tcpIp = Edit(IDC_VT_TCP_IP, page);
    m_tcpIp->setInputMask(QString());
    c->addWidget(m_tcpIp, 0, 1);
    c->addWidget(Label(IDC_VT_TCP_PORT_LABEL, "端口:", page), 1, 0);
    m_tcpPort = Edit(IDC_VT_TCP_PORT, page);
    c->addWidget(m_tcpPort, 1, 1);
    c->addWidget(Label(IDC_VT_TCP_COMMAND_LABEL, "命令:", page), 2, 0);
    m_tcpCommand = Edit(IDC_VT_TCP_COMMAND, page);
    c->addWidget(m_tcpCommand, 2, 1);
    m_tcpUnicode =
        WithControlId(new QCheckBox(QStringLiteral("Unicode"), page), unsigned{IDC_VT_TCP_UNICODE});
    c->addWidget(m_tcpUnicode, 3, 0, 1, 2);
    return page;
}

// Has its own rows instead of AffixGroup, with the prompt and the count between prefix and suffix.
QWidget* CAutoTextDlg::BuildKeyboardPage()
{
    auto* page = new QWidget(this); // owned by the stack
    QGridLayout* g = Group(page, IDC_VT_KEY_GROUP, "键盘输入");
    g->addWidget(Label(IDC_VT_KEY_PREFIX_LABEL, "字首:", page), 0, 0);
    m_keyPrefix = Edit(IDC_VT_KEY_PREFIX, page);
    g->addWidget(m_keyPrefix, 0, 1);
    g->addWidget(Label(IDC_VT_KEY_PROMPT_LABEL, "提示:", page), 1, 0);
    m_keyPrompt = Edit(IDC_VT_KEY_PROMPT, page);
    g->addWidget(m_keyPrompt, 1, 1);
    m_keyCountOn =
        WithControlId(new QCheckBox(QString::fromUtf8("有效字符数"), page), unsigned{IDC_VT_KEY_COUNT_ON});
    g->addWidget(m_keyCountOn, 2, 0);
    m_keyCount = Edit(IDC_VT_KEY_COUNT, page);
    g->addWidget(m_keyCount, 2, 1);
    g->addWidget(Label(IDC_VT_KEY_SUFFIX_LABEL, "字尾:", page), 3, 0);
    m_keySuffix = Edit(IDC_VT_KEY_SUFFIX, page);
    g->addWidget(m_keySuffix, 3, 1);
    // Follows clicks; ShowKeyboardText sets the enabled state itself, since setChecked does not
    // raise this signal.
    connect(m_keyCountOn, &QCheckBox::clicked, this,
            [this] { m_keyCount->setEnabled(m_keyCountOn->isChecked()); });
    return page;
}

// --- opening ---

void CAutoTextDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can be shown again after it was hidden. Loading a second time would throw away the
    // edits made so far, so the work below is done at the first showing.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // The kinds must be in the combo before the first Show call, because SelectKind sets the
    // combo's current entry.
    m_kind->clear();
    for (unsigned id : kKindText)
        m_kind->addItem(GetLanguageText(id));
    ShowStaticText(nullptr);
    LoadItemsFromSelection();
    LoadDateFormats();
    // The port lists have to be filled before ShowCommPortText chooses entries in them.
    FillCommPortLists(QString());
    ShowCommPortText(nullptr);
    // ShowCommPortText has switched the dialog to the serial port page, so the fixed text page is
    // brought back as the one the user sees first.
    ShowStaticText(nullptr);
}

void CAutoTextDlg::LoadItemsFromSelection()
{
    // The items are copied, so adding, moving or deleting here does not reach the document before
    // accept. Without a document, or when it returns no list, the dialog starts with an empty one.
    m_items.clear();
    m_list->clear();
    if (!m_doc)
        return;
    if (const VX_VariableTextList* items = m_doc->GetVariableTextProperty())
        m_items = CopyVariableTextList(*items);
    for (const auto& item : m_items)
        m_list->addItem(Caption(*item));
}

// Adds one sample for each format in the file, in file order. OnSelchangeDateStyle and
// ShowDateText depend on entry i standing for format i. The time is taken once so that the samples
// all show the same moment.
void CAutoTextDlg::LoadDateFormats()
{
    m_dateStyle->clear();
    const QDateTime now = QDateTime::currentDateTime();
    for (const QString& format : VarTextFiles::ReadDateFormats(m_dateFormatFile))
        m_dateStyle->addItem(VX_DateText::FormatToString(format, now));
}

// The port list is rebuilt on each call. A stored port that the module does not report goes in
// front, so it can still be chosen.
void CAutoTextDlg::FillCommPortLists(const QString& storedPort)
{
    m_comPort->clear();
    // Without the module only the stored port is offered (an item is refused at its adding).
    QString why;
    const HostModule* hosts = LoadHostModule(why);
    QStringList ports = hosts ? hosts->m_serialPorts() : QStringList();
    if (!storedPort.isEmpty() && !ports.contains(storedPort))
        ports.prepend(storedPort);
    m_comPort->addItems(ports);
    m_comPort->setEditable(true); // a port not plugged in now can still be named
    // The other lists do not depend on the machine and are filled once. Their order matters: stop
    // bits and parity are stored as positions in these lists.
    if (m_comBaud->count() == 0) {
        for (const char* b : kBauds)
            m_comBaud->addItem(QString::fromLatin1(b));
        m_comDataBits->addItems({QStringLiteral("7"), QStringLiteral("8")});
        m_comStopBits->addItems({QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2")});
        for (const char* p : kParities)
            m_comParity->addItem(QString::fromLatin1(p));
    }
}

// --- list ---

QString CAutoTextDlg::Caption(const VX_VariableText& item)
{
    return VX_ItemCaption(item);
}

// Finds the code of the visible page by comparing pointers. The null test skips codes without a
// page, such as 4; -1 means that no known page is showing.
int CAutoTextDlg::ShownLayout() const
{
    for (int code = 0; code < 8; ++code)
        if (m_pageOfCode[code] && m_pages->currentWidget() == m_pageOfCode[code])
            return code;
    return -1;
}

// Sets the combo and the page together so that they cannot disagree. The kind is used as an index
// without a check, so it must lie from 0 to kKindCount - 1; the Show methods get it from
// KindOfLayout, which guarantees that.
void CAutoTextDlg::SelectKind(int kind)
{
    m_kind->setCurrentIndex(kind);
    m_pages->setCurrentWidget(m_pageOfCode[kLayoutOfKind[kind]]);
}

// Builds an item from the fields of the given kind. Null means that no item could be made; the
// Make methods that fail have shown a message by then, so callers just stop.
std::unique_ptr<VX_VariableText> CAutoTextDlg::MakeItem(int kind)
{
    switch (kind) {
    case 0:
        return MakeStaticText();
    case 1:
        return MakeFileText();
    case 2:
        return MakeSerialText();
    case 3:
        return MakeDateText();
    case 4:
        return MakeKeyboardText();
    case 5:
    case 6: {
        QString why;
        // Serial port and network items need the host module. It is tested before their fields are
        // read, and the user is told the reason when it cannot be loaded.
        if (!LoadHostModule(why)) {
            AfxMessageBox(GetLanguageText(IDS_VT_HOSTS_MISSING).arg(why));
            return nullptr;
        }
        return kind == 5 ? MakeCommPortText() : MakeTcpIpText();
    }
    default:
        return nullptr;
    }
}

// Adds at the end, not after the selected row. The list row and the item are appended together,
// and nothing changes when a check or the making fails.
void CAutoTextDlg::OnAddItem()
{
    if (!CheckFields())
        return;
    std::unique_ptr<VX_VariableText> item = MakeItem(m_kind->currentIndex());
    if (!item)
        return;
    m_list->addItem(Caption(*item));
    m_items.push_back(std::move(item));
}

// Replaces the selected item with a new one built from the visible fields rather than altering it.
// The kind may differ from the old item's: with a line break selected, the row becomes an item of
// the kind the combo shows.
void CAutoTextDlg::OnModifyItem()
{
    if (!CheckFields())
        return;
    const int row = m_list->currentRow();
    if (row < 0 || row >= static_cast<int>(m_items.size()))
        return;
    std::unique_ptr<VX_VariableText> item = MakeItem(m_kind->currentIndex());
    if (!item)
        return;
    // The caption is taken while the pointer still holds the item; the move on the next line
    // empties it. That assignment also destroys the item that stood there before.
    m_list->item(row)->setText(Caption(*item));
    m_items[static_cast<size_t>(row)] = std::move(item);
    m_list->setCurrentRow(row);
}

void CAutoTextDlg::OnDeleteItem()
{
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    // takeItem passes ownership of the row to the caller, so the row has to be deleted here.
    delete m_list->takeItem(row);
    if (row < static_cast<int>(m_items.size()))
        m_items.erase(m_items.begin() + row);
}

void CAutoTextDlg::OnItemUp()
{
    const int row = m_list->currentRow();
    if (row < 1 || row >= static_cast<int>(m_items.size()))
        return;
    // The items are swapped before the rows, so the selection change raised by setCurrentRow finds
    // the moved item at its new place.
    std::swap(m_items[static_cast<size_t>(row)], m_items[static_cast<size_t>(row - 1)]);
    // The row is taken out before the insertion happens. Moving row 2 of A, B, C up takes C out,
    // leaving A, B, and inserts it at 1: A, C, B.
    m_list->insertItem(row - 1, m_list->takeItem(row));
    m_list->setCurrentRow(row - 1);
}

void CAutoTextDlg::OnItemDown()
{
    const int row = m_list->currentRow();
    // The last row has nothing below it to change places with.
    if (row < 0 || row + 1 >= m_list->count() || row + 1 >= static_cast<int>(m_items.size()))
        return;
    std::swap(m_items[static_cast<size_t>(row)], m_items[static_cast<size_t>(row + 1)]);
    // The position counts in the list without the taken row: moving row 0 of A, B, C down leaves
    // B, C, and inserting at 1 gives B, A, C.
    m_list->insertItem(row + 1, m_list->takeItem(row));
    m_list->setCurrentRow(row + 1);
}

// A line break has no fields, so there is nothing to check; it goes to the end of the list.
void CAutoTextDlg::OnNewLine()
{
    auto item = std::make_unique<VX_ReturnText>();
    m_list->addItem(Caption(*item));
    m_items.push_back(std::move(item));
}

// Shows the selected item on the page of its type. This overwrites what was typed in that page's
// fields, so changes reach an item just through OnModifyItem. The casts rely on GetType naming the
// item's real class.
void CAutoTextDlg::OnSelchangeItemList()
{
    const int row = m_list->currentRow();
    if (row < 0 || row >= static_cast<int>(m_items.size()))
        return;
    const VX_VariableText* item = m_items[static_cast<size_t>(row)].get();
    switch (item->GetType()) {
    case VariableTextType::Static:
        ShowStaticText(static_cast<const VX_StaticText*>(item));
        break;
    case VariableTextType::File:
        ShowFileText(static_cast<const VX_FileText*>(item));
        break;
    case VariableTextType::Serial:
        ShowSerialText(static_cast<const VX_SerialText*>(item));
        break;
    case VariableTextType::Date:
        ShowDateText(static_cast<const VX_DateText*>(item));
        break;
    case VariableTextType::CommPort:
        ShowCommPortText(static_cast<const VX_CommPortText*>(item));
        break;
    case VariableTextType::TcpIp:
        ShowTcpIpText(static_cast<const VX_TcpIpText*>(item));
        break;
    case VariableTextType::Keyboard:
        ShowKeyboardText(static_cast<const VX_KeyboardText*>(item));
        break;
    default:
        break; // a line break keeps the group that was shown
    }
}

// Picking a kind opens its page with default values, which is what the null argument stands for.
// Text typed there earlier is replaced.
void CAutoTextDlg::OnSelchangeKind()
{
    switch (m_kind->currentIndex()) {
    case 0:
        ShowStaticText(nullptr);
        break;
    case 1:
        ShowFileText(nullptr);
        break;
    case 2:
        ShowSerialText(nullptr);
        break;
    case 3:
        ShowDateText(nullptr);
        break;
    case 4:
        ShowKeyboardText(nullptr);
        break;
    case 5:
        ShowCommPortText(nullptr);
        break;
    case 6:
        ShowTcpIpText(nullptr);
        break;
    default:
        break;
    }
}

void CAutoTextDlg::accept()
{
    // This is the point where the edits reach the document. The document is given the whole list,
    // including an empty one when all the items were deleted.
    if (m_doc)
        m_doc->SetVariableTextProperty(m_items);
    m_items.clear();
    QDialog::accept();
}

// --- checks ---

QString CAutoTextDlg::LabelText(unsigned labelId) const
{
    // An id without a matching label gives an empty text rather than a failure.
    const QLabel* label = Control<QLabel>(labelId);
    return label ? label->text() : QString();
}

// Returns false in any case, so a failed check can report and leave in one statement. For the
// network port the message ends in "1--65535".
bool CAutoTextDlg::RangeMessage(unsigned labelId, long long low, long long high)
{
    AfxMessageBox(QString::asprintf("%s %s%lld--%lld", LabelText(labelId).toUtf8().constData(),
                                    GetLanguageText(IDS_RANGE_IS).toUtf8().constData(), low, high));
    return false;
}

// Reads a whole number in decimal; blanks around it are ignored. Empty text, letters and numbers
// too large for an int, such as 3000000000, give a message, put the focus in the field and return
// false. The value is 0 after a failure, and limits are left to the caller.
bool CAutoTextDlg::ReadInt(QLineEdit* edit, unsigned labelId, int& value)
{
    bool ok = false;
    value = edit->text().trimmed().toInt(&ok);
    if (ok)
        return true;
    AfxMessageBox(GetLanguageText(IDS_VT_NOT_A_NUMBER).arg(LabelText(labelId), edit->text()));
    edit->setFocus();
    return false;
}

// Checks the fields of the kind in the combo before an item is built from them. Kinds without a
// case here have no numeric limits to check at this point and pass. The values read are thrown
// away; the Make methods read them again.
bool CAutoTextDlg::CheckFields()
{
    int v = 0;
    switch (m_kind->currentIndex()) {
    case 1: {
        const bool excel = m_fileKindGroup->checkedId() == 1;
        if (!ReadInt(m_fileLine, IDC_VT_FILE_LINE_LABEL, v))
            return false;
        if (v < 1 || v > (excel ? kMaxXlsLine : kMaxTxtLine))
            return RangeMessage(IDC_VT_FILE_LINE_LABEL, 1, excel ? kMaxXlsLine : kMaxTxtLine);
        // The column field is hidden for a text file, so it is not checked there.
        if (excel) {
            if (!ReadInt(m_fileColumn, IDC_VT_FILE_COLUMN_LABEL, v))
                return false;
            if (v < 1 || v > kMaxXlsColumn)
                return RangeMessage(IDC_VT_FILE_COLUMN_LABEL, 1, kMaxXlsColumn);
        }
        // The increment has no limits: zero and negative numbers are accepted.
        return ReadInt(m_fileIncrement, IDC_VT_FILE_INCREMENT_LABEL, v);
    }
    case 2: {
        int marks = 0;
        if (!ReadInt(m_serialMarks, IDC_VT_SERIAL_MARKS_LABEL, marks))
            return false;
        if (marks < 1 || marks > kMaxMarksPerNumber)
            return RangeMessage(IDC_VT_SERIAL_MARKS_LABEL, 1, kMaxMarksPerNumber);
        if (!ReadInt(m_serialCount, IDC_VT_SERIAL_COUNT_LABEL, v))
            return false;
        // The count runs from 0 to one less than the marks for each number. With 5 marks the
        // counts 0 to 4 are allowed; with 1 mark just 0. The marks are checked first because this
        // limit is derived from them.
        if (v < 0 || v > marks - 1)
            return RangeMessage(IDC_VT_SERIAL_COUNT_LABEL, 0, marks - 1);
        return ReadInt(m_serialIncrement, IDC_VT_SERIAL_INCREMENT_LABEL, v);
    }
    case 4:
        // The count matters when its box is ticked, so its limits are not checked otherwise.
        if (!m_keyCountOn->isChecked())
            return true;
        if (!ReadInt(m_keyCount, IDC_VT_KEY_COUNT_ON, v))
            return false;
        if (v < 1 || v > VX_VariableText::kMaxItemLength)
            return RangeMessage(IDC_VT_KEY_COUNT_ON, 1, VX_VariableText::kMaxItemLength);
        return true;
    case 6:
        if (!ReadInt(m_tcpPort, IDC_VT_TCP_PORT_LABEL, v))
            return false;
        if (v < 1 || v > 65535)
            return RangeMessage(IDC_VT_TCP_PORT_LABEL, 1, 65535);
        return true;
    default:
        return true;
    }
}

// --- fixed text ---

std::unique_ptr<VX_VariableText> CAutoTextDlg::MakeStaticText()
{
    return std::make_unique<VX_StaticText>(m_fixedText->text());
}

void CAutoTextDlg::ShowStaticText(const VX_StaticText* item)
{
    // The kind goes through KindOfLayout in the Show methods, so they name a layout code and do
    // not depend on the order of the combo.
    SelectKind(KindOfLayout(0));
    m_fixedText->setText(item ? item->GetText() : QString());
}

// --- file text ---

void CAutoTextDlg::OnFileKind(int kind)
{
    // Takes 0 for a text file and 1 for a sheet. It is called for clicks and by ShowFileText, so
    // the radio button is set here for both cases.
    m_fileKind = kind;
    m_fileKindGroup->button(kind)->setChecked(true);
    const bool excel = kind == 1;
    // TXT hides the column and the sheet; EXCEL hides "read the whole file".
    for (QWidget* w : std::initializer_list<QWidget*>{m_fileColumn, Control<QLabel>(IDC_VT_FILE_COLUMN_LABEL),
                                                      m_fileSheet, Control<QLabel>(IDC_VT_FILE_SHEET_LABEL)})
        w->setVisible(excel);
    m_fileWhole->setVisible(!excel);
}

void CAutoTextDlg::TakeBrowsedFile(const QString& path)
{
    m_fileName->setText(path);
    if (m_fileKindGroup->checkedId() == 1) {
        m_fileSheet->clear();
        m_fileSheet->addItems(VarTextFiles::GetSheetsName(path));
        if (m_fileSheet->count() > 0)
            m_fileSheet->setCurrentIndex(0);
    }
    m_fileLine->setText(QStringLiteral("1"));
    m_fileColumn->setText(QStringLiteral("1"));
    m_fileIncrement->setText(QStringLiteral("1"));
}

std::unique_ptr<VX_VariableText> CAutoTextDlg::MakeFileText()
{
    tagFileTextData d;
    // A group with no checked button reports -1, which is stored as 0, a text file.
    d.m_fileKind = static_cast<std::uint8_t>(std::max(0, m_fileKindGroup->checkedId()));
    if (!ReadInt(m_fileLine, IDC_VT_FILE_LINE_LABEL, d.m_line) ||
        !ReadInt(m_fileIncrement, IDC_VT_FILE_INCREMENT_LABEL, d.m_increment))
        return nullptr;
    // For a text file the column keeps the record's default, since its field is hidden and might
    // hold anything.
    if (d.m_fileKind == 1 && !ReadInt(m_fileColumn, IDC_VT_FILE_COLUMN_LABEL, d.m_column))
        return nullptr;
    // An empty sheet list has the position -1; it is stored as sheet 0.
    d.m_sheetIndex = std::max(0, m_fileSheet->currentIndex());
    d.m_autoLoop = m_fileLoop->isChecked();
    d.m_wholeFile = m_fileWhole->isChecked();
    d.m_autoLineBreak = m_fileLineBreak->isChecked();
    d.m_prefix = m_filePrefix->text();
    d.m_suffix = m_fileSuffix->text();
    d.m_fileName = m_fileName->text();
    auto item = std::make_unique<VX_FileText>();
    item->SetData(d);
    return item;
}

void CAutoTextDlg::ShowFileText(const VX_FileText* item)
{
    SelectKind(KindOfLayout(1));
    // The record's own defaults are what a new item starts with; an existing item overwrites them.
    tagFileTextData d;
    if (item)
        item->GetData(d);
    m_fileLine->setText(QString::number(d.m_line));
    m_fileColumn->setText(QString::number(d.m_column));
    m_fileIncrement->setText(QString::number(d.m_increment));
    m_fileLoop->setChecked(d.m_autoLoop);
    m_fileWhole->setChecked(d.m_wholeFile);
    m_fileLineBreak->setChecked(d.m_autoLineBreak);
    m_filePrefix->setText(d.m_prefix);
    m_fileSuffix->setText(d.m_suffix);
    m_fileName->setText(d.m_fileName);
    m_fileSheet->clear();
    if (d.m_fileKind == 1) {
        // The names come from the file itself, so they must be listed before the stored sheet can
        // be chosen. A stored position past the end of the list is not applied.
        m_fileSheet->addItems(VarTextFiles::GetSheetsName(d.m_fileName));
        if (d.m_sheetIndex < m_fileSheet->count())
            m_fileSheet->setCurrentIndex(d.m_sheetIndex);
    }
    // Sets the radio button and shows or hides the fields for this kind; a stored kind other than
    // 1 counts as a text file.
    OnFileKind(d.m_fileKind == 1 ? 1 : 0);
}

// --- serial number ---

bool CAutoTextDlg::ReadDigits(QLineEdit* edit, unsigned labelId, std::vector<std::uint8_t>& digits,
                              bool filter)
{
    // Parses a field with the current digit table, either as one number or as a filter. The result
    // is handed over just on success; otherwise the message quotes the part that could not be read
    // and the field gets the focus.
    QString bad;
    std::optional<SerialCount::Digits> parsed =
        filter ? SerialCount::ParseFilter(edit->text(), m_digitTable, &bad)
               : SerialCount::ParseNumber(edit->text(), m_digitTable, &bad);
    if (!parsed) {
        // The filter field has no label of its own, so its caller passes 0 and the message uses
        // the caption of the filter's check box.
        const QString caption = labelId ? LabelText(labelId) : m_serialFilterOn->text();
        AfxMessageBox(GetLanguageText(IDS_VT_NOT_A_NUMBER).arg(caption, bad));
        edit->setFocus();
        return false;
    }
    digits = std::move(*parsed);
    return true;
}

std::unique_ptr<VX_VariableText> CAutoTextDlg::MakeSerialText()
{
    tagSerialTextData d;
    // The table is checked before the digits are parsed, because all four digit fields are read
    // through it.
    const QString why = SerialCount::CheckDigitTable(m_digitTable);
    if (!why.isEmpty()) {
        AfxMessageBox(GetLanguageText(IDS_VT_BAD_DIGITS).arg(why));
        return nullptr;
    }
    d.m_numberSystem = static_cast<std::uint8_t>(std::max(0, m_serialSystem->currentIndex()));
    if (!ReadInt(m_serialIncrement, IDC_VT_SERIAL_INCREMENT_LABEL, d.m_increment) ||
        !ReadInt(m_serialMarks, IDC_VT_SERIAL_MARKS_LABEL, d.m_marksPerNumber) ||
        !ReadInt(m_serialCount, IDC_VT_SERIAL_COUNT_LABEL, d.m_currentMarkCount))
        return nullptr;
    // The table is stored with the item: the digits below have meaning just together with the
    // table they were parsed with.
    d.m_digitTable = m_digitTable;
    if (!ReadDigits(m_serialStart, IDC_VT_SERIAL_START_LABEL, d.m_startDigits) ||
        !ReadDigits(m_serialCurrent, IDC_VT_SERIAL_CURRENT_LABEL, d.m_currentDigits) ||
        !ReadDigits(m_serialMaximum, IDC_VT_SERIAL_MAXIMUM_LABEL, d.m_maximumDigits) ||
        !ReadDigits(m_serialFilter, 0, d.m_filterDigits, true))
        return nullptr;
    d.m_prefix = m_serialPrefix->text();
    d.m_suffix = m_serialSuffix->text();
    d.m_filterOn = m_serialFilterOn->isChecked();
    // An empty field means that the number has no maximum. ShowSerialText shows an empty field for
    // such an item, so the setting survives showing and modifying.
    d.m_hasMaximum = !m_serialMaximum->text().isEmpty();
    d.m_dailyReset = m_serialResetOn->isChecked();
    // The date fields hold the day the item was built: today's reset counts as done.
    const QDateTime now = QDateTime::currentDateTime();
    d.m_resetTime.m_year = static_cast<std::uint16_t>(now.date().year());
    d.m_resetTime.m_month = static_cast<std::uint16_t>(now.date().month());
    d.m_resetTime.m_day = static_cast<std::uint16_t>(now.date().day());
    // Qt counts Monday as 1 and Sunday as 7. The remainder turns Sunday into 0 and leaves the
    // other days alone, which gives a week numbered from Sunday 0 to Saturday 6.
    d.m_resetTime.m_dayOfWeek = static_cast<std::uint16_t>(now.date().dayOfWeek() % 7);
    d.m_resetTime.m_hour = static_cast<std::uint16_t>(m_resetHour->value());
    d.m_resetTime.m_minute = static_cast<std::uint16_t>(m_resetMinute->value());
    d.m_resetTime.m_second = static_cast<std::uint16_t>(m_resetSecond->value());
    auto item = std::make_unique<VX_SerialText>();
    item->SetData(d);
    return item;
}

void CAutoTextDlg::ShowSerialText(const VX_SerialText* item)
{
    SelectKind(KindOfLayout(2));
    tagSerialTextData d;
    if (item) {
        item->GetData(d);
    } else {
        // A new item starts with the maximum digits 9, 9, 9, 9 and the digit table of system 2.
        d.m_maximumDigits = {9, 9, 9, 9};
        d.m_digitTable = SerialCount::BuildDigitSet(2);
    }
    // The table has to be in place before the ToText calls below, and it stays as the one that
    // later edits of this page are parsed with.
    m_digitTable = d.m_digitTable;
    m_serialIncrement->setText(QString::number(d.m_increment));
    m_serialMarks->setText(QString::number(d.m_marksPerNumber));
    m_serialCount->setText(QString::number(d.m_currentMarkCount));
    m_serialStart->setText(SerialCount::ToText(d.m_startDigits, m_digitTable));
    m_serialCurrent->setText(SerialCount::ToText(d.m_currentDigits, m_digitTable));
    m_serialMaximum->setText(d.m_hasMaximum ? SerialCount::ToText(d.m_maximumDigits, m_digitTable)
                                            : QString());
    m_serialFilter->setText(SerialCount::FilterToText(d.m_filterDigits, m_digitTable));
    m_serialPrefix->setText(d.m_prefix);
    m_serialSuffix->setText(d.m_suffix);
    // Stored times are limited to the ranges of the boxes: an hour of 30 would be shown as 23.
    m_resetHour->setValue(std::min<int>(d.m_resetTime.m_hour, 23));
    m_resetMinute->setValue(std::min<int>(d.m_resetTime.m_minute, 59));
    m_resetSecond->setValue(std::min<int>(d.m_resetTime.m_second, 59));
    m_serialFilterOn->setChecked(d.m_filterOn);
    m_serialResetOn->setChecked(d.m_dailyReset);
    // A system number past the list is shown as the custom one. Setting the combo from code does
    // not start OnSelchangeRadix, so the stored table and maximum remain.
    m_serialSystem->setCurrentIndex(std::min<int>(d.m_numberSystem, SerialCount::kCustomSystem));
    // Comes last because it reads the combo and the check boxes that were set just above.
    EnableSerialFields();
}

// Works from the present state of the controls, so it can be called after any change. The custom
// button belongs to the custom system, the time boxes to the reset option and the filter field to
// its check box.
void CAutoTextDlg::EnableSerialFields()
{
    m_serialCustom->setEnabled(m_serialSystem->currentIndex() == SerialCount::kCustomSystem);
    for (QSpinBox* s : {m_resetHour, m_resetMinute, m_resetSecond})
        s->setEnabled(m_serialResetOn->isChecked());
    m_serialFilter->setEnabled(m_serialFilterOn->isChecked());
}

// Another system brings a new digit table, and the maximum is replaced by that table's default.
// The start and current numbers keep their text and are parsed with the new table when an item is
// built.
void CAutoTextDlg::OnSelchangeRadix()
{
    m_digitTable = SerialCount::BuildDigitSet(m_serialSystem->currentIndex());
    m_serialMaximum->setText(SerialCount::DefaultMaximum(m_digitTable));
    EnableSerialFields();
}

void CAutoTextDlg::OnCustomRadix()
{
    CJumpMapDlg dlg(this);
    // The dialog works on its own copy of the table, so cancelling it leaves the page as it was.
    // Table and size must be set before ShowTable puts them on display.
    dlg.m_digits = m_digitTable;
    dlg.m_radix = static_cast<int>(m_digitTable.size());
    dlg.ShowTable();
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_digitTable = dlg.m_digits;
    // The old maximum was written with the old digits, so it is replaced by the default for the
    // new table.
    m_serialMaximum->setText(SerialCount::DefaultMaximum(m_digitTable));
}

// --- date ---

void CAutoTextDlg::OnSelchangeDateStyle()
{
    // The file is read again, so its length may differ from that of the combo; the range test
    // covers a file that has become shorter since.
    const int i = m_dateStyle->currentIndex();
    const QStringList formats = VarTextFiles::ReadDateFormats(m_dateFormatFile);
    if (i >= 0 && i < formats.size())
        m_dateFormat->setText(formats[i]);
}

// Takes the pattern from the text field and not from the style combo, so a pattern typed by hand
// is kept as it is.
std::unique_ptr<VX_VariableText> CAutoTextDlg::MakeDateText()
{
    tagDateTextData d;
    d.m_format = m_dateFormat->text();
    d.m_prefix = m_datePrefix->text();
    d.m_suffix = m_dateSuffix->text();
    auto item = std::make_unique<VX_DateText>();
    item->SetData(d);
    return item;
}

void CAutoTextDlg::ShowDateText(const VX_DateText* item)
{
    SelectKind(KindOfLayout(3));
    tagDateTextData d;
    if (item)
        item->GetData(d);
    m_dateFormat->setText(d.m_format);
    m_datePrefix->setText(d.m_prefix);
    m_dateSuffix->setText(d.m_suffix);
    // For an existing item the matching style is looked up by its pattern. A pattern that is not
    // in the file leaves the combo's choice alone; the field above shows the true pattern either
    // way. Setting the combo from code does not start OnSelchangeDateStyle, so that field is not
    // overwritten.
    if (item) {
        bool readError = false;
        const int line =
            static_cast<int>(VarTextFiles::ReadDateFormats(m_dateFormatFile, &readError).indexOf(d.m_format));
        if (readError)
            AfxMessageBox(GetLanguageText(IDS_VT_FILE_READ_ERROR));
        else if (line >= 0 && line < m_dateStyle->count())
            m_dateStyle->setCurrentIndex(line);
    }
}

// --- serial port ---

std::unique_ptr<VX_VariableText> CAutoTextDlg::MakeCommPortText()
{
    tagComPortTextData d;
    d.m_portName = m_comPort->currentText().trimmed();
    // The port is stored twice, by name and as a number from 0 to 3. COM3 gives 2; a name outside
    // the four, such as COM7, gives 0, and then the name alone tells which port is meant.
    const int index = QStringList{"COM1", "COM2", "COM3", "COM4"}.indexOf(d.m_portName);
    d.m_port = static_cast<std::uint8_t>(std::max(0, index));
    d.m_baudRate = m_comBaud->currentText().toInt();
    // Data bits are stored as the number itself, 7 or 8, but stop bits and parity as positions in
    // their lists: 1.5 stop bits are stored as 1, and EVEN as 2.
    d.m_dataBits = static_cast<std::uint8_t>(m_comDataBits->currentText().toInt());
    d.m_stopBits = static_cast<std::uint8_t>(std::max(0, m_comStopBits->currentIndex()));
    d.m_parity = static_cast<std::uint8_t>(std::max(0, m_comParity->currentIndex()));
    d.m_unicode = m_comUnicode->isChecked();
    d.m_command = m_comCommand->text();
    d.m_prefix = m_comPrefix->text();
    d.m_suffix = m_comSuffix->text();
    auto item = std::make_unique<VX_CommPortText>();
    item->SetData(d);
    return item;
}

void CAutoTextDlg::ShowCommPortText(const VX_CommPortText* item)
{
    SelectKind(KindOfLayout(5));
    tagComPortTextData d;
    if (item)
        item->GetData(d);
    // A port missing from the list is put in front, so the item shows its own port rather than
    // another one. It is then searched for again to get its position.
    if (m_comPort->findText(d.m_portName) < 0)
        m_comPort->insertItem(0, d.m_portName);
    m_comPort->setCurrentIndex(m_comPort->findText(d.m_portName));
    // A baud rate that is not in the list leaves the combo on its earlier choice.
    const int baud = m_comBaud->findText(QString::number(d.m_baudRate));
    if (baud >= 0)
        m_comBaud->setCurrentIndex(baud);
    // The list starts at 7 bits, so 7 is entry 0 and 8 is entry 1.
    if (d.m_dataBits == 7 || d.m_dataBits == 8)
        m_comDataBits->setCurrentIndex(d.m_dataBits - 7);
    if (d.m_stopBits < m_comStopBits->count())
        m_comStopBits->setCurrentIndex(d.m_stopBits);
    if (d.m_parity < m_comParity->count())
        m_comParity->setCurrentIndex(d.m_parity);
    m_comUnicode->setChecked(d.m_unicode);
    m_comCommand->setText(d.m_command);
    m_comPrefix->setText(d.m_prefix);
    m_comSuffix->setText(d.m_suffix);
}

// --- TCP/IP ---

std::unique_ptr<VX_VariableText> CAutoTextDlg::MakeTcpIpText()
{
    tagTcpIpTextData d;
    QString why;
    const HostModule* hosts = LoadHostModule(why);
    quint32 ip = 0;
    // The address is parsed by the host module, so without the module no address is accepted. The
    // message quotes the text as it was typed.
    if (!hosts || !hosts->m_parseIPv4(m_tcpIp->text().trimmed(), ip)) {
        AfxMessageBox(
            GetLanguageText(IDS_VT_BAD_ADDRESS).arg(LabelText(IDC_VT_TCP_IP_LABEL), m_tcpIp->text()));
        return nullptr;
    }
    // The highest byte of the parsed value is the first part of the address: 0x01020304 gives 1,
    // 2, 3, 4. ShowTcpIpText writes the parts back in the same order.
    d.m_ip = {static_cast<std::uint8_t>(ip >> 24), static_cast<std::uint8_t>(ip >> 16),
              static_cast<std::uint8_t>(ip >> 8), static_cast<std::uint8_t>(ip)};
    if (!ReadInt(m_tcpPort, IDC_VT_TCP_PORT_LABEL, d.m_port))
        return nullptr;
    d.m_unicode = m_tcpUnicode->isChecked();
    d.m_prefix = m_tcpPrefix->text();
    d.m_suffix = m_tcpSuffix->text();
    d.m_command = m_tcpCommand->text();
    auto item = std::make_unique<VX_TcpIpText>();
    item->SetData(d);
    return item;
}

void CAutoTextDlg::ShowTcpIpText(const VX_TcpIpText* item)
{
    SelectKind(KindOfLayout(6));
    tagTcpIpTextData d;
    if (item)
        item->GetData(d);
    m_tcpIp->setText(
        QStringLiteral("%1.%2.%3.%4").arg(d.m_ip[0]).arg(d.m_ip[1]).arg(d.m_ip[2]).arg(d.m_ip[3]));
    m_tcpPort->setText(QString::number(d.m_port));
    m_tcpCommand->setText(d.m_command);
    m_tcpPrefix->setText(d.m_prefix);
    m_tcpSuffix->setText(d.m_suffix);
    m_tcpUnicode->setChecked(d.m_unicode);
}

// --- keyboard ---

std::unique_ptr<VX_VariableText> CAutoTextDlg::MakeKeyboardText()
{
    tagKeyboardTextData d;
    d.m_countOn = m_keyCountOn->isChecked();
    // The count is stored whether or not the box is ticked; m_countOn tells if it applies.
    if (!ReadInt(m_keyCount, IDC_VT_KEY_COUNT_ON, d.m_validCount))
        return nullptr;
    d.m_prompt = m_keyPrompt->text();
    d.m_prefix = m_keyPrefix->text();
    d.m_suffix = m_keySuffix->text();
    auto item = std::make_unique<VX_KeyboardText>();
    item->SetData(d);
    return item;
}

void CAutoTextDlg::ShowKeyboardText(const VX_KeyboardText* item)
{
    SelectKind(KindOfLayout(7));
    tagKeyboardTextData d;
    if (item)
        item->GetData(d);
    else
        d.m_prompt = GetLanguageText(IDS_VT_KEYBOARD_PROMPT);
    m_keyCountOn->setChecked(d.m_countOn);
    m_keyCount->setText(QString::number(d.m_validCount));
    m_keyPrompt->setText(d.m_prompt);
    m_keyPrefix->setText(d.m_prefix);
    m_keySuffix->setText(d.m_suffix);
    // Setting the box from code raises no click, so the count field is switched here as well.
    m_keyCount->setEnabled(m_keyCountOn->isChecked());
}

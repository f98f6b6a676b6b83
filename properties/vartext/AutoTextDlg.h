#pragma once
// CAutoTextDlg (dialog 226): edits the ordered variable items of the selected texts and bar
// codes. The list is a working copy of the first selected text's items; the kind selector shows
// one kind's group (a page of a stacked widget) whose fields build a new item for Add or Modify.
// OK gives the list to every selected text and bar code (one undo step); Cancel discards it.
// User-interface thread.

#include <LanguageUi.h>
#include <VX_VariableText.h>

#include <QDialog>
#include <QStringList>

class CLumoraDoc;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class VX_CommPortText;
class VX_DateText;
class VX_FileText;
class VX_KeyboardText;
class VX_SerialText;
class VX_StaticText;
class VX_TcpIpText;

class CAutoTextDlg : public QDialog
{
public:
    /// `doc` may be null: the list starts empty and OK stores nothing.
    explicit CAutoTextDlg(CLumoraDoc* doc, QWidget* parent = nullptr);
    ~CAutoTextDlg() override;

    /// Selector entries in order and the layout code (stacked page) each shows.
    static constexpr int kKindCount = 7;
    static int LayoutCode(int kind);

    // --- list ---
    void OnAddItem();
    void OnDeleteItem();
    void OnItemUp();
    void OnItemDown();
    void OnModifyItem();
    void OnNewLine();
    void OnSelchangeItemList();
    void OnSelchangeKind();
    void accept() override;

    /// The caption of an item's row.
    static QString Caption(const VX_VariableText& item);
    const VX_VariableTextList& Items() const { return m_items; }
    QListWidget* ItemList() const { return m_list; }
    QComboBox* KindCombo() const { return m_kind; }
    /// The stacked page shown (a layout code's page).
    int ShownLayout() const;
    /// The text of "DateTextFormat.txt" is taken from here (the program folder by default).
    void SetDateFormatFile(const QString& path) { m_dateFormatFile = path; }

    // --- kinds: builders (null when the fields cannot be read) and show routines ---
    std::unique_ptr<VX_VariableText> MakeItem(int kind);
    std::unique_ptr<VX_VariableText> MakeStaticText();
    std::unique_ptr<VX_VariableText> MakeFileText();
    std::unique_ptr<VX_VariableText> MakeSerialText();
    std::unique_ptr<VX_VariableText> MakeDateText();
    std::unique_ptr<VX_VariableText> MakeCommPortText();
    std::unique_ptr<VX_VariableText> MakeTcpIpText();
    std::unique_ptr<VX_VariableText> MakeKeyboardText();
    void ShowStaticText(const VX_StaticText* item);
    void ShowFileText(const VX_FileText* item);
    void ShowSerialText(const VX_SerialText* item);
    void ShowDateText(const VX_DateText* item);
    void ShowCommPortText(const VX_CommPortText* item);
    void ShowTcpIpText(const VX_TcpIpText* item);
    void ShowKeyboardText(const VX_KeyboardText* item);
    /// TRUE when the current kind's fields are in range; else one range message.
    bool CheckFields();

    // --- serial group ---
    void OnSelchangeRadix();
    void OnCustomRadix();
    /// The digit table the serial group counts with.
    const QStringList& DigitTable() const { return m_digitTable; }
    void SetDigitTable(const QStringList& table) { m_digitTable = table; }

    // --- other groups ---
    void OnFileKind(int kind);
    /// The browse dialog's result (tests call it with a path).
    void TakeBrowsedFile(const QString& path);
    void OnSelchangeDateStyle();

    /// The control with that id (tests and translation).
    template <class W> W* Control(unsigned id) const { return FindControl<W>(this, id); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildListPart();
    QWidget* BuildFixedPage();
    QWidget* BuildFilePage();
    QWidget* BuildSerialPage();
    QWidget* BuildDatePage();
    QWidget* BuildCommPortPage();
    QWidget* BuildTcpIpPage();
    QWidget* BuildKeyboardPage();
    void SelectKind(int kind);
    void LoadItemsFromSelection();
    void LoadDateFormats();
    void FillCommPortLists(const QString& storedPort);
    void EnableSerialFields();
    /// The integer in `edit`; false with a message naming `labelId`'s caption.
    bool ReadInt(QLineEdit* edit, unsigned labelId, int& value);
    /// A number of the serial group in the digit table; false with a message naming the field.
    bool ReadDigits(QLineEdit* edit, unsigned labelId, std::vector<std::uint8_t>& digits,
                    bool filter = false);
    bool RangeMessage(unsigned labelId, long long low, long long high);
    QString LabelText(unsigned labelId) const;
    QLabel* Label(unsigned id, const char* text, QWidget* parent);
    QLineEdit* Edit(unsigned id, QWidget* parent);
    /// The group of a kind with its prefix row, a content box (returned: its grid) and its
    /// suffix row.
    struct AffixIds
    {
        unsigned group, content, prefixLabel, prefix, suffixLabel, suffix;
    };
    QGridLayout* AffixGroup(QWidget* page, const AffixIds& ids, const char* title, QLineEdit*& prefix,
                            QLineEdit*& suffix);

    CLumoraDoc* m_doc = nullptr;
    VX_VariableTextList m_items;
    QStringList m_digitTable;
    QString m_dateFormatFile;
    bool m_shownOnce = false;
    int m_fileKind = 0;

    QListWidget* m_list = nullptr; ///< child widgets from here on
    QComboBox* m_kind = nullptr;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_pageOfCode[8] = {};
    // fixed
    QLineEdit* m_fixedText = nullptr;
    // file
    QLineEdit *m_filePrefix = nullptr, *m_fileSuffix = nullptr, *m_fileName = nullptr;
    QLineEdit *m_fileLine = nullptr, *m_fileColumn = nullptr, *m_fileIncrement = nullptr;
    QButtonGroup* m_fileKindGroup = nullptr;
    QCheckBox *m_fileLoop = nullptr, *m_fileWhole = nullptr, *m_fileLineBreak = nullptr;
    QComboBox* m_fileSheet = nullptr;
    // serial
    QLineEdit *m_serialPrefix = nullptr, *m_serialSuffix = nullptr, *m_serialStart = nullptr;
    QLineEdit *m_serialCurrent = nullptr, *m_serialMaximum = nullptr, *m_serialIncrement = nullptr;
    QLineEdit *m_serialMarks = nullptr, *m_serialCount = nullptr, *m_serialFilter = nullptr;
    QComboBox* m_serialSystem = nullptr;
    QPushButton* m_serialCustom = nullptr;
    QCheckBox *m_serialFilterOn = nullptr, *m_serialResetOn = nullptr;
    QSpinBox *m_resetHour = nullptr, *m_resetMinute = nullptr, *m_resetSecond = nullptr;
    // date
    QLineEdit *m_datePrefix = nullptr, *m_dateSuffix = nullptr, *m_dateFormat = nullptr;
    QComboBox* m_dateStyle = nullptr;
    // serial port
    QLineEdit *m_comPrefix = nullptr, *m_comSuffix = nullptr, *m_comCommand = nullptr;
    QComboBox *m_comPort = nullptr, *m_comBaud = nullptr, *m_comDataBits = nullptr;
    QComboBox *m_comStopBits = nullptr, *m_comParity = nullptr;
    QCheckBox* m_comUnicode = nullptr;
    // TCP/IP
    QLineEdit *m_tcpPrefix = nullptr, *m_tcpSuffix = nullptr, *m_tcpIp = nullptr;
    QLineEdit *m_tcpPort = nullptr, *m_tcpCommand = nullptr;
    QCheckBox* m_tcpUnicode = nullptr;
    // keyboard
    QLineEdit *m_keyPrefix = nullptr, *m_keySuffix = nullptr, *m_keyPrompt = nullptr, *m_keyCount = nullptr;
    QCheckBox* m_keyCountOn = nullptr;
};

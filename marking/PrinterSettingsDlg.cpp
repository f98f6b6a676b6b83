/*
 * Shows the print settings kept in one profile section and writes them back on OK. The constructor
 * builds the controls and then calls OnShowWindow, which fills them from the profile; OnOK checks
 * the page count before it stores anything, and Cancel stores nothing. Choices are stored as list
 * positions, except for the printer, which is stored by name.
 */
#include "PrinterSettingsDlg.h"

#include "DialogButtons.h"
#include "PenFieldText.h"

#include <frame/AppServices.h>
#include <resources/MachineIds.h>
#include <resources/Resource.h>

#include <LanguageText.h>
#include <LanguageUi.h>
#include <MessageBox.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("CurrentSettings");
constexpr int kMaxPages = 9999;

CPrinterSettingsDlg::PrinterList& Printers()
{
    static CPrinterSettingsDlg::PrinterList list;
    return list;
}

// An installed list function replaces the system's printer query completely, even if it returns no
// names.
QStringList InstalledPrinters()
{
    if (Printers())
        return Printers()();
    return QPrinterInfo::availablePrinterNames();
}

// The order of the entries matters, because their index is what the profile holds. An entry
// inserted in the middle would give stored settings another meaning; a new one belongs at the end.
QComboBox* Combo(QWidget* parent, unsigned id, const QStringList& entries)
{
    auto* c = WithControlId(new QComboBox(parent), id);
    c->addItems(entries);
    return c;
}

/// A stored index outside the entries selects none (and OK writes -1 back for it).
void Select(QComboBox* combo, int index)
{
    // With the eight bar code types, 7 is the last index that selects an entry; 8 selects none.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

} // namespace

CPrinterSettingsDlg::PrinterList CPrinterSettingsDlg::SetPrinterList(PrinterList list)
{
    PrinterList old = std::move(Printers());
    Printers() = std::move(list);
    return old;
}

CPrinterSettingsDlg::CPrinterSettingsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("设置打印"));
    m_enable = WithControlId(new QCheckBox(QStringLiteral("使能打印"), this), IDC_PRINT_ENABLE);
    m_pages = WithControlId(new QLineEdit(QStringLiteral("2"), this), IDC_PRINT_PAGES);
    m_printer = WithControlId(new QComboBox(this), IDC_PRINT_NAME);
    m_type = Combo(this, IDC_PRINT_TYPE, {QStringLiteral("Zebra"), QStringLiteral("ArgoxPPLB")});
    auto* pplb = new QGroupBox(QStringLiteral("立像PPLB"), this);
    m_barType = Combo(pplb, IDC_PRINT_BAR_TYPE,
                      {QStringLiteral("Code128 UCC"), QStringLiteral("Code128"), QStringLiteral("Code39"),
                       QStringLiteral("Code93"), QStringLiteral("EAN13"), QStringLiteral("EAN8"),
                       QStringLiteral("UPC-A"), QStringLiteral("UPC-E")});
    m_shape = Combo(pplb, IDC_PRINT_SHAPE,
                    {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                     QStringLiteral("5")});
    // The profile gets the index, not the degrees: 90 is stored as 1 and 270 as 3.
    m_angle =
        Combo(pplb, IDC_PRINT_ANGLE,
              {QStringLiteral("0"), QStringLiteral("90"), QStringLiteral("180"), QStringLiteral("270")});
    // Hidden, disabled and without entries; it is neither filled from the profile nor stored.
    m_weight = Combo(pplb, IDC_PRINT_WEIGHT, {});
    m_weight->hide();
    m_weight->setEnabled(false);
    m_trueType = WithControlId(new QCheckBox(QStringLiteral("使用TrueType字体"), pplb), IDC_PRINT_TRUETYPE);
    connect(m_trueType, &QCheckBox::toggled, this, [this] { OnUseTrueType(); });
    auto* pplbForm = new QFormLayout(pplb);
    pplbForm->addRow(QStringLiteral("条码类型选择"), m_barType);
    pplbForm->addRow(QStringLiteral("文字字形"), m_shape);
    pplbForm->addRow(QStringLiteral("文字旋转角度"), m_angle);
    pplbForm->addRow(m_trueType);
    auto* form = new QFormLayout;
    form->addRow(m_enable);
    form->addRow(QStringLiteral("份数："), m_pages);
    form->addRow(QStringLiteral("打印机名称："), m_printer);
    form->addRow(QStringLiteral("打印机类型："), m_type);
    QDialogButtonBox* buttons = MakeOkCancel(this, [this] { OnOK(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(pplb);
    layout->addWidget(buttons);
    // The dialog's texts stay as they are in every language.
    OnShowWindow();
}

void CPrinterSettingsDlg::OnShowWindow()
{
    CAppServices& app = GetApp();
    m_printer->clear();
    m_printer->addItems(InstalledPrinters());
    const QString stored = app.GetProfileString(kSection, QStringLiteral("PrintName"), QString());
    const int at = m_printer->findText(stored);
    // A stored printer that is no longer listed gives way to the first one, and OK then stores
    // that name. With no printers at all nothing is selected, and OK stores an empty name.
    m_printer->setCurrentIndex(at >= 0 ? at : (m_printer->count() ? 0 : -1));
    m_enable->setChecked(app.GetProfileInt(kSection, QStringLiteral("EnPrintText"), 0) != 0);
    // Shown as stored, without a range test; a value outside the limits is refused only when OK is
    // pressed.
    m_pages->setText(QString::number(app.GetProfileInt(kSection, QStringLiteral("PageNum"), 2)));
    Select(m_type, app.GetProfileInt(kSection, QStringLiteral("PrintType"), 0));
    Select(m_barType, app.GetProfileInt(kSection, QStringLiteral("PplbBarType"), 1));
    Select(m_angle, app.GetProfileInt(kSection, QStringLiteral("PplbTextAngle"), 0));
    // The default index 2 selects the shape "3".
    Select(m_shape, app.GetProfileInt(kSection, QStringLiteral("PplbTextShape"), 2));
    m_trueType->setChecked(app.GetProfileInt(kSection, QStringLiteral("PplbUseTT"), 0) != 0);
    // Called directly because toggled comes only on a change: the box starts unchecked, so a
    // stored 0 emits nothing.
    OnUseTrueType();
}

void CPrinterSettingsDlg::OnUseTrueType()
{
    // The shape stays selected while disabled, and OK still stores it.
    m_shape->setEnabled(!m_trueType->isChecked());
}

// Returns false with the dialog open and the profile untouched when the page count is no integer
// or out of range. All writes come after both tests, so settings are not stored in part because of
// a bad count.
bool CPrinterSettingsDlg::OnOK()
{
    int pages = 0;
    if (!ParseNumber(m_pages, pages))
        return false;
    // Both limits are allowed: 1 and 9999 pass, 0 and 10000 are refused.
    if (pages < 1 || pages > kMaxPages) {
        AfxMessageBox(QStringLiteral("份数： ") + GetLanguageText(IDS_RANGE_IS) +
                      QStringLiteral("1--%1").arg(kMaxPages));
        return false;
    }
    CAppServices& app = GetApp();
    app.WriteProfileInt(kSection, QStringLiteral("EnPrintText"), m_enable->isChecked() ? 1 : 0);
    app.WriteProfileInt(kSection, QStringLiteral("PageNum"), pages);
    // The name is stored because a printer's position can change when others are installed or
    // removed.
    app.WriteProfileString(kSection, QStringLiteral("PrintName"), m_printer->currentText());
    app.WriteProfileInt(kSection, QStringLiteral("PrintType"), m_type->currentIndex());
    app.WriteProfileInt(kSection, QStringLiteral("PplbBarType"), m_barType->currentIndex());
    app.WriteProfileInt(kSection, QStringLiteral("PplbTextAngle"), m_angle->currentIndex());
    app.WriteProfileInt(kSection, QStringLiteral("PplbTextShape"), m_shape->currentIndex());
    app.WriteProfileInt(kSection, QStringLiteral("PplbUseTT"), m_trueType->isChecked() ? 1 : 0);
    accept();
    return true;
}

/*
 * Builds two dialogs by hand and moves bar-code options between their controls and the active
 * document. Both load on a show that the program itself causes, so a dialog can be built before
 * there is a document. From the document, values pass through public members or straight into the
 * combos, and accept() takes them back the same way, overwriting the loaded record so that what
 * the dialog does not show is kept. List positions are stored as numbers, so the order of the
 * combo entries is part of the data format. A failed check leaves the dialog open with nothing
 * given to the document.
 */
#include "BarcodeDialogs.h"

#include "BarcodeFaultText.h"

#include <frame/Globals.h>
#include <marking/PenFieldText.h>
#include <properties/PropertyPage.h>
#include <resources/PropertyIds.h>
#include <resources/Resource.h>

#include <document/LumoraDoc.h>

#include <Barcode.h>
#include <DisplayUnit.h>
#include <LanguageText.h>
#include <LanguageUi.h>
#include <MessageBox.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cmath>

namespace {

// PDF417: the encoder takes 3 ... 30 data columns and 3 ... 90 rows.
constexpr int kRowsLow = 3, kRowsHigh = 90;
// Both ends are allowed: 3 and 30 columns pass accept(), while 2 and 31 bring the range message.
constexpr int kColumnsLow = 3, kColumnsHigh = 30;

// The text must be UTF-8. The id is what CaptionText later searches by to name a field in a
// message.
QLabel* Label(QWidget* parent, unsigned id, const char* text)
{
    return WithControlId(new QLabel(QString::fromUtf8(text), parent), id); // owned by the parent
}

QComboBox* Combo(QWidget* parent, unsigned id, const QStringList& items)
{
    auto* combo = WithControlId(new QComboBox(parent), id); // owned by the parent
    combo->addItems(items);
    return combo;
}

/// A stored list position the combo does not have selects its first entry.
void SelectPosition(QComboBox* combo, int position)
{
    // The level list has nine entries, for example, so 8 is kept while 9 or -1 becomes 0. An empty
    // combo stays without a selection, so entries must be added first.
    combo->setCurrentIndex(position >= 0 && position < combo->count() ? position : 0);
}

} // namespace

// --- extended properties (277) ---

CBarcodeExtPropDlg::CBarcodeExtPropDlg(QWidget* parent) : QDialog(parent)
{
    setProperty("dialogId", unsigned{IDD_BARCODE_EXT_PROP});
    setWindowTitle(QString::fromUtf8("条码扩展属性"));
    auto* outer = new QVBoxLayout(this); // owned by the dialog

    m_group1D = WithControlId(new QGroupBox(QString::fromUtf8("一维条码属性"), this), IDC_EXT_GROUP_1D);
    auto* g1 = new QGridLayout(m_group1D); // owned by the group
    m_checkDigit = WithControlId(new QCheckBox(QString::fromUtf8("校验码"), m_group1D), IDC_EXT_CHECK_DIGIT);
    g1->addWidget(m_checkDigit, 0, 0);

    m_groupPdf = WithControlId(new QGroupBox(QString::fromUtf8("pdf417属性"), this), IDC_EXT_GROUP_PDF);
    auto* gp = new QGridLayout(m_groupPdf); // owned by the group
    m_rows = WithControlId(new QLineEdit(m_groupPdf), IDC_EXT_PDF_ROWS);
    m_columns = WithControlId(new QLineEdit(m_groupPdf), IDC_EXT_PDF_COLUMNS);
    QStringList levels;
    // Starting at 0 makes the list position equal to the level shown, so the position can be
    // stored directly as the error level.
    for (int i = 0; i <= 8; ++i)
        levels << QString::number(i);
    m_pdfLevel = Combo(m_groupPdf, IDC_EXT_PDF_LEVEL, levels);
    gp->addWidget(Label(m_groupPdf, IDC_EXT_PDF_ROWS_LABEL, "行数"), 0, 0);
    gp->addWidget(m_rows, 0, 1);
    gp->addWidget(Label(m_groupPdf, IDC_EXT_PDF_COLUMNS_LABEL, "列数"), 1, 0);
    gp->addWidget(m_columns, 1, 1);
    gp->addWidget(Label(m_groupPdf, IDC_EXT_PDF_LEVEL_LABEL, "错误纠正级"), 2, 0);
    gp->addWidget(m_pdfLevel, 2, 1);

    m_groupDm = WithControlId(new QGroupBox(QString::fromUtf8("Datamatrix属性"), this), IDC_EXT_GROUP_DM);
    auto* gd = new QGridLayout(m_groupDm); // owned by the group
    // The stored mode is the position in this list, Ascii being 0 and AutoBest 6. Adding an entry
    // anywhere but at the end changes the meaning of stored modes.
    m_dmMode =
        Combo(m_groupDm, IDC_EXT_DM_MODE, {"Ascii", "C40", "Text", "X12", "Edifact", "Base256", "AutoBest"});
    // The stored size is the position here too: SquareAuto is 0, RectAuto 1, 10x10 is 2 and 16x48
    // is 31. The rectangular sizes start at 26, after 144x144, so the list is not sorted by size
    // and must not be.
    m_dmSize = Combo(m_groupDm, IDC_EXT_DM_SIZE,
                     {"SquareAuto", "RectAuto", "10x10  ", "12x12", "14x14", "16x16", "18x18",   "20x20",
                      "22x22",      "24x24",    "26x26",   "32x32", "36x36", "40x40", "44x44",   "48x48",
                      "52x52",      "64x64",    "72x72",   "80x80", "88x88", "96x96", "104x104", "120x120",
                      "132x132",    "144x144",  "8x18",    "8x32",  "12x26", "12x36", "16x36",   "16x48"});
    gd->addWidget(Label(m_groupDm, IDC_EXT_DM_MODE_LABEL, "模式"), 0, 0);
    gd->addWidget(m_dmMode, 0, 1);
    gd->addWidget(Label(m_groupDm, IDC_EXT_DM_SIZE_LABEL, "版本"), 1, 0);
    gd->addWidget(m_dmSize, 1, 1);

    m_groupQr = WithControlId(new QGroupBox(QString::fromUtf8("QR属性"), this), IDC_EXT_GROUP_QR);
    auto* gq = new QGridLayout(m_groupQr); // owned by the group
    QStringList versions;
    // Text and position differ by one: the entry "1" is position 0 and "40" is position 39. The
    // record's version field holds the position, not the number shown.
    for (int i = 1; i <= 40; ++i)
        versions << QString::number(i);
    m_qrVersion = Combo(m_groupQr, IDC_EXT_QR_VERSION, versions);
    m_qrLevel = Combo(m_groupQr, IDC_EXT_QR_LEVEL, {"L", "M", "Q", "H"});
    gq->addWidget(Label(m_groupQr, IDC_EXT_QR_VERSION_LABEL, "版本"), 0, 0);
    gq->addWidget(m_qrVersion, 0, 1);
    gq->addWidget(Label(m_groupQr, IDC_EXT_QR_LEVEL_LABEL, "错误纠正级"), 1, 0);
    gq->addWidget(m_qrLevel, 1, 1);

    for (QGroupBox* g : {m_group1D, m_groupPdf, m_groupDm, m_groupQr})
        outer->addWidget(g);
    AddOkCancelButtons(this, outer);

    // OnInitDialog
    TranslateDialog(this, IDD_BARCODE_EXT_PROP);
    for (QComboBox* c : {m_qrVersion, m_qrLevel, m_dmSize, m_dmMode, m_pdfLevel})
        c->setCurrentIndex(0);
    // The edits need valid numbers even when the code is not PDF417, because accept() parses and
    // checks them for every family. The defaults of 3 and 3 pass.
    m_rows->setText(QString::number(m_Pdf417Rows));
    m_columns->setText(QString::number(m_Pdf417Columns));
}

// Spontaneous show events come from the window system, for instance when a minimized window is
// restored. Loading again then would throw away what the user has typed.
void CBarcodeExtPropDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        LoadFromBarcode();
}

// The check box is switched rather than its group box, so the frame and title keep their normal
// look. The three methods below do the same with their own fields.
void CBarcodeExtPropDlg::EnableOneDGroup(bool on)
{
    m_checkDigit->setEnabled(on);
}

void CBarcodeExtPropDlg::EnablePdf417Group(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_columns, m_rows, m_pdfLevel})
        w->setEnabled(on);
}

void CBarcodeExtPropDlg::EnableDataMatrixGroup(bool on)
{
    m_dmMode->setEnabled(on);
    m_dmSize->setEnabled(on);
}

void CBarcodeExtPropDlg::EnableQrGroup(bool on)
{
    m_qrVersion->setEnabled(on);
    m_qrLevel->setEnabled(on);
}

// Finds the family of the code by trying each property class in turn and copies that family's
// record into the controls. With no document or no property object it returns early, leaving the
// controls as they were.
void CBarcodeExtPropDlg::LoadFromBarcode()
{
    CLumoraDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    // The dialog owns this object until the next load. accept() changes it in place and then
    // passes it to the document.
    m_property = doc->GetVariableBarcode();
    if (!m_property)
        return;
    // Everything is switched off first, so a reload after a change of family leaves one group on
    // at most, and a class that none of the casts matches leaves all four off.
    EnableOneDGroup(false);
    EnablePdf417Group(false);
    EnableDataMatrixGroup(false);
    EnableQrGroup(false);
    if (const auto* d1 = dynamic_cast<const VX_Barcode1D*>(m_property.get())) {
        EnableOneDGroup(true);
        tagBarcode1DData rec;
        d1->GetData(rec);
        m_CheckDigit = rec.m_checkDigit;
    } else if (const auto* pdf = dynamic_cast<const VX_PDF417*>(m_property.get())) {
        EnablePdf417Group(true);
        tagPDF417Data rec;
        pdf->GetData(rec);
        // Rows and columns go through the members because the edits are filled at the end for
        // every family. The error level goes straight to its combo.
        m_Pdf417Rows = rec.m_rows;
        m_Pdf417Columns = rec.m_columns;
        SelectPosition(m_pdfLevel, rec.m_errorLevel);
    } else if (const auto* qr = dynamic_cast<const VX_QR*>(m_property.get())) {
        EnableQrGroup(true);
        tagQRData rec;
        qr->GetData(rec);
        SelectPosition(m_qrVersion, rec.m_version);
        SelectPosition(m_qrLevel, rec.m_errorLevel);
    } else if (const auto* dm = dynamic_cast<const VX_DATAMATRIX*>(m_property.get())) {
        EnableDataMatrixGroup(true);
        tagDATAMATRIXData rec;
        dm->GetData(rec);
        SelectPosition(m_dmMode, rec.m_mode);
        SelectPosition(m_dmSize, rec.m_size);
        // GS1 DataMatrix has one encodation; only its size is chosen.
        QString value;
        tagVXLOGBARCODE record;
        tagVXLOGFONT font;
        // The property class is the same for both DataMatrix kinds, so the code type has to come
        // from the bar-code record. This must follow EnableDataMatrixGroup(true), which would
        // switch the mode combo on again.
        if (doc->GetBarcodeProperty(value, record, font) &&
            record.m_codeType == static_cast<int>(VX_BarcodeType::Gs1DataMatrix))
            m_dmMode->setEnabled(false);
    }
    m_checkDigit->setChecked(m_CheckDigit != 0);
    m_rows->setText(QString::number(m_Pdf417Rows));
    m_columns->setText(QString::number(m_Pdf417Columns));
}

// Works in the order parse, check, store, trial encoding, hand over. Each failure returns before
// QDialog::accept(), which is what keeps the dialog open.
void CBarcodeExtPropDlg::accept()
{
    CLumoraDoc* doc = GetActiveDoc();
    // With nothing loaded there is nothing to change, so OK just closes the dialog.
    if (!doc || !m_property) {
        QDialog::accept();
        return;
    }
    int rows = 0, columns = 0;
    // Local variables take the numbers first, so a bad entry leaves the members and the property
    // object unchanged.
    if (!ParseNumber(m_rows, rows) || !ParseNumber(m_columns, columns))
        return;
    if (rows < kRowsLow || rows > kRowsHigh) {
        AfxMessageBox(GetLanguageText(IDS_ENTER_INTEGER_RANGE).arg(kRowsLow).arg(kRowsHigh));
        m_rows->setFocus();
        return;
    }
    if (columns < kColumnsLow || columns > kColumnsHigh) {
        AfxMessageBox(GetLanguageText(IDS_ENTER_INTEGER_RANGE).arg(kColumnsLow).arg(kColumnsHigh));
        m_columns->setFocus();
        return;
    }
    m_CheckDigit = m_checkDigit->isChecked();
    m_Pdf417Rows = rows;
    m_Pdf417Columns = columns;
    if (auto* d1 = dynamic_cast<VX_Barcode1D*>(m_property.get())) {
        tagBarcode1DData rec;
        // The current record is read before it is written back, so fields without a control here
        // keep their values. The other branches follow the same pattern.
        d1->GetData(rec);
        rec.m_checkDigit = m_CheckDigit;
        d1->SetData(rec);
    } else if (auto* pdf = dynamic_cast<VX_PDF417*>(m_property.get())) {
        tagPDF417Data rec;
        pdf->GetData(rec);
        rec.m_rows = rows;
        rec.m_columns = columns;
        rec.m_errorLevel = m_pdfLevel->currentIndex();
        pdf->SetData(rec);
    } else if (auto* qr = dynamic_cast<VX_QR*>(m_property.get())) {
        tagQRData rec;
        qr->GetData(rec);
        // The position is stored as it is, so choosing "5" writes 4, the counterpart of
        // SelectPosition when loading.
        rec.m_version = m_qrVersion->currentIndex();
        rec.m_errorLevel = m_qrLevel->currentIndex();
        qr->SetData(rec);
    } else if (auto* dm = dynamic_cast<VX_DATAMATRIX*>(m_property.get())) {
        tagDATAMATRIXData rec;
        dm->GetData(rec);
        rec.m_mode = m_dmMode->currentIndex();
        rec.m_size = m_dmSize->currentIndex();
        dm->SetData(rec);
    }
    // Options the code cannot be encoded with (a version or size too small) are refused here.
    int fault = 0;
    // By now m_property already carries the new options. After a refusal the next OK sets them
    // again from the controls, so nothing has to be rolled back.
    const QString error = doc->TryVariableBarcode(*m_property, &fault);
    if (!error.isEmpty()) {
        AfxMessageBox(BarcodeFaultText(fault, error));
        return;
    }
    doc->SetVariableBarcodeProperty(*m_property);
    QDialog::accept();
}

// --- marking mode (351) ---

CBarcodeMarkModeDlg::CBarcodeMarkModeDlg(QWidget* parent) : QDialog(parent)
{
    setProperty("dialogId", unsigned{IDD_BARCODE_MARK_MODE});
    setWindowTitle(QString::fromUtf8("条码标刻方式"));
    auto* outer = new QVBoxLayout(this); // owned by the dialog
    auto* grid = new QGridLayout;        // owned by the outer layout
    m_byModule = WithControlId(new QCheckBox(QString::fromUtf8("按模块标刻"), this), IDC_MODE_BY_MODULE);
    m_shape = WithControlId(new QComboBox(this), IDC_MODE_SHAPE);
    m_jump = WithControlId(new QComboBox(this), IDC_MODE_JUMP);
    m_dotSpacing = WithControlId(new QLineEdit(this), IDC_MODE_DOT_SPACING);
    m_margin = WithControlId(new QLineEdit(this), IDC_MODE_MARGIN);
    m_laserOn = WithControlId(new QLineEdit(this), IDC_MODE_LASER_ON);
    m_segments = WithControlId(new QLineEdit(this), IDC_MODE_SEGMENTS);
    const auto unit = [this] {
        auto* label = new QLabel(QStringLiteral("mm"), this); // owned by the dialog
        label->setProperty("unitLabel", true);
        return label;
    };
    // The row number advances in the last addWidget call of each line. In lines with a unit, the
    // field must therefore use plain row and the unit row++.
    int row = 0;
    grid->addWidget(m_byModule, row++, 0, 1, 3);
    grid->addWidget(Label(this, IDC_MODE_SHAPE_LABEL, "标刻方式"), row, 0);
    grid->addWidget(m_shape, row++, 1);
    grid->addWidget(Label(this, IDC_MODE_JUMP_LABEL, "跳转方式"), row, 0);
    grid->addWidget(m_jump, row++, 1);
    grid->addWidget(Label(this, IDC_MODE_DOT_SPACING_LABEL, "点间距"), row, 0);
    grid->addWidget(m_dotSpacing, row, 1);
    grid->addWidget(unit(), row++, 2);
    grid->addWidget(Label(this, IDC_MODE_MARGIN_LABEL, "边距"), row, 0);
    grid->addWidget(m_margin, row, 1);
    grid->addWidget(unit(), row++, 2);
    grid->addWidget(Label(this, IDC_MODE_LASER_ON_LABEL, "开光时间"), row, 0);
    grid->addWidget(m_laserOn, row, 1);
    grid->addWidget(Label(this, IDC_MODE_LASER_ON_UNIT, "us"), row++, 2);
    grid->addWidget(Label(this, IDC_MODE_SEGMENTS_LABEL, "圆分段数"), row, 0);
    grid->addWidget(m_segments, row++, 1);
    outer->addLayout(grid);
    AddOkCancelButtons(this, outer);
    // The activated signal comes only from a choice by the user, not from setCurrentIndex, so
    // filling and loading the combo do not run this handler.
    connect(m_shape, &QComboBox::activated, this, [this] { OnSelchangeShape(); });

    // OnInitDialog
    TranslateDialog(this, IDD_BARCODE_MARK_MODE);
    TranslateUnitText(this, IDD_BARCODE_MARK_MODE, 0, GetUnit() == UNIT_INCH ? UNIT_CODE_INCH : UNIT_CODE_MM);
}

// The combos must be filled before loading, since SelectPosition can only choose an entry that
// exists. As in the other dialog, a spontaneous show keeps the user's input.
void CBarcodeMarkModeDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        FillCombos();
        LoadFromBarcode();
    }
}

// Takes the text from the label on screen, so a range message names the field just as the user
// sees it. An id without a label gives an empty string.
QString CBarcodeMarkModeDlg::CaptionText(unsigned id) const
{
    for (const QLabel* label : findChildren<QLabel*>())
        if (label->property("controlId").toUInt() == id)
            return label->text();
    return {};
}

// Clearing first keeps a second show from doubling the entries. The positions are dot 0, rectangle
// 1 and ellipse 2, which EnableByShape and the stored record rely on.
void CBarcodeMarkModeDlg::FillCombos()
{
    m_shape->clear();
    for (unsigned id : {IDS_BAR_SHAPE_DOT, IDS_BAR_SHAPE_RECTANGLE, IDS_BAR_SHAPE_ELLIPSE})
        m_shape->addItem(GetLanguageText(id));
    m_jump->clear();
    for (unsigned id : {IDS_BAR_SEQUENTIAL, IDS_BAR_SKIP_POINTS})
        m_jump->addItem(GetLanguageText(id));
}

// Copies members to controls when save is false and controls to members when it is true. Reading
// stops at the first number that does not parse, with the fields before it already stored. Ranges
// are not checked here but in accept().
bool CBarcodeMarkModeDlg::DoDataExchange(bool save)
{
    if (!save) {
        m_byModule->setChecked(m_ModuleMarking != 0);
        SelectPosition(m_shape, m_Shape);
        SelectPosition(m_jump, m_JumpOrder);
        m_dotSpacing->setText(NumberText(m_DotSpacing));
        m_margin->setText(NumberText(m_Margin));
        m_laserOn->setText(QString::number(m_LaserOnTime));
        m_segments->setText(QString::number(m_CircleSegments));
        return true;
    }
    if (!ParseNumber(m_dotSpacing, m_DotSpacing) || !ParseNumber(m_margin, m_Margin) ||
        !ParseNumber(m_laserOn, m_LaserOnTime) || !ParseNumber(m_segments, m_CircleSegments))
        return false;
    m_ModuleMarking = m_byModule->isChecked();
    // A combo without a selection gives -1, which would not survive the later cast to an unsigned
    // byte, so it becomes 0.
    m_Shape = std::max(m_shape->currentIndex(), 0);
    m_JumpOrder = std::max(m_jump->currentIndex(), 0);
    return true;
}

// Without a document the dialog shows m_Record as it stands.
void CBarcodeMarkModeDlg::LoadFromBarcode()
{
    if (CLumoraDoc* doc = GetActiveDoc())
        doc->GetBarcodeMarkType(m_Record);
    const tagLogBarMarkType& r = m_Record;
    m_ModuleMarking = r.m_moduleMarking;
    m_Shape = r.m_shape;
    m_JumpOrder = r.m_jumpOrder;
    // The record holds millimetres, the members the display unit. accept() converts back with
    // OthersToMm.
    m_Margin = RoundTo5(MmToOthers(r.m_margin));
    m_DotSpacing = RoundTo5(MmToOthers(r.m_dotSpacing));
    m_LaserOnTime = r.m_laserOnTime;
    m_CircleSegments = r.m_circleSegments;
    EnableByShape(m_Shape);
    DoDataExchange(false);
}

// The shape is a position in the list made by FillCombos. A rectangle, 1, leaves all three fields
// disabled.
void CBarcodeMarkModeDlg::EnableByShape(int shape)
{
    m_laserOn->setEnabled(shape == 0);
    m_dotSpacing->setEnabled(shape == 0);
    m_segments->setEnabled(shape == 2);
}

void CBarcodeMarkModeDlg::OnSelchangeShape()
{
    if (!DoDataExchange(true))
        return;
    EnableByShape(m_Shape);
}

void CBarcodeMarkModeDlg::accept()
{
    if (!DoDataExchange(true))
        return;
    // Every range is checked, also of the fields the shape leaves disabled.
    if (!InRange(m_Margin, 0.0, 10000.0)) {
        // The limits are compared before conversion to millimetres, so 10000 counts in the unit
        // shown, inches included.
        ShowRangeMessage(CaptionText(IDC_MODE_MARGIN_LABEL), 0.0, 10000.0);
        return;
    }
    if (!InRange(m_DotSpacing, 0.0, 10000.0)) {
        ShowRangeMessage(CaptionText(IDC_MODE_DOT_SPACING_LABEL), 0.0, 10000.0);
        return;
    }
    if (m_LaserOnTime < 1 || m_LaserOnTime > 600000000) {
        ShowRangeMessage(CaptionText(IDC_MODE_LASER_ON_LABEL), 1, 600000000);
        return;
    }
    if (m_CircleSegments < 3 || m_CircleSegments > 1000) {
        ShowRangeMessage(CaptionText(IDC_MODE_SEGMENTS_LABEL), 3, 1000);
        return;
    }
    if (CLumoraDoc* doc = GetActiveDoc()) {
        // This is a reference, so the loaded record itself is updated and fields the dialog does
        // not set go back unchanged.
        tagLogBarMarkType& r = m_Record;
        r.m_moduleMarking = static_cast<std::uint8_t>(m_ModuleMarking != 0);
        r.m_shape = static_cast<std::uint8_t>(m_Shape);
        r.m_jumpOrder = static_cast<std::uint8_t>(m_JumpOrder);
        r.m_margin = OthersToMm(m_Margin);
        r.m_dotSpacing = OthersToMm(m_DotSpacing);
        r.m_laserOnTime = m_LaserOnTime;
        r.m_circleSegments = m_CircleSegments;
        doc->SetBarcodeMarkType(r);
    }
    QDialog::accept();
}

/*
 * Edits the brightness, contrast, invert, grey and mark-mode settings of the selected bitmap, plus
 * its table of grey values per energy step. LoadFromSelection brings the document's values into
 * the controls; each handler takes the opposite way, fetching the active document and making its
 * change inside Bracket. Brightness and contrast each have a slider and an edit that mirror one
 * another, and both end in one setter that ignores an unchanged value. The energy table is edited
 * in a modal dialog that works on copies and gives them back only when accepted.
 */
#include "BitmapPage.h"

#include <frame/Globals.h>
#include <resources/PropertyIds.h>

#include <LanguageText.h>
#include <LanguageUi.h>
#include <MessageBox.h>
#include <VX_Dib.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// The limits hold for the sliders and, through ReadValue, for typed numbers too, so a value that
// passes can be shown by the slider.
constexpr int kLow = -100;
constexpr int kHigh = 100;

QSlider* MakeSlider(QWidget* parent, unsigned id)
{
    auto* slider = new QSlider(Qt::Horizontal, parent); // owned by the page
    slider->setProperty("controlId", id);
    slider->setRange(kLow, kHigh);
    slider->setSingleStep(1);
    slider->setPageStep(1);
    slider->setTickInterval(10);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setValue(0);
    return slider;
}

} // namespace

CBitmapPage::CBitmapPage(QWidget* parent) : CPropertyPage(IDD_BITMAP_PAGE, parent)
{
    auto* grid = new QGridLayout(this); // owned by the page
    m_contrastSlider = MakeSlider(this, IDC_DIB_CONTRAST_SLIDER);
    m_brightnessSlider = MakeSlider(this, IDC_DIB_BRIGHTNESS_SLIDER);
    m_brightness = Edit(IDC_DIB_BRIGHTNESS);
    m_contrast = Edit(IDC_DIB_CONTRAST);
    m_brightness->setAlignment(Qt::AlignCenter);
    m_contrast->setAlignment(Qt::AlignCenter);
    grid->addWidget(Caption(IDC_DIB_BRIGHTNESS_LABEL, "亮度处理："), 0, 0);
    grid->addWidget(m_brightness, 0, 1);
    grid->addWidget(m_brightnessSlider, 1, 0, 1, 2);
    grid->addWidget(Caption(IDC_DIB_CONTRAST_LABEL, "对比度处理："), 2, 0);
    grid->addWidget(m_contrast, 2, 1);
    grid->addWidget(m_contrastSlider, 3, 0, 1, 2);
    m_invert = Check(IDC_DIB_INVERT, "反转");
    m_gray = Check(IDC_DIB_GRAY, "灰显");
    grid->addWidget(m_invert, 4, 0);
    grid->addWidget(m_gray, 4, 1);
    grid->addWidget(Caption(IDC_DIB_MARK_MODE_LABEL, "标刻方式："), 5, 0);
    m_markMode = new CDrawnIconComboBox(this); // owned by the page
    m_markMode->setProperty("controlId", unsigned{IDC_DIB_MARK_MODE});
    // The icons are added in mode order, since OnSelchangeMarkMode takes the list position as the
    // mode.
    for (unsigned id = IDI_DIB_MARK_MODE_0; id <= IDI_DIB_MARK_MODE_7; ++id)
        m_markMode->AddIcon(id);
    grid->addWidget(m_markMode, 5, 1);
    auto* map = new QPushButton(QString::fromUtf8("能量灰度映射"), this); // owned by the page
    map->setProperty("controlId", unsigned{IDC_DIB_ENERGY_GRAY_MAP});
    map->setAutoDefault(false);
    grid->addWidget(map, 6, 0, 1, 2);
    grid->setRowStretch(7, 1);

    // While a slider is dragged the edit follows; the bitmap changes once the slider settles.
    connect(m_brightnessSlider, &QSlider::valueChanged, this, [this](int v) {
        m_brightness->setText(QString::number(v));
        if (!m_brightnessSlider->isSliderDown())
            OnBrightnessSlider();
    });
    connect(m_contrastSlider, &QSlider::valueChanged, this, [this](int v) {
        m_contrast->setText(QString::number(v));
        if (!m_contrastSlider->isSliderDown())
            OnContrastSlider();
    });
    connect(m_brightnessSlider, &QSlider::sliderReleased, this, [this] { OnBrightnessSlider(); });
    connect(m_contrastSlider, &QSlider::sliderReleased, this, [this] { OnContrastSlider(); });
    // editingFinished comes with Enter and also when the focus leaves, so it arrives for untouched
    // edits as well; the comparison in SetBrightness and SetContrast keeps those from changing the
    // document.
    connect(m_brightness, &QLineEdit::editingFinished, this, [this] { OnBrightnessEdited(); });
    connect(m_contrast, &QLineEdit::editingFinished, this, [this] { OnContrastEdited(); });
    // clicked and, for the list, activated are emitted for user actions only, so LoadFromSelection
    // can set these controls without writing back to the document.
    connect(m_invert, &QCheckBox::clicked, this, [this] { OnInvert(); });
    connect(m_gray, &QCheckBox::clicked, this, [this] { OnGray(); });
    connect(m_markMode, &QComboBox::activated, this, [this] { OnSelchangeMarkMode(); });
    connect(map, &QPushButton::clicked, this, [this] { OnEnergyGrayMap(); });
    Translate();
}

void CBitmapPage::LoadFromSelection()
{
    CLumoraDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    // The zeros are what the page shows for a value that its getter does not fill in.
    int brightness = 0, contrast = 0, gray = 0, invert = 0, mode = 0;
    doc->GetDibBrightness(brightness);
    doc->GetDibContrast(contrast);
    doc->GetDibShowGray(gray);
    doc->GetDibShowInvert(invert);
    doc->GetDibMarkMode(mode);
    {
        // Unblocked, setValue would emit valueChanged and run the slider handlers, which write to
        // the document while the page is only being loaded.
        const QSignalBlocker b1(m_brightnessSlider), b2(m_contrastSlider);
        m_brightnessSlider->setValue(brightness);
        m_contrastSlider->setValue(contrast);
    }
    Write(m_brightness, brightness);
    Write(m_contrast, contrast);
    m_gray->setChecked(gray != 0);
    m_invert->setChecked(invert != 0);
    // The list is searched by icon id, so mode 3 looks for the id three above that of mode 0.
    m_markMode->SelectIconId(IDI_DIB_MARK_MODE_0 + mode);
}

// Reads a whole number and checks it against the slider limits. value may already be overwritten
// when the range check fails, so callers use it only after true.
bool CBitmapPage::ReadValue(QLineEdit* edit, unsigned captionId, int& value)
{
    if (!Read(edit, value))
        return false;
    if (value < kLow || value > kHigh)
        return RangeMessage(captionId, kLow, kHigh);
    return true;
}

void CBitmapPage::SetBrightness(int value)
{
    CLumoraDoc* doc = GetActiveDoc();
    int current = 0;
    // An unreadable current value stops the change just as an equal one does. Equality is common
    // here, because the edit and the slider can both report the same value.
    if (!doc || !doc->GetDibBrightness(current) || current == value)
        return;
    Bracket(*doc, [&] { doc->SetDibBrightness(value); });
}

void CBitmapPage::SetContrast(int value)
{
    CLumoraDoc* doc = GetActiveDoc();
    int current = 0;
    // The same guard as in SetBrightness: no document, no readable contrast or no difference means
    // no Bracket.
    if (!doc || !doc->GetDibContrast(current) || current == value)
        return;
    Bracket(*doc, [&] { doc->SetDibContrast(value); });
}

void CBitmapPage::OnApply()
{
    // The child that last took the focus, also while the window is not the active one.
    const QWidget* focused = focusWidget();
    // Only the two edits can hold a value not yet applied, since editingFinished has not come
    // while the focus is still inside; the other controls apply themselves when used.
    if (focused == m_brightness)
        OnBrightnessEdited();
    else if (focused == m_contrast)
        OnContrastEdited();
}

void CBitmapPage::OnBrightnessEdited()
{
    int value = 0;
    if (IsLocked() || !ReadValue(m_brightness, IDC_DIB_BRIGHTNESS_LABEL, value))
        return;
    // The slider still moves and repaints while blocked; only its signals are held back, so the
    // value reaches the document through the one call below.
    const QSignalBlocker block(m_brightnessSlider);
    m_brightnessSlider->setValue(value);
    SetBrightness(value);
}

void CBitmapPage::OnContrastEdited()
{
    int value = 0;
    if (IsLocked() || !ReadValue(m_contrast, IDC_DIB_CONTRAST_LABEL, value))
        return;
    const QSignalBlocker block(m_contrastSlider);
    m_contrastSlider->setValue(value);
    SetContrast(value);
}

void CBitmapPage::OnBrightnessSlider()
{
    // Needed for the release of the slider as well as for single steps, so that the edit shows
    // exactly the value being applied.
    Write(m_brightness, m_brightnessSlider->value());
    SetBrightness(m_brightnessSlider->value());
}

void CBitmapPage::OnContrastSlider()
{
    Write(m_contrast, m_contrastSlider->value());
    SetContrast(m_contrastSlider->value());
}

void CBitmapPage::OnInvert()
{
    CLumoraDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    // The check box has already toggled when clicked arrives, so its state is the new setting.
    const int invert = m_invert->isChecked() ? 1 : 0;
    Bracket(*doc, [&] { doc->SetDibShowReverse(invert); });
}

void CBitmapPage::OnGray()
{
    CLumoraDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    const int gray = m_gray->isChecked() ? 1 : 0;
    Bracket(*doc, [&] { doc->SetDibShowGray(gray); });
}

void CBitmapPage::OnSelchangeMarkMode()
{
    CLumoraDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    const int mode = m_markMode->currentIndex();
    // An empty selection has index -1, which is not a mode.
    if (mode < 0)
        return;
    Bracket(*doc, [&] { doc->SetDibMarkMode(mode); });
}

void CBitmapPage::OnEnergyGrayMap()
{
    CLumoraDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    // Starting from the default table gives the dialog defined values even if the document fills
    // in nothing.
    tagPowerGray table = tagPowerGray::Default();
    doc->GetDibPowerGray(table);
    CEnergyGrayMapDlg dlg;
    // The index runs over the table, but dlg.m_gray has 11 elements and is not range-checked, so
    // the table must not have more entries than that.
    for (std::size_t i = 0; i < table.m_entries.size(); ++i) {
        dlg.m_energy[i] = table.m_entries[i].m_energy;
        dlg.m_gray[i] = table.m_entries[i].m_gray;
    }
    dlg.ShowValues();
    // exec runs its own event loop, during which the active document can change or go away, so the
    // pointer is fetched again rather than reused.
    if (dlg.exec() != QDialog::Accepted || !(doc = GetActiveDoc()))
        return;
    // Only the grey values return, as the energies are read-only in the dialog. The cast loses
    // nothing because accept admits 0 to 255 only.
    for (std::size_t i = 0; i < table.m_entries.size(); ++i)
        table.m_entries[i].m_gray = static_cast<std::uint8_t>(dlg.m_gray[i]);
    Bracket(*doc, [&] { doc->SetDibPowerGray(table); });
}

// --- the energy-grey map ---

CEnergyGrayMapDlg::CEnergyGrayMapDlg(QWidget* parent) : QDialog(parent)
{
    setProperty("dialogId", unsigned{IDD_ENERGY_GRAY_MAP});
    setWindowTitle(QString::fromUtf8("能量灰度映射"));
    auto* outer = new QVBoxLayout(this);                             // owned by the dialog
    auto* grid = new QGridLayout;                                    // owned by the outer layout
    auto* energyLabel = new QLabel(QString::fromUtf8("能量"), this); // owned by the dialog
    energyLabel->setProperty("controlId", unsigned{IDC_ENERGY_GRAY_ENERGY_LABEL});
    auto* grayLabel = new QLabel(QString::fromUtf8("灰度"), this); // owned by the dialog
    grayLabel->setProperty("controlId", unsigned{IDC_ENERGY_GRAY_GRAY_LABEL});
    grid->addWidget(energyLabel, 0, 0, Qt::AlignCenter);
    grid->addWidget(grayLabel, 0, 1, Qt::AlignCenter);
    for (std::size_t i = 0; i < m_energyEdit.size(); ++i) {
        auto* energy = new QLineEdit(this); // owned by the dialog
        // Ids and grid rows follow the index: entry 0 has the first id and sits in row 1, below
        // the headings in row 0.
        energy->setProperty("controlId", unsigned(IDC_ENERGY_GRAY_ENERGY_FIRST + i));
        energy->setReadOnly(true);
        energy->setAlignment(Qt::AlignCenter);
        auto* gray = new QLineEdit(this); // owned by the dialog
        gray->setProperty("controlId", unsigned(IDC_ENERGY_GRAY_GRAY_FIRST + i));
        gray->setAlignment(Qt::AlignCenter);
        m_energyEdit[i] = energy;
        m_grayEdit[i] = gray;
        grid->addWidget(energy, int(i) + 1, 0);
        grid->addWidget(gray, int(i) + 1, 1);
    }
    outer->addLayout(grid);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this); // owned
    buttons->button(QDialogButtonBox::Ok)->setProperty("controlId", 1u);
    buttons->button(QDialogButtonBox::Cancel)->setProperty("controlId", 2u);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    outer->addWidget(buttons);
    // Shows the members as they stand at construction; an opener that fills them later has to call
    // ShowValues again, as OnEnergyGrayMap does.
    ShowValues();
    TranslateDialog(this, IDD_ENERGY_GRAY_MAP);
}

void CEnergyGrayMapDlg::ShowValues()
{
    for (std::size_t i = 0; i < m_energyEdit.size(); ++i) {
        m_energyEdit[i]->setText(QString::number(double(m_energy[i])));
        m_grayEdit[i]->setText(QString::number(m_gray[i]));
    }
}

void CEnergyGrayMapDlg::accept()
{
    // The entries are collected here, so m_gray keeps its old values until both checks have
    // passed.
    std::array<int, 11> gray{};
    for (std::size_t i = 0; i < m_grayEdit.size(); ++i) {
        bool ok = false;
        const int v = m_grayEdit[i]->text().trimmed().toInt(&ok);
        // toInt also fails on an empty field or on "12.5"; blanks around a number are trimmed off
        // first.
        if (!ok || v < 0 || v > 255) {
            AfxMessageBox(GetLanguageText(IDS_ENTER_INTEGER_RANGE).arg(0).arg(255));
            m_grayEdit[i]->setFocus();
            return;
        }
        gray[i] = v;
    }
    // Neighbours may be equal but must not fall: 0, 25, 25 passes, while 0, 30, 25 stops at the
    // second pair. Writing i + 1 < size() keeps the access to the next entry within the array.
    for (std::size_t i = 0; i + 1 < gray.size(); ++i)
        if (gray[i] > gray[i + 1]) {
            AfxMessageBox(GetLanguageText(IDS_GRAY_NOT_INCREASING));
            return;
        }
    m_gray = gray;
    QDialog::accept();
}

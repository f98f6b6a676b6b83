/*
 * Edits one guide line's position or records a choice to delete or clear. The caller presets the
 * position with SetPosition and reads the position and both flags after the dialog is accepted.
 * The Delete and Clear buttons only set flags and leave the dialog open, while accept parses the
 * text and decides whether it may close.
 */
#include "GuideLineDlg.h"

#include "DialogButton.h"

#include <resources/Resource.h>

#include <DisplayUnit.h>
#include <LanguageUi.h>
#include <MessageBox.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr const char* kControlId = "controlId";

} // namespace

CGuideLineDlg::CGuideLineDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QString::fromUtf8("辅助线设置"));
    auto* grid = new QGridLayout(this); // owned by the dialog
    m_Edit = new QLineEdit(this);
    m_Edit->setProperty(kControlId, unsigned(IDC_GUIDE_POSITION));
    auto* unit = new QLabel(QStringLiteral("mm"), this);
    unit->setProperty(kControlId, unsigned(IDC_UNIT_LABEL));
    unit->setProperty("unitLabel", true);
    grid->addWidget(m_Edit, 0, 0);
    grid->addWidget(unit, 0, 1);
    QPushButton* del = DialogButton(this, "删除", IDC_GUIDE_DELETE);
    QPushButton* clear = DialogButton(this, "清除", IDC_GUIDE_CLEAR);
    QPushButton* ok = DialogButton(this, "确定", IDOK);
    QPushButton* cancel = DialogButton(this, "取消", IDCANCEL);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout; // owned by the grid
    for (QPushButton* b : {del, clear, ok, cancel})
        buttons->addWidget(b);
    grid->addLayout(buttons, 1, 0, 1, 2);
    connect(del, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(clear, &QPushButton::clicked, this, [this] { OnClear(); });
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    // Translation runs after the controls have been created and given their ids.
    TranslateDialog(this, IDD_GUIDE_LINE);
    TranslateUnitText(this, IDD_GUIDE_LINE, 0, GetUnit() == UNIT_INCH ? UNIT_CODE_INCH : UNIT_CODE_MM);
}

void CGuideLineDlg::SetPosition(double position)
{
    m_Position = position;
    // Twelve significant digits hide binary noise: 0.1 + 0.2 shows as 0.3. OK reads this text
    // back, so the position takes the shown precision.
    m_Edit->setText(QString::number(position, 'g', 12));
}

void CGuideLineDlg::OnDelete()
{
    m_Delete = true;
    m_Clear = false;
}

void CGuideLineDlg::OnClear()
{
    m_Clear = true;
    m_Delete = false;
}

void CGuideLineDlg::accept()
{
    bool ok = false;
    const double value = m_Edit->text().trimmed().toDouble(&ok);
    // A number is required only when neither button was pressed. With "abc" the dialog stays open,
    // but after Delete it closes and m_Position keeps its earlier value.
    if (!ok && !m_Delete && !m_Clear) {
        m_Edit->setFocus();
        m_Edit->selectAll();
        return;
    }
    if (ok)
        m_Position = value;
    QDialog::accept();
}

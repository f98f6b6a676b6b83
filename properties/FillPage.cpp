/*
 * Moves one fill record between the document and the controls, and hatches it on Apply.
 * WriteRecord and ReadRecord are the two directions, converting lengths between mm and the display
 * unit. Loading writes the record first and then runs EnableByFillMode, which reads the controls
 * again, so values not yet applied live in the controls and in no member. OnApply reads and checks
 * the record, hatches prepared copies on a worker and commits them only if the user did not
 * cancel.
 */
#include "FillPage.h"
#include "HatchProgress.h"

#include <frame/AppServices.h>
#include <frame/Globals.h>
#include <resources/CommonTextIds.h>
#include <resources/PropertyIds.h>

#include <DisplayUnit.h>
#include <LanguageUi.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kMaxPen = 255;
// The bounds the hatch engine accepts (it refuses a record outside them with no lines).
constexpr double kMinSpacing = 0.001;
// Upper bound in mm, shared by the six lengths of the record; CheckRanges converts it to the
// display unit for the message only.
constexpr double kMaxLength = 1000.0;
constexpr int kMaxRingCount = 1000;
constexpr int kMaxMarksPerStep = 100000;

// Keeps conversion noise out of the edits: 0.30000000000000004 is shown as 0.3.
void Round5(double& v)
{
    RoundToDecimals(v, 5);
}

} // namespace

// Both helper lambdas place their control at the running row counter, so the order of the calls
// below is the order on the page.
CFillPage::CFillPage(QWidget* parent) : CPropertyPage(IDD_FILL_PAGE, parent)
{
    auto* outer = new QVBoxLayout(this); // owned by the page
    auto* grid = new QGridLayout;        // owned by the outer layout
    outer->addLayout(grid);
    int row = 0;
    // "mm" labels follow the display unit; the degree labels carry control ids to translate.
    auto field = [&](unsigned captionId, const char* caption, unsigned editId, const char* unit,
                     unsigned unitId = 0) {
        QLineEdit* e = Edit(editId);
        grid->addWidget(Caption(captionId, caption), row, 0);
        grid->addWidget(e, row, 1);
        if (unit)
            grid->addWidget(unitId ? Caption(unitId, unit) : UnitLabel(unit), row, 2);
        ++row;
        return e;
    };
    auto check = [&](unsigned id, const char* text) {
        QCheckBox* c = Check(id, text);
        grid->addWidget(c, row++, 0, 1, 3);
        return c;
    };

    m_number = new QComboBox(this); // owned by the page
    m_number->setProperty("controlId", unsigned{IDC_FILL_NUMBER});
    // The item index is the fill number, 0 for "1". EnableByFillMode rewrites these texts for
    // VX_FillCount items, so the two counts have to agree.
    for (const char* n : {"1", "2", "3"})
        m_number->addItem(QString::fromLatin1(n));
    grid->addWidget(Caption(IDC_FILL_NUMBER_LABEL, "填充次数："), row, 0);
    grid->addWidget(m_number, row++, 1);
    m_mode = new CDrawnIconComboBox(this); // owned by the page
    m_mode->setProperty("controlId", unsigned{IDC_FILL_MODE});
    // The icon ids must be consecutive and in mode order, because ReadRecord stores the item index
    // as the fill mode: the third icon is mode 2.
    for (unsigned id = IDI_FILL_MODE_0; id <= IDI_FILL_MODE_4; ++id)
        m_mode->AddIcon(id);
    grid->addWidget(Caption(IDC_FILL_MODE_LABEL, "填充方式："), row, 0);
    grid->addWidget(m_mode, row++, 1);
    m_outline = check(IDC_FILL_OUTLINE, "使能轮廓");
    m_outlineFirst = check(IDC_FILL_OUTLINE_FIRST, "先标刻轮廓");
    m_even = check(IDC_FILL_EVEN_LINES, "均匀分布填充线");
    m_pen = field(IDC_FILL_PEN_LABEL, "填充笔号：", IDC_FILL_PEN, nullptr);
    m_angle = field(IDC_FILL_ANGLE_LABEL, "角度：", IDC_FILL_ANGLE, "度", IDC_FILL_ANGLE_UNIT);
    m_spacing = field(IDC_FILL_SPACING_LABEL, "线间距：", IDC_FILL_SPACING, "mm");
    m_margin = field(IDC_FILL_MARGIN_LABEL, "边距：", IDC_FILL_MARGIN, "mm");
    m_startOffset = field(IDC_FILL_START_OFFSET_LABEL, "开始偏移：", IDC_FILL_START_OFFSET, "mm");
    m_endOffset = field(IDC_FILL_END_OFFSET_LABEL, "结束偏移：", IDC_FILL_END_OFFSET, "mm");
    m_indent = field(IDC_FILL_INDENT_LABEL, "直线缩进：", IDC_FILL_INDENT, "mm");
    m_ringCount = field(IDC_FILL_RING_COUNT_LABEL, "边界环数：", IDC_FILL_RING_COUNT, nullptr);
    m_ringSpacing = field(IDC_FILL_RING_SPACING_LABEL, "环间距：", IDC_FILL_RING_SPACING, "mm");
    m_autoRotate = check(IDC_FILL_AUTO_ROTATE, "自动旋转填充角度");
    m_marksPerStep = field(IDC_FILL_MARKS_PER_STEP_LABEL, "每个标刻次数：", IDC_FILL_MARKS_PER_STEP, nullptr);
    m_rotation =
        field(IDC_FILL_ROTATION_LABEL, "旋转角度：", IDC_FILL_ROTATION, "度", IDC_FILL_ROTATION_UNIT);
    m_markCount = field(IDC_FILL_MARK_COUNT_LABEL, "当前标刻次数：", IDC_FILL_MARK_COUNT, nullptr);
    // The user cannot type here, but ReadRecord still parses the text, so it has to hold a number
    // once a record is shown.
    m_markCount->setReadOnly(true);
    m_secondOn = check(IDC_FILL_SECOND_ON, "使能第二填充角度");
    m_secondAngle = field(IDC_FILL_SECOND_ANGLE_LABEL, "第二角度：", IDC_FILL_SECOND_ANGLE, "度",
                          IDC_FILL_SECOND_ANGLE_UNIT);
    m_whole = check(IDC_FILL_WHOLE_OBJECT, "对象整体计算");
    m_lineEnd = check(IDC_FILL_LINE_END_OPT, "线端连接优化");
    m_triangle = check(IDC_FILL_TRIANGLE, "三角片面填充");
    grid->addWidget(ApplyButton(IDC_FILL_APPLY), row++, 0, 1, 3, Qt::AlignRight);
    outer->addStretch(1);

    // Qt sends activated and clicked for user actions only, so the setCurrentIndex and setChecked
    // calls in WriteRecord do not start these handlers again.
    connect(m_number, &QComboBox::activated, this, [this] { OnSelchangeFillSet(); });
    connect(m_mode, &QComboBox::activated, this, [this] { OnSelchangeFillMode(); });
    connect(m_secondOn, &QCheckBox::clicked, this, [this] { OnEnableSecondAngle(); });
    connect(m_autoRotate, &QCheckBox::clicked, this, [this] { OnAutoRotateAngle(); });
    Translate();
    // Stored with the fill but not used by the hatching.
    WithToolTipId(m_triangle, IDS_FILL_TRIANGLE_TIP);
    m_mode->setCurrentIndex(0);
}

// Shows a record without changing it: lengths and angles are rounded in local copies. The
// fill-number combo is not touched, so the caller sets it.
void CFillPage::WriteRecord(const FillData& d, int markMode)
{
    // A mode outside the five icons is shown as the nearest one, so 7 appears as 4.
    m_mode->setCurrentIndex(std::clamp(d.m_fillMode, 0, 4));
    m_even->setChecked(d.m_evenLines != 0);
    m_secondOn->setChecked(d.m_secondAngleOn != 0);
    m_autoRotate->setChecked(d.m_autoRotate != 0);
    m_whole->setChecked(d.m_wholeObject != 0);
    m_lineEnd->setChecked(d.m_lineEndOptimise != 0);
    m_triangle->setChecked(d.m_triangleFacetFill != 0);
    Write(m_ringCount, d.m_ringCount);
    Write(m_marksPerStep, d.m_marksPerStep);
    Write(m_markCount, d.m_currentMarkCount);
    Write(m_pen, d.m_pen);
    double lengths[6] = {d.m_lineSpacing, d.m_margin,     d.m_startOffset,
                         d.m_endOffset,   d.m_lineIndent, d.m_ringSpacing};
    // Must keep the same order as the lengths array above, since the loop pairs the two by index.
    QLineEdit* lengthEdits[6] = {m_spacing, m_margin, m_startOffset, m_endOffset, m_indent, m_ringSpacing};
    for (int k = 0; k < 6; ++k) {
        double v = MmToOthers(lengths[k]);
        Round5(v);
        Write(lengthEdits[k], v);
    }
    double angles[3] = {d.m_angle, d.m_rotationAngle, d.m_secondAngle};
    QLineEdit* angleEdits[3] = {m_angle, m_rotation, m_secondAngle};
    for (int k = 0; k < 3; ++k) {
        Round5(angles[k]);
        Write(angleEdits[k], angles[k]);
    }
    // Mode 0 leaves the outline-first check as it was, which does no harm because ReadRecord
    // ignores that check while the outline is off. A value outside 0 to 2 only switches the
    // outline on.
    if (markMode == 0) {
        m_outline->setChecked(false);
    } else if (markMode == 1) {
        m_outline->setChecked(true);
        m_outlineFirst->setChecked(false);
    } else if (markMode == 2) {
        m_outline->setChecked(true);
        m_outlineFirst->setChecked(true);
    } else {
        m_outline->setChecked(true);
    }
}

// Works on a local record and assigns the outputs at the end, so after a failed read the caller's
// record and mark mode are unchanged. The chain of reads stops at the first edit that fails, which
// gives one message at most.
bool CFillPage::ReadRecord(FillData& d, int& markMode)
{
    FillData r;
    // An empty combo selection has index -1 and counts as mode 0.
    r.m_fillMode = std::max(0, m_mode->currentIndex());
    r.m_evenLines = m_even->isChecked();
    r.m_secondAngleOn = m_secondOn->isChecked();
    r.m_autoRotate = m_autoRotate->isChecked();
    r.m_wholeObject = m_whole->isChecked();
    r.m_lineEndOptimise = m_lineEnd->isChecked();
    r.m_triangleFacetFill = m_triangle->isChecked();
    if (!Read(m_pen, r.m_pen) || !Read(m_angle, r.m_angle) || !Read(m_spacing, r.m_lineSpacing) ||
        !Read(m_margin, r.m_margin) || !Read(m_startOffset, r.m_startOffset) ||
        !Read(m_endOffset, r.m_endOffset) || !Read(m_indent, r.m_lineIndent) ||
        !Read(m_ringCount, r.m_ringCount) || !Read(m_ringSpacing, r.m_ringSpacing) ||
        !Read(m_marksPerStep, r.m_marksPerStep) || !Read(m_rotation, r.m_rotationAngle) ||
        !Read(m_markCount, r.m_currentMarkCount) || !Read(m_secondAngle, r.m_secondAngle))
        return false;
    // Until here the lengths are in the display unit; they are converted together once each edit
    // has been read.
    for (double* length :
         {&r.m_lineSpacing, &r.m_margin, &r.m_startOffset, &r.m_endOffset, &r.m_lineIndent, &r.m_ringSpacing})
        *length = OthersToMm(*length);
    d = r;
    // Outline off gives 0, outline on gives 1, and outline on with outline first gives 2, the same
    // coding that WriteRecord shows.
    markMode = !m_outline->isChecked() ? 0 : (m_outlineFirst->isChecked() ? 2 : 1);
    return true;
}

// Expects lengths in mm, as ReadRecord delivers them.
bool CFillPage::CheckRanges(const FillData& d)
{
    if (d.m_fillMode == 0)
        return true; // no fill: nothing of the record is used
    const double most = kMaxLength;
    // Compares in mm but names the limits in the display unit, the one the user typed in. NaN
    // fails both comparisons and is refused too.
    const auto length = [&](double v, double low, unsigned caption) {
        return (v >= low && v <= most) || RangeMessage(caption, MmToOthers(low), MmToOthers(most));
    };
    const auto count = [&](int v, int low, int high, unsigned caption) {
        return (v >= low && v <= high) || RangeMessage(caption, low, high);
    };
    // The chain ends at the first value out of range, so one message appears. Ring spacing counts
    // only when there are rings: 0 rings with spacing 0 pass, while 2 rings with spacing 0 fail
    // against the minimum of 0.001 mm.
    return count(d.m_pen, 0, kMaxPen, IDC_FILL_PEN_LABEL) &&
           length(d.m_lineSpacing, kMinSpacing, IDC_FILL_SPACING_LABEL) &&
           length(d.m_margin, 0.0, IDC_FILL_MARGIN_LABEL) &&
           length(d.m_startOffset, 0.0, IDC_FILL_START_OFFSET_LABEL) &&
           length(d.m_endOffset, 0.0, IDC_FILL_END_OFFSET_LABEL) &&
           length(d.m_lineIndent, 0.0, IDC_FILL_INDENT_LABEL) &&
           count(d.m_ringCount, 0, kMaxRingCount, IDC_FILL_RING_COUNT_LABEL) &&
           (d.m_ringCount == 0 || length(d.m_ringSpacing, kMinSpacing, IDC_FILL_RING_SPACING_LABEL)) &&
           count(d.m_marksPerStep, 1, kMaxMarksPerStep, IDC_FILL_MARKS_PER_STEP_LABEL);
}

void CFillPage::LoadFromSelection()
{
    // The record has to be in the controls before the enabling, because EnableByFillMode takes the
    // fill mode from them.
    LoadFromSelection(0);
    EnableByFillMode(0);
}

// Replaces what the controls show, including values not yet applied. Without a job the default
// record and mark mode 0 appear.
void CFillPage::LoadFromSelection(int fillNumber)
{
    fillNumber = std::clamp(fillNumber, 0, VX_FillCount - 1);
    FillData d;
    int markMode = 0;
    if (CLumoraDoc* doc = GetActiveDoc())
        doc->GetSelectionFill(static_cast<unsigned>(fillNumber), d, markMode);
    m_number->setCurrentIndex(fillNumber);
    WriteRecord(d, markMode);
}

// Takes the mode from the controls and not from the document, so it can run after an unsaved
// change and keep the typed values. If an edit cannot be read it returns early, and the enabling
// and the item texts stay as they were.
void CFillPage::EnableByFillMode(int fillNumber)
{
    FillData shown;
    int markMode = 0;
    if (!ReadRecord(shown, markMode))
        return;
    CLumoraDoc* doc = GetActiveDoc();
    const int mode = shown.m_fillMode;
    const bool mayEdit = GetApp().m_userLevel != 0;
    // Modes 1 to 3 use the whole set of line controls; mode 4 needs just pen, spacing and margin.
    // User level 0 disables both groups.
    const bool lines = mode >= 1 && mode <= 3 && mayEdit;
    const bool any = lines || (mode == 4 && mayEdit);
    for (QWidget* w :
         {static_cast<QWidget*>(m_pen), static_cast<QWidget*>(m_spacing), static_cast<QWidget*>(m_margin)})
        w->setEnabled(any);
    QWidget* lineControls[] = {m_even,
                               m_angle,
                               m_startOffset,
                               m_endOffset,
                               m_indent,
                               m_ringCount,
                               m_ringSpacing,
                               m_secondOn,
                               Control<QLabel>(IDC_FILL_SECOND_ANGLE_LABEL),
                               m_autoRotate,
                               Control<QLabel>(IDC_FILL_ROTATION_LABEL),
                               Control<QLabel>(IDC_FILL_MARKS_PER_STEP_LABEL),
                               Control<QLabel>(IDC_FILL_MARK_COUNT_LABEL)};
    for (QWidget* w : lineControls)
        if (w)
            w->setEnabled(lines);
    m_lineEnd->setEnabled(mode == 3);
    // The edits follow the checks as shown, so a check just clicked takes effect at once.
    m_secondAngle->setEnabled(lines && m_secondOn->isChecked());
    m_rotation->setEnabled(lines && m_autoRotate->isChecked());
    m_marksPerStep->setEnabled(lines && m_autoRotate->isChecked());
    m_triangle->setEnabled(false);

    // The star follows the fills stored in the document, not the mode being edited: with fills 0
    // and 2 present the items read "1*", "2" and "3*". The local record keeps these queries from
    // overwriting the one shown.
    for (int n = 0; n < VX_FillCount; ++n) {
        FillData d;
        int mm = 0;
        const bool exists =
            doc && doc->GetSelectionFill(static_cast<unsigned>(n), d, mm) && d.m_fillMode != 0;
        m_number->setItemText(n, exists ? QString::asprintf("%d*", n + 1) : QString::asprintf("%d", n + 1));
    }
    m_number->setCurrentIndex(std::clamp(fillNumber, 0, VX_FillCount - 1));
    // Puts the typed values back in the page's own number format, after the trip through mm and
    // the rounding to 5 decimals.
    WriteRecord(shown, markMode);
    ApplyLock();
}

// Values typed for the previous fill and not applied are dropped here, since the new fill is
// loaded over them.
void CFillPage::OnSelchangeFillSet()
{
    const int n = m_number->currentIndex();
    LoadFromSelection(n);
    EnableByFillMode(n);
}

void CFillPage::OnSelchangeFillMode()
{
    EnableByFillMode(m_number->currentIndex());
}

// The check's own enabled state already carries the fill mode and user level from
// EnableByFillMode. Reading no edits here means that a half-typed number elsewhere brings no
// message.
void CFillPage::OnEnableSecondAngle()
{
    m_secondAngle->setEnabled(m_secondOn->isEnabled() && m_secondOn->isChecked());
}

void CFillPage::OnAutoRotateAngle()
{
    const bool on = m_autoRotate->isEnabled() && m_autoRotate->isChecked();
    m_rotation->setEnabled(on);
    m_marksPerStep->setEnabled(on);
}

void CFillPage::OnApply()
{
    FillData d;
    int markMode = 0;
    CLumoraDoc* doc = GetActiveDoc();
    if (!ReadRecord(d, markMode) || !doc || !CheckRanges(d))
        return;
    // A newly applied fill starts counting its markings from 0, whatever the page showed.
    d.m_currentMarkCount = 0;
    const int n = std::clamp(m_number->currentIndex(), 0, VX_FillCount - 1);
    // Hatching copies on a worker keeps the view responsive and lets Cancel leave every
    // object as it was.
    CLumoraDoc::PreparedFill prepared = doc->PrepareSelectionFill(static_cast<unsigned>(n), d, markMode);
    // Capturing by reference works because the call joins the worker before it returns. A
    // cancelled run leaves here, before the commit, and its prepared copies are dropped.
    if (!RunWithHatchProgress(this, [&prepared] { CLumoraDoc::HatchPrepared(prepared); }))
        return;
    Bracket(*doc, [&] { doc->CommitPreparedFill(prepared); });
    // Has to come before EnableByFillMode, which would otherwise read the old count and write it
    // back.
    Write(m_markCount, 0);
    // Queries the document again after the commit, so the star on the fill number matches what is
    // now stored.
    EnableByFillMode(n);
}

/*
 * Carries single shape properties between the active document and small forms, for points, curves,
 * rectangles, ellipse arcs and polygons. LoadFromSelection fetches the values and converts them
 * for display; OnApply reads the fields back, checks them and calls the document's setter inside
 * Bracket. Percent and degrees exist only on the pages, while the document is given fractions and
 * radians. The rectangle page also keeps its corners in m_corner between events, because linked
 * corners move by the difference from their last values. With no active document a load shows
 * zeros or an unchecked box, and Apply changes nothing.
 */
#include "ShapePages.h"

#include <frame/Globals.h>
#include <resources/PropertyIds.h>

#include <LanguageText.h>
#include <MessageBox.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Fits into an int, which the range message takes.
constexpr std::uint32_t kMaxDotTime = 600000000;
// 180 divided by pi; the next constant is its inverse.
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kDegToRad = 0.017453292519943295;

// Apply at the bottom right, the fields above it.
QGridLayout* PageGrid(QWidget* page)
{
    // Passing the page to the constructor makes this its layout, so PageGrid can be called once
    // per page.
    auto* outer = new QVBoxLayout(page); // owned by the page
    auto* grid = new QGridLayout;        // owned by the outer layout
    outer->addLayout(grid);
    outer->addStretch(1);
    return grid;
}

void AddApply(QGridLayout* grid, QWidget* apply, int row)
{
    grid->addWidget(apply, row, 0, 1, 3, Qt::AlignRight);
}

} // namespace

// --- point ---

CDotPage::CDotPage(QWidget* parent) : CPropertyPage(IDD_DOT_PAGE, parent)
{
    QGridLayout* grid = PageGrid(this);
    grid->addWidget(Caption(IDC_DOT_TIME_LABEL, "打点时间："), 0, 0);
    m_time = Edit(IDC_DOT_TIME);
    grid->addWidget(m_time, 0, 1);
    QLabel* unit = Caption(IDC_DOT_TIME_UNIT, "us");
    grid->addWidget(unit, 0, 2);
    AddApply(grid, ApplyButton(IDC_DOT_APPLY), 1);
    Translate();
}

void CDotPage::LoadFromSelection()
{
    // Stays 0 when there is no document to ask.
    std::uint32_t time = 0;
    if (CLumoraDoc* doc = GetActiveDoc())
        doc->GetDotOnLaserTime(time);
    m_time->setText(QString::number(time));
}

void CDotPage::OnApply()
{
    bool ok = false;
    // Read as 64 bits, so an entry such as 5000000000 is still a number and gets the range message
    // below; the first message is left for text that is no integer at all.
    const qlonglong time = m_time->text().trimmed().toLongLong(&ok);
    if (!ok) {
        AfxMessageBox(GetLanguageText(IDS_ENTER_INTEGER_RANGE).arg(1).arg(kMaxDotTime));
        return;
    }
    if (time < 1 || time > kMaxDotTime) {
        RangeMessage(IDC_DOT_TIME_LABEL, 1, static_cast<int>(kMaxDotTime));
        return;
    }
    CLumoraDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    // The range check above lets the value fit into 32 bits without a sign.
    Bracket(*doc, [&] { doc->SetDotOnLaserTime(static_cast<std::uint32_t>(time)); });
}

// --- curve ---

CLinePage::CLinePage(QWidget* parent) : CPropertyPage(IDD_LINE_PAGE, parent)
{
    QGridLayout* grid = PageGrid(this);
    m_closed = Check(IDC_LINE_CLOSED, "闭合路径");
    grid->addWidget(m_closed, 0, 0, 1, 3);
    AddApply(grid, ApplyButton(IDC_LINE_APPLY), 1);
    Translate();
}

void CLinePage::LoadFromSelection()
{
    CLumoraDoc* doc = GetActiveDoc();
    m_closed->setChecked(doc && doc->IsCurveClosed());
}

void CLinePage::OnApply()
{
    CLumoraDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    const bool closed = m_closed->isChecked();
    Bracket(*doc, [&] { doc->SetCurveClosed(closed); });
}

// --- rectangle ---

CRectanglePage::CRectanglePage(QWidget* parent) : CPropertyPage(IDD_RECTANGLE_PAGE, parent)
{
    QGridLayout* grid = PageGrid(this);
    m_linkCheck = Check(IDC_RECT_LINK, "全部边角圆形");
    grid->addWidget(m_linkCheck, 0, 0, 1, 3);
    grid->addWidget(Caption(IDC_RECT_LABEL, "圆角程度:"), 1, 0, 1, 3);
    // Top left, top right, bottom left, bottom right: the edits, the up-downs, the grid places and
    // m_corner all share this order, and index k means the same corner in each.
    const unsigned edits[4] = {IDC_RECT_TOP_LEFT, IDC_RECT_TOP_RIGHT, IDC_RECT_BOTTOM_LEFT,
                               IDC_RECT_BOTTOM_RIGHT};
    const unsigned spins[4] = {IDC_RECT_SPIN_TOP_LEFT, IDC_RECT_SPIN_TOP_RIGHT, IDC_RECT_SPIN_BOTTOM_LEFT,
                               IDC_RECT_SPIN_BOTTOM_RIGHT};
    // The four corners round a frame that stands for the rectangle.
    auto* frame = new QLabel(this); // owned by the page
    frame->setFrameShape(QFrame::Box);
    frame->setMinimumSize(40, 30);
    grid->addWidget(frame, 3, 1);
    // Row and column of each corner; the frame sits at row 3, column 1, in the middle of them.
    const int at[4][2] = {{2, 0}, {2, 2}, {4, 0}, {4, 2}};
    for (int k = 0; k < 4; ++k) {
        m_edit[k] = Edit(edits[k]);
        // Allows nothing or up to nine digits, without a sign. The largest entry, 999999999, still
        // fits into an int.
        m_edit[k]->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")),
                                            m_edit[k])); // owned by the edit
        m_edit[k]->setMaximumWidth(60);
        auto* spin = new QWidget(this); // owned by the page; the up-down of the edit before it
        spin->setProperty("controlId", spins[k]);
        auto* arrows = new QVBoxLayout(spin); // owned by the up-down
        arrows->setContentsMargins(0, 0, 0, 0);
        arrows->setSpacing(0);
        // The up arrow comes first and carries -1; OnDeltaposSpin turns the sign round, so it
        // raises the value.
        for (int delta : {-1, 1}) {
            auto* b = new QToolButton(spin); // owned by the up-down
            b->setArrowType(delta < 0 ? Qt::UpArrow : Qt::DownArrow);
            b->setFixedSize(16, 11);
            b->setProperty("delta", delta);
            arrows->addWidget(b);
            // The corner and the step are captured by value, as both loop variables are gone when
            // the button is clicked.
            connect(b, &QToolButton::clicked, this, [this, k, delta] { OnDeltaposSpin(k, delta); });
        }
        auto* cell = new QHBoxLayout; // owned by the grid
        cell->addWidget(m_edit[k]);
        cell->addWidget(spin);
        grid->addLayout(cell, at[k][0], at[k][1]);
        // Comes when Enter is pressed or the edit loses the focus, not at each digit, so a
        // half-typed number does not move the linked corners.
        connect(m_edit[k], &QLineEdit::editingFinished, this, [this] { LinkCorners(); });
    }
    AddApply(grid, ApplyButton(IDC_RECT_APPLY), 5);
    Translate();
}

bool CRectanglePage::ReadControls()
{
    // Collected aside first: if the third edit cannot be read, m_corner and m_link keep their old
    // values as a whole.
    std::array<int, 4> read{};
    for (int k = 0; k < 4; ++k)
        if (!Read(m_edit[k], read[k]))
            return false;
    m_corner = read;
    m_link = m_linkCheck->isChecked();
    return true;
}

void CRectanglePage::WriteControls()
{
    for (int k = 0; k < 4; ++k)
        Write(m_edit[k], m_corner[k]);
    m_linkCheck->setChecked(m_link);
}

void CRectanglePage::LoadFromSelection()
{
    double tl = 0.0, bl = 0.0, br = 0.0, tr = 0.0;
    if (CLumoraDoc* doc = GetActiveDoc())
        doc->GetRectRoundness(tl, bl, br, tr);
    // The document hands the corners over as top left, bottom left, bottom right, top right; they
    // are put into the page's order here. A fraction of 0.25 is shown as 25.
    const double fraction[4] = {tl, tr, bl, br};
    for (int k = 0; k < 4; ++k)
        m_corner[k] = static_cast<int>(std::trunc(fraction[k] * 100.0));
    WriteControls();
}

void CRectanglePage::OnDeltaposSpin(int corner, int delta)
{
    // Reading first makes the step start from what stands in the edits, including a number typed
    // just before the click.
    if (corner < 0 || corner > 3 || !ReadControls())
        return;
    const int step = delta < 0 ? 1 : (delta >= 1 ? -1 : 0);
    // Linked corners each move from their own value and stop at the ends: 98, 99, 100 and 50
    // become 99, 100, 100 and 51 after one step up.
    for (int k = 0; k < 4; ++k)
        if (m_link || k == corner)
            m_corner[k] = std::clamp(m_corner[k] + step, 0, 100);
    WriteControls();
}

void CRectanglePage::LinkCorners()
{
    // Copied before ReadControls overwrites it, since the change is measured against these values.
    const std::array<int, 4> before = m_corner;
    if (!ReadControls())
        return;
    if (m_link) {
        // The first corner that differs leads. From 10, 20, 30, 40 with the second edit set to 25
        // the change is 5, and the result is 15, 25, 35, 45. The others are computed from their
        // old values, so a second edited corner follows the first as well. If nothing changed, no
        // corner is moved.
        for (int k = 0; k < 4; ++k) {
            if (m_corner[k] == before[k])
                continue;
            const int change = m_corner[k] - before[k];
            for (int j = 0; j < 4; ++j)
                if (j != k)
                    m_corner[j] = before[j] + change;
            break;
        }
        // Limited only after the shift: with the first corner going from 10 to 90, the others
        // reach 100, 110 and 120 and all end at 100.
        for (int& c : m_corner)
            c = std::clamp(c, 0, 100);
    }
    // Setting text from the program does not emit editingFinished, so this does not call
    // LinkCorners again.
    WriteControls();
}

void CRectanglePage::OnApply()
{
    if (!ReadControls())
        return;
    CLumoraDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    Bracket(*doc, [&] {
        // The setter takes the corners in the document's order, not in that of m_corner; mixing
        // them up would swap corners without any error. The percentages go back to fractions, 25
        // to 0.25.
        doc->SetRectRoundness(m_corner[TopLeft] * 0.01, m_corner[BottomLeft] * 0.01,
                              m_corner[BottomRight] * 0.01, m_corner[TopRight] * 0.01);
    });
}

// --- ellipse arc ---

CArcPage::CArcPage(QWidget* parent) : CPropertyPage(IDD_ARC_PAGE, parent)
{
    QGridLayout* grid = PageGrid(this);
    grid->addWidget(Caption(IDC_ARC_START_LABEL, "开始角度："), 0, 0);
    m_start = Edit(IDC_ARC_START);
    grid->addWidget(m_start, 0, 1);
    grid->addWidget(Caption(IDC_ARC_END_LABEL, "结束角度："), 1, 0);
    m_end = Edit(IDC_ARC_END);
    grid->addWidget(m_end, 1, 1);
    AddApply(grid, ApplyButton(IDC_ARC_APPLY), 2);
    Translate();
}

void CArcPage::LoadFromSelection()
{
    double start = 0.0, end = 0.0;
    if (CLumoraDoc* doc = GetActiveDoc())
        doc->GetEllipseSEAngle(start, end);
    // The document holds radians. Rounding to five decimals after the conversion keeps the last
    // digits of the multiplication out of the edits.
    start *= kRadToDeg;
    end *= kRadToDeg;
    RoundToDecimals(start, 5);
    RoundToDecimals(end, 5);
    Write(m_start, start);
    Write(m_end, end);
}

void CArcPage::OnApply()
{
    double start = 0.0, end = 0.0;
    if (!Read(m_start, start) || !Read(m_end, end))
        return;
    // Pointers, so that the loop can change both angles in place.
    for (double* a : {&start, &end}) {
        if (*a > 360.0 || *a < 0.0)
            return;
        // A full turn is passed on as 0, so 360 never reaches the setter: a start of 0 and an end
        // of 360 arrive as 0 and 0.
        if (*a > 359.99999999)
            *a = 0.0;
    }
    CLumoraDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    Bracket(*doc, [&] { doc->SetEllipseSEAngle(start * kDegToRad, end * kDegToRad); });
}

// --- polygon ---

CPolygonPage::CPolygonPage(QWidget* parent) : CPropertyPage(IDD_POLYGON_PAGE, parent)
{
    QGridLayout* grid = PageGrid(this);
    grid->addWidget(Caption(IDC_POLYGON_SIDES_LABEL, "边数："), 0, 0);
    m_sides = Edit(IDC_POLYGON_SIDES);
    grid->addWidget(m_sides, 0, 1);
    AddApply(grid, ApplyButton(IDC_POLYGON_APPLY), 1);
    Translate();
}

void CPolygonPage::LoadFromSelection()
{
    // Without a document the edit shows 0, which OnApply turns down.
    int sides = 0;
    if (CLumoraDoc* doc = GetActiveDoc())
        doc->GetPolygonEdgeNum(sides);
    Write(m_sides, sides);
}

void CPolygonPage::OnApply()
{
    bool ok = false;
    const int sides = m_sides->text().trimmed().toInt(&ok);
    // Text that is no integer and a number outside 3 to 500 get the same message, as it names both
    // conditions.
    if (!ok || sides < 3 || sides > 500) {
        AfxMessageBox(GetLanguageText(IDS_ENTER_INTEGER_RANGE).arg(3).arg(500));
        // The entry is selected so that the next digits typed replace it.
        m_sides->setFocus();
        m_sides->selectAll();
        return;
    }
    CLumoraDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    Bracket(*doc, [&] { doc->SetPolygonEdgeNum(sides); });
}

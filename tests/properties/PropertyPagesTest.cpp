// The pages of the object-property sheet: each loads the first selected object, applies its
// values to the selection or refuses them with the range message, and the fill page hatches.
#include <DocFixture.h>

#include <properties/ArrayDlg.h>
#include <properties/FillPage.h>
#include <properties/GeneralPage.h>
#include <properties/ObjectPropertyDlg.h>
#include <properties/ShapePages.h>
#include <resources/PropertyIds.h>

#include <LanguageText.h>
#include <VX_Dot.h>
#include <VX_Ellipse.h>
#include <VX_Polygon.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <cmath>

namespace {

using Sheet = CObjectPropertyDlg;

// Opens a property sheet on one object at a time and drives its pages much as a user would: Show
// selects the object and brings a page to the front, Type fills an edit, and OnApply or Enter
// gives the values to the selection. Results are read back from the object or the document, and
// refusals from boxes, which has to be emptied between cases. Several handlers are called
// directly, since setting a control from code does not send the signals of a user's action.
class PropertyPagesTest : public DocFixture
{
protected:
    void SetUp() override
    {
        DocFixture::SetUp();
        sheet = std::make_unique<Sheet>();
        sheet->resize(sheet->sizeHint());
        sheet->show();
    }
    void TearDown() override
    {
        sheet.reset();
        DocFixture::TearDown();
    }
    /// Selects the object and shows its tabs with the page of `kind` in front.
    CPropertyPage* Show(VX_Entity* e, int kind)
    {
        Select({e});
        sheet->UpdatePages(true, e->GetType(), false, false, 0);
        const auto& kinds = sheet->TabKinds();
        const auto it = std::find(kinds.begin(), kinds.end(), kind);
        // EXPECT is used because ASSERT cannot stand in a method that returns a value.
        EXPECT_NE(it, kinds.end());
        // The position of a kind in TabKinds is taken as its tab index, so the two must keep the
        // same order.
        sheet->GetTabCtrl()->setCurrentIndex(static_cast<int>(it - kinds.begin()));
        return sheet->Page(kind);
    }
    QLineEdit* EditOf(CPropertyPage* page, unsigned id)
    {
        auto* e = page->Control<QLineEdit>(id);
        EXPECT_NE(e, nullptr) << id;
        return e;
    }
    void Type(CPropertyPage* page, unsigned id, const QString& text) { EditOf(page, id)->setText(text); }
    VX_Entity* Register(VX_Entity* e)
    {
        doc->RegisterNewEntity(e, 45);
        // Leaves nothing selected, so that Show alone decides what the page loads.
        ClearSel();
        return e;
    }
    bool RangeRefused(const char* caption)
    {
        // Both the field's caption and the range phrase must be in the last message, so a refusal
        // of another field or for another reason does not pass.
        const bool refused = !boxes.empty() && boxes.back().text.contains(QString::fromUtf8(caption)) &&
                             boxes.back().text.contains(QString::fromUtf8("的范围是:"));
        // Cleared even when the check fails, so the next case sees only its own messages.
        boxes.clear();
        return refused;
    }
    std::unique_ptr<Sheet> sheet;
};

// Keys as the user presses them.
void Press(QWidget* w, int key, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &press);
}

void Typed(QWidget* w, const QString& text)
{
    // Each character goes as its own key event, because a line edit emits textEdited for typing
    // but not for setText. For digits the character code is also the Qt key code: '4' is 0x34, as
    // is Qt::Key_4.
    for (QChar c : text)
        Press(w, c.unicode(), QString(c));
}

FillData FillOf(const VX_Entity& e, int i = 0)
{
    FillData d;
    // The result is dropped, so a missing fill cannot be told from the returned data. Tests that
    // expect no fill call GetFillProperty themselves.
    e.GetFillProperty(i, d);
    return d;
}

TEST_F(PropertyPagesTest, FillApplyHatchesAndMarksTheFillNumber)
{
    VX_Rectangle* r = AddRect(0, 0, 40, 20);
    CPropertyPage* page = Show(r, Sheet::KindFill);
    CFillPage* fill = sheet->FillPage();
    fill->FillModeCombo()->setCurrentIndex(1);
    fill->OnSelchangeFillMode();
    Type(page, IDC_FILL_ANGLE, "45");
    Type(page, IDC_FILL_SPACING, "0.5");
    Type(page, IDC_FILL_PEN, "1");
    Type(page, IDC_FILL_MARK_COUNT, "7");
    page->Control<QCheckBox>(IDC_FILL_OUTLINE)->setChecked(false);
    page->Control<QCheckBox>(IDC_FILL_OUTLINE_FIRST)->setChecked(true);
    Press(page, Qt::Key_Return); // Enter is Apply

    const FillData d = FillOf(*r);
    EXPECT_EQ(d.m_fillMode, 1);
    EXPECT_EQ(d.m_pen, 1);
    EXPECT_DOUBLE_EQ(d.m_angle, 45.0);
    EXPECT_DOUBLE_EQ(d.m_lineSpacing, 0.5);
    // The 7 typed above is not taken over: after Apply both the fill and the edit hold 0.
    EXPECT_EQ(d.m_currentMarkCount, 0);
    EXPECT_EQ(EditOf(page, IDC_FILL_MARK_COUNT)->text(), "0");
    EXPECT_EQ(r->GetMarkMode(), 0); // outline off, whatever outline first says
    VX_PolylineList lines;
    r->GetFillPath(0, lines);
    // Across lines at 45 degrees the 40 x 20 rectangle measures (40 + 20) / 1.414, about 42.4. At
    // a spacing of 0.5 that makes some 84 lines, well above the 50 asked for.
    EXPECT_GT(lines.size(), 50u);
    QComboBox* numbers = fill->FillNumberCombo();
    EXPECT_EQ(numbers->itemText(0), "1*");
    EXPECT_EQ(numbers->itemText(1), "2");
    EXPECT_EQ(numbers->itemText(2), "3");
    EXPECT_TRUE(boxes.empty());

    // Fill 3 as well: the items say which fills exist, and the page loads the chosen one.
    numbers->setCurrentIndex(2);
    fill->OnSelchangeFillSet();
    // Item 2 stands for the third fill, which does not exist yet, so the page shows mode 0 and not
    // the 1 of the first fill.
    EXPECT_EQ(fill->FillModeCombo()->currentIndex(), 0);
    fill->FillModeCombo()->setCurrentIndex(4);
    fill->OnApply();
    EXPECT_EQ(numbers->itemText(0), "1*");
    EXPECT_EQ(numbers->itemText(2), "3*");
    EXPECT_EQ(FillOf(*r, 2).m_fillMode, 4);
}

TEST_F(PropertyPagesTest, FillDegreeLabelsTranslate)
{
    ASSERT_TRUE(LoadLanguageFile(QStringLiteral(LUMORA_SOURCE_DIR "/resources/language/English.txt")));
    CFillPage english(nullptr);
    // The page built before the reset must keep its English captions, so both languages can be
    // compared side by side.
    ResetLanguage();
    CFillPage chinese(nullptr);
    for (unsigned id : {IDC_FILL_ANGLE_UNIT, IDC_FILL_ROTATION_UNIT, IDC_FILL_SECOND_ANGLE_UNIT}) {
        ASSERT_NE(english.Control<QLabel>(id), nullptr) << id;
        EXPECT_EQ(english.Control<QLabel>(id)->text(), "deg") << id;
        EXPECT_EQ(chinese.Control<QLabel>(id)->text(), QString::fromUtf8("度")) << id;
    }
    EXPECT_EQ(english.Control<QLabel>(IDC_FILL_ANGLE_LABEL)->text(), "Angle:");
}

TEST_F(PropertyPagesTest, FillModeEnablesItsControls)
{
    VX_Rectangle* r = AddRect(0, 0, 10, 10);
    CPropertyPage* page = Show(r, Sheet::KindFill);
    CFillPage* fill = sheet->FillPage();
    struct Case
    {
        int mode;
        bool pen, angle, lineEnd;
    };
    // The pen flag also covers the spacing edit, and the angle flag the ring count. Mode 4 has a
    // pen but no angle, and of these four modes only 3 offers the line-end option.
    for (const Case& c : {Case{0, false, false, false}, Case{1, true, true, false}, Case{3, true, true, true},
                          Case{4, true, false, false}}) {
        fill->FillModeCombo()->setCurrentIndex(c.mode);
        fill->OnSelchangeFillMode();
        EXPECT_EQ(EditOf(page, IDC_FILL_PEN)->isEnabled(), c.pen) << c.mode;
        EXPECT_EQ(EditOf(page, IDC_FILL_SPACING)->isEnabled(), c.pen) << c.mode;
        EXPECT_EQ(EditOf(page, IDC_FILL_ANGLE)->isEnabled(), c.angle) << c.mode;
        EXPECT_EQ(EditOf(page, IDC_FILL_RING_COUNT)->isEnabled(), c.angle) << c.mode;
        EXPECT_EQ(page->Control<QCheckBox>(IDC_FILL_LINE_END_OPT)->isEnabled(), c.lineEnd) << c.mode;
        EXPECT_FALSE(page->Control<QCheckBox>(IDC_FILL_TRIANGLE)->isEnabled());
    }
    // The rotation edits follow the shown check.
    fill->FillModeCombo()->setCurrentIndex(1);
    fill->OnSelchangeFillMode();
    EXPECT_FALSE(EditOf(page, IDC_FILL_ROTATION)->isEnabled());
    page->Control<QCheckBox>(IDC_FILL_AUTO_ROTATE)->setChecked(true);
    // The handler is called because setChecked does not emit clicked.
    fill->OnAutoRotateAngle();
    EXPECT_TRUE(EditOf(page, IDC_FILL_ROTATION)->isEnabled());
    EXPECT_TRUE(EditOf(page, IDC_FILL_MARKS_PER_STEP)->isEnabled());
}

TEST_F(PropertyPagesTest, FillRangesRefuseAndLeaveTheFill)
{
    VX_Rectangle* r = AddRect(0, 0, 10, 10);
    CPropertyPage* page = Show(r, Sheet::KindFill);
    CFillPage* fill = sheet->FillPage();
    struct Case
    {
        unsigned edit;
        const char* value;
        const char* caption;
    };
    // Spacing and marks per step are tried beyond both ends, the other fields beyond one. The
    // caption tells which field the message has to name.
    const Case cases[] = {
        {IDC_FILL_SPACING, "0", "线间距："},
        {IDC_FILL_SPACING, "1001", "线间距："},
        {IDC_FILL_MARGIN, "-1", "边距："},
        {IDC_FILL_START_OFFSET, "1000.5", "开始偏移："},
        {IDC_FILL_END_OFFSET, "-0.1", "结束偏移："},
        {IDC_FILL_INDENT, "2000", "直线缩进："},
        {IDC_FILL_RING_COUNT, "1001", "边界环数："},
        {IDC_FILL_MARKS_PER_STEP, "0", "每个标刻次数："},
        {IDC_FILL_MARKS_PER_STEP, "100001", "每个标刻次数："},
    };
    for (const Case& c : cases) {
        // Loading again puts back the values for an object without a fill; otherwise the bad value
        // of the case before could cause the refusal.
        fill->LoadFromSelection();
        fill->FillModeCombo()->setCurrentIndex(1);
        Type(page, c.edit, QString::fromUtf8(c.value));
        fill->OnApply();
        EXPECT_TRUE(RangeRefused(c.caption)) << c.value;
        FillData d;
        // No fill may exist even after several refusals, so a refused Apply must not create one
        // with the remaining values.
        EXPECT_FALSE(r->GetFillProperty(0, d)) << c.value;
    }
    // Ring spacing counts only while rings are asked.
    fill->LoadFromSelection();
    fill->FillModeCombo()->setCurrentIndex(1);
    Type(page, IDC_FILL_RING_COUNT, "2");
    Type(page, IDC_FILL_RING_SPACING, "0");
    fill->OnApply();
    EXPECT_TRUE(RangeRefused("环间距："));
    Type(page, IDC_FILL_RING_COUNT, "0");
    // The ring spacing is still 0, and only the ring count went from 2 to 0, so the count alone
    // decides whether that spacing is checked.
    fill->OnApply();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(FillOf(*r).m_fillMode, 1);
    // Not a number at all: the framework's message, nothing applied.
    Type(page, IDC_FILL_ANGLE, "inf");
    Type(page, IDC_FILL_SPACING, "2");
    fill->OnApply();
    EXPECT_EQ(boxes.size(), 1u);
    // The 2 typed beside the bad angle is not taken either: the fill keeps the 1.0 of the Apply
    // before, so one unreadable field stops them all.
    EXPECT_DOUBLE_EQ(FillOf(*r).m_lineSpacing, 1.0);
}

TEST_F(PropertyPagesTest, RectangleCorners)
{
    VX_Rectangle* r = AddRect(0, 0, 40, 20);
    auto* page = static_cast<CRectanglePage*>(Show(r, Sheet::KindRectangle));
    const unsigned ids[4] = {IDC_RECT_TOP_LEFT, IDC_RECT_TOP_RIGHT, IDC_RECT_BOTTOM_LEFT,
                             IDC_RECT_BOTTOM_RIGHT};
    auto set = [&](std::array<int, 4> v, bool link) {
        for (int k = 0; k < 4; ++k)
            Type(page, ids[k], QString::number(v[k]));
        // With the link off, LinkCorners takes the four values as they stand and spreads nothing.
        // The link is set only afterwards, so the next change is measured from these values.
        page->Control<QCheckBox>(IDC_RECT_LINK)->setChecked(false);
        page->LinkCorners(); // remembers what is shown
        page->Control<QCheckBox>(IDC_RECT_LINK)->setChecked(link);
    };
    using C = std::array<int, 4>;
    set({100, 0, 0, 0}, false);
    // A delta of -1 raises a corner and +1 lowers it. Top left is already at 100 and top right at
    // 0, so neither may move.
    page->OnDeltaposSpin(CRectanglePage::TopLeft, -1);
    page->OnDeltaposSpin(CRectanglePage::TopRight, 1);
    EXPECT_EQ(page->Corners(), (C{100, 0, 0, 0}));
    page->OnDeltaposSpin(CRectanglePage::TopLeft, 1);
    EXPECT_EQ(page->Corners(), (C{99, 0, 0, 0}));

    set({10, 20, 30, 40}, true);
    // Linked corners move together: one step up on the bottom left takes 10, 20, 30, 40 to 11, 21,
    // 31, 41.
    page->OnDeltaposSpin(CRectanglePage::BottomLeft, -1);
    EXPECT_EQ(page->Corners(), (C{11, 21, 31, 41}));
    set({10, 20, 30, 40}, true);
    Type(page, IDC_RECT_TOP_RIGHT, "25");
    page->LinkCorners();
    // The change from 20 to 25 is +5, and the other three get the same difference, not the same
    // value.
    EXPECT_EQ(page->Corners(), (C{15, 25, 35, 45}));
    EXPECT_EQ(EditOf(page, IDC_RECT_BOTTOM_RIGHT)->text(), "45");
    set({10, 20, 30, 40}, true);
    Type(page, IDC_RECT_TOP_LEFT, "95");
    page->LinkCorners();
    // From 10 to 95 is +85, which would give 105, 115 and 125 for the others; each stops at 100.
    EXPECT_EQ(page->Corners(), (C{95, 100, 100, 100}));

    // Apply passes top-left, bottom-left, bottom-right, top-right as fractions.
    set({10, 20, 30, 40}, false);
    page->OnApply();
    double tl = 0, bl = 0, br = 0, tr = 0;
    ASSERT_TRUE(doc->GetRectRoundness(tl, bl, br, tr));
    EXPECT_DOUBLE_EQ(tl, 0.1);
    EXPECT_DOUBLE_EQ(bl, 0.3);
    EXPECT_DOUBLE_EQ(br, 0.4);
    EXPECT_DOUBLE_EQ(tr, 0.2);
    page->LoadFromSelection();
    // Loading has to turn the fractions back into percent and into the page's own order, where the
    // bottom left is third and not second.
    EXPECT_EQ(page->Corners(), (C{10, 20, 30, 40}));
}

TEST_F(PropertyPagesTest, PointArcAndPolygonRanges)
{
    auto* dot = static_cast<VX_Dot*>(Register(new VX_Dot(DotData{})));
    CPropertyPage* dotPage = Show(dot, Sheet::KindPoint);
    const std::uint32_t before = dot->GetOnLaserTime();
    // These lie one outside each end of the range; the loop below takes the ends themselves, 1 and
    // 600000000.
    for (const char* bad : {"0", "600000001"}) {
        Type(dotPage, IDC_DOT_TIME, bad);
        dotPage->OnApply();
        EXPECT_TRUE(RangeRefused("打点时间：")) << bad;
        EXPECT_EQ(dot->GetOnLaserTime(), before);
    }
    for (std::uint32_t good : {1u, 600000000u}) {
        Type(dotPage, IDC_DOT_TIME, QString::number(good));
        dotPage->OnApply();
        EXPECT_EQ(dot->GetOnLaserTime(), good);
    }

    EllipseData e;
    e.m_a = 10;
    e.m_b = 5;
    e.m_end = 1.0;
    VX_Entity* arc = Register(new VX_Ellipse(e));
    CPropertyPage* arcPage = Show(arc, Sheet::KindArc);
    // The end angle of 1.0 is in radians, and the page shows it as degrees: 180 / pi is
    // 57.29577951, rounded here to 57.29578.
    EXPECT_EQ(EditOf(arcPage, IDC_ARC_END)->text().toDouble(), 57.29578);
    struct Angle
    {
        const char* typed;
        double start; // degrees after Apply
    };
    // A full turn becomes 0, and so does a value 5e-9 short of it, while one 1e-8 short is kept.
    // The last two are refused and leave the 90 set by the case before them, so the order matters.
    for (const Angle& a :
         {Angle{"360", 0.0}, Angle{"359.99999999", 359.99999999}, Angle{"359.999999995", 0.0},
          Angle{"90", 90.0}, Angle{"-0.5", 90.0}, Angle{"360.5", 90.0}}) {
        Type(arcPage, IDC_ARC_START, a.typed);
        Type(arcPage, IDC_ARC_END, "180");
        arcPage->OnApply();
        double start = 0, end = 0;
        ASSERT_TRUE(doc->GetEllipseSEAngle(start, end));
        EXPECT_NEAR(start * 180.0 / M_PI, a.start, 1e-7) << a.typed;
    }

    PolygonData p;
    p.m_halfWidth = p.m_halfHeight = 5;
    VX_Entity* polygon = Register(new VX_Polygon(p));
    ASSERT_EQ(polygon->GetType(), EntityType::RegularPolygon);
    CPropertyPage* polygonPage = Show(polygon, Sheet::KindPolygon);
    struct Sides
    {
        const char* typed;
        int after;
        std::size_t messages;
    };
    // The refusals come first, so 2 and 501 leave the polygon's initial 5 sides. Then both ends of
    // the range, 3 and 500, are taken without a message.
    for (const Sides& c : {Sides{"2", 5, 1}, Sides{"501", 5, 1}, Sides{"3", 3, 0}, Sides{"500", 500, 0}}) {
        Type(polygonPage, IDC_POLYGON_SIDES, c.typed);
        polygonPage->OnApply();
        int n = 0;
        doc->GetPolygonEdgeNum(n);
        EXPECT_EQ(n, c.after) << c.typed;
        EXPECT_EQ(boxes.size(), c.messages) << c.typed;
        boxes.clear();
    }
}

TEST_F(PropertyPagesTest, GeneralPageKeepsProportionsAndScalesTheSelection)
{
    VX_Rectangle* r = AddRect(0, 0, 20, 10); // centre (10, 5)
    // The lambda is called on the spot to build the fill data within the argument.
    r->SetFill(0, [] {
        FillData d;
        d.m_fillMode = 1;
        d.m_lineSpacing = 0.5;
        return d;
    }());
    CPropertyPage* page = Show(r, Sheet::KindGeneral);
    EXPECT_EQ(EditOf(page, IDC_GENERAL_SIZE_X)->text().toDouble(), 20.0);
    page->Control<QCheckBox>(IDC_GENERAL_RATIO_LOCK)->setChecked(true);
    QLineEdit* sizeX = EditOf(page, IDC_GENERAL_SIZE_X);
    sizeX->clear();
    // The lock follows typing, so real key events are sent. The rectangle is 20 x 10, and a width
    // of 40 must bring the height to 20.
    Typed(sizeX, "40");
    EXPECT_EQ(EditOf(page, IDC_GENERAL_SIZE_Y)->text(), "20.000000");
    // A size set by the program never drives the others.
    EditOf(page, IDC_GENERAL_SIZE_Y)->setText("30");
    EXPECT_EQ(sizeX->text(), "40");
    // Undoes the 30 of the check above, so that Apply doubles both sides.
    EditOf(page, IDC_GENERAL_SIZE_Y)->setText("20");
    Type(page, IDC_GENERAL_POS_X, "50");
    page->OnApply();
    double w = 0, h = 0, z = 0, x = 0, y = 0;
    doc->GetSelectionSize(&w, &h, &z);
    doc->GetSelectionPosition(&x, &y, &z);
    EXPECT_NEAR(w, 40.0, 1e-9);
    EXPECT_NEAR(h, 20.0, 1e-9);
    EXPECT_NEAR(x, 50.0, 1e-9);
    // Only the X position was typed, so the centre must stay at 5 in Y although the height
    // doubled.
    EXPECT_NEAR(y, 5.0, 1e-9);
    // Hatched anew at the page's spacing, not stretched.
    VX_PolylineList lines;
    r->GetFillPath(0, lines);
    ASSERT_GE(lines.size(), 2u);
    // Scaling the old lines by 2 would put neighbours 1.0 apart; 0.5 shows that they were made
    // again.
    EXPECT_NEAR(std::abs(std::next(lines.begin())->Front().y - lines.front().Front().y), 0.5, 1e-6);
}

TEST_F(PropertyPagesTest, VirtualArrayThroughTheArrayDialog)
{
    VX_Rectangle* r = AddRect(0, 0, 10, 5);
    Show(r, Sheet::KindGeneral);
    CGeneralPage* general = sheet->GeneralPage();
    int step = 0;
    // The dialog refuses 0 rows with the range message, then takes 3 x 2.
    QTimer::singleShot(0, [&] {
        auto* dlg = dynamic_cast<CArrayDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        auto edit = [&](unsigned id) {
            // The edits are found by their controlId property, since the dialog is reached here
            // only as a widget tree.
            for (QLineEdit* e : dlg->findChildren<QLineEdit*>())
                if (e->property("controlId").toUInt() == id)
                    return e;
            return static_cast<QLineEdit*>(nullptr);
        };
        edit(IDC_ARRAY_ROWS)->setText("0");
        dlg->accept();
        // A refused accept leaves the dialog open, so the same one can be corrected and accepted
        // below.
        EXPECT_TRUE(dlg->isVisible());
        // Carries the outcome past the dialog: 1 for the expected message and -1 for any other
        // result. It stays 0 if the queued work never gets this far.
        step = boxes.size() == 1 && boxes.back().text.contains(QString::fromUtf8("行数")) ? 1 : -1;
        edit(IDC_ARRAY_ROWS)->setText("2");
        edit(IDC_ARRAY_COLUMNS)->setText("3");
        edit(IDC_ARRAY_COLUMN_SPACING)->setText("12");
        edit(IDC_ARRAY_ROW_SPACING)->setText("7");
        dlg->OrderCombo()->setCurrentIndex(2);
        dlg->accept();
    });
    general->OnVirtualArray();
    EXPECT_EQ(step, 1);
    int columns = 0, gridRows = 0;
    double dx = 0, dy = 0;
    r->GetArrayInfo(columns, gridRows, dx, dy);
    EXPECT_EQ(columns, 3);
    EXPECT_EQ(gridRows, 2);
    EXPECT_DOUBLE_EQ(dx, 12.0);
    EXPECT_DOUBLE_EQ(dy, 7.0);
    // The order chosen at index 2 comes back as 3, one more than the index.
    EXPECT_EQ(r->GetAlignType(), 3);
}

TEST_F(PropertyPagesTest, TheArrayDialogsTabOrderFollowsItsRows)
{
    CArrayDlg dlg(nullptr);
    std::vector<unsigned> order;
    QWidget* w = dlg.nextInFocusChain();
    // The focus chain is a ring, so the limit of 20 ends the walk even if it holds fewer than four
    // line edits. Other widgets are passed over.
    for (int i = 0; i < 20 && order.size() < 4; ++i, w = w->nextInFocusChain())
        if (auto* e = qobject_cast<QLineEdit*>(w))
            order.push_back(e->property("controlId").toUInt());
    EXPECT_EQ(order, (std::vector<unsigned>{IDC_ARRAY_COLUMNS, IDC_ARRAY_ROWS, IDC_ARRAY_COLUMN_SPACING,
                                            IDC_ARRAY_ROW_SPACING}));
}

} // namespace

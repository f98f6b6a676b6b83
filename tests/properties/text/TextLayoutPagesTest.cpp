// The arc-text and base-line pages: text positions set the base angle, up-downs keep the radii
// positive, angle ranges, the equal-radii rule, and Apply laying the selected text on its arc
// or changing how it follows its base line.
#include <DocFixture.h>

#include <properties/text/ArcTextPage.h>
#include <properties/text/BaseLinePage.h>
#include <properties/text/LayoutIconCombo.h>
#include <resources/TextIds.h>

#include <MessageBox.h>
#include <VX_SplitShape.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Each test works on one short arc text registered in the document and drives the arc or base-line
// page by filling controls and calling the handlers directly. Results are read from the page's
// fields and members, or from the text itself after OnApply. Message boxes go to an answerer that
// records the text in messages and replies IDOK, so a refusal shows up as a list entry. The tests
// that apply call OnShowWindow first, and again after the text's layout changes.
class TextLayoutPages : public DocFixture
{
protected:
    void SetUp() override
    {
        DocFixture::SetUp();
        tagVXLOGFONT font;
        font.m_faceName = QStringLiteral("DejaVu Sans");
        font.m_height = 5.0;
        // The document receives this pointer; the fixture keeps it only for reading results and
        // never deletes it.
        text = new VX_ArcText(font, VX_Point(), QStringLiteral("Lumora"));
        doc->RegisterNewEntity(text, 35);
        SetMessageBoxAnswerer([this](const MessageBoxRequest& r) {
            messages << r.text;
            return IDOK;
        });
        arcPage = std::make_unique<CArcTextPage>();
        linePage = std::make_unique<CBaseLinePage>();
    }
    void TearDown() override
    {
        // The answerer captures this, so it is removed before the fixture object goes away.
        SetMessageBoxAnswerer({});
        arcPage.reset();
        linePage.reset();
        DocFixture::TearDown();
    }

    VX_ArcText* text = nullptr;
    std::unique_ptr<CArcTextPage> arcPage;
    std::unique_ptr<CBaseLinePage> linePage;
    QStringList messages;
};

TEST_F(TextLayoutPages, TextPositionsSetTheBaseAngleAndUpDownsKeepRadiiPositive)
{
    arcPage->OnShowWindow();
    // 33 is none of the expected angles, so the first row passes only if the handler really writes
    // the field.
    arcPage->Edit(IDC_ARC_BASE_ANGLE)->setText(QStringLiteral("33"));
    const struct
    {
        int position;
        double angle;
    } positions[] = {{2, 270.0}, {0, 270.0}, {1, 0.0}, {3, 180.0}, {4, 90.0}};
    for (const auto& c : positions) {
        arcPage->TextPositionList()->setCurrentIndex(c.position);
        arcPage->OnSelchangeTextPosition();
        EXPECT_EQ(arcPage->Edit(IDC_ARC_BASE_ANGLE)->text().toDouble(), c.angle) << c.position;
    }

    // An argument of 1 steps down by 0.05. From 0.06 that leaves 0.01, but from 0.05 it would
    // reach zero, so the radius stays as it is.
    const struct
    {
        double from;
        double to;
    } radiusDown[] = {{0.05, 0.05}, {0.06, 0.01}, {1.0, 0.95}};
    for (const auto& c : radiusDown) {
        arcPage->m_RadiusX = c.from;
        arcPage->OnDeltaposSpin1420(1);
        EXPECT_DOUBLE_EQ(arcPage->m_RadiusX, c.to) << c.from;
    }
    // The centre has no such floor and may go negative; -1 steps it back up.
    arcPage->m_CentreX = 0.0;
    arcPage->OnDeltaposSpin1418(1);
    EXPECT_DOUBLE_EQ(arcPage->m_CentreX, -0.05);
    arcPage->OnDeltaposSpin1418(-1);
    EXPECT_DOUBLE_EQ(arcPage->m_CentreX, 0.0);
}

TEST_F(TextLayoutPages, AnglesOutsideTheirRangesFailTheExchange)
{
    // The scan angle accepts 1 and 360 but not 0 or 361, while the base angle accepts 0 and 360
    // but not -1.
    const struct
    {
        const char* scan;
        const char* base;
        bool ok;
    } cases[] = {
        {"0", "0", false}, {"361", "0", false}, {"1", "0", true}, {"360", "360", true}, {"90", "-1", false}};
    for (const auto& c : cases) {
        messages.clear();
        arcPage->Edit(IDC_ARC_SCAN_ANGLE)->setText(QString::fromUtf8(c.scan));
        arcPage->Edit(IDC_ARC_BASE_ANGLE)->setText(QString::fromUtf8(c.base));
        EXPECT_EQ(arcPage->DoDataExchange(true), c.ok) << c.scan << " " << c.base;
        EXPECT_EQ(messages.size(), c.ok ? 0 : 1);
    }
    // The list is cleared for every row, so this is the message of the last one, the base angle of
    // -1. A row added after it would break this check.
    EXPECT_TRUE(messages.front().startsWith(QString::fromUtf8("基准角度: 的范围是:0.000000--360.000000")));
}

TEST_F(TextLayoutPages, EqualRadiiTurnRadiusYOffAndTheScanAngleOn)
{
    // Equal radii come first, so the second pass shows that unticking brings radius Y back.
    for (bool equal : {true, false}) {
        arcPage->Check(IDC_ARC_EQUAL_RADII)->setChecked(equal);
        arcPage->OnEqualRadius();
        EXPECT_EQ(arcPage->Edit(IDC_ARC_RADIUS_Y)->isEnabled(), !equal);
        EXPECT_EQ(arcPage->Spin(IDC_ARC_RADIUS_Y_SPIN)->isEnabled(), !equal);
        EXPECT_EQ(arcPage->Edit(IDC_ARC_SCAN_ANGLE)->isEnabled(), equal);
        EXPECT_EQ(arcPage->Check(IDC_ARC_SCAN_ON)->isEnabled(), equal);
    }
    // The greyed radius Y shows radius X, also after X is edited or stepped.
    arcPage->Edit(IDC_ARC_RADIUS_X)->setText(QStringLiteral("12"));
    // 7 differs from radius X, so the 12 read below can only have been copied from X.
    arcPage->Edit(IDC_ARC_RADIUS_Y)->setText(QStringLiteral("7"));
    arcPage->Check(IDC_ARC_EQUAL_RADII)->setChecked(true);
    arcPage->OnEqualRadius();
    EXPECT_EQ(arcPage->Edit(IDC_ARC_RADIUS_Y)->text().toDouble(), 12.0);
    arcPage->Edit(IDC_ARC_RADIUS_X)->setText(QStringLiteral("20"));
    // setText does not emit editingFinished, so the signal is raised by hand to stand for the user
    // leaving the field.
    emit arcPage->Edit(IDC_ARC_RADIUS_X)->editingFinished();
    EXPECT_EQ(arcPage->Edit(IDC_ARC_RADIUS_Y)->text().toDouble(), 20.0);
    // One step down takes radius X from 20 to 19.95, and the greyed field must follow without a
    // further signal.
    arcPage->OnDeltaposSpin1420(1);
    EXPECT_EQ(arcPage->Edit(IDC_ARC_RADIUS_Y)->text().toDouble(), 19.95);
}

TEST_F(TextLayoutPages, ApplyLaysTheTextOnTopOfItsCircleAndUntickingKeepsIt)
{
    arcPage->OnShowWindow();
    arcPage->Check(IDC_ARC_ON)->setChecked(true);
    arcPage->Edit(IDC_ARC_RADIUS_X)->setText(QStringLiteral("30"));
    // Position 4 sets the base angle to 90 degrees, the top of the circle.
    arcPage->TextPositionList()->setCurrentIndex(4);
    arcPage->OnSelchangeTextPosition();
    arcPage->OnApply();
    ASSERT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(text->GetTextAlignType(), VX_ArcText::LayoutArc);
    VX_Rect box;
    text->GetBox(box);
    // The circle peaks at radius 30 and the outer letters sit a little lower on the curve, hence a
    // bound of 25.
    EXPECT_GT(box.ymin, 25.0) << "letters on the top of the circle";
    EXPECT_NEAR((box.xmin + box.xmax) / 2.0, 0.0, 1.0);

    arcPage->Check(IDC_ARC_ON)->setChecked(false);
    arcPage->OnApply();
    EXPECT_EQ(text->GetTextAlignType(), VX_ArcText::LayoutArc);

    arcPage->Edit(IDC_ARC_RADIUS_X)->setText(QStringLiteral("0.0005"));
    arcPage->OnApply();
    // The list was empty after the first Apply, so a count of 1 also shows that the unticked Apply
    // raised no message.
    EXPECT_EQ(messages.size(), 1) << "radii below 0.001 mm are refused";
    tagARCLOGFONT arc;
    text->GetArcTextProperty(arc);
    // The refused radius was not stored; the text keeps the 30 from the first Apply.
    EXPECT_EQ(arc.m_radiusX, 30.0);
}

TEST_F(TextLayoutPages, BaseLinePageChangesOnlyATextOnABaseLine)
{
    linePage->OnShowWindow();
    linePage->PositionList()->setCurrentIndex(1);
    linePage->OnApply(); // straight text: the document refuses
    tagOnBaseline line;
    text->GetOnBaselineProperty(line);
    // 0 is also what makes the 1 expected at the end a real change.
    EXPECT_EQ(line.m_textPosition, 0);

    VX_SplitShape path;
    // The base line is a straight segment 60 long, starting at the origin.
    path.GetOutline().push_back(VX_Polyline({{0, 0}, {60, 0}}));
    ASSERT_TRUE(text->AttachToBaseline(&path));
    doc->OnSelectionChanged(); // the document notes the layout of the selection
    linePage->OnShowWindow();
    // Chosen again because showing the page anew may reload its fields from the text.
    linePage->PositionList()->setCurrentIndex(1);
    linePage->DistanceEdit()->setText(QStringLiteral("2"));
    linePage->OnApply();
    text->GetOnBaselineProperty(line);
    EXPECT_EQ(line.m_textPosition, 1);
    EXPECT_EQ(line.m_baseDistance, 2.0);
}

} // namespace

// Dashes, arrays, contour offsets, Booleans and joined curves: the new objects' geometry, pens
// and colours, what stays selected, and one undo step that gives the job back.
#include "DocumentFixture.h"

#include <VX_Bezier.h>
#include <VX_Delay.h>
#include <VX_Group.h>
#include <VX_Line.h>
#include <VX_MPLine.h>
#include <VX_SerialText.h>
#include <VX_Text.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// Lets the tables below write a path in place as a braced list. The path is not closed here.
VX_Polyline Path(std::initializer_list<VX_Point> points)
{
    return VX_Polyline(std::vector<VX_Point>(points));
}

/// The signed area of every closed outline of the object, added (holes run the other way).
double Area(const VX_Entity& e)
{
    // Shoelace sum over neighbouring points: a closed square of side 10 adds up to 200 and gives
    // 100. No closing edge is added, so an outline is measured properly only if its last point
    // repeats its first.
    VX_PolylineList lines;
    e.GetEntityPath(lines);
    double area = 0.0;
    for (const VX_Polyline& l : lines) {
        const auto& p = l.Points();
        // Written as i + 1 < size because size() - 1 would wrap round for an empty outline.
        for (std::size_t i = 0; i + 1 < p.size(); ++i)
            area += p[i].x * p[i + 1].y - p[i + 1].x * p[i].y;
    }
    // The absolute value is taken once, of the whole sum, so that holes are subtracted: a square
    // of 20 with a hole of 10 gives 300.
    return std::fabs(area / 2.0);
}

VX_Rect Box(const VX_Entity& e)
{
    VX_Rect box;
    e.GetBox(box);
    return box;
}

class Shaping : public DocumentFixture
{
protected:
    // Pen 3 gets a colour of its own, so a test can tell whether a new object took its colour from
    // its pen.
    void SetUp() override
    {
        DocumentFixture::SetUp();
        doc->PushAction(new CountingTool(doc, 1));
        doc->GetLayerManager().GetLayerProperty()[3].m_color = qRgb(10, 200, 30);
    }
    VX_Line* AddLine(std::vector<VX_Point> points, int pen = 0)
    {
        auto* l = new VX_Line(std::move(points));
        l->SetLayer(pen, 0);
        doc->RegisterNewEntity(l, 45, false);
        ClearSel();
        return l;
    }
    // AddRect has already registered the rectangle when its pen is set.
    VX_Rectangle* Square(double x, double y, double side, int pen = 0)
    {
        VX_Rectangle* r = AddRect(x, y, side, side);
        r->SetLayer(pen, 0);
        return r;
    }
    // Copies the selection list into a vector so that it compares directly with Order().
    std::vector<VX_Entity*> Selection() const
    {
        return {doc->GetSelectionList().begin(), doc->GetSelectionList().end()};
    }
};

} // namespace

// --- dashes ---

TEST(Dashes, TheGeneratorCutsFromTheFirstPointAndDropsAShortLastDash)
{
    struct Case
    {
        const char* what;
        VX_Polyline path;
        std::vector<std::vector<VX_Point>> dashes;
    } cases[] = {
        {"whole", Path({{0, 0}, {1, 0}}), {{{0, 0}, {0.2, 0}}, {{0.4, 0}, {0.6, 0}}, {{0.8, 0}, {1, 0}}}},
        {"short end dropped", Path({{0, 0}, {0.9, 0}}), {{{0, 0}, {0.2, 0}}, {{0.4, 0}, {0.6, 0}}}},
        {"shorter than a dash", Path({{0, 0}, {0.19, 0}}), {}},
        {"round a corner",
         Path({{0, 0}, {0.3, 0}, {0.3, 0.5}}),
         {{{0, 0}, {0.2, 0}}, {{0.3, 0.1}, {0.3, 0.3}}}},
        {"corner inside a dash",
         Path({{0, 0}, {0.5, 0}, {0.5, 1}}),
         {{{0, 0}, {0.2, 0}},
          {{0.4, 0}, {0.5, 0}, {0.5, 0.1}},
          {{0.5, 0.3}, {0.5, 0.5}},
          {{0.5, 0.7}, {0.5, 0.9}}}},
        {"repeated points",
         Path({{0, 0}, {0, 0}, {0.5, 0}, {0.5, 0}, {1, 0}}),
         {{{0, 0}, {0.2, 0}}, {{0.4, 0}, {0.5, 0}, {0.6, 0}}, {{0.8, 0}, {1, 0}}}},
    };
    // Dash and gap are both 0.2, so dashes start at 0, 0.4, 0.8 and so on, measured along the
    // path. On a length of 0.9 the third would run from 0.8 to 0.9 and is dropped. With a corner
    // at 0.5, the dash from 0.4 to 0.6 bends there and has three points. A corner inside a gap
    // adds no point, and a repeated point appears once.
    for (const Case& c : cases) {
        VX_PolylineList out;
        CLumoraDoc::MakeDashes(0.2, 0.2, c.path, out);
        // The counts are asserted, not just expected, because the loops below index both sides
        // with them.
        ASSERT_EQ(out.size(), c.dashes.size()) << c.what;
        for (std::size_t i = 0; i < out.size(); ++i) {
            ASSERT_EQ(out[i].Points().size(), c.dashes[i].size()) << c.what << " dash " << i;
            for (std::size_t j = 0; j < c.dashes[i].size(); ++j) {
                // Steps of 0.2 are not exact in binary, hence the tolerance. For the same reason
                // the last dash of the whole path, ending at 1, must survive rounding.
                EXPECT_NEAR(out[i].Points()[j].x, c.dashes[i][j].x, 1e-9) << c.what << " dash " << i;
                EXPECT_NEAR(out[i].Points()[j].y, c.dashes[i][j].y, 1e-9) << c.what << " dash " << i;
            }
        }
    }
    // Each bad value is tried as the dash and as the gap, into the same list. NaN needs its own
    // case because a comparison such as x <= 0 is false for it and would let it through.
    for (double bad : {0.0, -0.2, std::nan("")}) {
        VX_PolylineList out;
        CLumoraDoc::MakeDashes(bad, 0.2, Path({{0, 0}, {1, 0}}), out);
        CLumoraDoc::MakeDashes(0.2, bad, Path({{0, 0}, {1, 0}}), out);
        EXPECT_TRUE(out.empty()) << bad;
    }
}

TEST_F(Shaping, DashedObjectsReplaceWhatGaveDashesOnTheirPensAndOneUndoGivesTheJobBack)
{
    VX_Line* line = AddLine({{0, 0}, {1, 0}}, 3);
    // With a length of 0.1 it is shorter than one dash, so it gives none and must stay.
    VX_Line* tiny = AddLine({{5, 0}, {5.1, 0}});
    auto* delay = new VX_Delay(DelayData{5});
    doc->RegisterNewEntity(delay, 45, false);
    VX_Rectangle* a = Square(10, 0, 2, 3);
    VX_Rectangle* b = Square(20, 0, 2);
    Select({a, b});
    doc->GroupSelection();
    VX_Entity* group = Order().back();
    Select({line, tiny, delay, group});
    const std::string before = JobText();

    // The line and the group go, and three dashed objects are appended: one for the line and one
    // for each member of the group. With tiny and delay that makes five.
    doc->ConvertToDashed(0.2, 0.2);

    const std::vector<VX_Entity*> order = Order();
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order[0], tiny) << "no dash: it stays";
    EXPECT_EQ(order[1], delay);
    const std::vector<VX_Entity*> dashed(order.begin() + 2, order.end());
    for (const VX_Entity* d : dashed)
        EXPECT_EQ(d->GetType(), EntityType::MultiLine);
    VX_PolylineList lineDashes;
    dashed[0]->GetEntityPath(lineDashes);
    EXPECT_EQ(lineDashes.size(), 3u);
    EXPECT_EQ(dashed[0]->GetLayerID(), 3);
    EXPECT_EQ(dashed[0]->GetColor(), qRgb(10, 200, 30));
    EXPECT_EQ(dashed[1]->GetLayerID(), 3) << "a group's leaves keep their own pens";
    EXPECT_EQ(dashed[2]->GetLayerID(), 0);
    // Objects that gave no dash stay selected next to the new ones.
    EXPECT_EQ(Selection(), (std::vector<VX_Entity*>{tiny, delay, order[2], order[3], order[4]}));

    doc->Undo();
    EXPECT_EQ(JobText(), before);
    // The pointers are compared too, so the undo has to bring back the original objects and not
    // equal copies.
    EXPECT_EQ(Order(), (std::vector<VX_Entity*>{line, tiny, delay, group}));
}

TEST_F(Shaping, NoDashAtAllChangesNothing)
{
    VX_Line* tiny = AddLine({{5, 0}, {5.1, 0}});
    Select({tiny});
    const std::size_t undos = doc->GetUndoManager().GetUndoCount();
    doc->ConvertToDashed(0.2, 0.2);
    EXPECT_EQ(Order(), (std::vector<VX_Entity*>{tiny}));
    // An unchanged count means that no empty step is left for the user to undo.
    EXPECT_EQ(doc->GetUndoManager().GetUndoCount(), undos);
}

// --- arrays ---

TEST_F(Shaping, GridAndCircleCopiesStandWhereTheirOrderPutsThem)
{
    // In the rectangular cases the source takes the first place, so nx times ny places give one
    // copy fewer. The steps 10 and 5 run from corner to corner and are not gaps between squares.
    // Order 1 goes right along the first row and back along the second; order 2 does the same by
    // columns, up and then down; order 4 starts each column from the bottom.
    struct Case
    {
        const char* what;
        std::function<void(CLumoraDoc&)> run;
        double x, y;                               ///< of the source
        std::vector<std::pair<double, double>> at; ///< lower left corners of the copies, in order
    } cases[] = {
        {"2 x 3, order 1",
         [](CLumoraDoc& d) { d.ArrayRect(1, 3, 2, 10, 5, false); },
         0,
         0,
         {{10, 0}, {20, 0}, {20, 5}, {10, 5}, {0, 5}}},
        {"3 x 2, order 2",
         [](CLumoraDoc& d) { d.ArrayRect(2, 2, 3, 10, 5, false); },
         0,
         0,
         {{0, 5}, {0, 10}, {10, 10}, {10, 5}, {10, 0}}},
        {"2 x 2, order 4",
         [](CLumoraDoc& d) { d.ArrayRect(4, 2, 2, 10, 5, false); },
         0,
         0,
         {{0, 5}, {10, 0}, {10, 5}}},
        {"circle, counter-clockwise",
         [](CLumoraDoc& d) { d.ArrayCircle(30, 4, 0, 0, true, false, true, false); },
         20,
         0,
         {{-10, 30}, {-40, 0}, {-10, -30}}},
        {"circle, clockwise",
         [](CLumoraDoc& d) { d.ArrayCircle(30, 4, 0, 0, true, false, false, false); },
         20,
         0,
         {{-10, -30}, {-40, 0}, {-10, 30}}},
        {"1 x 1", [](CLumoraDoc& d) { d.ArrayRect(1, 1, 1, 10, 5, false); }, 0, 0, {}},
        {"count 1", [](CLumoraDoc& d) { d.ArrayCircle(30, 1, 0, 30, false, false, true, false); }, 0, 0, {}},
    };
    // In the circle cases the source's centre is (22, 2) and the circle's is (-8, 2), 30 to the
    // left, so the source stands at angle 0. Four places are 90 degrees apart: counter-clockwise
    // the first copy has its centre at (-8, 32) and its corner at (-10, 30).
    for (const Case& c : cases) {
        CLumoraDoc fresh;
        doc = &fresh;
        // A fresh document has no part in SetUp, so it needs its own tool.
        doc->PushAction(new CountingTool(doc, 1));
        VX_Rectangle* source = Square(c.x, c.y, 4);
        Select({source});
        c.run(*doc);
        ASSERT_EQ(Order().size(), c.at.size() + 1) << c.what;
        EXPECT_EQ(Order().front(), source) << c.what;
        // With no copies made, the source keeps its selection.
        EXPECT_EQ(source->IsSelected(), c.at.empty()) << c.what << ": deselected when copied";
        for (std::size_t i = 0; i < c.at.size(); ++i) {
            const VX_Rect b = Box(*Order()[i + 1]);
            EXPECT_NEAR(b.xmin, c.at[i].first, 1e-9) << c.what << " copy " << i;
            EXPECT_NEAR(b.ymin, c.at[i].second, 1e-9) << c.what << " copy " << i;
            EXPECT_TRUE(Order()[i + 1]->IsSelected()) << c.what;
        }
        // One undo must take away all copies at once, however many there are.
        if (!c.at.empty()) {
            doc->Undo();
            EXPECT_EQ(Order(), (std::vector<VX_Entity*>{source})) << c.what;
        }
        doc = &document;
    }
}

TEST_F(Shaping, AVariableArrayStaggersSerialNumbersEvenWhenANumberIsMarkedTwice)
{
    tagVXLOGFONT font;
    font.m_variableText = 1;
    auto* text = new VX_Text(font, VX_Point(0, 0, 0), QString());
    VX_VariableTextList items;
    items.push_back(VX_VariableText::Create(VariableTextType::Serial));
    auto* serial = static_cast<VX_SerialText*>(items.front().get());
    tagSerialTextData data;
    // The data are read, changed and written back, so the other settings of the serial item keep
    // their values.
    serial->GetData(data);
    data.m_marksPerNumber = 2;
    serial->SetData(data);
    text->SetVariableTextItems(items);
    doc->RegisterNewEntity(text, 45);
    const std::string before = JobText();

    doc->ArrayRect(2, 2, 3, 10, 5, true);

    const std::vector<VX_Entity*> order = Order();
    ASSERT_EQ(order.size(), 6u);
    EXPECT_EQ(std::find(order.begin(), order.end(), text), order.end()) << "the source is replaced";
    // Prefixing three zeros works only because k has a single digit. The check after the marks
    // needs real padding to four places, as its numbers reach 0011.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(static_cast<VX_Text*>(Order()[k])->GetTextContent(), QString("000%1").arg(k));
    // Each number is good for two marks, so two are needed before the texts move on. Six objects
    // then advance by six, from 0000-0005 to 0006-0011. An advance of one would give the first
    // object 0001, which the second has already marked.
    for (int mark = 0; mark < 2; ++mark)
        doc->UpdateContentAfterMark(false);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(static_cast<VX_Text*>(Order()[k])->GetTextContent(),
                  QString("%1").arg(6 + k, 4, 10, QChar('0')));
    doc->Undo();
    EXPECT_EQ(Order(), (std::vector<VX_Entity*>{text}));
    EXPECT_EQ(JobText(), before);
}

// --- offsets and Booleans ---

TEST_F(Shaping, OffsetsReplaceOnlyWhatGaveAContour)
{
    VX_Rectangle* square = Square(0, 0, 10, 3);
    Select({square});
    const std::string before = JobText();

    // With these arguments the contour lies outside and the source is replaced. The calls below
    // with 1 as second argument go inward, and false as the last keeps the sources.
    doc->OffsetSelection(1, 0, 1.0, true);

    ASSERT_EQ(Order().size(), 1u);
    const VX_Entity* outline = Order().front();
    EXPECT_EQ(outline->GetType(), EntityType::Bezier);
    EXPECT_NEAR(Box(*outline).xmin, -1, 1e-6);
    EXPECT_NEAR(Box(*outline).xmax, 11, 1e-6);
    EXPECT_NEAR(Box(*outline).ymin, -1, 1e-6);
    EXPECT_NEAR(Box(*outline).ymax, 11, 1e-6);
    // The square's 100, four strips of 10 by 1, and four quarter circles of radius 1 that make up
    // one full circle. The tolerance leaves room for arcs measured as straight pieces.
    EXPECT_NEAR(Area(*outline), 100 + 40 + std::numbers::pi, 0.05) << "round corners";
    EXPECT_EQ(outline->GetLayerID(), 3);
    EXPECT_EQ(outline->GetColor(), qRgb(10, 200, 30));
    EXPECT_EQ(Selection(), Order());
    doc->Undo();
    EXPECT_EQ(JobText(), before);

    // Inward further than the shape reaches: the square stays, nothing is recorded.
    Select({square});
    const std::size_t undos = doc->GetUndoManager().GetUndoCount();
    // The sides are only 5 from the centre, so 6 inward leaves no contour to put in the square's
    // place.
    doc->OffsetSelection(1, 1, 6.0, true);
    EXPECT_EQ(Order(), (std::vector<VX_Entity*>{square}));
    EXPECT_EQ(doc->GetUndoManager().GetUndoCount(), undos);
}

TEST_F(Shaping, OffsetsKeepingTheSourcesAreOneUndoStepEach)
{
    VX_Rectangle* a = Square(0, 0, 10);
    VX_Rectangle* b = Square(20, 0, 10);
    Select({a, b});

    doc->OffsetSelection(1, 1, 2.0, false);

    ASSERT_EQ(Order().size(), 4u);
    EXPECT_FALSE(a->IsSelected());
    // Going in by 2 on every side leaves a square of 6. Inner corners stay sharp, so the tolerance
    // can be tight.
    EXPECT_NEAR(Area(*Order()[2]), 36, 1e-6);
    EXPECT_NEAR(Area(*Order()[3]), 36, 1e-6);
    EXPECT_EQ(Selection(), (std::vector<VX_Entity*>{Order()[2], Order()[3]}));
    doc->Undo();
    // Each undo takes away one contour, so the first leaves both sources and one contour.
    EXPECT_EQ(Order().size(), 3u);
    doc->Undo();
    EXPECT_EQ(Order(), (std::vector<VX_Entity*>{a, b}));
}

TEST_F(Shaping, BooleansOfTwoSquaresByKindAndWhatIsKept)
{
    struct Case
    {
        int kind;
        bool keepSource, keepTarget;
        // The squares overlap in 5 by 5. Union is 100 + 100 - 25 = 175, intersection 25,
        // difference 100 - 25 = 75, and exclusion 175 - 25 = 150.
        double area;
    } cases[] = {
        {0, false, false, 175}, {1, false, false, 25}, {2, false, false, 75}, {3, false, false, 150},
        {0, true, false, 175},  {0, false, true, 175}, {0, true, true, 175},
    };
    for (const Case& c : cases) {
        CLumoraDoc fresh;
        doc = &fresh;
        doc->PushAction(new CountingTool(doc, 1));
        doc->GetLayerManager().GetLayerProperty()[3].m_color = qRgb(10, 200, 30);
        VX_Rectangle* source = Square(0, 0, 10);
        VX_Rectangle* target = Square(5, 5, 10, 3);
        // Only the source is selected; the target is handed to the call separately.
        Select({source});
        const std::string before = JobText();

        doc->SculptSelection(target, c.kind, c.keepSource, c.keepTarget);

        // The operands are listed in the order they were created, which is how they must still
        // stand, with the result behind them.
        std::vector<VX_Entity*> kept;
        if (c.keepSource)
            kept.push_back(source);
        if (c.keepTarget)
            kept.push_back(target);
        const std::string what = "kind " + std::to_string(c.kind) + (c.keepSource ? " keep source" : "") +
                                 (c.keepTarget ? " keep target" : "");
        const std::vector<VX_Entity*> order = Order();
        doc = &document; // before any failure ends the case
        ASSERT_EQ(order.size(), kept.size() + 1) << what;
        // The remaining checks do not leave the function on failure, so doc may point to the
        // case's own document again.
        doc = &fresh;
        VX_Entity* result = order.back();
        EXPECT_EQ(std::vector<VX_Entity*>(order.begin(), order.end() - 1), kept) << what;
        EXPECT_NEAR(Area(*result), c.area, 1e-6) << what;
        // Only the target has pen 3, so this shows that the result takes the target's pen and not
        // the source's.
        EXPECT_EQ(result->GetLayerID(), 3) << what;
        EXPECT_EQ(result->GetColor(), qRgb(10, 200, 30)) << what;
        EXPECT_EQ(Selection(), (std::vector<VX_Entity*>{result})) << what;
        doc->Undo();
        EXPECT_EQ(JobText(), before) << what;
        doc = &document;
    }
}

TEST_F(Shaping, ABooleanOfTheTargetAloneIsOnlyAUnion)
{
    VX_Rectangle* target = Square(0, 0, 10);
    // The kinds share one document because none of them may change it. With the target as the
    // whole selection there is no second operand.
    for (int kind : {1, 2, 3}) {
        Select({target});
        doc->SculptSelection(target, kind, false, false);
        EXPECT_EQ(Order(), (std::vector<VX_Entity*>{target})) << kind;
    }
}

// --- joining ---

TEST_F(Shaping, AutoConnectJoinsSeveralObjectsIntoOnePathOrOnePathInPlace)
{
    VX_Line* a = AddLine({{0, 0}, {10, 0}}, 3);
    // This line runs from right to left, so its end, not its start, is 0.01 from the end of a.
    // Joining them within 0.02 means turning one of them round.
    VX_Line* b = AddLine({{20, 0}, {10.01, 0}});
    Select({a, b});
    const std::string before = JobText();

    doc->AutoConnect(0.02);

    ASSERT_EQ(Order().size(), 1u);
    auto* path = dynamic_cast<VX_Bezier*>(Order().front());
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->GetSize(), 1);
    EXPECT_EQ(path->GetLayerID(), 0) << "the current pen";
    doc->Undo();
    EXPECT_EQ(JobText(), before);

    // One path of three pieces, joined where it is.
    Select({a, b});
    doc->CombineSelection();
    // Its end is 0.005 from where b starts, so both gaps of the combined path are within the
    // tolerance.
    VX_Line* c = AddLine({{30, 0}, {20.005, 0}});
    Select({Order().front(), c});
    doc->CombineSelection();
    auto* combined = static_cast<VX_Bezier*>(Order().front());
    ASSERT_EQ(combined->GetSize(), 3);
    const QString name = combined->GetEntityName();
    Select({combined});
    const std::string three = JobText();
    doc->AutoConnect(0.02);
    // The same pointer and the same name show that the path was changed where it stands and not
    // replaced by a new object.
    EXPECT_EQ(Order(), (std::vector<VX_Entity*>{combined}));
    EXPECT_EQ(combined->GetSize(), 1);
    EXPECT_EQ(combined->GetEntityName(), name);
    doc->Undo();
    EXPECT_EQ(JobText(), three);
}

TEST_F(Shaping, ARingOffsetsAndCombinesByItsArea)
{
    struct Case
    {
        const char* what;
        std::function<void(CLumoraDoc&, VX_Entity* ring, VX_Entity* square)> run;
        double area;
    } cases[] = {
        {"outward", [](CLumoraDoc& d, VX_Entity*, VX_Entity*) { d.OffsetSelection(1, 0, 1.0, true); },
         484 - (4 - std::numbers::pi) - 64},
        {"inward", [](CLumoraDoc& d, VX_Entity*, VX_Entity*) { d.OffsetSelection(1, 1, 1.0, true); },
         324 - (144 - (4 - std::numbers::pi))},
        {"union",
         [](CLumoraDoc& d, VX_Entity* ring, VX_Entity*) { d.SculptSelection(ring, 0, false, false); }, 450},
        {"intersection",
         [](CLumoraDoc& d, VX_Entity* ring, VX_Entity*) { d.SculptSelection(ring, 1, false, false); }, 50},
        {"difference",
         [](CLumoraDoc& d, VX_Entity* ring, VX_Entity*) { d.SculptSelection(ring, 2, false, false); }, 250},
        {"exclusion",
         [](CLumoraDoc& d, VX_Entity* ring, VX_Entity*) { d.SculptSelection(ring, 3, false, false); }, 400},
    };
    // The ring has an area of 400 - 100 = 300 and the added rectangle 200, and they share 50, from
    // x = 15 to 20. The difference of 250 is the target less the selection; the other way round
    // would give 150. An outward offset by 1 grows the outline to 22 but shrinks the hole to 8;
    // inward gives 18 and 12. Corners are rounded where the outline grows outward or the hole
    // grows, which costs 4 - pi.
    for (const Case& c : cases) {
        CLumoraDoc fresh;
        RecordingListener listener; // offsets need a view
        listener.activeView = true;
        fresh.AddListener(&listener);
        doc = &fresh;
        doc->PushAction(new CountingTool(doc, 1));
        Select({Square(0, 0, 20), Square(5, 5, 10)});
        doc->CombineSelection();
        VX_Entity* ring = Order().back();
        VX_Entity* square = AddRect(10, 5, 20, 10);
        // Only "outward" and "inward" contain "ward", so the case's name decides what is selected
        // and how many objects are expected. Rename the cases with care.
        const bool offset = std::string(c.what).find("ward") != std::string::npos;
        if (offset)
            Select({ring});
        else
            Select({square});
        c.run(*doc, ring, square);
        const std::vector<VX_Entity*> order = Order();
        doc = &document;
        // The listener was declared after the document and is destroyed before it, so it is taken
        // off while both still exist.
        fresh.RemoveListener(&listener);
        // An offset replaces the ring and leaves the rectangle in front of it; a Boolean uses up
        // both objects.
        ASSERT_EQ(order.size(), offset ? 2u : 1u) << c.what;
        EXPECT_NEAR(Area(*order.back()), c.area, 0.05) << c.what;
    }
}

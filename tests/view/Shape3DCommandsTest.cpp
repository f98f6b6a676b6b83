// The 3-D work piece's commands through the program: shapes added from their dialogs in
// millimetres, what the cone refuses, the lowest highlighted shape acting, Modify's move and
// turn, properties in the display unit, and scene and STL files that fail saying why and
// losing nothing.
#include "../tools/ToolFixture.h"

#include <resources/FrameIds.h>
#include <resources/PenParamIds.h>
#include <resources/Resource.h>
#include <resources/Surface3DIds.h>
#include <surface3d/Shape3DDialogs.h>
#include <view/dialogs/ModalRun.h>

#include <CmdUI.h>
#include <Cone.h>
#include <Cylinder.h>
#include <DisplayUnit.h>
#include <InclinedPlane.h>
#include <LadderPlane.h>
#include <LanguageText.h>
#include <Part.h>
#include <STLModel.h>
#include <Sphere.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <cmath>
#include <cstring>
#include <functional>

namespace {

// Runs the commands through the main window, with dialogs answered by a lambda and files and
// message boxes by the fixture's lists, then inspects the document's part.
class Shape3DCommands : public ToolFixture
{
protected:
    void TearDown() override
    {
        // Answerer and unit outlive the test object, so they are put back here; 3-D mode is left
        // before the base class takes down the fixture that lview belongs to.
        ModalRun::SetAnswerer({});
        SetUnit(UNIT_MM);
        lview->Set3DMode(0);
        ToolFixture::TearDown();
    }
    CPart& Part() { return doc->GetPart(); }
    // False both when the command is disabled and when nothing answers for it.
    bool Enabled(unsigned id)
    {
        CCmdUI ui(id);
        return Main()->RouteUpdate(ui) && ui.m_enabled;
    }
    // Drops the result of RouteCommand: the tests judge a command by what it did to the part, the
    // boxes or the files.
    void Run(unsigned id) { Main()->RouteCommand(id); }
    /// Sets the edits and presses OK; true when the dialog closed.
    static bool Accept(QDialog& d, std::initializer_list<std::pair<unsigned, const char*>> edits = {})
    {
        // Applied in the order given, after any clicks the caller made, so typed text wins over
        // values that a click fills in.
        for (auto [id, text] : edits)
            FindControl<QLineEdit>(&d, id)->setText(QString::fromUtf8(text));
        // accept() on a refusing dialog returns without closing it. Starting from Rejected makes
        // the result below tell that apart from a real close.
        d.setResult(QDialog::Rejected);
        d.accept();
        return d.result() == QDialog::Accepted;
    }
    static QString Text(QDialog& d, unsigned id) { return FindControl<QLineEdit>(&d, id)->text(); }
    static void Click(QDialog& d, unsigned id) { FindControl<QAbstractButton>(&d, id)->click(); }
    // The default -1 marks a key that was never written; the values the tests expect to be stored
    // are 0 or more.
    double Profile(const char* key) { return GetApp().GetProfileDouble("Mark3DSetting", key, -1.0); }
    // The part owns the cylinder. The returned pointer is for looking at it and ends with the
    // shape, so it must not be used after a delete or RemoveAllEntity.
    CCylinder* AddCylinder(double x, bool highlight)
    {
        auto c = std::make_unique<CCylinder>(CPoint3D(x, 0, 5), 10.0, 40.0, 0.0, 360.0);
        CCylinder* raw = c.get();
        raw->SetHighlight(highlight);
        Part().AddEntity(std::move(c));
        return raw;
    }
    // A file that cannot be opened gives an empty array, the same as an empty file.
    QByteArray ReadAll(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void WriteAll(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    /// A binary STL of one triangle from (0, 0, zLow) to (10, 10, zHigh).
    static QByteArray BinaryStl(double zLow, double zHigh)
    {
        // Binary STL layout: an 80-byte header, a 4-byte count, then 50 bytes per triangle, 134
        // bytes in all here.
        QByteArray b(80, '\0');
        const quint32 count = 1;
        b.append(reinterpret_cast<const char*>(&count), 4);
        // The first three floats are the normal, then come the corners (0, 0, zLow), (10, 0,
        // zHigh) and (0, 10, zHigh). Values go out in memory order, which matches the format on a
        // little-endian machine.
        const float v[12] = {0, 0, 1, 0, 0, float(zLow), 10, 0, float(zHigh), 0, 10, float(zHigh)};
        b.append(reinterpret_cast<const char*>(v), sizeof v);
        // The two attribute bytes that close a triangle; without them the record would be 48 bytes
        // long.
        b.append(2, '\0');
        return b;
    }
};

} // namespace

TEST_F(Shape3DCommands, EachAddCommandBuildsItsShapeFromTheDialogInMillimetres)
{
    // One add command, how its dialog is answered, and what the shape in the part must look like
    // afterwards.
    struct Case
    {
        unsigned command;
        std::function<void(QDialog&)> answer;
        std::function<void(const CEntity&)> check;
    };
    const Case cases[] = {
        {ID_3D_ADD_CONE, [](QDialog& d) { EXPECT_TRUE(Accept(d)); },
         [](const CEntity& e) {
             // The reference cast throws if the command built another kind of shape, so the type
             // is checked along with the values.
             const auto& c = dynamic_cast<const CCone&>(e);
             EXPECT_EQ(c.TopRadius(), 10.0);
             EXPECT_EQ(c.BottomRadius(), 20.0);
             EXPECT_EQ(c.Height(), 100.0);
             EXPECT_EQ(c.StartAngle(), 0.0);
             EXPECT_EQ(c.EndAngle(), 180.0);
             // Nothing was typed, so these are the dialog's starting values. The position is half
             // the height down the Y axis: 100 / 2 gives -50.
             EXPECT_EQ(c.Position(), CPoint3D(0, -50, 0));
         }},
        {ID_3D_ADD_CYLINDER,
         [](QDialog& d) {
             EXPECT_TRUE(Accept(d, {{IDC_CYL_HEIGHT, "60"}}));
         },
         [](const CEntity& e) {
             const auto& c = dynamic_cast<const CCylinder&>(e);
             EXPECT_EQ(c.Radius(), 20.0);
             EXPECT_EQ(c.Height(), 60.0);
             EXPECT_EQ(c.EndAngle(), 360.0);
             // Follows the height typed, not the default: 60 / 2 gives -30.
             EXPECT_EQ(c.Position(), CPoint3D(0, -30, 0));
         }},
        {ID_3D_ADD_SPHERE,
         [](QDialog& d) {
             Click(d, IDC_3D_INSIDE_MARK);
             EXPECT_TRUE(Accept(d));
         },
         [](const CEntity& e) {
             const auto& s = dynamic_cast<const CSphere&>(e);
             EXPECT_EQ(s.Radius(), 100.0);
             EXPECT_TRUE(s.IsInside());
             EXPECT_EQ(s.Centre(), CPoint3D(0, 0, 0));
         }},
        {ID_3D_ADD_INCLINED_PLANE,
         [](QDialog& d) {
             Click(d, IDC_PLANE_ABOUT_Y);
             EXPECT_TRUE(Accept(d, {{IDC_PLANE_Z1, "4"}}));
         },
         [](const CEntity& e) {
             const auto& p = dynamic_cast<const CInclinedPlane&>(e);
             EXPECT_EQ(p.Corner0(), CPoint3D(0, 0, 0));
             EXPECT_EQ(p.Corner1(), CPoint3D(10, 10, 4));
             // The About Y choice is stored as axis 1, and the 4 typed for Z1 ends up in the
             // second corner.
             EXPECT_EQ(p.Axis(), 1u);
         }},
        {ID_3D_ADD_LADDER_PLANE,
         [](QDialog& d) {
             // A step has to be added before OK, because a ladder without steps is not put into
             // the part.
             Click(d, IDC_LADDER_ADD);
             EXPECT_TRUE(Accept(d));
         },
         [](const CEntity& e) {
             const auto& l = dynamic_cast<const CLadderPlane&>(e);
             // Stops this check before GetPlane(0) is used on an empty ladder; it leaves only the
             // lambda.
             ASSERT_EQ(l.GetPlaneArraySize(), 1);
             EXPECT_EQ(l.GetPlane(0)->m_origin, CPoint3D(10, 10, 10));
             EXPECT_EQ(l.GetPlane(0)->m_length, 10.0);
             EXPECT_EQ(l.GetPlane(0)->m_width, 20.0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Emptied for each case, so that entity 0 is the shape this case built.
        Part().RemoveAllEntity();
        // Each command runs twice, first cancelled and then accepted, so the single shape counted
        // below can only come from the second run.
        ModalRun::SetAnswerer([](QDialog& d) { d.reject(); });
        Run(c.command);
        EXPECT_TRUE(Part().IsEmpty()) << "a cancelled dialog adds nothing";
        ModalRun::SetAnswerer(c.answer);
        Run(c.command);
        ASSERT_EQ(Part().GetEntitySize(), 1);
        c.check(*Part().GetEntity(0));
    }
    // The accepted cone left its values in the profile, where the next checks read them as numbers
    // and then the height as text with six decimals.
    EXPECT_EQ(Profile("ConeSRadius"), 10.0);
    EXPECT_EQ(Profile("ConeBRadius"), 20.0);
    EXPECT_EQ(Profile("ConeHeight"), 100.0);
    EXPECT_EQ(Profile("ConeStartAngle"), 0.0);
    EXPECT_EQ(Profile("ConeEndAngle"), 180.0);
    EXPECT_EQ(GetApp().GetProfileString("Mark3DSetting", "ConeHeight", QString()),
              QStringLiteral("100.000000"));
    EXPECT_EQ(Profile("CylinderHeight"), 60.0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Shape3DCommands, ALadderClosedWithoutAStepAddsNothing)
{
    // The dialog itself accepts OK with no steps; it is the command that then adds nothing.
    ModalRun::SetAnswerer([](QDialog& d) { EXPECT_TRUE(Accept(d)); });
    Run(ID_3D_ADD_LADDER_PLANE);
    EXPECT_TRUE(Part().IsEmpty());
}

TEST_F(Shape3DCommands, TheConeRefusesWhatCannotBeWrappedAndStaysOpen)
{
    struct Case
    {
        const char* name;
        std::initializer_list<std::pair<unsigned, const char*>> edits;
        // Stands the cone upright before OK, which lifts the rule that the top must be smaller
        // than the bottom.
        bool vertical;
        const char* message; ///< a part of the message, empty: accepted
    };
    // The limits show in the messages: a top of 0 is in range by itself, but 0/0 is refused with a
    // lower limit of 0.01, which a height of 0.005 also misses. The end angle's range begins at
    // the start angle, so start 90 with end 90 asks for 90 - 360.
    const Case cases[] = {
        {"radii 0/0", {{IDC_CONE_TOP, "0"}, {IDC_CONE_BOTTOM, "0"}}, false, "0.010000--10000.000000"},
        {"top below 0", {{IDC_CONE_TOP, "-1"}}, false, "0.000000--10000.000000"},
        {"flat", {{IDC_CONE_HEIGHT, "0.005"}}, false, "0.010000--10000.000000"},
        {"start 400", {{IDC_CONE_START, "400"}}, false, "0.000000 - 360.000000"},
        {"end at start", {{IDC_CONE_START, "90"}, {IDC_CONE_END, "90"}}, false, "90.000000 - 360.000000"},
        {"end above 360", {{IDC_CONE_END, "361"}}, false, "0.000000 - 360.000000"},
        {"not a number", {{IDC_CONE_HEIGHT, "nan"}}, false, "number"},
        {"lying, top as bottom", {{IDC_CONE_TOP, "20"}, {IDC_CONE_BOTTOM, "20"}}, false, "smaller"},
        {"standing, top as bottom", {{IDC_CONE_TOP, "20"}, {IDC_CONE_BOTTOM, "20"}}, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Part().RemoveAllEntity();
        boxes.clear();
        // Written from inside the dialog's lambda and read after Run returns, as the dialog is
        // answered during the command.
        bool closed = false;
        ModalRun::SetAnswerer([&](QDialog& d) {
            if (c.vertical)
                Click(d, IDC_CONE_VERTICAL);
            closed = Accept(d, c.edits);
        });
        Run(ID_3D_ADD_CONE);
        // An empty message marks the accepted row, which turns both expectations below round.
        const bool refused = std::strlen(c.message) != 0;
        EXPECT_EQ(closed, !refused);
        EXPECT_EQ(Part().IsEmpty(), refused);
        if (refused) {
            ASSERT_EQ(boxes.size(), 1u);
            const QString shown = boxes[0].text;
            // Range rows look for part of the text. The words number and smaller are only markers:
            // those rows compare with the whole language text, so its wording can change freely.
            EXPECT_TRUE(
                shown.contains(QString::fromUtf8(c.message)) ||
                (std::strcmp(c.message, "number") == 0 && shown == GetLanguageText(IDS_ENTER_NUMBER)) ||
                (std::strcmp(c.message, "smaller") == 0 &&
                 shown == GetLanguageText(IDS_CONE_TOP_NOT_BELOW_BOTTOM)))
                << shown.toStdString();
        }
    }
}

TEST_F(Shape3DCommands, OfTwoHighlightedShapesTheLowerActs)
{
    // Lower means earlier in the part's list, not lower in space: the three cylinders all stand at
    // z 5 and differ in x.
    struct Case
    {
        unsigned command;
        std::function<void(CCylinder&)> expectChanged;
    };
    // The acting cylinder starts at (30, 0, 5). To origin clears x but keeps z, zero Z clears z
    // but keeps x, and a relative move by 5 gives 35.
    const Case cases[] = {
        {ID_3D_SHAPE_TO_ORIGIN, [](CCylinder& c) { EXPECT_EQ(c.Position(), CPoint3D(0, 0, 5)); }},
        {ID_3D_SHAPE_TO_ZERO_Z, [](CCylinder& c) { EXPECT_EQ(c.Position(), CPoint3D(30, 0, 0)); }},
        {ID_3D_MODIFY_SHAPE, [](CCylinder& c) { EXPECT_EQ(c.Position(), CPoint3D(35, 0, 5)); }},
    };
    // Needed for the Modify row, whose answer clicks Relative first so that the 5 is added to the
    // position.
    ModalRun::SetAnswerer([](QDialog& d) {
        Click(d, IDC_MODIFY_RELATIVE);
        EXPECT_TRUE(Accept(d, {{IDC_MODIFY_X, "5"}}));
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Each command starts from fresh cylinders, because the previous one moved its shape.
        Part().RemoveAllEntity();
        CCylinder* plain = AddCylinder(20, false);
        CCylinder* lower = AddCylinder(30, true);
        CCylinder* upper = AddCylinder(40, true);
        Run(c.command);
        c.expectChanged(*lower);
        EXPECT_EQ(plain->Position(), CPoint3D(20, 0, 5));
        EXPECT_EQ(upper->Position(), CPoint3D(40, 0, 5));
    }
    // Delete is tried apart from the table, since the shape it acts on is gone afterwards and the
    // proof is in what remains.
    Part().RemoveAllEntity();
    CCylinder* plain = AddCylinder(20, false);
    AddCylinder(30, true);
    CCylinder* upper = AddCylinder(40, true);
    Run(ID_3D_DELETE_SHAPE);
    ASSERT_EQ(Part().GetEntitySize(), 2);
    // The addresses show that the same two objects remain in their old order; the second
    // highlighted one survives, so one command deletes one shape.
    EXPECT_EQ(Part().GetEntity(0), plain);
    EXPECT_EQ(Part().GetEntity(1), upper);
    // Nothing highlighted: no dialog, nothing changes.
    upper->SetHighlight(0);
    // Would turn true if a command opened a dialog although there is no shape to act on.
    bool asked = false;
    ModalRun::SetAnswerer([&](QDialog&) { asked = true; });
    for (unsigned id :
         {ID_3D_MODIFY_SHAPE, ID_3D_SHAPE_PROPERTIES, ID_3D_DELETE_SHAPE, ID_3D_SHAPE_TO_ORIGIN})
        Run(id);
    EXPECT_FALSE(asked);
    EXPECT_EQ(Part().GetEntitySize(), 2);
    EXPECT_EQ(upper->Position(), CPoint3D(40, 0, 5));
}

TEST_F(Shape3DCommands, ZeroZPutsAnStlModelOnTheTable)
{
    const QString path = folders.Path("tri.stl");
    WriteAll(path, BinaryStl(5, 15));
    // The next file dialog of the program takes its answer from this list.
    chosenFiles.push_back(path);
    Run(ID_3D_IMPORT_STL_BUTTON);
    ASSERT_EQ(Part().GetEntitySize(), 1);
    CEntity* model = Part().GetEntity(0);
    ASSERT_EQ(model->GetType(), eEntityType::STLModel);
    EXPECT_EQ(fileRequests.back().filter, QStringLiteral("Stereo Lithograpic File(*.stl)"));
    // The command acts on a highlighted shape, so the model is marked first.
    model->SetHighlight(1);
    Run(ID_3D_SHAPE_TO_ZERO_Z);
    // The model moves as a whole until its lowest point is at 0: z 5 to 15 becomes 0 to 10.
    EXPECT_NEAR(model->GetBox().m_min.z, 0.0, 1e-9);
    EXPECT_NEAR(model->GetBox().m_max.z, 10.0, 1e-9);
}

TEST_F(Shape3DCommands, ModifyMovesAbsolutelyOrRelativelyAndSaysWhenItCannotTurn)
{
    // Says which radios to click, what to type, and where the cylinder and its axis must end up.
    struct Case
    {
        const char* name;
        unsigned mode; ///< radio to click, 0: none
        unsigned axis; ///< radio to click, 0: none
        const char* x;
        const char* angle;
        CPoint3D position;
        CPoint3D axisDirection;
        bool message;
    };
    // Computed and not written as 1 and 0, because the cosine comes out as a tiny rest; the checks
    // allow 1e-9.
    const double s = std::sin(90 * 0.017453292519444445), c = std::cos(90 * 0.017453292519444445);
    // The cylinder starts at x 30 with its axis along Y. With no mode chosen the typed X is
    // ignored and only the turn happens. About X the turn is refused, yet the relative move still
    // counts: 30 + 1 = 31.
    const Case cases[] = {
        {"relative X 5, no axis", IDC_MODIFY_RELATIVE, 0, "5", "0", {35, 0, 5}, {0, 1, 0}, false},
        {"absolute X 5", IDC_MODIFY_ABSOLUTE, 0, "5", "0", {5, 0, 5}, {0, 1, 0}, false},
        {"no mode, about Z 90", 0, IDC_MODIFY_ABOUT_Z, "5", "90", {30, 0, 5}, {-s, c, 0}, false},
        {"about X: refused", IDC_MODIFY_RELATIVE, IDC_MODIFY_ABOUT_X, "1", "90", {31, 0, 5}, {0, 1, 0}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Part().RemoveAllEntity();
        boxes.clear();
        CCylinder* cyl = AddCylinder(30, true);
        ModalRun::SetAnswerer([&](QDialog& d) {
            // The mode comes before the typing: Absolute fills the field with the present
            // position, 30, which would overwrite a value entered earlier.
            if (k.mode)
                Click(d, k.mode);
            if (k.mode == IDC_MODIFY_ABSOLUTE) { // the surface's own position is offered first
                EXPECT_EQ(Text(d, IDC_MODIFY_X), QStringLiteral("30"));
            }
            if (k.axis)
                Click(d, k.axis);
            // The dialog closes even for the turn that is refused; only the message tells the user
            // about it.
            EXPECT_TRUE(Accept(d, {{IDC_MODIFY_X, k.x}, {IDC_MODIFY_ANGLE, k.angle}}));
        });
        Run(ID_3D_MODIFY_SHAPE);
        EXPECT_NEAR(cyl->Position().x, k.position.x, 1e-9);
        EXPECT_NEAR(cyl->Position().y, k.position.y, 1e-9);
        EXPECT_NEAR(cyl->Position().z, k.position.z, 1e-9);
        EXPECT_NEAR(cyl->Axis().x, k.axisDirection.x, 1e-9);
        EXPECT_NEAR(cyl->Axis().y, k.axisDirection.y, 1e-9);
        // Checked as a count, so a needless message in the rows that succeed fails as well.
        ASSERT_EQ(boxes.size(), k.message ? 1u : 0u);
        if (k.message) {
            EXPECT_EQ(boxes[0].text, GetLanguageText(IDS_SHAPE_CANNOT_TURN));
        }
    }
}

TEST_F(Shape3DCommands, ConePropertiesShowInchesAndStoreMillimetres)
{
    SetUnit(UNIT_INCH);
    // 25.4, 50.8 and 101.6 mm are 1, 2 and 4 inches, the texts expected in the dialog. The angles
    // have no length unit and appear unchanged.
    auto cone = std::make_unique<CCone>(CPoint3D(0, 0, 0), 25.4, 50.8, 101.6, 0.0, 180.0);
    CCone* raw = cone.get();
    raw->SetHighlight(1);
    Part().AddEntity(std::move(cone));
    ModalRun::SetAnswerer([](QDialog& d) {
        EXPECT_EQ(Text(d, IDC_CONE_TOP), QStringLiteral("1"));
        EXPECT_EQ(Text(d, IDC_CONE_BOTTOM), QStringLiteral("2"));
        EXPECT_EQ(Text(d, IDC_CONE_HEIGHT), QStringLiteral("4"));
        EXPECT_EQ(Text(d, IDC_CONE_END), QStringLiteral("180"));
        Click(d, IDC_3D_INSIDE_MARK);
        // Bottom and height are left alone, so they test the way back: shown as inches and stored
        // again, they must still be 50.8 and 101.6 mm.
        EXPECT_TRUE(Accept(d, {{IDC_CONE_TOP, "0.5"}, {IDC_CONE_END, "90"}}));
    });
    Run(ID_3D_SHAPE_PROPERTIES);
    EXPECT_NEAR(raw->TopRadius(), 12.7, 1e-9);
    EXPECT_NEAR(raw->BottomRadius(), 50.8, 1e-9);
    EXPECT_NEAR(raw->Height(), 101.6, 1e-9);
    EXPECT_EQ(raw->EndAngle(), 90.0);
    EXPECT_TRUE(raw->IsInside());
    // The default -1 comes back, so the key was never written: only adding a cone stores its
    // values for later.
    EXPECT_EQ(Profile("ConeSRadius"), -1.0) << "properties leave the profile alone";
}

TEST_F(Shape3DCommands, LadderPropertiesKeepTheChangedStepsWhateverTheAnswer)
{
    // The ladder starts with one step at z 0, 10 long and 10 wide, so steps added through the
    // dialog are easy to count.
    auto ladder = std::make_unique<CLadderPlane>();
    ladder->AddPlane(std::make_unique<COnePlane>(CPoint3D(0, 0, 0), 10.0, 10.0));
    ladder->Modified();
    CLadderPlane* raw = ladder.get();
    raw->SetHighlight(1);
    Part().AddEntity(std::move(ladder));
    ModalRun::SetAnswerer([](QDialog& d) {
        EXPECT_EQ(Text(d, IDC_LADDER_LENGTH), QStringLiteral("10"));
        Click(d, IDC_LADDER_ADD); // step 0's values, at z 0
        // Cancelling does not take back the added step, as Add changes the ladder at once: one
        // step becomes two.
        d.reject();
    });
    Run(ID_3D_SHAPE_PROPERTIES);
    EXPECT_EQ(raw->GetPlaneArraySize(), 2);
    EXPECT_EQ(raw->GetBox().m_max.z, 0.0) << "the added step sits at z 0";
    ModalRun::SetAnswerer([](QDialog& d) {
        // A step at another height makes the box move, which the first round at z 0 could not
        // show.
        FindControl<QLineEdit>(&d, IDC_LADDER_Z)->setText(QStringLiteral("7"));
        Click(d, IDC_LADDER_ADD);
        d.reject();
    });
    Run(ID_3D_SHAPE_PROPERTIES);
    ASSERT_EQ(raw->GetPlaneArraySize(), 3);
    EXPECT_EQ(raw->GetBox().m_max.z, 7.0) << "the box follows the cancelled dialog's step";
}

TEST_F(Shape3DCommands, SaveAnsweredNoLeavesTheFileAndYesWritesTheScene)
{
    lview->Set3DMode(1); // the File menu's scene commands work in 3-D mode
    AddCylinder(30, false);
    const QString path = folders.Path("scene.w3d");
    // The bytes are no scene, so even a partial write before the answer would show in the
    // comparison.
    WriteAll(path, "old");
    chosenFiles.push_back(path);
    // Taken by the overwrite question, which the program puts in a message box.
    answers.push_back(IDNO);
    Run(ID_FILE_SAVE_W3D);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, GetLanguageText(IDS_ASK_OVERWRITE_FILE));
    EXPECT_EQ(ReadAll(path), QByteArray("old"));
    ASSERT_FALSE(fileRequests.empty());
    EXPECT_FALSE(fileRequests.back().confirmOverwrite) << "the program asks, not the file dialog";
    EXPECT_EQ(fileRequests.back().filter, QStringLiteral("w3d Files(*.w3d)"));

    // The first save used up the file name and the answer, so both are supplied again.
    chosenFiles.push_back(path);
    answers.push_back(IDYES);
    Run(ID_FILE_SAVE_W3D);
    QString error;
    // Reads the file back into a separate part, so the check covers what is on disk and not what
    // the document still holds.
    const std::unique_ptr<CPart> read = CPart::ReadScene(ReadAll(path), path, error);
    ASSERT_NE(read, nullptr) << error.toStdString();
    EXPECT_EQ(read->GetEntitySize(), 1);

    // A folder in the way: the reason is shown and nothing is lost.
    const QString blocked = folders.Path("blocked.w3d");
    // A folder of that name cannot be opened as a file, so the save fails after the user has said
    // Yes.
    ASSERT_TRUE(QDir().mkpath(blocked));
    boxes.clear();
    chosenFiles.push_back(blocked);
    answers.push_back(IDYES);
    Run(ID_FILE_SAVE_W3D);
    // Two boxes: the overwrite question, then the failure.
    ASSERT_EQ(boxes.size(), 2u);
    // Exactly one mention: the path must be neither missing nor repeated by both the message and
    // the reason.
    EXPECT_EQ(boxes[1].text.count(blocked), 1) << boxes[1].text.toStdString();
}

TEST_F(Shape3DCommands, OpenKeepsThePartWhenTheSceneIsTruncatedAndSwapsAWholeOneIn)
{
    lview->Set3DMode(1); // the File menu's scene commands work in 3-D mode
    // Serves only to produce valid scene bytes; the document's own part is not involved.
    CPart scene;
    scene.AddEntity(std::make_unique<CSphere>(CPoint3D(0, 0, 0), 5.0));
    scene.AddEntity(std::make_unique<CCylinder>(CPoint3D(0, 0, 0), 5.0, 20.0, 0.0, 360.0));
    const QByteArray whole = scene.SceneBytes();
    const QString truncated = folders.Path("cut.w3d");
    // The cut falls at the end, after the first shape, so a reader that filled the document's part
    // directly would have changed it before it met the error.
    WriteAll(truncated, whole.left(whole.size() - 10));
    const QString good = folders.Path("good.w3d");
    WriteAll(good, whole);

    CCylinder* old = AddCylinder(30, true);
    chosenFiles.push_back(truncated);
    Run(ID_FILE_OPEN_W3D);
    ASSERT_EQ(Part().GetEntitySize(), 1);
    // The same object and not an equal one: the failed open left the part untouched.
    EXPECT_EQ(Part().GetEntity(0), old);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith(GetLanguageText(IDS_W3D_OPEN_FAILED)));
    EXPECT_EQ(boxes[0].text.count(truncated), 1) << boxes[0].text.toStdString();

    chosenFiles.push_back(good);
    Run(ID_FILE_OPEN_W3D);
    // Two and not three: the scene replaces the old cylinder, it is not added to it.
    ASSERT_EQ(Part().GetEntitySize(), 2);
    EXPECT_EQ(Part().GetEntity(0)->GetType(), eEntityType::Sphere);
    EXPECT_EQ(Part().GetEntity(1)->GetType(), eEntityType::Cylinder);
    // Still the one box of the failed open, so the good file loaded without a message.
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(Shape3DCommands, ADamagedStlShowsTheReasonAndAddsNothing)
{
    lview->Set3DMode(1); // the File menu's scene commands work in 3-D mode
    const QString path = folders.Path("bad.stl");
    // Of the full 134 bytes, 100 leave the header, a count that promises one triangle, and only 16
    // of its 50 bytes.
    WriteAll(path, BinaryStl(0, 1).left(100));
    chosenFiles.push_back(path);
    Run(ID_FILE_IMPORT_STL);
    EXPECT_TRUE(Part().IsEmpty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith(GetLanguageText(IDS_STL_IMPORT_FAILED)));
    EXPECT_EQ(boxes[0].text.count(path), 1) << boxes[0].text.toStdString();
    // The text must be longer than the heading, the path and two separating characters together,
    // so something more has been said.
    EXPECT_GT(boxes[0].text.size(), GetLanguageText(IDS_STL_IMPORT_FAILED).size() + path.size() + 2)
        << "with the reader's reason";
}

TEST_F(Shape3DCommands, SceneCommandsAreOnIn3DModeAndSaveOnlyWithASurface)
{
    struct Case
    {
        int mode3d;
        bool surface;
        bool save, open;
    };
    // Out of 3-D mode the three file commands are off even with a surface. In 3-D mode opening and
    // importing are on, while saving also waits for a surface in the part.
    const Case cases[] = {{0, true, false, false}, {1, false, false, true}, {1, true, true, true}};
    for (const Case& c : cases) {
        lview->Set3DMode(c.mode3d);
        Part().RemoveAllEntity();
        if (c.surface)
            AddCylinder(0, false);
        EXPECT_EQ(Enabled(ID_FILE_SAVE_W3D), c.save);
        EXPECT_EQ(Enabled(ID_FILE_OPEN_W3D), c.open);
        EXPECT_EQ(Enabled(ID_FILE_IMPORT_STL), c.open);
        // The shape commands stay on in each row, even outside 3-D mode and with no shape
        // highlighted.
        for (unsigned id :
             {ID_3D_ADD_CYLINDER, ID_3D_IMPORT_STL_BUTTON, ID_3D_MODIFY_SHAPE, ID_3D_SHAPE_TO_ZERO_Z})
            EXPECT_TRUE(Enabled(id)) << id;
    }
    lview->Set3DMode(0);
}

TEST_F(Shape3DCommands, ACylinderEnteredInInchesIsBuiltInMillimetres)
{
    // Set before the dialog opens, so the typed 1 and 2 are taken as inches.
    SetUnit(UNIT_INCH);
    ModalRun::SetAnswerer([](QDialog& d) {
        EXPECT_TRUE(Accept(d, {{IDC_CYL_RADIUS, "1"}, {IDC_CYL_HEIGHT, "2"}}));
    });
    Run(ID_3D_ADD_CYLINDER);
    ASSERT_EQ(Part().GetEntitySize(), 1);
    const auto& c = dynamic_cast<const CCylinder&>(*Part().GetEntity(0));
    EXPECT_DOUBLE_EQ(c.Radius(), 25.4);
    EXPECT_DOUBLE_EQ(c.Height(), 50.8);
    // Half the height after conversion: 50.8 / 2 gives -25.4 mm. Halving the typed 2 would have
    // given -1.
    EXPECT_DOUBLE_EQ(c.Position().y, -25.4);
}

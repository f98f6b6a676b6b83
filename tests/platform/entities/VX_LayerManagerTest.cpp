// The pen table: its defaults, the pointer pen, and both file forms read back exactly or refuse damage.
#include "VX_LayerManager.h"
#include "VX_Archive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

/// A table in which every field of every pen differs from its default and from the other pens.
VX_LayerManager ChangedTable()
{
    VX_LayerManager t;
    for (int pen = 0; pen < VX_LayerManager::PenCount; ++pen) {
        // Starts at 1, so no product below is zero and the divisions by k are defined for pen 0.
        const double k = pen + 1;
        MarkParameters& p = t.GetMarkParameters()[pen];
        // Runs from 2 to 257, so even pen 0 differs from the default of 1. The damage cases rely
        // on this: "count:11" belongs to pen 9.
        p.m_markCount = pen + 2;
        p.m_bitmapFlag = pen % 2;
        p.m_dpi = 10 + pen;
        p.m_markSpeed = 0.1 * k;
        p.m_jumpSpeed = 1.0 / 3.0 * k;
        p.m_jumpDelay = 1e-7 * k;
        // Negative in every pen, and the round trip must keep it. A negative jump delay, by
        // contrast, is refused by the reader.
        p.m_laserOnDelay = -123.456789 * k;
        // The next double above the default of 50. Any loss of digits in the file would turn it
        // back into 50.
        p.m_cornerDelay = std::nextafter(50.0, 100.0);
        p.m_laserOffDelay = 200.0 + k / 7;
        p.m_cornerSuppressionTime = 20.0 / k;
        p.m_frequency = 1e5 / k;
        p.m_currentOrEnergy = k * 0.01;
        p.m_firstPulseSuppressionWidth = 5000000.0 - k;
        p.m_pulseWidthOrDuty = 0.03 * k;
        p.m_firstPulseWidth = 10.0 + 1e-12 * k;
        p.m_suppressionIncrementStep = std::sqrt(k);
        MarkParameterProperty& q = t.GetLayerProperty()[pen];
        // Puts the pen number into the top byte, so pen 0 has #00123456 and pen 255 has #FF123456.
        // The sum stays within 32 bits, and the top byte must be stored too.
        q.m_color = 0x01000000u * static_cast<unsigned>(pen) + 0x123456u;
        q.m_onOff = (pen + 1) % 2;
        q.m_useDefault = pen % 3 == 0;
        q.m_wobbleEnable = pen % 5 == 0;
        q.m_wobbleFrequency = 0.5 * k;
        q.m_wobbleAmplitude = 0.0001 * k;
    }
    // Differs from the current pen of a new table, which is 0.
    t.SetCurrentLayer(77);
    return t;
}

// The section text including its "PARAMETERS" line. Equal texts are used as proof that two tables
// are stored alike.
std::string Saved(const VX_LayerManager& t)
{
    VX_Archive ar;
    t.SaveLayerDataToFile(ar);
    return ar.Buffer();
}

/// Loads a job-file section the way the document does: the caller reads "PARAMETERS" first.
void Load(VX_LayerManager& t, std::string text)
{
    VX_Archive ar(std::move(text));
    ASSERT_EQ(ar.ReadRequired(), "PARAMETERS");
    t.ReadLayerDataFromFile(ar);
}

// Compares the current pen and both records of every pen as whole structures, so it also shows
// whether an operation on one pen touched another.
void ExpectSameTable(const VX_LayerManager& a, const VX_LayerManager& b)
{
    EXPECT_EQ(a.GetCurrentLayer(), b.GetCurrentLayer());
    for (int pen = 0; pen < VX_LayerManager::PenCount; ++pen) {
        EXPECT_EQ(a.GetMarkParameters()[pen], b.GetMarkParameters()[pen]) << "pen " << pen;
        EXPECT_EQ(a.GetLayerProperty()[pen], b.GetLayerProperty()[pen]) << "pen " << pen;
    }
}

// Changes only the first match and records a failure when there is none. Callers include the line
// end in the pattern so that a whole value is matched: "count:1\n" does not match "count:11\n".
std::string Replace(std::string s, const std::string& from, const std::string& to)
{
    const std::size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        s.replace(at, from.size(), to);
    return s;
}

} // namespace

TEST(VX_LayerManager, DefaultsAreUsablePensInDistinctColours)
{
    const VX_LayerManager t;
    EXPECT_EQ(t.GetCurrentLayer(), 0);
    // Pen 0 is checked value by value here; the loop below then holds every other pen against it.
    const MarkParameters& p = t.GetMarkParameters()[0];
    EXPECT_EQ(p.m_markCount, 1);
    EXPECT_EQ(p.m_bitmapFlag, 0);
    EXPECT_EQ(p.m_dpi, 300);
    EXPECT_EQ(p.m_markSpeed, 500.0);
    EXPECT_EQ(p.m_jumpSpeed, 2000.0);
    EXPECT_EQ(p.m_jumpDelay, 400.0);
    EXPECT_EQ(p.m_laserOnDelay, 100.0);
    EXPECT_EQ(p.m_cornerDelay, 50.0);
    EXPECT_EQ(p.m_laserOffDelay, 200.0);
    EXPECT_EQ(p.m_cornerSuppressionTime, 20.0);
    EXPECT_EQ(p.m_frequency, 20.0);
    EXPECT_EQ(p.m_currentOrEnergy, 1.0);
    EXPECT_EQ(p.m_firstPulseSuppressionWidth, 100.0);
    EXPECT_EQ(p.m_pulseWidthOrDuty, 10.0);
    EXPECT_EQ(p.m_firstPulseWidth, 10.0);
    EXPECT_EQ(p.m_suppressionIncrementStep, 10.0);
    const MarkParameterProperty& q = t.GetLayerProperty()[0];
    EXPECT_EQ(q.m_onOff, 1);
    EXPECT_EQ(q.m_useDefault, 0);
    EXPECT_EQ(q.m_wobbleEnable, 0);
    EXPECT_EQ(q.m_wobbleFrequency, 1000.0);
    EXPECT_EQ(q.m_wobbleAmplitude, 0.1);

    for (int pen = 0; pen < VX_LayerManager::PenCount; ++pen) {
        EXPECT_EQ(t.GetMarkParameters()[pen], p) << "pen " << pen;
        // Colour is the only default that depends on the pen, so the expected record is that of
        // pen 0 with the colour exchanged.
        MarkParameterProperty expected = q;
        expected.m_color = VX_LayerManager::DefaultLayerColor(pen);
        EXPECT_EQ(t.GetLayerProperty()[pen], expected) << "pen " << pen;
        EXPECT_EQ(qAlpha(t.GetLayerColor(pen)), 255);
    }
    // The pen bar's eight pens are told apart by colour.
    for (int a = 0; a < 8; ++a)
        for (int b = a + 1; b < 8; ++b)
            EXPECT_NE(t.GetLayerColor(a), t.GetLayerColor(b)) << a << " " << b;
}

TEST(VX_LayerManager, PenNumbersOutsideTheTableAreRefused)
{
    VX_LayerManager t;
    // 255 is the last pen of the table; 256 below is the first number outside it.
    t.GetLayerProperty()[255].m_color = qRgb(1, 2, 3);
    EXPECT_EQ(t.GetLayerColor(255), qRgb(1, 2, 3));
    // A colour query cannot report failure, so it answers black for a number outside the table.
    for (int pen : {-1, 256, 1000})
        EXPECT_EQ(t.GetLayerColor(pen), qRgb(0, 0, 0)) << pen;

    ASSERT_TRUE(t.SetCurrentLayer(VX_LayerManager::PointerPen));
    EXPECT_EQ(t.GetCurrentLayer(), 255);
    for (int pen : {-1, 256})
        EXPECT_FALSE(t.SetCurrentLayer(pen)) << pen;
    // The refused calls must leave the earlier choice in place.
    EXPECT_EQ(t.GetCurrentLayer(), 255);

    VX_Archive store;
    EXPECT_FALSE(t.SaveSingleLayer(store, 256));
    // -2 is used because -1 is a valid argument here and stands for the current pen.
    EXPECT_FALSE(t.SaveSingleLayer(store, -2));
    // The number is checked before anything is written, so a refused save leaves no half-written
    // pen.
    EXPECT_TRUE(store.Buffer().empty());
    VX_Archive load(std::string("PEN\n"));
    EXPECT_FALSE(t.ReadSingleLayer(load, 256));
    // No line has been taken from the archive, so the caller could still read it from the start.
    EXPECT_EQ(load.LineNumber(), 0u);
}

TEST(VX_LayerManager, PointerPenIsStoredLikeEveryOtherPen)
{
    // Its speed is the pointer speed set before every download; a job keeps what it was.
    VX_LayerManager t;
    t.GetMarkParameters()[VX_LayerManager::PointerPen].m_markSpeed = 12345.5;
    VX_LayerManager back;
    Load(back, Saved(t));
    EXPECT_EQ(back.GetMarkParameters()[255].m_markSpeed, 12345.5);
    // One less than the 256 pens that are stored.
    EXPECT_EQ(VX_LayerManager::ListedPenCount, 255);
}

TEST(VX_LayerManager, WholeTableRoundTripsExactly)
{
    const VX_LayerManager t = ChangedTable();
    const std::string text = Saved(t);
    VX_LayerManager back;
    Load(back, text + "ENTITIES\n");
    ExpectSameTable(back, t);
    // Storing the loaded table again must give the same text, so repeated saving does not let
    // values drift.
    EXPECT_EQ(Saved(back), text);

    // The section ends on a line of its own: the next section follows directly.
    VX_Archive ar(text + "ENTITIES\n");
    // Takes the "PARAMETERS" line, which ReadLayerDataFromFile expects to be gone already.
    ar.ReadRequired();
    back.ReadLayerDataFromFile(ar);
    EXPECT_EQ(ar.ReadRequired(), "ENTITIES");
}

TEST(VX_LayerManager, UnknownFieldsOfLaterVersionsAreSkipped)
{
    const VX_LayerManager t = ChangedTable();
    // One unknown field goes into the head of the section and the next one into the block of pen
    // 3, whose count is 3 + 2 = 5.
    std::string text = Replace(Saved(t), "currentpen:77\n", "currentpen:77\nlasersource:fibre\n");
    text = Replace(text, "pen:3\ncount:5\n", "pen:3\ncount:5\nramp:0.5\n");
    VX_LayerManager back;
    Load(back, text);
    ExpectSameTable(back, t);
}

TEST(VX_LayerManager, DamagedSectionLeavesTheTableAsItWas)
{
    // Built from the changed table because its values are mostly distinct, so a pattern finds the
    // intended pen. With defaults the same line would occur in every pen.
    const std::string good = Saved(ChangedTable());
    const std::string truncated = good.substr(0, good.size() / 2);
    struct Case
    {
        const char* name;
        std::string text;
    };
    // The cases cover the section's structure (version, pen count, pen order, end line), the
    // presence of each field exactly once, and the form and range of values. Most change a single
    // line. "\non:1\n" begins with a line end so that it matches the key "on" alone and not the
    // tail of a longer key.
    const std::vector<Case> cases = {
        {"empty", "PARAMETERS\n"},
        {"truncated", truncated},
        {"no section end", good.substr(0, good.size() - std::string("ENDPARAMETERS\n").size())},
        {"newer version", Replace(good, "version:1\n", "version:2\n")},
        {"no version", Replace(good, "version:1\n", "")},
        {"too many pens", Replace(good, "pens:256\n", "pens:100000000\n")},
        {"too few pens", Replace(good, "pens:256\n", "pens:255\n")},
        {"pen count missing", Replace(good, "pens:256\n", "")},
        {"pen count twice", Replace(good, "pens:256\n", "pens:256\npens:256\n")},
        {"pen missing", Replace(good, "pen:200\n", "pen:201\n")},
        {"pens out of order", Replace(good, "pen:1\n", "pen:0\n")},
        {"current out of range", Replace(good, "currentpen:77\n", "currentpen:256\n")},
        {"current missing", Replace(good, "currentpen:77\n", "")},
        {"field missing", Replace(good, "pen:9\ncount:11\n", "pen:9\n")},
        {"field twice", Replace(good, "pen:9\ncount:11\n", "pen:9\ncount:11\ncount:11\n")},
        {"count not a number", Replace(good, "count:11\n", "count:eleven\n")},
        {"count with a fraction", Replace(good, "count:11\n", "count:11.5\n")},
        {"speed not a number", Replace(good, "markspeed:0.1\n", "markspeed:0,1\n")},
        {"speed not finite", Replace(good, "markspeed:0.1\n", "markspeed:inf\n")},
        {"speed nan", Replace(good, "markspeed:0.1\n", "markspeed:nan\n")},
        {"speed overflows", Replace(good, "markspeed:0.1\n", "markspeed:1e400\n")},
        {"zero speed", Replace(good, "markspeed:0.1\n", "markspeed:0\n")},
        {"count zero", Replace(good, "count:11\n", "count:0\n")},
        {"count too big", Replace(good, "count:11\n", "count:100001\n")},
        {"negative delay", Replace(good, "jumpdelay:1e-07\n", "jumpdelay:-1\n")},
        {"flag not 0/1", Replace(good, "bitmap:1\n", "bitmap:2\n")},
        {"dpi negative", Replace(good, "dpi:10\n", "dpi:-300\n")},
        {"on/off not 0/1", Replace(good, "\non:1\n", "\non:-1\n")},
        {"negative amplitude", Replace(good, "wobbleamplitude:1e-04\n", "wobbleamplitude:-1e-04\n")},
        {"bad colour", Replace(good, "color:#00123456\n", "color:#0012345G\n")},
        {"short colour", Replace(good, "color:#00123456\n", "color:#123456\n")},
        {"colour missing", Replace(good, "color:#00123456\n", "")},
        {"stray line", Replace(good, "pen:4\n", "pen:4\ngarbage\n")},
        {"stray line in section", Replace(good, "pen:4\n", "garbage\npen:4\n")},
    };
    for (const Case& c : cases) {
        VX_LayerManager t;
        // A colour and a current pen that are not defaults, so the check notices a table that was
        // reset as well as one that was partly overwritten.
        t.GetLayerProperty()[3].m_color = qRgb(9, 8, 7);
        t.SetCurrentLayer(5);
        // A full copy, because the reader must change nothing at all when it throws, even if the
        // damage comes after many good pens.
        const VX_LayerManager before = t;
        VX_Archive ar(c.text);
        ar.ReadRequired();
        EXPECT_THROW(t.ReadLayerDataFromFile(ar), VX_FormatError) << c.name;
        ExpectSameTable(t, before);
    }
}

TEST(VX_LayerManager, ErrorsSayWhereTheDamageIs)
{
    VX_LayerManager t;
    // The text comes from a default table, where every count is 1, so the pattern names pen 1 to
    // reach exactly one line.
    const std::string text = Replace(Saved(t), "pen:1\ncount:1\n", "pen:1\ncount:x\n");
    VX_Archive ar(text);
    ar.ReadRequired();
    try {
        t.ReadLayerDataFromFile(ar);
        FAIL() << "damage accepted";
    } catch (const VX_FormatError& e) {
        const std::string what = e.what();
        // After the throw the archive still stands at the damaged line, so its own line number is
        // the one the message must carry.
        EXPECT_NE(what.find("line " + std::to_string(ar.LineNumber())), std::string::npos) << what;
        // The message must also name the field, in quotes.
        EXPECT_NE(what.find("\"count\""), std::string::npos) << what;
    }
}

TEST(VX_LayerManager, SinglePenRoundTripsIntoAnyPenKeepingItsColour)
{
    const VX_LayerManager source = ChangedTable();
    VX_Archive store;
    ASSERT_TRUE(source.SaveSingleLayer(store, -1)); // the current pen, 77
    const std::string text = store.Buffer();
    // A pen file holds no colour, which is why the target pen can keep its own.
    EXPECT_EQ(text.find("color"), std::string::npos);

    // Pen 0 is current in the target; -1 reads into it, a number reads into that pen.
    for (int arg : {-1, 200, 255}) {
        // A new table has pen 0 current, so -1 reads into pen 0.
        const int pen = arg == -1 ? 0 : arg;
        VX_LayerManager target;
        VX_Archive load(text);
        ASSERT_TRUE(target.ReadSingleLayer(load, arg));

        VX_LayerManager expected;
        // The expected table takes both records of pen 77, then gets back the target pen's default
        // colour. The order matters, because copying the property record also copies the colour.
        expected.GetMarkParameters()[pen] = source.GetMarkParameters()[77];
        expected.GetLayerProperty()[pen] = source.GetLayerProperty()[77];
        expected.GetLayerProperty()[pen].m_color = VX_LayerManager::DefaultLayerColor(pen);
        // Compares all pens, so a read that spilled into a neighbouring pen or moved the current
        // pen would show.
        ExpectSameTable(target, expected);

        VX_Archive again;
        ASSERT_TRUE(target.SaveSingleLayer(again, pen));
        // The text is the same whichever pen it is saved from, so the file cannot contain the pen
        // number.
        EXPECT_EQ(again.Buffer(), text);
    }
}

TEST(VX_LayerManager, DamagedPenFileLeavesThePenAsItWas)
{
    VX_Archive store;
    // Pen 8 fixes the values that the cases replace: count 8 + 2 = 10, dpi 10 + 8 = 18, and
    // usedefault 0 because 8 is not a multiple of 3.
    ChangedTable().SaveSingleLayer(store, 8);
    const std::string good = store.Buffer();
    // Covers empty and cut-off text, a wrong first line, a bad version, a missing end line, a
    // negative frequency, and fields given twice or not at all. "dpi:1e3" is refused because a
    // whole-number field takes no exponent, although the value would be whole.
    const std::vector<std::string> cases = {
        "",
        good.substr(0, good.size() / 2),
        Replace(good, "PEN\n", "PARAMETERS\n"),
        Replace(good, "version:1\n", "version:x\n"),
        Replace(good, "version:1\n", "version:9\n"),
        Replace(good, "ENDPEN\n", ""),
        Replace(good, "frequency:", "frequency:-"),
        Replace(good, "dpi:18\n", "dpi:1e3\n"),
        Replace(good, "count:10\n", "count:10\ncount:10\n"),
        Replace(good, "usedefault:0\n", ""),
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        VX_LayerManager t;
        const VX_LayerManager before = t;
        VX_Archive load(cases[i]);
        EXPECT_THROW(t.ReadSingleLayer(load, 8), VX_FormatError) << "case " << i;
        // Also holds for the cases that fail late, such as the missing "ENDPEN", where all fields
        // had been read before the error.
        ExpectSameTable(t, before);
    }
}

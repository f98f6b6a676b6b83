// What the board receives for a bitmap, put back into a picture, is the processed grid through
// the energy-grey table (or its threshold), for every scan order and laser type; and a run
// refuses to start, naming the object, on a bar code it cannot encode or a bitmap too large,
// and stops before a pass whose refreshed bar code cannot be encoded.
#include "EngineFixture.h"

#include <Beamset.h>
#include <Raster.h>
#include <VX_Barcode.h>
#include <VX_Dib.h>

#include <QImage>

#include <cmath>

namespace {
constexpr int kWidth = 6;
constexpr int kHeight = 4;
constexpr int kDpi = 300;
constexpr int kDotNum = 5; // the engine's default work-point dots
const Raster::PowerGrayLevels kLevels = {0, 10, 30, 60, 90, 120, 150, 180, 210, 240, 255};

/// Every pixel a different grey, none white, so every line keeps all of its dots.
QImage Picture()
{
    // The greys run from 20 in steps of 9 up to 20 + 9 * 23 = 227, so they fit a byte without
    // wrapping, and a dot in the wrong place shows a wrong level.
    QImage image(kWidth, kHeight, QImage::Format_Grayscale8);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            image.scanLine(y)[x] = static_cast<uchar>(20 + 9 * (y * kWidth + x));
    return image;
}

tagPowerGray Table()
{
    tagPowerGray table = tagPowerGray::Default();
    // Only the grey limits are replaced and the rest of each entry keeps its default. The bitmap
    // must carry the same limits that the tests use for their expected values.
    for (std::size_t i = 0; i < 11; ++i)
        table.m_entries[i].m_gray = kLevels[i];
    return table;
}
} // namespace

class BitmapRecordTest : public EngineFixture
{
protected:
    // A failed assertion here leaves only this helper, not the calling test. The change starts
    // from the saved settings, so laser types tried earlier leave nothing behind.
    void SetLaserType(int type)
    {
        CBeamsetSettings laser = saved;
        laser.laserType = type;
        ASSERT_TRUE(Beamset::SetSettings(laser));
    }
    void TearDown() override
    {
        // The laser settings belong to the process, not to the fixture, so a type left set here
        // would reach later tests.
        Beamset::SetSettings(saved);
        EngineFixture::TearDown();
    }
    // Read when the fixture is constructed, before SetUp and before a test can change the laser
    // type.
    const CBeamsetSettings saved = Beamset::GetSettings();
};

TEST_F(BitmapRecordTest, BoardDotsRebuildTheProcessedGridInEveryScanOrder)
{
    const Raster::ProcessSettings processing{-10, 20, false, true}; // no pixel turns white
    // The expected picture comes straight from the raster functions, without the engine or the
    // board, using the same brightness and contrast that the bitmap gets below.
    const Raster::GreyImage grid = Raster::ProcessImage(Raster::GreyFromImage(Picture()), processing);
    const double pitch = 25.4 / kDpi;
    pens.GetMarkParameters()[0].m_dpi = kDpi;
    for (int laserType : {0, 1, 2, 3}) {
        SetLaserType(laserType);
        // Laser types 1 and 2 must receive bitmap lines with a power for each dot; types 0 and 3
        // receive single points that are either sent or not.
        const bool grey = laserType == 1 || laserType == 2;
        for (int mode = 0; mode < 8; ++mode) {
            SCOPED_TRACE(testing::Message() << "laser type " << laserType << ", scan order " << mode);
            Clear();
            auto* dib = new VX_Dib;
            dib->Attach(Picture());
            dib->SetDPI(kDpi);
            dib->SetBrightness(processing.brightness);
            dib->SetContrast(processing.contrast);
            dib->SetShowGray(1);
            dib->SetDibMarkMode(mode);
            dib->SetDibPowerGray(Table());
            Add(dib);
            const VX_Point origin = dib->GetPlacement().Apply(VX_Point()); // top-left corner
            const VX_Point shift = Raster::WorkPoint(mode, kDotNum, kDpi);
            ASSERT_EQ(Mark(), 1);
            RunToEnd();
            ASSERT_FALSE(board->Lists().empty());

            // -1: no dot sent there; a dot sent twice fails.
            std::vector<int> rebuilt(kWidth * kHeight, -1);
            const auto put = [&](double x, double y, int level) {
                // Rounding down assigns a position anywhere inside a pixel to that pixel. With a
                // pitch of about 0.0847 mm, a dot 0.2 mm right of the origin is at 2.36 and so in
                // column 2.
                const int column = static_cast<int>(std::floor((x - origin.x) / pitch));
                // Board y grows upward while picture lines count down from the top-left corner,
                // hence the swapped difference.
                const int line = static_cast<int>(std::floor((origin.y - y) / pitch));
                // A failed assertion leaves only this lambda; the loop over the commands goes on.
                ASSERT_TRUE(column >= 0 && column < kWidth && line >= 0 && line < kHeight) << x << ", " << y;
                int& cell = rebuilt[std::size_t(line * kWidth + column)];
                ASSERT_EQ(cell, -1) << "dot " << column << ", " << line << " sent twice";
                cell = level;
            };
            const std::vector<BoardListRecord> lists = board->Lists();
            for (const BoardCommandRecord& c : lists.back().commands) {
                // A repeated list records its commands again, and counting those would look like
                // dots sent twice.
                if (c.repetition != 1)
                    continue;
                if (c.kind == BoardCommandKind::Point) {
                    ASSERT_FALSE(grey);
                    // A point carries no grey level here, so 255 simply stands for "marked",
                    // matching the expected value below.
                    put(c.x[0], c.y[0], 255);
                } else if (c.kind == BoardCommandKind::Bitmap) {
                    ASSERT_TRUE(grey);
                    // The direction is read from the first and last dot, so a single dot would not
                    // tell it.
                    ASSERT_GE(c.x.size(), 2u);
                    // A line runs with x, a column against y; backwards, it is a reversed one.
                    const bool columns = c.x.front() == c.x.back();
                    const bool reversed = columns ? c.y.back() > c.y.front() : c.x.back() < c.x.front();
                    // In scan orders 4 to 7 the backward lines are sent displaced by the work
                    // point. The shift is taken off before the pixel lookup, or their dots could
                    // fall into neighbouring cells.
                    const bool shifted = reversed && mode >= 4;
                    for (std::size_t i = 0; i < c.x.size(); ++i)
                        put(c.x[i] - (shifted ? shift.x : 0.0), c.y[i] - (shifted ? shift.y : 0.0),
                            c.powers[i]);
                }
            }
            for (int line = 0; line < kHeight; ++line)
                for (int column = 0; column < kWidth; ++column) {
                    // The levels apply to darkness, the inverse of the grey value: a processed
                    // grey of 40 becomes 215.
                    const int darkness = 255 - grid.At(column, line);
                    // For the point lasers, a pixel below the threshold must still be -1, which
                    // proves that no dot was sent there.
                    const int want = grey ? Raster::GrayToLevel(darkness, kLevels)
                                          : (Raster::DotIsMarked(darkness, kLevels) ? 255 : -1);
                    EXPECT_EQ(rebuilt[std::size_t(line * kWidth + column)], want) << column << ", " << line;
                }
        }
    }
}

TEST_F(BitmapRecordTest, RunRefusesToStartOnAnObjectItCannotMark)
{
    const struct
    {
        const char* what;
        // A function rather than a finished object, because Add takes ownership and Clear deletes
        // what an earlier case added.
        std::function<VX_Entity*()> make;
        MarkMessage message;
        // The name the message must give: the object's own, or its place in the job counted from 1
        // if it has none. The rectangle comes first, so the bitmap is "#2".
        QString name;
    } cases[] = {
        {"EAN-13 with letters",
         [] {
             tagVXLOGBARCODE rec;
             rec.m_codeType = 12;
             auto* code = new VX_Barcode(tagVXLOGFONT(), rec, VX_Point(), QStringLiteral("ABC"));
             code->SetEntityName(QStringLiteral("lot code"));
             return code;
         },
         MarkMessage::BarcodeNotEncodable, QStringLiteral("lot code")},
        {"bitmap over 32,768 dots a side",
         [] {
             auto* dib = new VX_Dib;
             dib->Attach(Picture());
             dib->SetDPI(kDpi);
             dib->Scale(VX_Point(), 6000.0, 1.0, 1.0); // 36,000 dots wide at the pen's 300 DPI
             return dib;
         },
         MarkMessage::BitmapTooLarge, QStringLiteral("#2")},
    };
    pens.GetMarkParameters()[0].m_dpi = kDpi;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        reporter.messages.clear();
        reporter.arguments.clear();
        AddRect(0, 0, 10, 5, 0); // would be marked first
        Add(c.make());
        // Counted just before the start, so the check holds whatever the board has already
        // recorded.
        const std::size_t lists = board->Lists().size();
        EXPECT_EQ(Mark(), 0);
        EXPECT_FALSE(engine.IsMarking());
        EXPECT_EQ(board->Lists().size(), lists) << "nothing sent";
        // Exactly one message is expected. The assertion also guards the next line, where front()
        // needs at least one entry.
        ASSERT_EQ(reporter.messages, std::vector<MarkMessage>{c.message});
        EXPECT_EQ(reporter.arguments.front().value(0), c.name);
    }
    // The same job without the fault marks.
    Clear();
    AddRect(0, 0, 10, 5, 0);
    EXPECT_EQ(Mark(), 1);
    RunToEnd();
}

TEST_F(BitmapRecordTest, RunStopsBeforeThePassWhoseRefreshedCodeCannotBeEncoded)
{
    tagVXLOGBARCODE rec;
    rec.m_codeType = 12;
    // Twelve digits are the data part of an EAN-13 code, so the check at the start passes and the
    // fault can only come from a later refresh.
    auto* code = new VX_Barcode(tagVXLOGFONT(), rec, VX_Point(), QStringLiteral("400638133393"));
    Add(code);
    int refreshes = 0;
    refresh = ContentRefresh{[&](bool, int& vary) {
                                 // The refresh runs before its pass, the first one included, so
                                 // the third call spoils the text for pass three. The letter it
                                 // puts in cannot be encoded as EAN-13.
                                 if (++refreshes == 3)
                                     code->SetStaticTextContent(QStringLiteral("40063813339A"));
                                 vary = 1;
                                 return true;
                             },
                             {}};
    // More passes than can be marked, so that ending after two is due to the refusal and not to
    // the count.
    settings.overallCount = 5;
    const std::size_t lists = board->Lists().size();
    ASSERT_EQ(Mark(), 1);
    RunToEnd();
    const std::vector<BoardListRecord> all = board->Lists();
    std::size_t marked = 0;
    for (std::size_t i = lists; i < all.size(); ++i)
        for (const BoardCommandRecord& c : all[i].commands)
            if (c.kind == BoardCommandKind::Vector) {
                // A list counts once, at its first vector, however many it holds; a list without
                // vectors is not a marked pass.
                ++marked;
                break;
            }
    EXPECT_EQ(marked, 2u) << "two passes marked, the third refused";
    EXPECT_EQ(reporter.messages, std::vector<MarkMessage>{MarkMessage::BarcodeNotEncodable});
}

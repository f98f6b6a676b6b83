// Every reader tells why it refused a file by a kind, with where (line or byte) and the values
// its message needs, beside its English text; the files that cannot be read at all do too.
#include "ImportTestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using namespace Import;
using namespace ImportTest;

namespace {

std::string Dxf(const std::string& entities, const std::string& blocks = "")
{
    return (blocks.empty() ? "" : "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n") +
           "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

const std::string Facet = "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n"
                          "endloop\nendfacet\n";

// Returns the structured reason of a refusal, or a default one when the file was read, which the
// caller then compares with the expected fault.
ImportReason Reason(const std::string& bytes, const QString& ext, std::uint64_t budget)
{
    try {
        ReadVectorBytes(bytes, ext, EllipseToDot{}, nullptr, budget);
    } catch (const ImportFailure& e) {
        // The text is the kind's English with its place and values.
        EXPECT_EQ(e.what(), EnglishText(e.Reason()));
        return e.Reason();
    }
    return {};
}

struct Expected
{
    ImportFault fault;
    std::size_t line = 0;
    std::size_t offset = ImportDetail::None;
    long long number = 0;
    long long number2 = 0;
    std::string text{};
};

constexpr std::size_t No = ImportDetail::None; ///< no byte offset

// Checks each field without stopping at the first difference, and prints the English text with
// each failure so that the actual refusal can be seen.
void ExpectReason(const ImportReason& r, const Expected& e)
{
    EXPECT_EQ(r.m_fault, e.fault) << EnglishText(r);
    EXPECT_EQ(r.m_detail.m_line, e.line) << EnglishText(r);
    EXPECT_EQ(r.m_detail.m_offset, e.offset) << EnglishText(r);
    EXPECT_EQ(r.m_detail.m_number, e.number) << EnglishText(r);
    EXPECT_EQ(r.m_detail.m_number2, e.number2) << EnglishText(r);
    EXPECT_EQ(r.m_detail.m_text, e.text) << EnglishText(r);
}

// The file is flushed and closed when f is destroyed on return, so the caller can open the path at
// once.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

} // namespace

TEST(ImportFault, DamagedInputsGiveTheirKindWhereAndValues)
{
    // Three letters and 509 spaces fill the 512 bytes of a DST header, so the first stitch record
    // is at offset 512.
    const std::string dstHeader = "LA:" + std::string(509, ' ');
    const struct
    {
        const char* name;
        std::string bytes;
        const char* ext;
        Expected want;
        // Only the case beyond the memory lowers this. Its 2 MiB of line ends against 1 MiB are
        // reported as the numbers 2 and 1, in whole megabytes.
        std::uint64_t budget = 1ull << 30;
    } cases[] = {
        {"DXF: no group code",
         "0\nSECTION\nxx\nENTITIES\n",
         "dxf",
         {ImportFault::DxfNotGroupCode, 3, No, 0, 0, "xx"}},
        {"DXF: a code without value", "0\nSECTION\n2\n", "dxf", {ImportFault::DxfNoValue, 3}},
        {"DXF: cut short", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n", "dxf", {ImportFault::DxfNoEof, 6}},
        {"DXF: binary", "AutoCAD Binary DXF\r\n\x1a", "dxf", {ImportFault::DxfBinary}},
        {"DXF: vertices beyond the file",
         Dxf("0\nLWPOLYLINE\n90\n99999999\n10\n0\n20\n0\n"),
         "dxf",
         {ImportFault::DxfVerticesBeyondFile, 8, No, 0, 0, "99999999"}},
        {"DXF: more vertices than declared",
         Dxf("0\nLWPOLYLINE\n90\n1\n10\n0\n20\n0\n10\n1\n20\n1\n"),
         "dxf",
         {ImportFault::DxfVerticesBeyondDeclared, 6, No, 2, 1}},
        {"DXF: not finite",
         Dxf("0\nLINE\n10\nnan\n20\n0\n11\n1\n21\n1\n"),
         "dxf",
         {ImportFault::NotFinite, 8, No, 0, 0, "nan"}},
        {"DXF: a block inserting itself",
         Dxf("0\nINSERT\n2\nB\n10\n0\n20\n0\n",
             "0\nBLOCK\n2\nB\n70\n0\n10\n0\n20\n0\n0\nINSERT\n2\nB\n10\n0\n20\n0\n0\nENDBLK\n"),
         "dxf",
         {ImportFault::DxfBlockInsertsItself, 0, No, 0, 0, "B"}},
        {"DXF: beyond the memory",
         std::string(2u << 20, '\n'),
         "dxf",
         {ImportFault::OverBudget, 0, No, 2, 1},
         1u << 20},
        {"DWG in a DXF's name",
         "AC1015" + std::string(64, '\0'),
         "dxf",
         {ImportFault::DwgDrawing, 0, No, 0, 0, "AC1015"}},
        {"DWG of no known version", "hello", "dwg", {ImportFault::DwgUnknown}},
        {"PLT: a byte where a command starts", "IN;\x01", "plt", {ImportFault::HpglUnexpectedByte, 0, 3, 1}},
        {"PLT: one letter", "IN;P1;", "plt", {ImportFault::HpglCommandLetters, 0, 3}},
        {"PLT: not finite", "IN;\nPU0,0;\nPD nan,5;", "plt", {ImportFault::NotFinite, 3, No, 0, 0, "nan"}},
        {"PLT: too few parameters", "IN;CI;", "plt", {ImportFault::HpglTooFewParameters, 0, 3, 1, 0, "CI"}},
        {"AI: neither PostScript nor PDF", "hello", "ai", {ImportFault::AiNeitherPsNorPdf, 0, 0}},
        {"AI: a string that never ends",
         "%!PS\n%%EndSetup\n(abc",
         "ai",
         {ImportFault::AiStringOpen, 3, No, 16}},
        {"AI: a PDF that cannot be read", "%PDF-1.4 nothing more", "ai", {ImportFault::PdfUnreadable}},
        {"DST: short", "LA:", "dst", {ImportFault::DstShort}},
        {"DST: no header", std::string(512, ' '), "dst", {ImportFault::DstHeader, 0, 0}},
        {"DST: no stitch record",
         dstHeader + std::string(3, '\0'),
         "dst",
         {ImportFault::DstNotARecord, 0, 512}},
        {"DST: cut in a record",
         dstHeader + std::string(2, '\0'),
         "dst",
         {ImportFault::DstEndsInRecord, 0, 512}},
        {"STL: short", "sol", "stl", {ImportFault::StlShort}},
        {"STL: neither kind", std::string(100, 'x'), "stl", {ImportFault::StlUnknown}},
        {"STL: a word out of place",
         "solid x\n" + Facet + "bad\n",
         "stl",
         {ImportFault::StlExpected, 9, No, 0, 0, "facet"}},
        {"STL: a vertex that is no number",
         "solid x\nfacet normal 0 0 1\nouter loop\nvertex a 0 0\n",
         "stl",
         {ImportFault::StlVertexNotNumber, 4}},
        {"STL: cut in the solid", "solid x\n" + Facet, "stl", {ImportFault::StlEndsInside, 9}},
        {"a kind that is not read", "hello", "txt", {ImportFault::NotThisKind}},
    };
    for (const auto& c : cases) {
        // Names the case in each failure, as the checks themselves sit in a shared function and
        // would all show the same place.
        SCOPED_TRACE(c.name);
        ExpectReason(Reason(c.bytes, c.ext, c.budget), c.want);
    }
}

TEST(ImportFault, FilesThatCannotBeReadGiveTheirKind)
{
    QTemporaryDir dir;
    // The picture's two sides differ, so the expected numbers 4 and 3 would show a swapped width
    // and height.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    QByteArray cut = png;
    // As many bytes go in as come out, so the chunks stay in place. The header can still be read
    // and gives the size and format, while the pixels cannot.
    cut.replace(cut.indexOf("IDAT") + 4, 8, QByteArray(8, '\x55')); // pixel data that does not inflate
    const struct
    {
        const char* name;
        QByteArray bytes;
        // The picture of unknown format has -1 for both sides, as no size was ever read. An empty
        // plot file is not damaged, it merely holds no shapes.
        Expected want;
        // The size limit applies to drawings and pictures alike and is reported in whole
        // megabytes: 1 MiB gives 1, a limit of 10 bytes gives 0.
        std::uint64_t maxBytes = Limits::MaxFileBytes;
    } cases[] = {
        {"empty.plt", "", {ImportFault::NoShapes}},
        {"big.plt", QByteArray(2 << 20, ';'), {ImportFault::FileTooLarge, 0, No, 1}, 1u << 20},
        {"big.png", png, {ImportFault::FileTooLarge, 0, No, 0}, 10},
        {"cut.png", cut, {ImportFault::ImageUndecodable, 0, No, 4, 3, "PNG"}},
        {"text.png", "not a picture", {ImportFault::ImageUnknownFormat, 0, No, -1, -1, ""}},
        {"drawing.doc", "hello", {ImportFault::NotThisKind}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's name is also the file's name, and its suffix alone chooses the reader.
        const QString path = WriteFile(dir, c.name, c.bytes);
        const FileImport r =
            ImportFileByExtension(path, QFileInfo(path).suffix(), true, {}, nullptr, c.maxBytes);
        // A refused file must leave no object behind, and its text must be the one that belongs to
        // the structured reason.
        EXPECT_EQ(r.m_object, nullptr);
        ExpectReason(r.m_why, c.want);
        EXPECT_EQ(r.m_reason, EnglishText(r.m_why));
    }
    // The system's own words stay in the text for the log.
    const FileImport missing = ImportFileByExtension(dir.filePath("none.dxf"), "dxf", true);
    EXPECT_EQ(missing.m_why.m_fault, ImportFault::CannotOpen);
    // The wording differs between systems, so the test asks only that there is some and that the
    // full text contains it.
    EXPECT_FALSE(missing.m_why.m_detail.m_library.empty());
    EXPECT_NE(missing.m_reason.find(missing.m_why.m_detail.m_library), std::string::npos);
    // With false the system's words are left out and only the fixed sentence remains.
    EXPECT_EQ(EnglishText(missing.m_why, false), "the file cannot be opened");
}

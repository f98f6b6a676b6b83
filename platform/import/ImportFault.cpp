/*
 * Holds the English wording of each kind of import failure and builds the finished message from
 * it. The kind's number is the index into a constant table, so the table must follow the enum
 * exactly; two compile-time checks enforce that. EnglishText fetches the wording through
 * EnglishFormat, puts the position in the file before it, fills in the values of the reason and
 * may add a library's own words at the end. Nothing here changes shared state, so calls may run on
 * several threads at once.
 */
#include "ImportFault.h"

#include <array>

namespace Import {

namespace {
// One line of the table: a kind and its wording. %1 to %3 mark where EnglishText puts the text and
// the two numbers.
struct Row
{
    // Lookups go by position and do not read this field; it is there so that InOrder can compare
    // it with the row's index.
    ImportFault m_fault;
    // Points at a string literal, which lives as long as the program, so callers of EnglishFormat
    // never free it.
    const char* m_english;
};

// In the order of the kinds; a test checks every kind has its row.
constexpr Row Rows[] = {
    {ImportFault::Other, "%1"},
    {ImportFault::CannotOpen, "the file cannot be opened"},
    {ImportFault::FileTooLarge, "the file is larger than %2 MiB"},
    {ImportFault::ReadShort, "the file could not be read whole"},
    {ImportFault::NotThisKind, "files of this kind are not read"},
    {ImportFault::OutOfMemory, "there was not enough memory to read it"},
    {ImportFault::NoShapes, "the drawing holds no shape that can be imported"},
    {ImportFault::DwgDrawing,
     "a DWG drawing (version %1) cannot be read; please save it as a DXF and import that"},
    {ImportFault::DwgUnknown, "not a DWG drawing of a known version"},
    {ImportFault::TooManyShapes, "more than 10 million shapes"},
    {ImportFault::TooManyShapesEstimated, "the drawing would make %2 shapes, more than 10 million"},
    {ImportFault::TooManyPoints, "more than 50 million points"},
    {ImportFault::OverBudget, "the drawing needs more than %2 MB of memory; one import may take %3 MB"},
    {ImportFault::CoordinateOutOfRange, "a coordinate is not a number or lies beyond 10 km"},
    {ImportFault::EllipseAngle, "an ellipse angle is not a number"},
    {ImportFault::TextAngle, "a text angle or width is not a number"},
    {ImportFault::ImageUnknownFormat, "the file is no picture of a format that can be read"},
    {ImportFault::ImageUndecodable, "the %1 picture of %2 x %3 pixels cannot be decoded"},
    {ImportFault::ImageBadHeader, "the %1 picture has a header that cannot be read"},
    {ImportFault::ImageDeclaresEmpty, "the %1 picture declares %2 x %3 pixels"},
    {ImportFault::ImageTooLarge, "the image is larger than 32768 pixels a side or 268 million pixels"},
    {ImportFault::ImageOverBudget,
     "the picture of %1 pixels needs about %2 MB of memory; one import may take %3 MB"},
    {ImportFault::DxfBinary, "a binary DXF; please save the drawing as a text (ASCII) DXF"},
    {ImportFault::DxfNotGroupCode, "\"%1\" is not a group code"},
    {ImportFault::DxfNoValue, "the file ends after a group code, without its value"},
    {ImportFault::DxfValueTooLong, "a value longer than 2049 characters"},
    {ImportFault::DxfVerticesBeyondDeclared, "an LWPOLYLINE has %2 vertices but declares %3"},
    {ImportFault::DxfVerticesBeyondFile, "an LWPOLYLINE declares \"%1\" vertices, more than the file holds"},
    {ImportFault::DxfCountBeyondFile, "a count \"%1\" (group %2), more than the file holds"},
    {ImportFault::DxfNoEof, "the file ends before its \"EOF\" (cut short?)"},
    {ImportFault::NotFinite, "\"%1\" is not a finite number"},
    {ImportFault::DxfPolylineTooLong, "a polyline declares more than 50 million vertices"},
    {ImportFault::DxfSplineTooLong, "a spline declares more than 50 million points"},
    {ImportFault::DxfSplineWeight, "a spline has a weight that is not positive"},
    {ImportFault::DxfSplineKnotsDecrease, "a spline's knots decrease"},
    {ImportFault::DxfSplineDegree, "a spline of degree %2"},
    {ImportFault::DxfSplineKnots, "a spline whose knots do not match its control points"},
    {ImportFault::DxfBlockInsertsItself, "block \"%1\" inserts itself"},
    {ImportFault::DxfBlocksTooDeep, "blocks nested deeper than 16"},
    {ImportFault::DxfLibrary, "dxflib could not read the file"},
    {ImportFault::HpglUnexpectedByte, "unexpected byte %2 where a command should start"},
    {ImportFault::HpglCommandLetters, "a command needs two letters"},
    {ImportFault::HpglNotANumber, "a parameter is not a number"},
    {ImportFault::HpglTooManyParameters, "more than a million parameters in one command"},
    {ImportFault::HpglTooFewParameters, "%1 needs %2 parameters"},
    {ImportFault::AiNeitherPsNorPdf, "neither a PostScript (\"%!\") nor a PDF (\"%PDF-\") file"},
    {ImportFault::AiPreviewHeader, "the preview header points past the end of the file"},
    {ImportFault::AiStringOpen, "a string opened at byte %2 never ends"},
    {ImportFault::AiProcedureOpen, "a procedure opened at byte %2 never ends"},
    {ImportFault::AiHexStringOpen, "a hex string never ends"},
    {ImportFault::AiMatrix, "a transformation matrix is not a number"},
    {ImportFault::AiStatesTooDeep, "graphics states saved deeper than 64"},
    {ImportFault::AiGroupsTooDeep, "groups nested deeper than 64"},
    {ImportFault::AiPathTooLong, "a path of more than a million subpaths"},
    {ImportFault::PdfUnreadable, "the PDF cannot be read"},
    {ImportFault::PdfNoPage, "the PDF has no page"},
    {ImportFault::PdfContentTooLarge, "the page's content inflates to more than 256 MiB"},
    {ImportFault::PdfFormsTooDeep, "form XObjects nested deeper than 16"},
    {ImportFault::PdfFormDrawsItself, "form XObject %1 draws itself"},
    {ImportFault::DstShort, "shorter than the 512-byte DST header"},
    {ImportFault::DstHeader, "the DST header does not start with \"LA:\""},
    {ImportFault::DstNotARecord, "not a DST stitch record (the two set bits of its third byte are clear)"},
    {ImportFault::DstEndsInRecord, "the file ends inside a stitch record"},
    {ImportFault::StlShort, "too short for an STL file"},
    {ImportFault::StlUnknown,
     "neither a binary STL (the facet count does not match the size) nor a text STL"},
    {ImportFault::StlTooManyFacets, "more than %2 facets"},
    {ImportFault::StlFacetNotNumber, "facet %2 has a coordinate that is not a number"},
    {ImportFault::StlEndsInside, "the file ends inside the solid"},
    {ImportFault::StlNoFacets, "no facets and no \"endsolid\""},
    {ImportFault::StlExpected, "\"%1\" expected"},
    {ImportFault::StlVertexNotNumber, "a vertex coordinate is not a number"},
    {ImportFault::StlOutline, "the outline of the mesh could not be formed"},
    {ImportFault::Cancelled, "cancelled"},
};
// The array takes its size from its rows. A kind added to the enum without a row raises Count_ but
// not the size, and the build stops here.
static_assert(std::size(Rows) == static_cast<std::size_t>(ImportFault::Count_));

// Finds what the count alone misses: two rows swapped, or one kind listed twice while another is
// left out, keep the size right but put a wording under the wrong kind.
constexpr bool InOrder()
{
    for (std::size_t i = 0; i < std::size(Rows); ++i)
        if (static_cast<std::size_t>(Rows[i].m_fault) != i)
            return false;
    return true;
}
// Evaluated by the compiler, so a misplaced row fails the build and costs nothing at run time.
static_assert(InOrder());
} // namespace

// Looks the wording up by the kind's value. A value outside the table, Count_ included, gets the
// row of Other, whose form is just "%1", so the result is never null.
const char* EnglishFormat(ImportFault fault)
{
    const auto i = static_cast<std::size_t>(fault);
    return i < std::size(Rows) ? Rows[i].m_english : Rows[0].m_english;
}

std::string EnglishText(const ImportReason& reason, bool withLibrary)
{
    const ImportDetail& d = reason.m_detail;
    // A reason of kind Other carries its finished text, so position, values and library words are
    // not added to it.
    if (reason.m_fault == ImportFault::Other)
        return reason.m_english;
    std::string out;
    // A line number wins over a byte offset when both are set. Lines count from 1, so 0 can mean
    // none; offset 0 is a real position, the first byte, and needs the separate value None.
    if (d.m_line != 0)
        out = "line " + std::to_string(d.m_line) + ": ";
    else if (d.m_offset != ImportDetail::None)
        out = "at byte " + std::to_string(d.m_offset) + ": ";
    for (const char* p = EnglishFormat(reason.m_fault); *p != '\0'; ++p) {
        // Only %1, %2 and %3 are placeholders. Other percent signs are copied as they stand, which
        // the "%!" and "%PDF-" of AiNeitherPsNorPdf rely on. At the end of the string p[1] is the
        // terminating zero, so the look ahead stays inside it.
        if (p[0] == '%' && p[1] >= '1' && p[1] <= '3') {
            // Inserted text is not scanned again: a value from the file that itself contains "%2"
            // appears unchanged.
            out += p[1] == '1'   ? d.m_text
                   : p[1] == '2' ? std::to_string(d.m_number)
                                 : std::to_string(d.m_number2);
            // Steps onto the digit; the loop's own step then passes it.
            ++p;
        } else {
            out += *p;
        }
    }
    // Callers that show the text without a library's words pass withLibrary as false; an empty
    // library text adds no stray colon.
    if (withLibrary && !d.m_library.empty())
        out += ": " + d.m_library;
    return out;
}

} // namespace Import

#pragma once
// Why a file was not imported, as a kind with the few values its message needs, so that the
// interface can word it in its own language. The English text built here is the reader's own
// (the log, the tests); a library's own words (Qt, qpdf, the clipper) go to that text only.

#include <cstddef>
#include <cstdint>
#include <string>

namespace Import {

/// The kinds of failure. The interface words each by the string id IDS_IMPORT_FAULT_FIRST + the
/// value: new kinds go at the end.
enum class ImportFault : std::uint16_t
{
    Other = 0, ///< a reason given as text only; the text is shown as it is
    // the file
    CannotOpen,
    FileTooLarge, ///< number: the limit in MiB
    ReadShort,
    NotThisKind,
    OutOfMemory,
    NoShapes,
    DwgDrawing, ///< text: the DWG version
    DwgUnknown,
    // the budget
    TooManyShapes,
    TooManyShapesEstimated, ///< number: the shapes the drawing would make
    TooManyPoints,
    OverBudget, ///< number: MB needed, number2: MB one import may take
    CoordinateOutOfRange,
    EllipseAngle,
    TextAngle,
    // pictures
    ImageUnknownFormat,
    ImageUndecodable,   ///< text: the format, number x number2 pixels
    ImageBadHeader,     ///< text: the format
    ImageDeclaresEmpty, ///< text: the format, number x number2 pixels
    ImageTooLarge,
    ImageOverBudget, ///< text: "W x H", number: MB needed, number2: MB one import may take
    // DXF
    DxfBinary,
    DxfNotGroupCode, ///< text: what stands there
    DxfNoValue,
    DxfValueTooLong,
    DxfVerticesBeyondDeclared, ///< number: vertices, number2: declared
    DxfVerticesBeyondFile,     ///< text: the declared count
    DxfCountBeyondFile,        ///< text: the count, number: its group code
    DxfNoEof,
    NotFinite, ///< text: the value (DXF, PLT)
    DxfPolylineTooLong,
    DxfSplineTooLong,
    DxfSplineWeight,
    DxfSplineKnotsDecrease,
    DxfSplineDegree, ///< number: the degree (may be negative in the file: see m_text)
    DxfSplineKnots,
    DxfBlockInsertsItself, ///< text: the block's name
    DxfBlocksTooDeep,
    DxfLibrary,
    // PLT (HPGL)
    HpglUnexpectedByte, ///< number: the byte
    HpglCommandLetters,
    HpglNotANumber,
    HpglTooManyParameters,
    HpglTooFewParameters, ///< text: the command, number: the parameters it needs
    // AI (PostScript or PDF)
    AiNeitherPsNorPdf,
    AiPreviewHeader,
    AiStringOpen,    ///< number: the offset where it opened
    AiProcedureOpen, ///< number: the offset where it opened
    AiHexStringOpen,
    AiMatrix,
    AiStatesTooDeep,
    AiGroupsTooDeep,
    AiPathTooLong,
    PdfUnreadable,
    PdfNoPage,
    PdfContentTooLarge,
    PdfFormsTooDeep,
    PdfFormDrawsItself, ///< text: the form's name
    // DST
    DstShort,
    DstHeader,
    DstNotARecord,
    DstEndsInRecord,
    // STL
    StlShort,
    StlUnknown,
    StlTooManyFacets,  ///< number: the limit
    StlFacetNotNumber, ///< number: the facet
    StlEndsInside,
    StlNoFacets,
    StlExpected, ///< text: the word that should stand there
    StlVertexNotNumber,
    StlOutline,
    Cancelled,
    Count_ ///< not a kind
};

/// Where in the file and the values of a message.
struct ImportDetail
{
    static constexpr std::size_t None = static_cast<std::size_t>(-1);
    std::size_t m_line = 0;      ///< 1-based; 0 for none
    std::size_t m_offset = None; ///< bytes from the start, where no line is given
    long long m_number = 0;
    long long m_number2 = 0;
    std::string m_text{};    ///< a piece of the file (a value, a name, a version) shown as it is
    std::string m_library{}; ///< a library's own words: for the log only
};

struct ImportReason
{
    ImportFault m_fault = ImportFault::Other;
    ImportDetail m_detail;
    std::string m_english; ///< for Other: the only text
};

/// The English form of the kind, with %1 the text, %2 the number, %3 the second number.
const char* EnglishFormat(ImportFault fault);
/// "line N: " / "at byte N: " and the kind in English; withLibrary adds the library's words.
std::string EnglishText(const ImportReason& reason, bool withLibrary = true);

} // namespace Import

#pragma once
// Between the AI reader and its PDF part, a module of its own ("lumora-pdf.so", built beside
// the program) that the reader loads at the first PDF-based file: qpdf and what it brings
// (gnutls, gmp, nettle, p11-kit, ...) then cost a start of the program nothing. The module
// parses the first page's content, entering form XObjects to a bounded depth, and hands its
// numbers and operators to a sink in order. No exception crosses between the two: a sink that
// returns false stops the reading and keeps its own reason. Plain C++17, like the module.

#include <cstddef>
#include <cstdint>

namespace Import {

/// Receives a page's content; any thread, one reading at a time per sink.
class PdfContentSink
{
public:
    virtual bool Number(double value) = 0;
    /// An operator; a form XObject comes as "q", its matrix and "cm" when it has one, its own
    /// content, then "Q".
    virtual bool Operator(const char* name, std::size_t size) = 0;
    /// The inflated bytes of a content stream about to be parsed.
    virtual bool ContentBytes(std::uint64_t bytes) = 0;

protected:
    ~PdfContentSink() = default;
};

/// What the module's entry returns: read, stopped by the sink, or why the file is refused.
enum PdfReadResult : int
{
    PdfResultRead = 0,            ///< the page's content was handed over whole
    PdfResultStopped = 1,         ///< the sink stopped it
    PdfResultUnreadable = 2,      ///< qpdf cannot read the file; the message holds qpdf's words
    PdfResultNoPage = 3,          ///< the PDF has no page
    PdfResultContentTooLarge = 4, ///< the content streams inflate to more than the limit
    PdfResultFormsTooDeep = 5,    ///< form XObjects nested deeper than 16
    PdfResultFormDrawsItself = 6, ///< a form draws itself; the message holds its name
};

/// The module's one entry, by the name kReadPdfContentSymbol: the first page of the PDF in
/// data, refused when its content streams inflate to more than contentLimit bytes. The message
/// (NUL-terminated, cut to messageSize) is set as the result says.
using ReadPdfContentFn = int (*)(const char* data, std::size_t size, std::uint64_t contentLimit,
                                 PdfContentSink* sink, char* message, std::size_t messageSize);
inline constexpr const char kReadPdfContentSymbol[] = "LumoraReadPdfContent";

} // namespace Import

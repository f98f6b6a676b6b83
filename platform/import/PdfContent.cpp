// The PDF module of the AI reader: qpdf's content-stream parser over the first page, form
// XObjects entered to a bounded depth, every stream measured inflated before qpdf inflates it
// whole. Built as "lumora-pdf.so" and loaded by the reader on the first PDF-based file.
#include "PdfContent.h"

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <cstring>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace {

using Import::PdfContentSink;

/// Why the file is refused: one of the entry's results, with its text.
struct PdfFailure
{
    Import::PdfReadResult result;
    std::string text;
};

/// The sink stopped the reading; it keeps the reason.
struct SinkStopped
{
};

// Turns a sink's false into an exception, which unwinds qpdf's parser and the nested forms in one
// go; the entry catches it.
void Check(bool goOn)
{
    if (!goOn)
        throw SinkStopped();
}

void Operator(PdfContentSink& sink, const std::string& op)
{
    Check(sink.Operator(op.data(), op.size()));
}

/// Counts a stream's inflated bytes and keeps none of them; stops qpdf at the limit.
class CountingSink : public Pipeline
{
public:
    explicit CountingSink(std::uint64_t limit) : Pipeline("counting sink", nullptr), m_limit(limit) {}
    void write(unsigned char const*, size_t len) override
    {
        // The count is taken before the test, so a stream of exactly the limit passes and one byte
        // more stops it.
        m_count += len;
        if (m_count > m_limit) {
            // MeasureStream decides by this flag and not by the exception, so the refusal holds
            // even if the exception does not come out of qpdf.
            m_over = true;
            throw std::length_error("content limit");
        }
    }
    void finish() override {}
    std::uint64_t m_count = 0;
    bool m_over = false;

private:
    std::uint64_t m_limit;
};

/// Measures the stream inflated before qpdf inflates it whole for parsing: a few megabytes of
/// deflated zeros would otherwise become gigabytes in memory first. content: the page's total.
void MeasureStream(QPDFObjectHandle stream, std::uint64_t& content, std::uint64_t limit, PdfContentSink& sink)
{
    if (!stream.isStream())
        return;
    // The stream may use only what earlier ones left: with a limit of 100 and 70 already counted,
    // the counter stops past 30. The min keeps the unsigned subtraction from wrapping.
    CountingSink counter(limit - std::min(content, limit));
    try {
        stream.pipeStreamData(&counter, 0, qpdf_dl_generalized, true);
    } catch (const std::length_error&) {
    }
    if (counter.m_over)
        throw PdfFailure{Import::PdfResultContentTooLarge, {}};
    // Reached only when the stream fitted, so the total never passes the limit. A form drawn twice
    // is counted twice, as it is parsed twice.
    content += counter.m_count;
    Check(sink.ContentBytes(counter.m_count));
}

// Turns parsed objects into sink calls for one stream. A nested form gets its own instance with
// its own resources and depth, while the sink, the set of open forms and the byte total are shared
// by reference.
class PdfCallbacks : public QPDFObjectHandle::ParserCallbacks
{
public:
    PdfCallbacks(PdfContentSink& sink, QPDFObjectHandle resources, std::set<QPDFObjGen>& active, int depth,
                 std::uint64_t& content, std::uint64_t limit)
        : m_sink(sink), m_resources(resources), m_active(active), m_depth(depth), m_content(content),
          m_limit(limit)
    {
    }
    void handleObject(QPDFObjectHandle obj) override
    {
        // Numbers go out at once, ahead of the operator they belong to. A name is only remembered,
        // for Do; strings, arrays and dictionaries match no branch, so numbers inside an array do
        // not reach the sink.
        if (obj.isNumber()) {
            Check(m_sink.Number(obj.getNumericValue()));
        } else if (obj.isName()) {
            m_name = obj.getName();
        } else if (obj.isOperator()) {
            const std::string op = obj.getOperatorValue();
            if (op == "Do")
                Form(m_name);
            else
                Operator(m_sink, op);
            // Cleared after every operator, so that a name given to one operator cannot serve as
            // the operand of a later Do.
            m_name.clear();
        }
    }
    void handleEOF() override {}

private:
    // Expands a form in place: "q", the matrix with "cm", the form's content through a nested
    // parser, then "Q". A name that leads to no form is passed over without an error.
    void Form(const std::string& name)
    {
        if (!m_resources.isDictionary())
            return;
        QPDFObjectHandle xobjects = m_resources.getKey("/XObject");
        if (!xobjects.isDictionary())
            return;
        QPDFObjectHandle form = xobjects.getKey(name);
        if (!form.isStream() || form.getDict().getKey("/Subtype").isName() == false ||
            form.getDict().getKey("/Subtype").getName() != "/Form")
            return; // images are skipped
        // The page is depth 0 and its forms are depth 1, so sixteen nested levels are read and a
        // seventeenth is refused.
        if (m_depth + 1 > 16)
            throw PdfFailure{Import::PdfResultFormsTooDeep, {}};
        // The set holds the forms open right now, by object number and generation, so it also
        // catches a detour: A draws B and B draws A again.
        const QPDFObjGen id = form.getObjGen();
        if (m_active.count(id))
            throw PdfFailure{Import::PdfResultFormDrawsItself, name};
        m_active.insert(id);
        Operator(m_sink, "q");
        QPDFObjectHandle matrix = form.getDict().getKey("/Matrix");
        if (matrix.isArray() && matrix.getArrayNItems() == 6) {
            // An entry that is no number is replaced by that of the identity matrix, so "cm" still
            // gets six operands: [2 0 0 /X 5 5] is sent as 2 0 0 1 5 5.
            for (int k = 0; k < 6; ++k)
                Check(m_sink.Number(matrix.getArrayItem(k).isNumber()
                                        ? matrix.getArrayItem(k).getNumericValue()
                                        : (k == 0 || k == 3 ? 1.0 : 0.0)));
            Operator(m_sink, "cm");
        }
        // A form without a resource dictionary looks its names up in that of the content drawing
        // it.
        QPDFObjectHandle res = form.getDict().getKey("/Resources");
        PdfCallbacks inner(m_sink, res.isDictionary() ? res : m_resources, m_active, m_depth + 1, m_content,
                           m_limit);
        // Must come before the parse, which inflates the whole stream into memory.
        MeasureStream(form, m_content, m_limit, m_sink);
        QPDFObjectHandle::parseContentStream(form, &inner);
        Operator(m_sink, "Q");
        // Taken out again so that the same form may be drawn once more later. An exception skips
        // this, which does no harm because it ends the whole reading.
        m_active.erase(id);
    }

    PdfContentSink& m_sink;
    QPDFObjectHandle m_resources;
    std::set<QPDFObjGen>& m_active;
    int m_depth;
    std::uint64_t& m_content;
    std::uint64_t m_limit;
    std::string m_name;
};

void ReadFirstPage(const char* data, std::size_t size, std::uint64_t limit, PdfContentSink& sink)
{
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    // Without recovery a damaged cross-reference table is an error instead of a reason for qpdf to
    // rebuild it by scanning the file.
    pdf.setAttemptRecovery(false);
    // qpdf reads from the caller's bytes without copying them, so they must outlive pdf. The name
    // is only a label for qpdf's messages.
    pdf.processMemoryFile("drawing.ai", data, size);
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    if (pages.empty())
        throw PdfFailure{Import::PdfResultNoPage, {}};
    QPDFPageObjectHelper page = pages.front();
    std::set<QPDFObjGen> active;
    std::uint64_t content = 0;
    // All of the page's streams are measured before the first is parsed, since qpdf parses them as
    // one joined content.
    for (QPDFObjectHandle stream : page.getPageContents())
        MeasureStream(stream, content, limit, sink);
    // The lookup goes through the page helper because resources may be inherited from a parent
    // node of the page tree.
    PdfCallbacks callbacks(sink, page.getAttribute("/Resources", false), active, 0, content, limit);
    page.parseContents(&callbacks);
}

void SetMessage(char* message, std::size_t messageSize, const std::string& text)
{
    if (!message || messageSize == 0)
        return;
    // One byte is kept for the terminator: a buffer of 8 takes at most 7 bytes of text.
    const std::size_t n = std::min(text.size(), messageSize - 1);
    std::memcpy(message, text.data(), n);
    message[n] = '\0';
}

} // namespace

// C linkage keeps the symbol's name unmangled, so the loader can find it by kReadPdfContentSymbol.
extern "C" __attribute__((visibility("default"))) int
LumoraReadPdfContent(const char* data, std::size_t size, std::uint64_t contentLimit, PdfContentSink* sink,
                     char* message, std::size_t messageSize)
{
    try {
        ReadFirstPage(data, size, contentLimit, *sink);
        return Import::PdfResultRead;
    } catch (const SinkStopped&) {
        // The message is left untouched here, as the sink holds the reason.
        return Import::PdfResultStopped;
    } catch (const PdfFailure& e) {
        SetMessage(message, messageSize, e.text);
        return e.result;
    } catch (const std::exception& e) {
        SetMessage(message, messageSize, e.what());
    } catch (...) {
        SetMessage(message, messageSize, "an unknown error");
    }
    return Import::PdfResultUnreadable;
}

// The loader knows the entry only by name and casts it to this type, so a changed signature has to
// fail here, at compile time.
static_assert(std::is_same_v<decltype(&LumoraReadPdfContent), Import::ReadPdfContentFn>);

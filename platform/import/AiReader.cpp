// Adobe Illustrator files. One interpreter of the path-construction and painting operators
// serves both kinds: PostScript-based files through our own tokenizer (procedures, strings and
// the binary preview skipped), PDF-based ones through qpdf's content-stream parser on the first
// page (in the PDF module, PdfContent.h), entering form XObjects to a bounded depth. Text and
// images are skipped.
#include "PdfContent.h"
#include "Readers.h"

#include <ProgramModule.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <exception>

namespace Import {

namespace {

// substr clamps the length, so a text shorter than the prefix compares unequal and nothing is read
// past its end.
bool StartsWith(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

// Turns operators into shapes. Path operators extend m_path, a painting operator moves its
// subpaths into one shape of the innermost open group, and closing a group hands it to its parent.
// Points are mapped by the matrix in force when they are read, so a later cm does not move them.
class PathInterpreter
{
public:
    // The first list is the document's top level. EndGroup never removes it, so m_groups.back() is
    // valid throughout.
    explicit PathInterpreter(ImportBudget& budget) : m_budget(budget) { m_groups.emplace_back(); }

    // Operands wait here until an operator comes. The PostScript and PDF feeders push onto it
    // directly, and Operator empties it.
    std::vector<double> m_stack;

    /// Runs one operator on the operand stack; false when it is not a path operator.
    void Operator(std::string_view op)
    {
        m_budget.Tick();
        const std::size_t n = m_stack.size();
        // Operands are counted from the top of the stack, so surplus ones below are ignored: with
        // 7 8 1 2 stacked, m takes n = 4 and count = 2 and reads elements 2 and 3, the point (1,
        // 2). The has test must come first, or n - count would wrap below zero.
        auto arg = [&](std::size_t k, std::size_t count) { return m_stack[n - count + k]; };
        auto has = [&](std::size_t count) { return n >= count; };
        if (op == "m" && has(2)) {
            StartSubpath(Map(arg(0, 2), arg(1, 2)));
        } else if ((op == "l" || op == "L") && has(2)) {
            LineTo(Map(arg(0, 2), arg(1, 2)));
        } else if ((op == "c" || op == "C") && has(6)) {
            CurveTo(Map(arg(0, 6), arg(1, 6)), Map(arg(2, 6), arg(3, 6)), Map(arg(4, 6), arg(5, 6)));
        } else if ((op == "v" || op == "V") && has(4)) {
            // The first control point is the current point. It is in mapped coordinates already
            // and must not go through Map again.
            CurveTo(m_current, Map(arg(0, 4), arg(1, 4)), Map(arg(2, 4), arg(3, 4)));
        } else if ((op == "y" || op == "Y") && has(4)) {
            // The second control point coincides with the end point, so e is passed twice.
            const VX_Point e = Map(arg(2, 4), arg(3, 4));
            CurveTo(Map(arg(0, 4), arg(1, 4)), e, e);
        } else if (op == "h") {
            Close();
        } else if (op == "re" && has(4)) {
            const double x = arg(0, 4), y = arg(1, 4), w = arg(2, 4), h = arg(3, 4);
            // Each corner is mapped on its own, so under a rotating or skewing matrix the
            // rectangle becomes the right parallelogram. A negative width or height only changes
            // the direction of travel.
            StartSubpath(Map(x, y));
            LineTo(Map(x + w, y));
            LineTo(Map(x + w, y + h));
            LineTo(Map(x, y + h));
            Close();
        } else if (op == "cm" && has(6)) {
            VX_Matrix m;
            // Operands a b c d e f fill the rows a c 0 e and b d 0 f, so x becomes a*x + c*y + e.
            // With 2 0 0 2 10 20 the point (1, 1) goes to (12, 22).
            m.m[0] = {arg(0, 6), arg(2, 6), 0, arg(4, 6)};
            m.m[1] = {arg(1, 6), arg(3, 6), 0, arg(5, 6)};
            if (!m.IsFinite())
                throw ImportFailure(ImportFault::AiMatrix);
            // The new matrix goes on the right, so it acts on a point before the ones already in
            // force.
            m_ctm = m_ctm * m;
        } else if (op == "q") {
            if (m_saved.size() >= 64)
                throw ImportFailure(ImportFault::AiStatesTooDeep);
            // Only the matrix is saved; the path under construction and the current point are left
            // alone by q and Q.
            m_saved.push_back(m_ctm);
        } else if (op == "Q") {
            // A Q without its q is ignored rather than refused.
            if (!m_saved.empty()) {
                m_ctm = m_saved.back();
                m_saved.pop_back();
            }
        } else if (op == "S" || op == "F" || op == "f" || op == "B" || op == "f*" || op == "B*") {
            // Every operator here but S fills, and a fill closes the subpaths left open.
            Paint(op != "S");
        } else if (op == "s" || op == "b" || op == "b*") {
            Close();
            Paint(true);
        } else if (op == "n" || op == "N") {
            m_path.clear(); // clipping or unpainted
        } else if (op == "u" || op == "*u") {
            // m_groups also counts the top level, so exactly MaxNesting groups can be open at once
            // before the next one is refused.
            if (m_groups.size() > static_cast<std::size_t>(Limits::MaxNesting))
                throw ImportFailure(ImportFault::AiGroupsTooDeep);
            m_groups.emplace_back();
        } else if (op == "U" || op == "*U") {
            EndGroup();
        }
        // Reached for unknown operators too, and for known ones with too few operands, so stale
        // numbers cannot slip into the next operator.
        m_stack.clear();
    }

    // Groups still open at the end of the input are closed as if their U had come. A path never
    // painted is dropped. The result is moved out, so this is called once, at the end.
    ImShapeList Finish()
    {
        while (m_groups.size() > 1)
            EndGroup();
        return std::move(m_groups.front());
    }

private:
    VX_Point Map(double x, double y) const { return m_ctm.Apply(VX_Point(x, y)); }

    void StartSubpath(const VX_Point& p)
    {
        // Bounds the subpaths waiting for a painting operator; painting empties the list and the
        // count starts again.
        if (m_path.size() >= 1'000'000)
            throw ImportFailure(ImportFault::AiPathTooLong);
        m_path.emplace_back();
        m_path.back().m_nodes.push_back(StraightNode(p));
        // Close returns the current point to m_start, so both are set at each new subpath.
        m_current = m_start = p;
        m_budget.AddPoints(1);
    }
    // The subpath that lines and curves extend. When there is none, or the last one is closed, a
    // new one starts at the current point: a line after h therefore leaves from the start of the
    // closed subpath, and one after a painting operator from where the last path ended.
    ImSegment& Current()
    {
        if (m_path.empty() || m_path.back().m_closed)
            StartSubpath(m_current);
        return m_path.back();
    }
    void LineTo(const VX_Point& p)
    {
        Current().m_nodes.push_back(StraightNode(p));
        m_current = p;
        m_budget.AddPoints(1);
    }
    void CurveTo(const VX_Point& c1, const VX_Point& c2, const VX_Point& p)
    {
        // Current may open a subpath and add its first node, so it has to run before back() is
        // used.
        ImSegment& s = Current();
        // For v, c1 refers to m_current itself, so it must be stored before m_current moves to p.
        s.m_nodes.back().m_out = c1;
        ImNode nn = StraightNode(p);
        nn.m_in = c2;
        // A node's kind and incoming handle describe the segment that arrives at it; the outgoing
        // handle belongs to the node before. Close relies on this when it merges nodes.
        nn.m_kind = 1;
        s.m_nodes.push_back(nn);
        m_current = p;
        // A curve counts as three points, its end and two handles, against one for a line.
        m_budget.AddPoints(3);
    }
    void Close()
    {
        // Closing twice, or with no path begun, does nothing.
        if (m_path.empty() || m_path.back().m_closed)
            return;
        ImSegment& s = m_path.back();
        // A path drawn back to its start would hold that point twice. The last node is dropped,
        // and its incoming handle and kind go to the first, which now ends that segment: nodes
        // (0,0), (10,0), (10,10), (0,0) become three, still with three sides once closed. The size
        // test keeps a lone node from being merged with itself.
        if (s.m_nodes.size() > 1 &&
            (s.m_nodes.back().m_point - s.m_nodes.front().m_point).GetLength() < 1e-9) {
            s.m_nodes.front().m_in = s.m_nodes.back().m_in;
            s.m_nodes.front().m_kind = s.m_nodes.back().m_kind;
            s.m_nodes.pop_back();
        }
        s.m_closed = true;
        m_current = m_start;
    }
    // All subpaths become segments of one shape, which keeps an outline and its holes together.
    void Paint(bool fillCloses)
    {
        ImShape shape;
        shape.m_kind = KindCurve;
        for (ImSegment& s : m_path) {
            // Only subpaths of three or more nodes are closed here; one of two nodes stays open.
            if (fillCloses && !s.m_closed && s.m_nodes.size() > 2)
                s.m_closed = true;
            // A lone moveto leaves a single node, which draws nothing and is left out.
            if (s.m_nodes.size() >= 2)
                shape.m_segments.push_back(std::move(s));
        }
        // The nodes have been moved out, so the path is cleared even when no shape results.
        m_path.clear();
        if (shape.m_segments.empty())
            return;
        // The budget is charged before the shape is stored, so a refusal comes before the list
        // grows.
        m_budget.AddShape();
        m_groups.back().push_back(std::move(shape));
    }
    void EndGroup()
    {
        // Keeps the top level in place when a U has no matching u.
        if (m_groups.size() <= 1)
            return;
        ImShape g;
        g.m_kind = KindGroup;
        // The content is taken out before the pop, after which back() is the parent that receives
        // the group. Empty groups vanish and cost no budget.
        g.m_group = std::move(m_groups.back());
        m_groups.pop_back();
        if (!g.m_group.empty()) {
            m_budget.AddShape();
            m_groups.back().push_back(std::move(g));
        }
    }

    ImportBudget& m_budget;
    // Maps operand coordinates to those of the shapes.
    VX_Matrix m_ctm;
    std::vector<VX_Matrix> m_saved;
    std::vector<ImSegment> m_path;
    // Both in mapped coordinates.
    VX_Point m_current, m_start;
    // One list per open group, the outermost first; painted shapes go to the last.
    std::vector<ImShapeList> m_groups;
};

// --- PostScript-based files ---

std::string_view PostScriptPart(std::string_view b)
{
    // The DOS EPS binary header: C5 D0 D3 C6, then the PostScript offset and length.
    if (b.size() >= 30 && static_cast<unsigned char>(b[0]) == 0xc5 &&
        static_cast<unsigned char>(b[1]) == 0xd0 && static_cast<unsigned char>(b[2]) == 0xd3 &&
        static_cast<unsigned char>(b[3]) == 0xc6) {
        // Reads four bytes, the lowest first, starting from the highest: 00 01 00 00 gives 256.
        // The size test above covers both reads, which end at byte 11.
        auto le = [&](std::size_t at) {
            std::uint32_t v = 0;
            for (int i = 3; i >= 0; --i)
                v = (v << 8) | static_cast<unsigned char>(b[at + i]);
            return static_cast<std::uint64_t>(v);
        };
        const std::uint64_t off = le(4), len = le(8);
        // The length is compared with what is left after the offset instead of adding the two, so
        // substr gets a range inside the bytes.
        if (off > b.size() || len > b.size() - off)
            throw ImportFailure(ImportFault::AiPreviewHeader, {.m_offset = 4});
        return b.substr(off, len);
    }
    return b;
}

// Numbers go onto the interpreter's stack and other words to Operator. Strings, procedures and
// names are stepped over and clear the stack, because the numbers before them belong to operators
// that are not carried out. The line count serves the fault messages.
void RunPostScript(std::string_view b, PathInterpreter& in, ImportBudget& budget)
{
    std::size_t i = 0, line = 1;
    auto isDelim = [](char c) {
        return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' ||
               c == '/' || c == '%';
    };
    auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == 0;
    };
    // Set between the Begin and End comments of prologs, resources and procedure sets, where words
    // are definitions and not drawing; tokens read meanwhile are dropped.
    bool inProlog = false;
    while (i < b.size()) {
        budget.Tick(i, b.size());
        const char c = b[i];
        if (c == '\n')
            ++line;
        if (isSpace(c)) {
            ++i;
            continue;
        }
        if (c == '%') {
            // Stops on the line end without consuming it, so the main loop still counts the line.
            std::size_t e = b.find_first_of("\r\n", i);
            if (e == std::string_view::npos)
                e = b.size();
            const std::string_view comment = b.substr(i, e - i);
            if (StartsWith(comment, "%%BeginProlog") || StartsWith(comment, "%%BeginResource") ||
                StartsWith(comment, "%%BeginProcSet"))
                inProlog = true;
            else if (StartsWith(comment, "%%EndProlog") || StartsWith(comment, "%%EndResource") ||
                     StartsWith(comment, "%%EndProcSet"))
                inProlog = false;
            else if (StartsWith(comment, "%%EOF") || StartsWith(comment, "%%Trailer"))
                break;
            i = e;
            continue;
        }
        if (c == '(') {
            int depth = 0;
            const std::size_t start = i;
            // The loop starts on the opening parenthesis, which brings depth to 1. Balanced inner
            // ones need no escape: (a(b)c) runs through 1, 2, 1 and ends at 0.
            for (; i < b.size(); ++i) {
                if (b[i] == '\\') {
                    // Together with the loop's own step this passes the escaped character, so an
                    // escaped parenthesis does not count.
                    ++i;
                    continue;
                }
                if (b[i] == '\n')
                    ++line;
                if (b[i] == '(')
                    ++depth;
                else if (b[i] == ')' && --depth == 0)
                    break;
            }
            if (i >= b.size())
                throw ImportFailure(ImportFault::AiStringOpen,
                                    {.m_line = line, .m_number = static_cast<long long>(start)});
            ++i;
            // In 12 (abc) Tj the 12 is dropped here, so it cannot become a coordinate.
            in.m_stack.clear();
            continue;
        }
        if (c == '{') {
            int depth = 0;
            const std::size_t start = i;
            // Braces are matched by depth as parentheses are above, with strings and comments
            // stepped over so that a brace inside them does not upset the count.
            for (; i < b.size(); ++i) {
                if (b[i] == '(') { // a string inside a procedure may hold braces
                    int d = 0;
                    for (; i < b.size(); ++i) {
                        if (b[i] == '\\') {
                            ++i;
                            continue;
                        }
                        if (b[i] == '(')
                            ++d;
                        else if (b[i] == ')' && --d == 0)
                            break;
                    }
                    continue;
                }
                if (b[i] == '%') {
                    // Stops on the newline, which is counted just below. The end may be reached
                    // here, hence the range tests that follow.
                    while (i < b.size() && b[i] != '\n')
                        ++i;
                }
                if (i < b.size() && b[i] == '\n')
                    ++line;
                if (i < b.size() && b[i] == '{')
                    ++depth;
                else if (i < b.size() && b[i] == '}' && --depth == 0)
                    break;
            }
            if (i >= b.size())
                throw ImportFailure(ImportFault::AiProcedureOpen,
                                    {.m_line = line, .m_number = static_cast<long long>(start)});
            ++i;
            in.m_stack.clear();
            continue;
        }
        if (c == '<' && i + 1 < b.size() && b[i + 1] == '~') {
            // ASCII85 data is skipped whole; without its end mark it takes the rest of the input.
            const std::size_t e = b.find("~>", i);
            i = e == std::string_view::npos ? b.size() : e + 2;
            continue;
        }
        // A single < opens a hexadecimal string; a double one opens a dictionary and is left to
        // the token code below.
        if (c == '<' && !(i + 1 < b.size() && b[i + 1] == '<')) {
            const std::size_t e = b.find('>', i);
            if (e == std::string_view::npos)
                throw ImportFailure(ImportFault::AiHexStringOpen, {.m_line = line});
            for (std::size_t k = i; k < e; ++k)
                line += b[k] == '\n';
            i = e + 1;
            in.m_stack.clear();
            continue;
        }
        std::size_t e = i + 1;
        // << and >> become tokens of two characters; other tokens run to the next blank or
        // delimiter. A token has at least one character, so the loop advances and tok[0] exists.
        if (!(c == '<' || c == '>') || !(e < b.size() && b[e] == c))
            while (e < b.size() && !isSpace(b[e]) && !isDelim(b[e]))
                ++e;
        else
            ++e;
        if (c == '/') {
            while (e < b.size() && !isSpace(b[e]) && !isDelim(b[e]))
                ++e;
            i = e;
            in.m_stack.clear();
            continue;
        }
        const std::string_view tok = b.substr(i, e - i);
        i = e;
        if (inProlog)
            continue;
        double v = 0;
        // from_chars accepts no leading plus, so it is stepped over.
        const char* first = tok.data() + (tok[0] == '+' ? 1 : 0);
        auto [p, ec] = std::from_chars(first, tok.data() + tok.size(), v);
        // Only a token that is a number to its last character is an operand: +5 is pushed as 5,
        // while 12x goes to Operator, which matches nothing and clears the stack.
        if (ec == std::errc() && p == tok.data() + tok.size()) {
            // Keeps a long run of numbers from growing the stack without end. The oldest goes,
            // since operators read from the top and take six at most.
            if (in.m_stack.size() >= 4096)
                in.m_stack.erase(in.m_stack.begin());
            in.m_stack.push_back(v);
            continue;
        }
        in.Operator(tok);
    }
}

// --- PDF-based files ---

/// The PDF module's entry, loaded once: beside the program, else in the folder it was built in
/// (tests and benchmarks run from folders of their own). Throws when it cannot be loaded.
ReadPdfContentFn PdfModule()
{
    // Must stand before entry, whose initialiser writes the reason into it. Both are static, so a
    // failed load is not tried again and each later call throws with the same reason.
    static std::string why;
    static const ReadPdfContentFn entry = reinterpret_cast<ReadPdfContentFn>(
        LoadProgramModule("lumora-pdf.so", LUMORA_PDF_MODULE_BUILT, kReadPdfContentSymbol, why));
    if (!entry)
        throw ImportFailure(ImportFault::PdfUnreadable,
                            {.m_library = "the PDF module cannot be loaded: " + why});
    return entry;
}

/// Feeds the module's numbers and operators to the interpreter; an exception of the
/// interpreter or the budget stops the reading and is thrown again once the module returned.
class InterpreterSink final : public PdfContentSink
{
public:
    InterpreterSink(PathInterpreter& in, ImportBudget& budget) : m_in(in), m_budget(budget) {}

    // True lets the module go on; false asks it to stop, as for the other two calls.
    bool Number(double value) override
    {
        return Guard([&] {
            m_in.m_stack.push_back(value);
            // The same bound of 4096 operands as for PostScript.
            if (m_in.m_stack.size() > 4096)
                m_in.m_stack.erase(m_in.m_stack.begin());
        });
    }
    bool Operator(const char* name, std::size_t size) override
    {
        return Guard([&] { m_in.Operator(std::string_view(name, size)); });
    }
    bool ContentBytes(std::uint64_t bytes) override
    {
        return Guard([&] { m_budget.AddBytes(bytes); });
    }

    // Empty unless a call was stopped; RunPdf looks at it after the module has returned.
    std::exception_ptr m_stop;

private:
    // Catches everything, so no exception unwinds through the module's frames; the caller sees
    // only false.
    template <typename F> bool Guard(F&& f)
    {
        try {
            f();
            return true;
        } catch (...) {
            m_stop = std::current_exception();
            return false;
        }
    }

    PathInterpreter& m_in;
    ImportBudget& m_budget;
};

void RunPdf(std::string_view b, PathInterpreter& in, ImportBudget& budget)
{
    const ReadPdfContentFn read = PdfModule();
    InterpreterSink sink(in, budget);
    // Zeroed, so it reads as an empty text if the module writes nothing.
    char message[512] = {};
    const int result = read(b.data(), b.size(), Limits::MaxPdfContent, &sink, message, sizeof(message));
    switch (result) {
    case PdfResultRead:
        return;
    case PdfResultStopped:
        // A stop without a stored exception did not come from the sink, so it is reported as an
        // unreadable file below.
        if (sink.m_stop)
            std::rethrow_exception(sink.m_stop);
        break;
    case PdfResultNoPage:
        throw ImportFailure(ImportFault::PdfNoPage);
    case PdfResultContentTooLarge:
        throw ImportFailure(ImportFault::PdfContentTooLarge);
    case PdfResultFormsTooDeep:
        throw ImportFailure(ImportFault::PdfFormsTooDeep);
    case PdfResultFormDrawsItself:
        throw ImportFailure(ImportFault::PdfFormDrawsItself, {.m_text = message});
    default:
        break;
    }
    throw ImportFailure(ImportFault::PdfUnreadable, {.m_library = message});
}

} // namespace

// The kind is decided by the first bytes: %PDF- at the very start goes to the PDF module, the rest
// must show %! once a binary preview header is taken off. Both routes feed the same interpreter,
// so groups left open are closed in one place.
ImShapeList ReadAi(std::string_view bytes, ImportBudget& budget)
{
    PathInterpreter in(budget);
    if (bytes.substr(0, 5) == "%PDF-")
        RunPdf(bytes, in, budget);
    else {
        const std::string_view ps = PostScriptPart(bytes);
        if (!StartsWith(ps, "%!"))
            throw ImportFailure(ImportFault::AiNeitherPsNorPdf, {.m_offset = 0});
        RunPostScript(ps, in, budget);
    }
    return in.Finish();
}

} // namespace Import

#pragma once
// The shape records every reader of a foreign file gives back, as plain values: points, Bezier
// curves, ellipses, nested groups and text. ImportShapeList turns them into marking objects.
// Readers throw ImportFailure with a reason (and where in the file) on damaged input; the
// caller then imports nothing.

#include "ImportFault.h"
#include "VX_Ellipse.h"
#include "VX_Point.h"
#include "VX_Text.h"

#include <QString>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Import {

/// Kinds of shape records (the numbers are those of the record format).
enum ShapeKind
{
    KindPoint = 1,
    KindCurve = 2,
    KindEllipse = 4,
    KindGroup = 5,
    KindText = 6
};

/// One node of a curve record: anchor, incoming and outgoing control points, the kind of the
/// piece ending here (0 straight, 1 cubic) and the smooth flag.
struct ImNode
{
    VX_Point m_point;
    VX_Point m_in;
    VX_Point m_out;
    int m_kind = 0;
    int m_smooth = 0;
};

struct ImSegment
{
    std::vector<ImNode> m_nodes;
    bool m_closed = false;
};

struct ImText
{
    tagVXLOGFONT m_font;
    QString m_text;
    VX_Point m_position;
    int m_align = 7;          ///< 1..9: 1 top, 4..6 middle, 7..9 bottom on the position
    double m_angle = 0.0;     ///< radians
    bool m_capHeight = false; ///< the font's height is that of its capitals (CAD drawings)
};

/// A value kept on the heap, copied with its owner: most records are no text, and a text
/// record is half the size of all the rest of a shape record.
template <class T> class Boxed
{
public:
    Boxed() = default;
    Boxed(const Boxed& o) : m_p(o.m_p ? std::make_unique<T>(*o.m_p) : nullptr) {}
    Boxed(Boxed&&) noexcept = default;
    Boxed& operator=(const Boxed& o)
    {
        if (this != &o)
            m_p = o.m_p ? std::make_unique<T>(*o.m_p) : nullptr;
        return *this;
    }
    Boxed& operator=(Boxed&&) noexcept = default;
    /// Made on first use.
    T& operator*()
    {
        if (!m_p)
            m_p = std::make_unique<T>();
        return *m_p;
    }
    const T& operator*() const
    {
        static const T none;
        return m_p ? *m_p : none;
    }
    T* operator->() { return &**this; }
    const T* operator->() const { return &**this; }

private:
    std::unique_ptr<T> m_p;
};

struct ImShape
{
    int m_kind = KindCurve;
    int m_pen = 0;
    // point
    VX_Point m_point;
    std::uint32_t m_onTime = 0; ///< microseconds
    // curve
    std::vector<ImSegment> m_segments;
    bool m_twoNode = false;
    // ellipse
    EllipseData m_ellipse;
    double m_angle = 0.0; ///< radians, about m_ellipse.m_centre
    // group
    std::vector<ImShape> m_group;
    // text
    Boxed<ImText> m_textRecord;
};

using ImShapeList = std::vector<ImShape>;

/// Bounds every reader keeps, so that no file can exhaust memory or time.
namespace Limits {
inline constexpr std::uint64_t MaxFileBytes = 512ull << 20;
inline constexpr std::uint64_t MaxShapes = 10'000'000;
inline constexpr std::uint64_t MaxPoints = 50'000'000;
inline constexpr int MaxNesting = 64;
inline constexpr int MaxBlockNesting = 16;
inline constexpr double MaxCoordinate = 1e7; ///< mm
inline constexpr std::uint64_t MaxPdfContent = 256ull << 20;
inline constexpr std::uint64_t MaxPreviewBytes = 16ull << 20;
} // namespace Limits

/// A damaged or refused file: the reason names the line or offset where it can; what() is its
/// English text.
class ImportFailure : public std::runtime_error
{
public:
    /// A reason given as text only (kind Other).
    explicit ImportFailure(const std::string& text)
        : std::runtime_error(text), m_reason{ImportFault::Other, {}, text}
    {
    }
    explicit ImportFailure(ImportFault fault, ImportDetail detail = {})
        : ImportFailure(ImportReason{fault, std::move(detail), {}})
    {
    }
    explicit ImportFailure(ImportReason reason)
        : std::runtime_error(EnglishText(reason)), m_reason(std::move(reason))
    {
    }
    const ImportReason& Reason() const { return m_reason; }

private:
    ImportReason m_reason;
};

/// The reader was cancelled.
class ImportCancelled : public std::exception
{
public:
    const char* what() const noexcept override { return "cancelled"; }
};

/// Progress and cancel of a reader running on a worker thread. Progress may be called from
/// the worker; Cancel from any thread.
class ImportProgress
{
public:
    virtual ~ImportProgress() = default;
    /// done of total bytes (or steps).
    virtual void Progress(std::uint64_t done, std::uint64_t total) { (void)done, (void)total; }
    void Cancel() { m_cancel.store(true); }
    bool IsCancelled() const { return m_cancel.load(); }

private:
    std::atomic<bool> m_cancel{false};
};

/// The memory one import may take: a quarter of the machine's memory, at most 2 GiB.
std::uint64_t DefaultMemoryBudget();

/// What a shape or a point read costs until the objects are registered: the record, the
/// object made from it and its node (1,000,000 imported lines, file to registered group, peak at
/// about 680 MB, of which the file's pages hold little as they go back once read).
namespace Cost {
inline constexpr std::uint64_t PerShape = 600;
inline constexpr std::uint64_t PerPoint = 100;
/// A text's character: its glyph outlines kept with the object (20,000 texts of 15 characters
/// peak at 405 MB).
inline constexpr std::uint64_t PerTextCharacter = 1400;
/// A bitmap's pixel: decoded, normalised to ARGB, the grey picture shown and the one marked.
inline constexpr std::uint64_t PerPixel = 12;
} // namespace Cost

/// Counts the shapes and points a reader makes against the limits and their memory against the
/// budget; throws ImportFailure past them and ImportCancelled when asked to stop. Copies count
/// into the same memory (the readers of one file on several threads).
class ImportBudget
{
public:
    explicit ImportBudget(ImportProgress* progress = nullptr,
                          std::uint64_t memoryBudget = DefaultMemoryBudget())
        : m_progress(progress), m_memoryBudget(memoryBudget),
          m_bytes(std::make_shared<std::atomic<std::uint64_t>>(0))
    {
    }
    /// A budget for another reader of the same file: own counts, the same memory.
    ImportBudget Part() const
    {
        ImportBudget part(*this);
        part.m_shapes = part.m_points = part.m_ticks = 0;
        return part;
    }
    void AddShape()
    {
        if (++m_shapes > Limits::MaxShapes)
            throw ImportFailure(ImportFault::TooManyShapes);
        AddBytes(Cost::PerShape);
    }
    void AddPoints(std::uint64_t n)
    {
        m_points += n;
        if (m_points > Limits::MaxPoints)
            throw ImportFailure(ImportFault::TooManyPoints);
        AddBytes(n * Cost::PerPoint);
    }
    /// Adds the counts of a part (its memory is counted already).
    void AddCounts(std::uint64_t shapes, std::uint64_t points)
    {
        m_shapes += shapes;
        if (m_shapes > Limits::MaxShapes)
            throw ImportFailure(ImportFault::TooManyShapes);
        m_points += points;
        if (m_points > Limits::MaxPoints)
            throw ImportFailure(ImportFault::TooManyPoints);
    }
    /// Refuses what is still to be made (shapes, points, other bytes) before it is made.
    void CheckEstimate(std::uint64_t shapes, std::uint64_t points, double otherBytes = 0) const
    {
        const double bytes = static_cast<double>(shapes) * Cost::PerShape +
                             static_cast<double>(points) * Cost::PerPoint + otherBytes +
                             static_cast<double>(m_bytes->load());
        if (bytes > static_cast<double>(m_memoryBudget))
            throw OverBudget(bytes);
        if (m_shapes + shapes > Limits::MaxShapes)
            throw ImportFailure(ImportFault::TooManyShapesEstimated,
                                {.m_number = static_cast<long long>(m_shapes + shapes)});
    }
    /// Counts bytes a reader holds apart from shapes and points (inflated streams, pixels).
    void AddBytes(std::uint64_t n)
    {
        const std::uint64_t now = m_bytes->fetch_add(n) + n;
        if (now > m_memoryBudget)
            throw OverBudget(static_cast<double>(now));
    }
    std::uint64_t MemoryBudget() const { return m_memoryBudget; }
    std::uint64_t Shapes() const { return m_shapes; }
    std::uint64_t Points() const { return m_points; }
    /// Cheap enough for every record: looks at the flag only every 4096 calls.
    void Tick(std::uint64_t done = 0, std::uint64_t total = 0)
    {
        if (m_progress == nullptr || (++m_ticks & 4095u) != 0)
            return;
        if (m_progress->IsCancelled())
            throw ImportCancelled();
        if (total != 0)
            m_progress->Progress(done, total);
    }
    void CheckCancel() const
    {
        if (m_progress != nullptr && m_progress->IsCancelled())
            throw ImportCancelled();
    }
    ImportProgress* GetProgress() const { return m_progress; }

private:
    ImportFailure OverBudget(double bytes) const
    {
        const double mb = std::min(bytes / 1048576.0, 1e15);
        return ImportFailure(ImportFault::OverBudget,
                             {.m_number = static_cast<long long>(mb),
                              .m_number2 = static_cast<long long>(m_memoryBudget >> 20)});
    }

    ImportProgress* m_progress;
    std::uint64_t m_memoryBudget;
    std::shared_ptr<std::atomic<std::uint64_t>> m_bytes;
    std::uint64_t m_shapes = 0;
    std::uint64_t m_points = 0;
    std::uint64_t m_ticks = 0;
};

// --- helpers for readers ---
/// A straight node at p.
ImNode StraightNode(const VX_Point& p);
/// Appends to `segment` the cubic pieces of the circular arc about `centre` from the
/// segment's last node through `sweep` radians (pieces of at most 45 degrees).
void AppendArc(ImSegment& segment, const VX_Point& centre, double sweep);
/// A curve record of one segment.
ImShape CurveShape(ImSegment segment, int pen);
/// The elliptic arc as cubic pieces (an ellipse record turned into a curve).
ImShape EllipseToCurve(const ImShape& ellipse);
/// Applies the affine map to the record (ellipses under a map that is not a similarity become
/// curves; text moves, turns and scales with it).
void TransformShape(ImShape& shape, const VX_Matrix& m);
/// Multiplies every coordinate by unit and checks it is finite and within the limit.
void CheckCoordinates(const ImShapeList& shapes, double unit);
/// Number of records, nested ones included.
std::uint64_t CountShapes(const ImShapeList& shapes);

} // namespace Import

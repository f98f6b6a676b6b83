/*
 * Turns drawing objects into HPGL text. StreamPlt formats a list and ExportPltObject one object of
 * it; both end in ExportByKind, which picks the dot, path or container form, and a container calls
 * it again for its members. Text is appended to a string handed down through the calls, with
 * coordinates written by AppendRounded. Long lists of plain geometry are cut into chunks for
 * several threads, while the text still reaches `write` in list order.
 */
#include "HpglWriter.h"

#include "VX_ContainerEntity.h"
#include "VX_Dot.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <thread>

#include <CpuCount.h>
#include <OrderedWork.h>

namespace Import {

void AppendRounded(std::string& out, double v)
{
    // Below 2^52 every double rounds exactly to an integer as printf rounds it (to nearest, ties
    // to even); -0 keeps its sign as printf shows it. printf takes the rest (huge, nan, inf).
    if (std::fabs(v) < 4503599627370496.0) {
        // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
        const double r = std::nearbyint(v);
        char buf[24];
        char* p = buf;
        // The cast to an integer below loses the sign of a zero, so -0.3 needs its minus written
        // here; to_chars writes the sign of other negative values itself.
        if (r == 0 && std::signbit(v))
            *p++ = '-';
        p = std::to_chars(p, buf + sizeof buf, static_cast<std::int64_t>(r)).ptr;
        out.append(buf, static_cast<std::size_t>(p - buf));
        return;
    }
    // The largest double takes 309 digits and a sign, so 400 characters hold it whole.
    char buf[400];
    const int n = std::snprintf(buf, sizeof buf, "%.f", v);
    if (n > 0)
        out.append(buf, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buf - 1));
}

namespace {
void Pair(std::string& out, const char* cmd, double x, double y)
{
    out.append(cmd, 2);
    AppendRounded(out, x);
    out.push_back(' ');
    AppendRounded(out, y);
    out.append(";\r\n", 3);
}

void ExportByKind(std::string& out, const VX_Entity& e)
{
    // Points and bitmaps are sorted out before the general IsAtom test, so a bitmap never reaches
    // the path writer. An object that matches no branch adds no text.
    if (e.GetType() == EntityType::Point)
        ExportPltDot(out, e);
    else if (e.GetType() == EntityType::Bitmap)
        return;
    else if (e.IsAtom())
        ExportPltPath(out, e);
    else if (e.IsAutomation())
        return;
    else if (e.IsContainer())
        ExportPltContainer(out, e);
}
} // namespace

void ExportPltDot(std::string& out, const VX_Entity& dot)
{
    const auto* d = dynamic_cast<const VX_Dot*>(&dot);
    if (d == nullptr)
        return;
    // A dot at (1, 2) mm gives PU40 80, three times PD41 80, then PD40 80.
    const double x = d->GetPosition().x * 40.0, y = d->GetPosition().y * 40.0;
    Pair(out, "PU", x, y);
    for (int i = 0; i < 3; ++i)
        Pair(out, "PD", x + 1, y);
    Pair(out, "PD", x, y);
}

void ExportPltPath(std::string& out, const VX_Entity& entity)
{
    VX_PolylineList list;
    entity.GetEntityPath(list);
    for (const VX_Polyline& p : list) {
        // The pen-up move below reads pts[0], so a polyline without points must be left out first.
        if (p.IsEmpty())
            continue;
        const auto& pts = p.Points();
        Pair(out, "PU", pts[0].x * 40.0, pts[0].y * 40.0);
        for (std::size_t i = 1; i < pts.size(); ++i)
            Pair(out, "PD", pts[i].x * 40.0, pts[i].y * 40.0);
    }
}

void ExportPltContainer(std::string& out, const VX_Entity& container)
{
    const auto* c = dynamic_cast<const VX_ContainerEntity*>(&container);
    if (c == nullptr)
        return;
    // Members go to ExportByKind rather than ExportPltObject, so no further LT or SP line appears
    // inside a container.
    for (const VX_Entity* e : c->GetEntityList())
        if (e != nullptr)
            ExportByKind(out, *e);
}

void ExportPltObject(std::string& out, const VX_Entity& entity)
{
    char buf[48];
    out += "LT;\r\n";
    // Layer 0 selects pen 1. Both lines are written even for an object that draws nothing, such as
    // a bitmap.
    std::snprintf(buf, sizeof buf, "SP%ld;\r\n", static_cast<long>(entity.GetLayerID()) + 1);
    out += buf;
    ExportByKind(out, entity);
}

namespace {
/// Kinds whose outline is their own geometry: no text engine, no bar-code encoder and no
/// cache behind it, so that several threads may read different ones at once.
bool PlainGeometry(const VX_Entity& e, int depth = 0)
{
    switch (e.GetType()) {
    case EntityType::Point:
    case EntityType::Line:
    case EntityType::Polygon:
    case EntityType::Spline:
    case EntityType::Rectangle:
    case EntityType::RegularPolygon:
    case EntityType::Ellipse:
    case EntityType::EllipseArc:
    case EntityType::Arc:
    case EntityType::Bezier:
    case EntityType::Bitmap:
        return true;
    case EntityType::Group: {
        const auto* c = dynamic_cast<const VX_ContainerEntity*>(&e);
        // Nesting beyond 64 counts as not plain, which bounds this recursion and leaves the list
        // to a single thread.
        if (!c || depth > 64)
            return false;
        for (const VX_Entity* m : c->GetEntityList())
            if (m && !PlainGeometry(*m, depth + 1))
                return false;
        return true;
    }
    default:
        return e.IsAutomation();
    }
}
} // namespace

bool StreamPlt(const std::vector<const VX_Entity*>& objects,
               const std::function<bool(std::string_view)>& write)
{
    constexpr std::size_t kParallelMinObjects = 4096, kChunk = 512;
    const unsigned workers = std::min<unsigned>(8, UsableCpuCount());
    const auto formatRange = [&objects](std::string& out, std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to; ++k)
            if (objects[k])
                ExportPltObject(out, *objects[k]);
    };
    // One object that is not plain is enough to format the whole list here, on the calling thread,
    // and to hand it over as one piece.
    if (workers < 2 || objects.size() < kParallelMinObjects ||
        !std::all_of(objects.begin(), objects.end(),
                     [](const VX_Entity* e) { return !e || PlainGeometry(*e); })) {
        std::string out;
        formatRange(out, 0, objects.size());
        return out.empty() || write(out);
    }
    return FormatInOrder<std::string>(
        objects.size(), kChunk, workers,
        [&](std::string& out, std::size_t from, std::size_t to) {
            // Text left in the string from an earlier chunk would otherwise be written twice.
            out.clear();
            formatRange(out, from, to);
        },
        [&](const std::string& out) { return out.empty() || write(out); });
}

std::string ExportPlt(const std::vector<const VX_Entity*>& objects)
{
    std::string out;
    // This `write` accepts every piece, so the result of StreamPlt tells nothing here and is
    // dropped.
    StreamPlt(objects, [&out](std::string_view text) {
        out.append(text);
        return true;
    });
    return out;
}

} // namespace Import

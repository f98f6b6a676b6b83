#pragma once
// Helpers of the importer tests: read bytes and catch the reason, flatten shape records.

#include "Import.h"
#include "Readers.h"
#include "VX_Group.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace ImportTest {

/// The reason a reader refused the bytes; empty when it read them.
inline std::string Refusal(const std::function<void()>& read)
{
    try {
        read();
    } catch (const Import::ImportFailure& e) {
        return e.what();
    }
    return {};
}

/// The records of the file as read through the public entry (unit applied by the caller).
inline Import::VectorResult Read(const std::string& bytes, const QString& ext, bool dots = false)
{
    Import::EllipseToDot d;
    d.m_enabled = dots;
    return Import::ReadVectorBytes(bytes, ext, d);
}

inline std::string Why(const std::string& bytes, const QString& ext)
{
    return Refusal([&] { Read(bytes, ext); });
}

/// Point at t of piece i of a segment.
inline VX_Point PieceAt(const Import::ImSegment& s, std::size_t i, double t)
{
    const Import::ImNode& a = s.m_nodes[i];
    const Import::ImNode& b = s.m_nodes[(i + 1) % s.m_nodes.size()];
    if (b.m_kind == 0)
        return a.m_point * (1 - t) + b.m_point * t;
    const double u = 1 - t;
    return a.m_point * (u * u * u) + a.m_out * (3 * u * u * t) + b.m_in * (3 * u * t * t) +
           b.m_point * (t * t * t);
}

inline void ExpectNear(const VX_Point& a, const VX_Point& b, double tol = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

using Polyline = std::vector<VX_Point>;

inline double DistanceToPolylines(const VX_Point& p, const std::vector<Polyline>& lines)
{
    double best = 1e300;
    for (const Polyline& l : lines)
        for (std::size_t i = 0; i + 1 < l.size(); ++i) {
            const VX_Point d = l[i + 1] - l[i];
            const double len2 = d.x * d.x + d.y * d.y;
            double t = len2 > 0 ? ((p.x - l[i].x) * d.x + (p.y - l[i].y) * d.y) / len2 : 0;
            t = std::clamp(t, 0.0, 1.0);
            best = std::min(best, std::hypot(p.x - l[i].x - t * d.x, p.y - l[i].y - t * d.y));
        }
    return best;
}

/// The largest distance of a vertex of a to the polylines of b.
inline double OneWay(const std::vector<Polyline>& a, const std::vector<Polyline>& b)
{
    double worst = 0;
    for (const Polyline& l : a)
        for (const VX_Point& p : l)
            worst = std::max(worst, DistanceToPolylines(p, b));
    return worst;
}

/// A one-page PDF with the page content (encoded by the filter given) and the form XObjects.
inline std::string Pdf(const std::string& content, const std::vector<std::string>& forms,
                       bool formCallsItself = false, const std::string& contentFilter = "")
{
    std::vector<std::string> objects;
    std::string xobjects;
    for (std::size_t i = 0; i < forms.size(); ++i)
        xobjects += "/F" + std::to_string(i + 1) + " " + std::to_string(5 + i) + " 0 R ";
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    objects.push_back(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R /Resources << /XObject << " +
        xobjects + ">> >> >>");
    objects.push_back("<< " + (contentFilter.empty() ? "" : "/Filter " + contentFilter + " ") + "/Length " +
                      std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
    for (std::size_t i = 0; i < forms.size(); ++i)
        objects.push_back("<< /Type /XObject /Subtype /Form /BBox [0 0 300 300] /Matrix [1 0 0 1 100 0] " +
                          std::string(formCallsItself ? "/Resources << /XObject << /F1 5 0 R >> >> " : "") +
                          "/Length " + std::to_string(forms[i].size()) + " >>\nstream\n" + forms[i] +
                          "\nendstream");
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t o : offsets) {
        char line[24];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", o);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

/// The objects of the records flattened at chord (mm), times unit, as plain polylines.
std::vector<Polyline> Flattened(const Import::ImShapeList& shapes, double unit, double chord);

} // namespace ImportTest

inline std::vector<ImportTest::Polyline> ImportTest::Flattened(const Import::ImShapeList& shapes, double unit,
                                                               double chord)
{
    VX_Group group;
    Import::ImportShapeList(shapes, group);
    VX_PolylineList paths;
    group.GetEntityPath(paths, chord);
    group.FreeItems();
    std::vector<Polyline> out;
    for (const VX_Polyline& p : paths) {
        out.emplace_back();
        for (const VX_Point& q : p.Points())
            out.back().push_back(q * unit);
    }
    return out;
}

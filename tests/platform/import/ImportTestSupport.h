#pragma once
// Helpers of the importer tests: read bytes and catch the reason, flatten shape records.

#include "Import.h"
#include "Readers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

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

} // namespace ImportTest

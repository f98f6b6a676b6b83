#pragma once
// The four cases the analytic surfaces' projections share: by which ends of a segment lie over
// the surface, the flat parts, the vertical steps at the crossings and the surface runs between
// them. Internal to the surface library.

#include <VX_Point.h>

#include <vector>

namespace SurfaceProject {

/// A crossing this close to a segment's end is that end.
inline constexpr double EndTolerance = 1e-5;

/// The segment's own height at X's plan position; A's on a segment of no plan length.
double FlatHeight(const VX_Point& A, const VX_Point& B, const VX_Point& X);
inline VX_Point Flat(const VX_Point& A, const VX_Point& B, VX_Point X)
{
    X.z = FlatHeight(A, B, X);
    return X;
}
/// sqrt(r^2 - rho^2), 0 at the rim; negative beyond r + 1e-6, where nothing is raised.
double RimRoot(double r, double rho);

/// What one surface kind brings to the cases. `inside(P)`, `cross(A, B, out)` fills the
/// crossings ordered from A and returns their count, `run(X, Y, includeStart)` appends the
/// surface from X to Y, `noExit(A)` appends what case 2 makes of an exit it cannot find.
template <class Inside, class Cross, class Run, class NoExit>
void ProjectByCases(const VX_Point& A, const VX_Point& B, bool first, bool case1AlwaysStart, Inside inside,
                    Cross cross, Run run, NoExit noExit, std::vector<VX_Point>& X,
                    std::vector<VX_Point>& chain)
{
    const bool aIn = inside(A), bIn = inside(B);
    if (aIn && bIn) {
        run(A, B, case1AlwaysStart || first);
        return;
    }
    const int n = cross(A, B, X);
    // A crossing ends a surface run at the segment's own height.
    for (int i = 0; i < n; ++i)
        X[i].z = FlatHeight(A, B, X[i]);
    if (aIn) {
        if (n >= 1) {
            const VX_Point exit = X[n >= 2 ? 1 : 0];
            run(A, exit, first);
            chain.push_back(exit);
        } else {
            noExit(A);
        }
        chain.push_back(B);
        return;
    }
    chain.push_back(A);
    if (bIn) {
        // No crossing found at the border: A serves as the entry.
        const VX_Point entry = n >= 1 ? X[0] : A;
        chain.push_back(entry);
        run(entry, B, first);
        return;
    }
    // One meeting point only (a touch) leaves the segment flat.
    if (n >= 2) {
        const VX_Point e0 = X[0], e1 = X[1];
        chain.push_back(e0);
        run(e0, e1, first);
        chain.push_back(e1);
    }
    chain.push_back(B);
}

} // namespace SurfaceProject

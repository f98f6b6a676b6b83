#pragma once
// Every tolerance of the geometry library, in one place. Lengths in millimetres.
// The chord tolerance is the one setting: curves flatten with it both for drawing and for
// marking, so what the user sees is what the laser marks.

namespace VX_Tolerance {

/// Coincidence, collinearity, point on segment, line determinants, duplicate points.
inline constexpr double Point = 1e-8;
/// Parallel directions in plan and degenerate triangle sides.
inline constexpr double Parallel = 1e-5;
/// Edge test of point-in-triangle (a small negative margin so points on an edge pass).
inline constexpr double TriangleSideMargin = -1e-8;
/// Smallest magnitude of a scale factor; a smaller one is raised to it so nothing collapses.
inline constexpr double MinScaleFactor = 1e-8;
/// Default largest distance between a curve and the polyline that stands for it.
inline constexpr double DefaultChord = 0.001;
/// Bounds of the chord tolerance a caller may set.
inline constexpr double MinChord = 1e-6;
inline constexpr double MaxChord = 1.0;
/// Most points one curve piece may flatten into, so a huge curve cannot exhaust memory.
inline constexpr int MaxFlattenPoints = 1 << 20;

/// The chord tolerance in force (DefaultChord unless set). Safe from any thread.
double GetChord();
/// Sets the chord tolerance, clamped to MinChord..MaxChord. Safe from any thread.
void SetChord(double mm);

} // namespace VX_Tolerance

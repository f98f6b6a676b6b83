#pragma once
// The 3-D view's grid over the marking field: lines every spacing through the origin with
// their labels, the field's frame with its corner values, in grey, flat, in the plane z = 0.
// User-interface thread.

class VX_Opengl;

/// Grey of the grid and the field's frame (200, 200, 200), a Windows colour.
inline constexpr unsigned kGrid3DColour = 13158600;
/// Most grid lines along one axis; a finer spacing is coarsened by a whole factor.
inline constexpr int kMaxGrid3DLines = 2000;

/// Draws the grid of a field `width` × `height` mm centred on the origin with spacings `gx`,
/// `gy`; lighting and colour are as before afterwards. A spacing that is not a positive number
/// draws nothing (no grid, no frame).
void DrawFieldGrid3D(VX_Opengl& gl, double width, double height, double gx, double gy);

// The coarse mesh drawn while a mouse button is held: at most the count asked, made of the
// model's own vertices, still covering the whole surface; nothing for a mesh without extent.

#include <GlCoarseMesh.h>
#include <Point3D.h>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Builds triangle lists, has CoarseMesh reduce them to a vertex and an index array, and checks the
// result without knowing which triangles were kept. Area adds half the cross product's length for
// each index triple, reading three floats per vertex, so a hole shows as missing area and a
// doubled triangle as excess. Triangle count, area and the vertices' place on the surface are
// checked separately, since one can hold while another fails.
double Area(const std::vector<float>& v, const std::vector<std::uint32_t>& index)
{
    double area = 0;
    for (std::size_t i = 0; i + 2 < index.size(); i += 3) {
        const float* a = &v[3 * index[i]];
        const float* b = &v[3 * index[i + 1]];
        const float* c = &v[3 * index[i + 2]];
        const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]},
                     w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        const double x = u[1] * w[2] - u[2] * w[1], y = u[2] * w[0] - u[0] * w[2],
                     z = u[0] * w[1] - u[1] * w[0];
        area += std::sqrt(x * x + y * y + z * z) / 2;
    }
    return area;
}

TEST(CoarseMesh, APlateStaysWholeWithinTheCount)
{
    // 400 x 400 mm of 1 mm squares: 320,000 triangles.
    std::vector<CTriChip> t;
    for (int i = 0; i < 400; ++i)
        for (int j = 0; j < 400; ++j) {
            const double x = i, y = j;
            t.push_back({{{{x, y, 3}, {x + 1, y, 3}, {x + 1, y + 1, 3}}}});
            t.push_back({{{{x, y, 3}, {x + 1, y + 1, 3}, {x, y + 1, 3}}}});
        }
    std::vector<float> v;
    std::vector<std::uint32_t> index;
    ASSERT_TRUE(CoarseMesh(t, 100000, v, index));
    EXPECT_LE(index.size() / 3, 100000u);
    EXPECT_GT(index.size() / 3, 20000u) << "not coarser than it needs";
    // No holes: the plate's area less at most a rim of one cell.
    EXPECT_NEAR(Area(v, index), 400.0 * 400.0, 0.03 * 400.0 * 400.0);
    // Each index names a vertex, not a float, so the last of its three coordinates, 3 * i + 2,
    // must still lie within the array.
    for (std::uint32_t i : index)
        ASSERT_LT(3 * i + 2, v.size());
}

TEST(CoarseMesh, ASphereKeepsItsOwnVertices)
{
    constexpr int rings = 300, sectors = 300; // 180,000 triangles
    constexpr double r = 30, pi = std::numbers::pi;
    // Ring 0 and ring 300 shrink to the poles, so the list also holds triangles with practically
    // no area, which the reduction must cope with.
    auto at = [&](int i, int j) {
        const double lat = -pi / 2 + pi * i / rings, lon = 2 * pi * j / sectors;
        return CPoint3D(r * std::cos(lat) * std::cos(lon), r * std::cos(lat) * std::sin(lon),
                        r * std::sin(lat));
    };
    std::vector<CTriChip> t;
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < sectors; ++j) {
            t.push_back({{{at(i, j), at(i, j + 1), at(i + 1, j + 1)}}});
            t.push_back({{{at(i, j), at(i + 1, j + 1), at(i + 1, j)}}});
        }
    std::vector<float> v;
    std::vector<std::uint32_t> index;
    ASSERT_TRUE(CoarseMesh(t, 30000, v, index));
    EXPECT_LE(index.size() / 3, 30000u);
    // An averaged vertex would fall inside the sphere; a distance of r from the centre shows that
    // the vertex lies on the surface. The 1e-4 leaves room for float rounding.
    for (std::size_t k = 0; k < v.size(); k += 3)
        ASSERT_NEAR(std::sqrt(v[k] * v[k] + v[k + 1] * v[k + 1] + v[k + 2] * v[k + 2]), r, 1e-4);
    EXPECT_NEAR(Area(v, index), 4 * pi * r * r, 0.05 * 4 * pi * r * r);
}

TEST(CoarseMesh, NothingWithoutExtent)
{
    const CPoint3D p(1, 2, 3);
    const std::vector<CTriChip> t(10, CTriChip{{p, p, p}});
    // Both arrays start with an entry, so finding them empty afterwards proves that a refused mesh
    // clears old output.
    std::vector<float> v{1};
    std::vector<std::uint32_t> index{1};
    EXPECT_FALSE(CoarseMesh(t, 5, v, index));
    EXPECT_TRUE(v.empty());
    EXPECT_TRUE(index.empty());
    EXPECT_FALSE(CoarseMesh({}, 5, v, index));
}

} // namespace

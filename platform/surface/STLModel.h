#pragma once
// CSTLModel: a mesh surface of triangles (CTriChip), which it owns, whether loaded or added.
// Its position is the centre of its box. It turns freely about any axis.

#include "Entity.h"
#include "TriChip.h"

#include <QString>

#include <cstdint>
#include <vector>

class CSTLModel : public CEntity
{
public:
    /// Largest STL file read.
    static constexpr std::uint64_t MaxFileBytes = 512ull << 20;

    CSTLModel();

    void Draw(VX_Opengl* gl) const override;
    eEntityType GetType() const override { return eEntityType::STLModel; }
    void Move(double dx, double dy, double dz) override;
    bool Rotate(int axis, double angle) override;
    using CEntity::GetPosition;
    void GetPosition(CPoint3D& p) const override;
    void UpdateBox() override;

    /// Replaces the triangles by those of a binary or text STL file. False with the reason
    /// (the model unchanged) when it cannot be read, is too big or holds no facet.
    bool LoadSTLFile(const QString& path, QString* reason = nullptr);
    bool IsEmpty() const { return m_triangles.empty(); }
    int GetSize() const { return static_cast<int>(m_triangles.size()); }
    const CTriChip& GetTriangle(int i) const { return m_triangles[i]; }
    const std::vector<CTriChip>& Triangles() const { return m_triangles; }
    /// Appends a copy of the triangle.
    void Add(const CTriChip& triangle);
    /// Replaces the triangles.
    void SetTriangles(std::vector<CTriChip> triangles);
    void RemoveAll();

private:
    std::vector<CTriChip> m_triangles;
};

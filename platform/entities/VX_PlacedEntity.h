#pragma once
// VX_PlacedEntity: the base of the objects whose shape is laid out in a frame of their own
// (texts, bar codes, bitmaps): the kind gives its outline in local millimetres, and the
// placement (an affine map) puts the frame into the world. Every transform composes into the
// placement, so a later engine can lay the content out anew (RelinkContents) without losing
// how the user moved, turned, mirrored, scaled or leaned the object.
//
// Until the engines exist the local outline is the frame rectangle the kind reports.

#include "VX_Entity.h"

class VX_PlacedEntity : public VX_Entity
{
public:
    using VX_Entity::GetEntityPath;

    /// Local millimetres to world millimetres.
    const VX_Matrix& GetPlacement() const { return m_placement; }
    void SetPlacement(const VX_Matrix& placement);
    /// Where the local origin lies in the world.
    VX_Point GetPosition() const { return m_placement.Apply(VX_Point()); }

    void SaveText(VX_Archive& ar) const override;
    void GetEntityPath(VX_PolylineList& list, double chord) const override;
    void TransByMatrix(const VX_Matrix& matrix) override;

protected:
    VX_PlacedEntity() = default;
    VX_PlacedEntity(const VX_PlacedEntity& other) = default;

    /// The local frame (x and y ranges) of the content.
    virtual VX_Rect GetLocalFrame() const = 0;
    /// The outline in local coordinates; the frame rectangle unless the kind knows better.
    virtual void GetLocalOutline(VX_PolylineList& list) const;

    bool ReadTextField(std::string_view key, VX_FieldReader& fields, VX_Archive& ar) override;

private:
    VX_Matrix m_placement;
};

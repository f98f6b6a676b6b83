#pragma once
// VX_ContainerEntity: an object made of other objects (group, combine, imported DXF and PLT
// files). Every transform, box, path, fill, drawing, picking and snapping operation is passed
// to the members; the container's box is the union of theirs.
//
// Ownership: the members are NOT owned. The document's pool owns every object, members
// included, so deleting a container leaves its members alive (their parent is cleared).
// FreeItems deletes the members, at every depth, for lists that no pool owns (a clone, a
// failed load). Clone is deep: the copy holds new copies of the members, which its caller
// must hand to a pool or free with FreeItems. Ungrouping and undo rely on members outliving
// their container. User-interface thread.

#include "VX_Entity.h"

class VX_ContentSources;

class VX_ContainerEntity : public VX_Entity
{
public:
    /// A place in the member list, MFC style: `for (auto pos = c.GetHeadPosition(); pos;)
    /// { VX_Entity* e = c.GetNext(pos); ... }`.
    class Position
    {
    public:
        Position() = default;
        explicit operator bool() const { return m_valid && m_it != m_end; }

    private:
        friend class VX_ContainerEntity;
        Position(VX_EntityList::const_iterator it, VX_EntityList::const_iterator end)
            : m_it(it), m_end(end), m_valid(true)
        {
        }
        VX_EntityList::const_iterator m_it;
        VX_EntityList::const_iterator m_end;
        bool m_valid = false;
    };

    ~VX_ContainerEntity() override;
    VX_ContainerEntity& operator=(const VX_ContainerEntity&) = delete;
    using VX_Entity::GetEntityPath;

    // --- members (57-65) ---
    /// Appends a member (null is ignored) and makes this its parent.
    void AddEntity(VX_Entity* entity);
    /// Inserts a member before `before` (at the end when `before` is null or no member).
    void InsertEntity(VX_Entity* entity, VX_Entity* before);
    /// Puts `replacement` in the place of `old`; false when `old` is no member. Neither is deleted.
    bool ReplaceEntity(VX_Entity* old, VX_Entity* replacement);
    /// Takes a member out of the list without deleting it; false when it is no member.
    bool RemoveEntity(VX_Entity* entity);
    /// Empties the member list without deleting the members.
    void Clear();
    bool IsEmpty() const { return m_entities.empty(); }
    int Count() const { return static_cast<int>(m_entities.size()); }
    /// Recomputes the boxes of the members, at every depth, and then its own.
    void RegetBoxBorder();
    /// Number of members that are not containers, at every depth.
    int CountDeep() const;
    /// Deletes every member (nested containers with their members) and empties the list.
    void FreeItems();

    const VX_EntityList& GetEntityList() const { return m_entities; }
    Position GetHeadPosition() const { return Position(m_entities.begin(), m_entities.end()); }
    /// The member at `pos`; `pos` moves to the next one.
    VX_Entity* GetNext(Position& pos) const { return *pos.m_it++; }

    // --- variable content of the texts inside, at every depth (as VX_Text's) ---
    bool UpdateContentBeforeMark(VX_ContentSources& sources, bool& changed);
    bool HasItemFromHost() const;
    bool UpdateFromHost(VX_ContentSources& sources);
    bool UpdateContentAfterMark();
    bool HasVaryingItem() const;

    // --- VX_Entity ---
    /// The container's own record, then each member's state into the member at its place.
    void CopyFrom(const VX_Entity& source) override;
    bool IsContainer() const override;
    bool IsAtom() const override;
    void SaveText(VX_Archive& ar) const override;
    void ReadText(VX_Archive& ar) override;
    void SetMarkMode(int mode) override;
    int GetMarkMode() const override;
    void GetEntityPath(VX_PolylineList& list, double chord) const override;
    void GetFillPath(int i, VX_PolylineList& list) const override;
    void SetFill(int i, const FillData& data) override;
    void SetFillProperty(int i, const FillData& data) override;
    bool GetFillProperty(int i, FillData& data) const override;
    void DeleteFill(int i) override;
    void ReFill() override;
    void IncreaseAngle(int i) override;
    void DrawDirect(QPainter* dc, const CVXZoom& zoom, const VX_LayerManager* layers,
                    int mode) const override;
    void DrawWithOffset(QPainter* dc, const CVXZoom& zoom, const VX_LayerManager* layers, double dx,
                        double dy, double dz, int mode) const override;
    bool Pick(const VX_Point& p, double tol) const override;
    void CalculateBorder() override;
    bool IsInWindow(const VX_Rect& window) const override;
    bool IsPointOnEntity(const VX_Point& p, double tol) const override;
    bool SnapEndpoint(const VX_Point& p, VX_Point& out, int& index, double tol) const override;
    bool SnapMiddle(const VX_Point& p, VX_Point& out, int& index, double tol) const override;
    bool SnapCenter(const VX_Point& p, VX_Point& out, double tol) const override;
    bool SnapOnEntity(const VX_Point& p, VX_Point& out, int& index, double& param, double tol) const override;
    bool SnapFillEndpoint(const VX_Point& p, VX_Point& out, int& index, double tol) const override;
    bool SnapFillMiddle(const VX_Point& p, VX_Point& out, int& index, double tol) const override;
    bool SnapFillCenter(const VX_Point& p, VX_Point& out, double tol) const override;
    bool SnapFillOnEntity(const VX_Point& p, VX_Point& out, int& index, double& param,
                          double tol) const override;
    bool CanToBezier() const override;
    int GetSegmentCounts() const override;
    std::unique_ptr<VX_BezierSegment> GetNewSegment(int i) const override;
    void TransByMatrix(const VX_Matrix& matrix) override;
    bool GetEntityHead(VX_Point& head) const override;
    bool GetEntityTail(VX_Point& tail) const override;

protected:
    VX_ContainerEntity() = default;
    /// Deep copy: new copies of the members, with this copy as their parent.
    VX_ContainerEntity(const VX_ContainerEntity& other);

    bool ReadTextField(std::string_view key, VX_FieldReader& fields, VX_Archive& ar) override;

private:
    VX_EntityList m_entities;
};

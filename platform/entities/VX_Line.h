#pragma once
// VX_Line (type 2): a line or polyline, one list of points; closed when its last point
// repeats the first.

#include "VX_PolylineEntity.h"

class VX_Line : public VX_PolylineEntity
{
public:
    VX_Line();
    explicit VX_Line(std::vector<VX_Point> points);
    VX_Line(const VX_Point& a, const VX_Point& b);
    VX_Line(const VX_Line& other) = default;

    const std::vector<VX_Point>& GetPoints() const { return m_lines.front().Points(); }
    bool IsClosed() const { return m_lines.front().IsClosed(); }
    /// Adds or removes the closing point.
    void SetClosed(bool closed);

    std::unique_ptr<VX_Entity> Clone() const override;
    void CopyFrom(const VX_Entity& source) override { VX_AssignSameKind(*this, source); }
    int GetType() const override;

protected:
    void EndReadText() override;
};

#pragma once
// VX_Arc (type 9): a circular arc (or whole circle) as imported drawings give it: centre,
// radius, start and end angle. It is an ellipse with equal semi-axes and shares all of its
// geometry; transforms keep it exact (a sheared arc becomes elliptic within its frame).

#include "VX_Ellipse.h"

class VX_Arc : public VX_Ellipse
{
public:
    VX_Arc();
    VX_Arc(const VX_Point& centre, double radius, double start, double end);
    VX_Arc(const VX_Arc& other) = default;

    std::unique_ptr<VX_Entity> Clone() const override;
    void CopyFrom(const VX_Entity& source) override { VX_AssignSameKind(*this, source); }
    int GetType() const override;
};

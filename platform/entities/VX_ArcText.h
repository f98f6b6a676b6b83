#pragma once
// VX_ArcText (type 11): the text the text tool makes. It is written straight (layout kind 0),
// along an arc (1) or along a base line taken from another object (2). It keeps its own copy
// of the base line's path, so the path object stays independent. The arc and the base line are
// world values; the letters are laid along them in the text's local frame, so the placement
// (how the user scaled, turned or leaned the text) applies to the letters as well.

#include "VX_Text.h"

#include <cstdint>

/// Layout of a text along an arc.
struct tagARCLOGFONT
{
    std::uint8_t m_textPosition = 0; ///< 0 free, 1 right, 2 bottom, 3 left, 4 top of the circle
    std::uint8_t m_approach = 0;   ///< 0..5: base line under, through, over the letters (3..5 with end mark)
    std::uint8_t m_layoutKind = 0; ///< 0 straight, 1 on an arc, 2 on a base line
    std::uint8_t m_showArc = 0;
    std::uint8_t m_equalRadii = 1;
    std::uint8_t m_reverseOrder = 0;
    std::uint8_t m_scanAngleOn = 0;
    double m_centreX = 0.0; ///< mm
    double m_centreY = 0.0;
    double m_radiusX = 20.0;
    double m_radiusY = 20.0;
    double m_horizontalOffset = 0.0;
    double m_baseDistance = 0.0; ///< distance to the base line, mm
    double m_baseAngle = 90.0;   ///< degrees
    double m_scanAngle = 90.0;   ///< degrees

    bool operator==(const tagARCLOGFONT&) const = default;
};

/// Layout of a text along a base line.
struct tagOnBaseline
{
    std::uint8_t m_letterStyle = 0;  ///< 0 turned along the line, 1 upright
    std::uint8_t m_textPosition = 0; ///< 0 end, 1 middle, 2 start of the line
    std::uint8_t m_approach = 0;     ///< 0..5 as in tagARCLOGFONT
    std::uint8_t m_reverseOrder = 0;
    std::uint8_t m_showBaseline = 0;
    double m_horizontalOffset = 0.0; ///< mm
    double m_baseDistance = 0.0;     ///< mm

    bool operator==(const tagOnBaseline&) const = default;
};

class VX_ArcText final : public VX_Text
{
public:
    /// Layout kinds (GetTextAlignType).
    static constexpr int LayoutStraight = 0;
    static constexpr int LayoutArc = 1;
    static constexpr int LayoutBaseline = 2;

    VX_ArcText() = default;
    VX_ArcText(const tagVXLOGFONT& font, const VX_Point& position, const QString& text);
    VX_ArcText(const VX_ArcText& other) = default;

    void GetArcTextProperty(tagARCLOGFONT& arc) const { arc = m_arc; }
    void SetArcTextProperty(const tagARCLOGFONT& arc);
    void GetOnBaselineProperty(tagOnBaseline& baseline) const { baseline = m_onBaseline; }
    void SetOnBaselineProperty(const tagOnBaseline& baseline);

    /// Lays the text on the path of `path` (its copy); false for no path or an empty one.
    bool AttachToBaseline(const VX_Entity* path);
    /// Takes the text off its base line; it is written straight again.
    void BreakFromBaseline();
    /// The text may be fitted to a path: it does not lie on one.
    bool CanAttachBaseline() const;
    /// The text lies on a base line.
    bool CanBeBreak() const;
    /// 0 straight, 1 arc, 2 base line.
    int GetTextAlignType() const { return m_arc.m_layoutKind; }
    const VX_PolylineList& GetBaselinePath() const { return m_baselinePath; }

    std::unique_ptr<VX_Entity> Clone() const override;
    void CopyFrom(const VX_Entity& source) override { VX_AssignSameKind(*this, source); }
    int GetType() const override;
    void SaveText(VX_Archive& ar) const override;
    void TransByMatrix(const VX_Matrix& matrix) override;

protected:
    std::shared_ptr<const VX_TextOutline> LayOut() const override;
    bool ReadTextField(std::string_view key, VX_FieldReader& fields, VX_Archive& ar) override;
    void EndReadText() override;

private:
    tagARCLOGFONT m_arc;
    tagOnBaseline m_onBaseline;
    VX_PolylineList m_baselinePath; ///< world coordinates, follows the text's transforms
};

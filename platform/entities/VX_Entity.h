#pragma once
// VX_Entity: the base of every marking object. It carries identity (id, name), selection and
// lock state, pen and colour, the parent container, the align order and the virtual array
// (columns, rows, spacings), the mark mode, three fills (settings and hatch paths), the
// rotation base point and the box.
//
// The virtual operations keep the slot order of the object interface (Init ... GetEntityPathLine);
// kinds override what they need. The defaults work from the flattened path (GetEntityPath), so
// a new kind that only supplies its path, box and transform already picks, snaps, draws and
// converts to Bezier segments. Transforms all reach TransByMatrix; after any change of its
// geometry an object's CalculateBorder must run (the transforms do it themselves).
//
// Ownership: an object owns its fills; containers own their members; the parent pointer is a
// plain reference. Clone gives a deep copy without a parent. Not thread-safe: the user-interface
// thread changes objects; a marking run reads them while the user interface does not change them.

#include "VX_BezierNode.h"
#include "VX_DrawInfo.h"
#include "VX_FillData.h"
#include "VX_Matrix.h"
#include "VX_Point.h"
#include "VX_Polyline.h"
#include "VX_Rect.h"

#include <QRgb>
#include <QString>

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <typeinfo>
#include <vector>

class CVXZoom;
class QPainter;
class VX_Archive;
class VX_BezierSegment;
class VX_FieldReader;
class VX_LayerManager;
class VX_LineRaster;

/// Type codes of the object kinds (GetType).
namespace EntityType {
inline constexpr int NoType = 0; ///< no object (the name of an empty selection)
inline constexpr int Point = 1;
inline constexpr int Line = 2;
inline constexpr int Polygon = 3;
inline constexpr int Spline = 4;
inline constexpr int Rectangle = 5;
inline constexpr int RegularPolygon = 6;
inline constexpr int Ellipse = 7;
inline constexpr int EllipseArc = 8;
inline constexpr int Arc = 9;
inline constexpr int Text = 10;
inline constexpr int ArcText = 11;
inline constexpr int Barcode = 12;
inline constexpr int Bitmap = 13;
inline constexpr int Delay = 14;
inline constexpr int Input = 15;
inline constexpr int Output = 16;
inline constexpr int RAxis = 17;
inline constexpr int XYLinkage = 18;
inline constexpr int ZAxis = 19;
inline constexpr int Group = 20;
inline constexpr int Combine = 21;
inline constexpr int Fill = 22;
inline constexpr int DxfFile = 23;
inline constexpr int PltFile = 24;
inline constexpr int Unnamed = 25; ///< a code of no kind of ours; its name is empty
inline constexpr int BezierSegment = 26;
inline constexpr int Bezier = 27;
inline constexpr int SplitShape = 28;
inline constexpr int MultiLine = 29;
} // namespace EntityType

class VX_Entity
{
public:
    /// One of the three fills: its settings, whether it exists, and its hatch paths.
    struct FillSlot
    {
        bool m_exists = false;
        FillData m_data;
        VX_PolylineList m_path;
    };

    VX_Entity();
    virtual ~VX_Entity();

    // --- members ---
    /// Gives the object a new id, unique in this process.
    void InitId();
    std::uint32_t GetId() const { return m_id; }
    void SetId(std::uint32_t id) { m_id = id; }
    void SetEntityName(const QString& name) { m_name = name; }
    const QString& GetEntityName() const { return m_name; }
    bool IsSelected() const { return m_selected; }
    void SetSelected(bool selected) { m_selected = selected; }
    void ToggleSelected() { m_selected = !m_selected; }
    bool IsLocked() const { return m_locked; }
    int GetLayerID() const { return m_layer; }
    QRgb GetColor() const { return m_color; }
    void SetLayer(int pen, QRgb colour);
    VX_Entity* GetParent() const { return m_parent; }
    void SetParent(VX_Entity* parent) { m_parent = parent; }
    int GetAlignType() const { return m_rare ? m_rare->m_alignType : 0; }
    void SetAlignType(int order)
    {
        if (order != 0 || m_rare)
            Rare().m_alignType = order;
    }
    /// Box of the object with its array copies.
    void GetArrayBox(VX_Rect& box) const;
    /// The rotation base point: the box centre after ResetRotateBasePt.
    const VX_Point& GetRotateBasePt() const { return m_rotateBase; }
    void SetRotateBasePt(const VX_Point& p) { m_rotateBase = p; }
    void ResetRotateBasePt();
    /// The fill i (0..2) or null for another number (const: also while no fill was ever set).
    FillSlot* GetFillSlot(int i);
    const FillSlot* GetFillSlot(int i) const;
    /// The fill path list i (0..2), filled directly by cutting and wrapping; null otherwise.
    VX_PolylineList* GetFillPathList(int i);

    // --- virtual operations, in slot order ---
    /// 5: back to a new object's state (geometry of the kind kept).
    virtual void Init();
    /// 6: an independent deep copy without a parent; the caller owns it.
    virtual std::unique_ptr<VX_Entity> Clone() const = 0;
    /// Makes this object's state that of `source`, an object of the same kind (a clone of it
    /// taken earlier); the parent stays. Undo puts saved states back this way, so every pointer
    /// to the object stays valid.
    virtual void CopyFrom(const VX_Entity& source) = 0;
    /// 7: the type code (EntityType).
    virtual int GetType() const = 0;
    /// 8
    virtual void SetLock(bool locked);
    /// 9
    virtual bool IsContainer() const;
    /// 10: a single marking element (not a container, not an automation command).
    virtual bool IsAtom() const;
    /// 11
    virtual bool IsAutomation() const;
    /// 12
    virtual void Move(double dx, double dy, double dz);
    /// 13
    virtual void Move(const VX_Point& d);
    /// 14: radians, counter-clockwise in view plane `plane`.
    virtual void Rotate(const VX_Point& base, double angle, int plane);
    /// 15: about the line through p1 and p2 in plan.
    virtual void Mirror(const VX_Point& p1, const VX_Point& p2);
    /// 16: factors below 1e-8 in magnitude become 1e-8 (keeping their sign).
    virtual void Scale(const VX_Point& base, double sx, double sy, double sz);
    /// 17: shear (see VX_Matrix::Lean).
    virtual void Lean(int axis, const VX_Point& base, double factor, int plane);
    /// 18: writes the field lines of the object (between the caller's "OBJ" and "END" lines).
    /// A kind writes the base fields first (VX_Entity::SaveText), then its own.
    virtual void SaveText(VX_Archive& ar) const;
    /// 19: reads field lines up to and including "END"; unknown fields and unknown nested
    /// blocks are skipped. Throws VX_FormatError on damage (the object may then be half-read;
    /// the caller discards it).
    virtual void ReadText(VX_Archive& ar);
    /// 20
    virtual void SetMarkMode(int mode);
    /// 21
    virtual int GetMarkMode() const;
    /// 22: appends the outline as polylines flattened with the chord tolerance in force.
    virtual void GetEntityPath(VX_PolylineList& list) const;
    /// 23: the same with the given chord tolerance (mm).
    virtual void GetEntityPath(VX_PolylineList& list, double chord) const;
    /// 24: appends the hatch paths of fill i.
    virtual void GetFillPath(int i, VX_PolylineList& list) const;
    /// 25: makes fill i exist with these settings and hatches it (mode 0 removes it).
    virtual void SetFill(int i, const FillData& data);
    /// 26: sets the settings of fill i without hatching (mode 0 removes it).
    virtual void SetFillProperty(int i, const FillData& data);
    /// 27: the settings of fill i; false when it does not exist.
    virtual bool GetFillProperty(int i, FillData& data) const;
    /// 28
    virtual void DeleteFill(int i);
    /// 29: hatches every existing fill anew from the current outline (closed outlines,
    /// even-odd); a record the hatch engine refuses leaves that fill without lines.
    virtual void ReFill();
    /// 30: draws when the object's box meets the visible area.
    virtual void DrawByCheck(QPainter* dc, const CVXZoom& zoom, const VX_LayerManager* layers,
                             int mode) const;
    /// 31: draws the outline and the fills.
    virtual void DrawDirect(QPainter* dc, const CVXZoom& zoom, const VX_LayerManager* layers, int mode) const;
    /// 32: draws displaced by (dx, dy, dz) millimetres.
    virtual void DrawWithOffset(QPainter* dc, const CVXZoom& zoom, const VX_LayerManager* layers, double dx,
                                double dy, double dz, int mode) const;
    /// Draws what DrawDirect in the current mode draws, straight into `raster`, whose colour is
    /// the object's pen, with the same pixels; false, with nothing drawn, for a kind that draws
    /// only through the painter (the default).
    virtual bool DrawInRaster(VX_LineRaster& raster, const CVXZoom& zoom,
                              const VX_LayerManager* layers) const;
    /// 33: the selection mark (box corners; with nodeMode the nodes too) in XOR.
    virtual void DrawSelectedMark(QPainter* dc, const CVXZoom& zoom, const VX_LayerManager* layers, int mode,
                                  int nodeMode) const;
    /// 35: the point (plan) hits the outline or a fill within tol.
    virtual bool Pick(const VX_Point& p, double tol) const;
    /// 36: the box of the object (as CalculateBorder last computed it).
    virtual void GetBox(VX_Rect& box) const;
    /// 37: computes the box anew.
    virtual void CalculateBorder();
    /// 38: the whole object lies in the plan window.
    virtual bool IsInWindow(const VX_Rect& window) const;
    /// 39: the point (plan) lies on the outline within tol.
    virtual bool IsPointOnEntity(const VX_Point& p, double tol) const;
    /// 40: nearest characteristic end point within tol; index tells which (kind-specific).
    virtual bool SnapEndpoint(const VX_Point& p, VX_Point& out, int& index, double tol) const;
    /// 41: middle of a piece of the outline within tol.
    virtual bool SnapMiddle(const VX_Point& p, VX_Point& out, int& index, double tol) const;
    /// 42: the centre of the shape within tol.
    virtual bool SnapCenter(const VX_Point& p, VX_Point& out, double tol) const;
    /// 43: nearest point of the outline within tol; index the polyline, param the segment
    /// number plus the fraction along it.
    virtual bool SnapOnEntity(const VX_Point& p, VX_Point& out, int& index, double& param, double tol) const;
    /// 44-47: the same on the fill paths.
    virtual bool SnapFillEndpoint(const VX_Point& p, VX_Point& out, int& index, double tol) const;
    virtual bool SnapFillMiddle(const VX_Point& p, VX_Point& out, int& index, double tol) const;
    virtual bool SnapFillCenter(const VX_Point& p, VX_Point& out, double tol) const;
    virtual bool SnapFillOnEntity(const VX_Point& p, VX_Point& out, int& index, double& param,
                                  double tol) const;
    /// 48: columns and rows at least 1, each at most 100,000 and a million copies in all.
    virtual void SetArrayInfo(int columns, int rows, double dx, double dy);
    /// 49
    virtual void GetArrayInfo(int& columns, int& rows, double& dx, double& dy) const;
    /// 50: the outline can be given as Bezier segments exactly.
    virtual bool CanToBezier() const;
    /// 51: how many segments GetNewSegment gives.
    virtual int GetSegmentCounts() const;
    /// 52: a new segment i (0..count-1) the caller owns; null outside the range.
    virtual std::unique_ptr<VX_BezierSegment> GetNewSegment(int i) const;
    /// 53: the affine map applied to the geometry (and the fills' paths).
    virtual void TransByMatrix(const VX_Matrix& matrix);
    /// 54: where marking starts (false when there is no path).
    virtual bool GetEntityHead(VX_Point& head) const;
    /// 55: where marking ends.
    virtual bool GetEntityTail(VX_Point& tail) const;
    /// 56: the outline of the object and of all its array copies.
    virtual void GetEntityPathLine(VX_PolylineList& list) const;
    /// After one mark of fill i with auto-rotate: counts the mark; at marks per step the
    /// count starts again and the fill turns by its rotation angle (modulo 360) and is hatched
    /// anew.
    virtual void IncreaseAngle(int i);

protected:
    /// Copies everything but the parent (a clone has none).
    VX_Entity(const VX_Entity& other);
    /// Assigns everything but the parent; for the kinds' CopyFrom.
    VX_Entity& operator=(const VX_Entity& other)
    {
        AssignEntity(other);
        return *this;
    }
    /// Takes every setting of other but keeps this object's parent.
    void AssignEntity(const VX_Entity& other);

    /// A field line of ReadText: true when the kind knows `key`. `fields` holds the rest of
    /// the line; a kind may read further lines from `ar` for a nested "OBJ" block.
    virtual bool ReadTextField(std::string_view key, VX_FieldReader& fields, VX_Archive& ar);
    /// After "END": check the object is whole (throw VX_FormatError) and compute derived
    /// state. The default computes the box.
    virtual void EndReadText();

    /// The pen colour for a draw mode: the pen table's colour when there is one.
    QRgb DrawColor(const VX_LayerManager* layers) const;
    /// Draws a polyline list through the zoom with the painter's current pen.
    static void DrawPolylines(QPainter* dc, const CVXZoom& zoom, const VX_PolylineList& list,
                              const VX_Point& offset);
    /// DrawInRaster for the kinds drawn by VX_Entity::DrawWithOffset (outline path, then each fill
    /// in its own pen).
    bool DrawPathInRaster(VX_LineRaster& raster, const CVXZoom& zoom, const VX_LayerManager* layers) const;
    static void DrawPolylines(VX_LineRaster& raster, const CVXZoom& zoom, const VX_PolylineList& list);
    /// Applies the matrix to the paths of the fills.
    void TransFillPaths(const VX_Matrix& matrix);
    /// Grows box by the fills' hatch paths.
    void UnionFillBox(VX_Rect& box) const;
    /// A new subpath of these nodes in this object's pen, for GetNewSegment.
    std::unique_ptr<VX_BezierSegment> MakeSegment(std::vector<VX_BezierNode> nodes, bool closed) const;

    VX_Rect m_box;

private:
    using Fills = std::array<FillSlot, VX_FillCount>;
    /// What most objects leave at its default: made when one of them is set, so that the many
    /// plain objects of a large job (two of these for each imported line) stay small.
    struct RareSettings
    {
        int m_alignType = 0;
        int m_markMode = 0;
        int m_arrayColumns = 1;
        int m_arrayRows = 1;
        double m_arrayDx = 0.0;
        double m_arrayDy = 0.0;
        /// Made on the first fill.
        std::unique_ptr<Fills> m_fills;

        RareSettings() = default;
        RareSettings(const RareSettings& other);
    };
    /// The rare settings, the defaults when none was set.
    const RareSettings& Rare() const;
    /// The rare settings to change (made on first use).
    RareSettings& Rare();
    Fills* FillArray() const { return m_rare ? m_rare->m_fills.get() : nullptr; }

    // In an order without holes: a large job holds millions of these.
    std::uint32_t m_id = 0;
    int m_layer = 0;
    QString m_name;
    QRgb m_color = qRgb(0, 0, 0);
    bool m_selected = false;
    bool m_locked = false;
    VX_Entity* m_parent = nullptr;
    std::unique_ptr<RareSettings> m_rare;
    VX_Point m_rotateBase;
};

using VX_EntityList = std::list<VX_Entity*>;

/// CopyFrom of a kind whose copy assignment copies its whole state.
template <class Kind> void VX_AssignSameKind(Kind& live, const VX_Entity& source)
{
    if (typeid(live) != typeid(source))
        throw std::invalid_argument("CopyFrom needs an object of the same kind");
    live = static_cast<const Kind&>(source);
}

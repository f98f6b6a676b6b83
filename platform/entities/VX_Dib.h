#pragma once
// VX_Dib (type 13): a bitmap placed in the job. It owns its pixels (a QImage, kept as 8-bit
// grey or 32-bit ARGB), its resolution and the settings the bitmap page edits: brightness,
// contrast, grey and inverted display, the scan order and the grey-to-energy table. The local
// frame is the pixel grid in millimetres with the top-left corner at the local origin. The view
// draws a processed display copy, rebuilt when the picture or a setting changes, never on paint.

#include "VX_PlacedEntity.h"

#include <QImage>
#include <QRect>

#include <array>
#include <cstdint>

/// One row of the grey-to-energy table.
struct tagPowerGrayEntry
{
    float m_energy = 0.0f;
    std::uint8_t m_gray = 0;

    bool operator==(const tagPowerGrayEntry&) const = default;
};

/// The grey-to-energy table: eleven rows.
struct tagPowerGray
{
    std::array<tagPowerGrayEntry, 11> m_entries;

    /// Energy 0, 10, ... 100 over grey 0, 25, 51, ... 255.
    static tagPowerGray Default();
    bool operator==(const tagPowerGray&) const = default;
};

class VX_Dib final : public VX_PlacedEntity
{
public:
    VX_Dib();
    VX_Dib(const VX_Dib& other) = default;

    /// Takes the pixels (converted to grey or ARGB); the top-left corner stays where it is.
    void Attach(const QImage& image);
    const QImage& GetImage() const { return m_image; }
    int GetDibWidth() const { return m_image.width(); }
    int GetDibHeight() const { return m_image.height(); }
    /// Dots per inch; values not above 0 are refused.
    void SetDPI(double dpi);
    double GetDPI() const { return m_dpi; }

    int GetBrightness() const { return m_brightness; }
    void SetBrightness(int v);
    int GetContrast() const { return m_contrast; }
    void SetContrast(int v);
    int GetShowGray() const { return m_showGray; }
    void SetShowGray(int v);
    int GetShowInvert() const { return m_showInvert; }
    void SetShowReverse(int v);
    /// The processed picture as the view shows it (8-bit grey), at most kMaxDisplaySide pixels a
    /// side; null without pixels.
    const QImage& GetDisplayImage() const { return m_display; }
    static constexpr int kMaxDisplaySide = 2048;
    /// Scan order 0..7 (rows, columns, back and forth).
    int GetDibMarkMode() const { return m_dibMarkMode; }
    void SetDibMarkMode(int v) { m_dibMarkMode = v; }
    void GetDibPowerGray(tagPowerGray& table) const { table = m_powerGray; }
    void SetDibPowerGray(const tagPowerGray& table) { m_powerGray = table; }

    /// The pixel columns and rows whose centres lie in [xmin, xmax) x [ymin, ymax) of the job
    /// (the far edges too when told), so tiles that share edges take each pixel once. Empty
    /// when none does. Exact for a bitmap that is not turned or leaned; otherwise the pixels
    /// whose centres lie in the rectangle's box in the bitmap's own frame.
    QRect CalcRectByVX_Rect(const VX_Rect& rect, bool ownsXMax = false, bool ownsYMax = false) const;
    /// The pixels of the rectangle (clipped to the picture).
    QImage CopyRect(const QRect& rect) const;
    /// A bitmap of those pixels with this one's settings, placed where they lie in this one.
    std::unique_ptr<VX_Dib> CopyPiece(const QRect& rect) const;

    std::unique_ptr<VX_Entity> Clone() const override;
    /// The display copy over the placed pixel grid; the frame while dragging (XOR) or empty.
    void DrawWithOffset(QPainter* dc, const CVXZoom& zoom, const VX_LayerManager* layers, double dx,
                        double dy, double dz, int mode) const override;
    /// Points and bitmaps hold no fill.
    void SetFill(int i, const FillData& data) override;
    void SetFillProperty(int i, const FillData& data) override;
    void CopyFrom(const VX_Entity& source) override { VX_AssignSameKind(*this, source); }
    int GetType() const override;
    void SaveText(VX_Archive& ar) const override;
    bool CanToBezier() const override;

protected:
    VX_Rect GetLocalFrame() const override;
    bool ReadTextField(std::string_view key, VX_FieldReader& fields, VX_Archive& ar) override;

private:
    void RebuildDisplay();

    QImage m_image;
    QImage m_display;
    double m_dpi = 300.0;
    int m_brightness = 0;
    int m_contrast = 0;
    int m_showGray = 0;
    int m_showInvert = 0;
    int m_dibMarkMode = 0;
    tagPowerGray m_powerGray = tagPowerGray::Default();
};

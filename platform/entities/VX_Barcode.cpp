/*
 * Turns a value and its bar-code records into outlines or dots for marking. The setters store a
 * record and then call RelinkContents; LayOut encodes the value, puts the symbol's paths first and
 * those of the readable text after them, and leaves m_symbol and m_symbolPaths behind. The path,
 * dot, border and drawing methods work from that cached symbol, so it has to match the current
 * records. Symbol geometry stays in the local frame until Place applies the placement to a copy.
 * SaveText and ReadTextField carry the records as keyed lines.
 */
#include "VX_Barcode.h"

#include "VX_ObjectFields.h"
#include "VX_TextOutline.h"

#include <Barcode.h>
#include <CVXZoom.h>
#include <LogFile.h>

#include <QPainter>

#include <algorithm>

using namespace VX_ObjectFields;

namespace {
tagVXLOGFONT DefaultReadableFont()
{
    tagVXLOGFONT font;
    font.m_height = 5.0;
    return font;
}

void Log(const QString& message)
{
    g_LogFile.WriteLine(message.toStdString());
}

/// A closed outline of the symbol as straight Bezier nodes (the repeated last point dropped).
Glyphs::Path ToPath(const VX_Polyline& pl)
{
    Glyphs::Path path;
    path.closed = true;
    const std::vector<VX_Point>& pts = pl.Points();
    std::size_t n = pts.size();
    // The size test comes first, so an empty polyline never reaches front(). A square held as five
    // points with the first repeated gives four nodes, and the closed flag supplies the last side;
    // a single point stays one node.
    if (n > 1 && pts.front() == pts.back())
        --n;
    for (std::size_t i = 0; i < n; ++i)
        path.nodes.emplace_back(pts[i]);
    return path;
}

void Place(VX_PolylineList& list, const VX_Matrix& placement)
{
    // The points are overwritten, so a list may be placed just once; a second call would apply the
    // placement twice.
    for (VX_Polyline& pl : list)
        for (VX_Point& p : pl.Points())
            p = placement.Apply(p);
}
} // namespace

VX_Barcode::VX_Barcode() : VX_Text(DefaultReadableFont(), VX_Point(), QStringLiteral("01"))
{
    // While the VX_Text constructor runs, virtual calls cannot reach this class and its records do
    // not exist yet, so the contents are linked again here, once they do.
    RelinkContents();
    ResetRotateBasePt();
}

VX_Barcode::VX_Barcode(const tagVXLOGFONT& font, const tagVXLOGBARCODE& barcode, const VX_Point& position,
                       const QString& value)
    : VX_Text(font, position, value), m_barcode(barcode)
{
    RelinkContents();
    ResetRotateBasePt();
}

void VX_Barcode::GetBarcodeProperty(QString& value, tagVXLOGBARCODE& barcode, tagVXLOGFONT& font) const
{
    value = GetTextContent();
    barcode = m_barcode;
    GetTextProperty(font);
}

void VX_Barcode::SetBarcodeProperty(const QString& value, const tagVXLOGBARCODE& barcode,
                                    const tagVXLOGFONT& font)
{
    const VX_Rect before = GetVX_PolylineListBox(VX_PolylineList{GetSymbolFrame()});
    const bool hadSymbol = m_symbol != nullptr;
    // The new record goes in first, so that a layout run by one of the calls below already uses
    // it.
    m_barcode = barcode;
    SetTextProperty(font);
    SetStaticTextContent(value);
    RelinkContents();
    // A two-dimensional code asked to keep its size is scaled back into its old box (the larger
    // ratio decides, so it fits both ways) and centred where it was.
    if (!m_barcode.m_keepSize || !hadSymbol || !m_symbol || m_symbol->m_oneDimensional)
        return;
    const VX_Rect after = GetVX_PolylineListBox(VX_PolylineList{GetSymbolFrame()});
    const double oldW = before.xmax - before.xmin, oldH = before.ymax - before.ymin;
    const double newW = after.xmax - after.xmin, newH = after.ymax - after.ymin;
    // A flat box on either side gives no usable ratio: the divisions below would yield zero or
    // infinity.
    if (oldW <= 0.0 || oldH <= 0.0 || newW <= 0.0 || newH <= 0.0)
        return;
    // An old box of 20 by 20 and a new one of 30 by 25 give ratios of 1.5 and 1.25. Scaling by
    // 1/1.5 makes the code 20 by about 16.7, while 1/1.25 would leave it 24 wide.
    const double ratio = std::max(newW / oldW, newH / oldH);
    const VX_Point newCentre((after.xmin + after.xmax) / 2, (after.ymin + after.ymax) / 2);
    const VX_Point oldCentre((before.xmin + before.xmax) / 2, (before.ymin + before.ymax) / 2);
    // Scaling about the new centre leaves that point where it is, so the move to the old centre
    // can still use the figures taken before scaling. One ratio serves both axes, which keeps the
    // modules' proportions.
    Scale(newCentre, 1.0 / ratio, 1.0 / ratio, 1.0);
    Move(oldCentre.x - newCentre.x, oldCentre.y - newCentre.y, 0.0);
}

void VX_Barcode::SetMarkType(const tagLogBarMarkType& markType)
{
    m_markType = markType;
    // GetOptions reads nothing of the mark type, so the symbol encodes the same as before; what
    // GetEntityPath delivers does change.
    RelinkContents();
}

void VX_Barcode::SetBarcode1DData(const tagBarcode1DData& data)
{
    m_barcode1D = data;
    RelinkContents();
}

void VX_Barcode::SetPDF417Data(const tagPDF417Data& data)
{
    m_pdf417 = data;
    RelinkContents();
}

void VX_Barcode::SetQRData(const tagQRData& data)
{
    m_qr = data;
    RelinkContents();
}

void VX_Barcode::SetDataMatrixData(const tagDATAMATRIXData& data)
{
    m_dataMatrix = data;
    RelinkContents();
}

std::unique_ptr<VX_VariableBarcode> VX_Barcode::GetVariableBarcodeProperty() const
{
    // Both DataMatrix types share one record, and a code type not listed here, even an unknown
    // one, gets the one-dimensional options. The object holds a copy: edits to it reach the bar
    // code only through SetVariableBarcodeProperty.
    switch (static_cast<VX_BarcodeType>(m_barcode.m_codeType)) {
    case VX_BarcodeType::Pdf417:
        return std::make_unique<VX_PDF417>(m_pdf417);
    case VX_BarcodeType::QrCode:
        return std::make_unique<VX_QR>(m_qr);
    case VX_BarcodeType::DataMatrix:
    case VX_BarcodeType::Gs1DataMatrix:
        return std::make_unique<VX_DATAMATRIX>(m_dataMatrix);
    default:
        return std::make_unique<VX_Barcode1D>(m_barcode1D);
    }
}

void VX_Barcode::SetVariableBarcodeProperty(const VX_VariableBarcode& property)
{
    // The type of the object picks the record, so options of a family not in use can be set
    // without disturbing the active one. An object of none of the four types changes no record,
    // though the contents are still relinked.
    if (const auto* d1 = dynamic_cast<const VX_Barcode1D*>(&property))
        d1->GetData(m_barcode1D);
    else if (const auto* pdf = dynamic_cast<const VX_PDF417*>(&property))
        pdf->GetData(m_pdf417);
    else if (const auto* qr = dynamic_cast<const VX_QR*>(&property))
        qr->GetData(m_qr);
    else if (const auto* dm = dynamic_cast<const VX_DATAMATRIX*>(&property))
        dm->GetData(m_dataMatrix);
    RelinkContents();
}

VX_Polyline VX_Barcode::GetSymbolFrame() const
{
    // A refused value has no symbol, so the text's local frame stands in and the caller gets a
    // closed rectangle either way. The corners are placed one by one, which keeps a turned or
    // leaned code's true outline instead of an upright box.
    const VX_Rect f = m_symbol ? m_symbol->m_frame : GetLocalFrame();
    VX_PolylineList frame{VX_Polyline(
        {{f.xmin, f.ymin}, {f.xmax, f.ymin}, {f.xmax, f.ymax}, {f.xmin, f.ymax}, {f.xmin, f.ymin}})};
    Place(frame, GetPlacement());
    return frame.front();
}

bool VX_Barcode::IsBarcodeMarkPoint() const
{
    return m_markType.m_moduleMarking && m_markType.m_shape == 0 && m_symbol && !m_symbol->m_oneDimensional;
}

bool VX_Barcode::GetEntityPoints(VX_PolylineList& lists, int& dotTime) const
{
    if (!IsBarcodeMarkPoint())
        return false;
    VX_BarcodeMarkShape shape;
    shape.m_shape = 0;
    shape.m_jumpOrder = m_markType.m_jumpOrder;
    shape.m_margin = m_markType.m_margin;
    shape.m_dotSpacing = m_markType.m_dotSpacing;
    VX_BarcodeMarkResult dots = MakeBarcodeMarkPaths(*m_symbol, shape);
    if (!dots.IsValid()) {
        Log(dots.m_error);
        return false;
    }
    // Margin and dot spacing were applied in local units, so the placement acts on them too: one
    // that doubles the size turns a spacing of 0.05 into 0.1.
    Place(dots.m_paths, GetPlacement());
    for (VX_Polyline& pl : dots.m_paths)
        lists.push_back(std::move(pl));
    // A stored time of 0 or less is handed out as 1; the record itself stays unchanged.
    dotTime = std::max(m_markType.m_laserOnTime, 1);
    return true;
}

void VX_Barcode::GetEntityPath(VX_PolylineList& list, double chord) const
{
    const bool modules = m_markType.m_moduleMarking && m_symbol && !m_symbol->m_oneDimensional;
    if (!modules) {
        VX_Text::GetEntityPath(list, chord);
        return;
    }
    // Marked module by module: the symbol's outlines give way to the modules' shapes (none in
    // dot mode, whose dots come from GetEntityPoints); the readable text stays.
    VX_PolylineList all;
    VX_Text::GetEntityPath(all, chord);
    if (m_markType.m_shape != 0) {
        VX_BarcodeMarkShape shape;
        shape.m_shape = m_markType.m_shape;
        shape.m_jumpOrder = m_markType.m_jumpOrder;
        shape.m_circleSegments = m_markType.m_circleSegments;
        shape.m_margin = m_markType.m_margin;
        shape.m_dotSpacing = m_markType.m_dotSpacing;
        VX_BarcodeMarkResult shapes = MakeBarcodeMarkPaths(*m_symbol, shape);
        // When the shapes are refused the reason is logged and the readable text is still added
        // below; the symbol's outline does not return in their place.
        if (shapes.IsValid()) {
            Place(shapes.m_paths, GetPlacement());
            for (VX_Polyline& pl : shapes.m_paths)
                list.push_back(std::move(pl));
        } else {
            Log(shapes.m_error);
        }
    }
    // LayOut put the symbol's paths first, so skipping m_symbolPaths entries leaves the text: with
    // 12 symbol paths and 5 text paths, entries 12 to 16 are kept. This relies on the base class
    // giving one polyline per path in the same order. The min keeps the start within a shorter
    // list.
    for (std::size_t i = std::min(m_symbolPaths, all.size()); i < all.size(); ++i)
        list.push_back(std::move(all[i]));
}

void VX_Barcode::CalculateBorder()
{
    VX_Text::CalculateBorder();
    // In dot mode the path is only the text: the code's frame keeps the box whole.
    if (m_symbol)
        m_box.UnionVX_Rect(GetVX_PolylineListBox(VX_PolylineList{GetSymbolFrame()}));
}

void VX_Barcode::DrawWithOffset(QPainter* dc, const CVXZoom& zoom, const VX_LayerManager* layers, double dx,
                                double dy, double dz, int mode) const
{
    VX_Text::DrawWithOffset(dc, zoom, layers, dx, dy, dz, mode);
    if (!dc || !IsBarcodeMarkPoint())
        return;
    // Dots are not drawn one by one: the symbol's outline shows where they go.
    VX_PolylineList outline = m_symbol->m_outline;
    // The outline is a copy, because Place overwrites points and copies of this bar code share the
    // same symbol.
    Place(outline, GetPlacement());
    dc->save();
    // In Current mode the pen already set on the painter is used. The other modes set their own,
    // and save and restore keep it from reaching later drawing.
    if (mode != VX_DrawMode::Current) {
        QPen pen;
        SetDrawInfo(dc, mode, pen, DrawColor(layers));
        dc->setPen(pen);
    }
    DrawPolylines(dc, zoom, outline, VX_Point(dx, dy, dz));
    dc->restore();
}

VX_BarcodeOptions VX_Barcode::GetOptions() const
{
    // The text height comes from the font record, not the bar-code record. Options of all four
    // families are filled in together, and the code type passed with them says which apply.
    tagVXLOGFONT font;
    GetTextProperty(font);
    VX_BarcodeOptions o;
    const tagVXLOGBARCODE& b = m_barcode;
    o.m_codeType = b.m_codeType;
    o.m_readableText = b.m_readableText;
    o.m_height = b.m_height;
    o.m_wideWidth = b.m_wideWidth;
    o.m_narrowWidth = b.m_narrowWidth;
    o.m_units = b.m_units;
    o.m_quietZoneWidth = b.m_quietZoneWidth;
    o.m_symbolGap = b.m_symbolGap;
    o.m_textOffsetX = b.m_textOffsetX;
    o.m_textOffsetY = b.m_textOffsetY;
    o.m_textHeight = font.m_height;
    o.m_reverse = b.m_reverseOffsetOn != 0;
    o.m_reverseOffset = b.m_reverseOffset;
    o.m_checkDigit = m_barcode1D.m_checkDigit != 0;
    o.m_pdf417Rows = m_pdf417.m_rows;
    o.m_pdf417Columns = m_pdf417.m_columns;
    o.m_pdf417ErrorLevel = m_pdf417.m_errorLevel;
    o.m_qrVersion = m_qr.m_version;
    o.m_qrErrorLevel = m_qr.m_errorLevel;
    o.m_dataMatrixMode = m_dataMatrix.m_mode;
    o.m_dataMatrixSize = m_dataMatrix.m_size;
    return o;
}

std::shared_ptr<const VX_TextOutline> VX_Barcode::LayOut() const
{
    // Cleared before encoding, so a refused value cannot leave the previous symbol behind; the dot
    // and module code takes a null m_symbol to mean there is nothing to mark.
    m_symbol.reset();
    m_symbolPaths = 0;
    VX_BarcodeResult result = MakeBarcodeSymbol(GetOptions(), GetTextContent());
    m_encodeError = result.m_error;
    m_encodeFault = static_cast<int>(result.m_fault);
    auto outline = std::make_shared<VX_TextOutline>();
    if (!result.IsValid()) {
        // Nothing is marked; the editor shows the frame a default code would take.
        Log(QStringLiteral("%1: %2").arg(GetTextContent(), result.m_error));
        // The height is at least 1, so a record with height 0 still gets a frame with some area.
        outline->frame = VX_Rect(0.0, 10.0, 0.0, std::max(m_barcode.m_height, 1.0));
        return outline;
    }
    auto symbol = std::make_shared<VX_BarcodeSymbol>(std::move(result.m_symbol));
    // Starts from the symbol's own frame, which includes the quiet zones, and grows where outline
    // points reach past it.
    VX_Rect frame = symbol->m_frame;
    for (const VX_Polyline& pl : symbol->m_outline) {
        outline->paths.push_back(ToPath(pl));
        for (const VX_Point& p : pl.Points())
            frame.UnionVX_Rect(p);
    }
    // Has to be taken before text paths are appended, since GetEntityPath drops this many from the
    // front in module marking.
    m_symbolPaths = outline->paths.size();
    if (!symbol->m_text.isEmpty()) {
        tagVXLOGFONT font;
        GetTextProperty(font);
        Glyphs::Result text = Glyphs::LayoutText(symbol->m_text, VX_ToGlyphFont(font));
        const VX_Rect& box = symbol->m_textBox;
        const VX_Rect& glyphs = text.frame;
        if (text.error.isEmpty() && !text.paths.empty() && glyphs.IsValidVX_Rect()) {
            // Centred in the text box, against the box's edge next to the code.
            const double x = (box.xmin + box.xmax - glyphs.xmin - glyphs.xmax) / 2;
            // Text above the code (1) rests on the box's lower edge, other text hangs from its
            // upper edge. Across, a box from 0 to 20 and glyphs from -1 to 9 give x = 6, so the
            // text spans 5 to 15.
            const double y = m_barcode.m_readableText == 1 ? box.ymin - glyphs.ymin : box.ymax - glyphs.ymax;
            // glyphs refers into text, so both offsets must be worked out before text is moved
            // from.
            std::shared_ptr<const VX_TextOutline> placed =
                VX_MakeTextOutline(std::move(text), VX_Matrix::Translation(x, y, 0.0));
            for (const Glyphs::Path& path : placed->paths)
                outline->paths.push_back(path);
            frame.UnionVX_Rect(placed->frame);
        } else {
            // A text that cannot be laid out costs only the text: the symbol is kept and the value
            // still counts as encoded.
            VX_MakeTextOutline(std::move(text), VX_Matrix()); // logs the reason
        }
    }
    outline->frame = frame;
    m_symbol = std::move(symbol);
    return outline;
}

VX_Rect VX_Barcode::GetLocalFrame() const
{
    return VX_Text::GetLocalFrame();
}

std::unique_ptr<VX_Entity> VX_Barcode::Clone() const
{
    return std::make_unique<VX_Barcode>(*this);
}

int VX_Barcode::GetType() const
{
    return EntityType::Barcode;
}

QString VX_Barcode::GetCodeTypeName() const
{
    return GetBarcodeName(m_barcode.m_codeType);
}

// --- file form ---

void VX_Barcode::SaveText(VX_Archive& ar) const
{
    VX_Text::SaveText(ar);
    // The fields carry no names, so their order must match ReadTextField: for BARCODE two bytes,
    // three integers, then eight doubles.
    const tagVXLOGBARCODE& b = m_barcode;
    VX_FieldWriter("BARCODE")
        .Add(static_cast<int>(b.m_codeType))
        .Add(static_cast<int>(b.m_readableText))
        .Add(b.m_reverseOffsetOn)
        .Add(b.m_keepSize)
        .Add(b.m_units)
        .Add(b.m_height)
        .Add(b.m_wideWidth)
        .Add(b.m_narrowWidth)
        .Add(b.m_quietZoneWidth)
        .Add(b.m_symbolGap)
        .Add(b.m_textOffsetX)
        .Add(b.m_textOffsetY)
        .Add(b.m_reverseOffset)
        .WriteTo(ar);
    const tagLogBarMarkType& m = m_markType;
    VX_FieldWriter("BARMARK")
        .Add(static_cast<int>(m.m_shape))
        .Add(static_cast<int>(m.m_jumpOrder))
        .Add(m.m_laserOnTime)
        .Add(m.m_circleSegments)
        .Add(m.m_margin)
        .Add(m.m_dotSpacing)
        .WriteTo(ar);
    // A line of its own, written only when on: older files and older readers know nothing of it.
    if (m.m_moduleMarking)
        VX_FieldWriter("BARMODULE").Add(1).WriteTo(ar);
    // The option lines of all families are written whatever the code type, so settings of a family
    // not in use survive saving and loading.
    VX_FieldWriter("BAR1D").Add(m_barcode1D.m_checkDigit).WriteTo(ar);
    VX_FieldWriter("PDF417")
        .Add(m_pdf417.m_rows)
        .Add(m_pdf417.m_columns)
        .Add(m_pdf417.m_reserved1)
        .Add(m_pdf417.m_reserved2)
        .Add(m_pdf417.m_errorLevel)
        .WriteTo(ar);
    VX_FieldWriter("QR").Add(m_qr.m_version).Add(m_qr.m_errorLevel).WriteTo(ar);
    VX_FieldWriter("DATAMATRIX").Add(m_dataMatrix.m_mode).Add(m_dataMatrix.m_size).WriteTo(ar);
}

bool VX_Barcode::ReadTextField(std::string_view key, VX_FieldReader& fields, VX_Archive& ar)
{
    // Reading only fills the records and lays nothing out here, as a later line can still change
    // the symbol.
    if (key == "BARCODE") {
        tagVXLOGBARCODE& b = m_barcode;
        b.m_codeType = ReadByte(fields);
        b.m_readableText = ReadByte(fields);
        for (int* v : {&b.m_reverseOffsetOn, &b.m_keepSize, &b.m_units})
            *v = fields.Int();
        for (double* v : {&b.m_height, &b.m_wideWidth, &b.m_narrowWidth, &b.m_quietZoneWidth, &b.m_symbolGap,
                          &b.m_textOffsetX, &b.m_textOffsetY, &b.m_reverseOffset})
            *v = fields.Double();
    } else if (key == "BARMARK") {
        m_markType.m_shape = ReadByte(fields);
        m_markType.m_jumpOrder = ReadByte(fields);
        m_markType.m_laserOnTime = fields.Int();
        m_markType.m_circleSegments = fields.Int();
        m_markType.m_margin = fields.Double();
        m_markType.m_dotSpacing = fields.Double();
    } else if (key == "BARMODULE") {
        m_markType.m_moduleMarking = fields.Flag() ? 1 : 0;
    } else if (key == "BAR1D") {
        m_barcode1D.m_checkDigit = fields.Int();
    } else if (key == "PDF417") {
        for (int* v : {&m_pdf417.m_rows, &m_pdf417.m_columns, &m_pdf417.m_reserved1, &m_pdf417.m_reserved2,
                       &m_pdf417.m_errorLevel})
            *v = fields.Int();
    } else if (key == "QR") {
        m_qr.m_version = fields.Int();
        m_qr.m_errorLevel = fields.Int();
    } else if (key == "DATAMATRIX") {
        m_dataMatrix.m_mode = fields.Int();
        m_dataMatrix.m_size = fields.Int();
    } else {
        // Other keys belong to the text part, and its answer on whether the line was known is
        // passed on.
        return VX_Text::ReadTextField(key, fields, ar);
    }
    return true;
}

#include "VX_Barcode.h"

#include "VX_ObjectFields.h"

#include <algorithm>

using namespace VX_ObjectFields;

namespace {
tagVXLOGFONT DefaultReadableFont()
{
    tagVXLOGFONT font;
    font.m_height = 5.0;
    return font;
}
} // namespace

VX_Barcode::VX_Barcode() : VX_Text(DefaultReadableFont(), VX_Point(), QStringLiteral("01"))
{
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
    m_barcode = barcode;
    SetTextProperty(font);
    SetStaticTextContent(value);
    RelinkContents();
}

std::shared_ptr<const VX_TextOutline> VX_Barcode::LayOut() const
{
    // The symbol is not text: its outline stays the frame until the bar-code engine draws it.
    return nullptr;
}

VX_Rect VX_Barcode::GetLocalFrame() const
{
    const double elements = static_cast<double>(std::max<qsizetype>(GetTextContent().size(), 1));
    return VX_Rect(0.0, elements * (m_barcode.m_wideWidth + m_barcode.m_narrowWidth), 0.0,
                   m_barcode.m_height);
}

std::unique_ptr<VX_Entity> VX_Barcode::Clone() const
{
    return std::make_unique<VX_Barcode>(*this);
}

int VX_Barcode::GetType() const
{
    return EntityType::Barcode;
}

// --- file form ---

void VX_Barcode::SaveText(VX_Archive& ar) const
{
    VX_Text::SaveText(ar);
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
        return VX_Text::ReadTextField(key, fields, ar);
    }
    return true;
}

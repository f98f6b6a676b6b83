#pragma once
// VX_Barcode (type 12): a bar code or two-dimensional code. Its value is the text content of
// VX_Text (static or variable) and its readable text uses the text's font record. It holds the
// bar-code record, the dot-marking record of two-dimensional codes and the symbology options.
// Its outline is the bar-code engine's symbol (closed outlines of the dark area, so a fill
// makes it solid) followed by the readable text laid out by the text engine. A value the
// symbology refuses leaves an empty outline (the dotted frame, nothing marked) and the reason.

#include "VX_Text.h"

#include <cstdint>

struct VX_BarcodeSymbol;
struct VX_BarcodeOptions;

/// The bar-code record.
struct tagVXLOGBARCODE
{
    std::uint8_t m_codeType = 0;     ///< index into the library's symbologies
    std::uint8_t m_readableText = 0; ///< 0 none, 1 top, 2 bottom
    int m_reverseOffsetOn = 0;
    int m_keepSize = 0;
    int m_units = 1;
    double m_height = 8.0;         ///< mm
    double m_wideWidth = 1.0;      ///< mm
    double m_narrowWidth = 0.5;    ///< mm
    double m_quietZoneWidth = 1.0; ///< mm
    double m_symbolGap = 0.5;      ///< gap between code and text, mm
    double m_textOffsetX = 0.0;    ///< mm
    double m_textOffsetY = 0.0;    ///< mm
    double m_reverseOffset = 1.0;  ///< mm

    bool operator==(const tagVXLOGBARCODE&) const = default;
};

/// How a two-dimensional code is marked as dots, rectangles or ellipses.
struct tagLogBarMarkType
{
    std::uint8_t m_shape = 0;     ///< 0 dot, 1 rectangle, 2 ellipse
    std::uint8_t m_jumpOrder = 0; ///< 0 sequential, 1 skip points
    int m_laserOnTime = 10;       ///< µs
    int m_circleSegments = 16;
    double m_margin = 0.05;     ///< mm
    double m_dotSpacing = 0.05; ///< mm
    /// A two-dimensional code is marked module by module in the shape above instead of by its
    /// outline; off for a new code and for a file without the field.
    std::uint8_t m_moduleMarking = 0;

    bool operator==(const tagLogBarMarkType&) const = default;
};

/// Options of one-dimensional codes.
struct tagBarcode1DData
{
    int m_checkDigit = 0;

    bool operator==(const tagBarcode1DData&) const = default;
};

/// Options of PDF417 codes.
struct tagPDF417Data
{
    int m_rows = 3;
    int m_columns = 3;
    int m_reserved1 = 0; ///< two fields no dialog shows; kept as read
    int m_reserved2 = 0;
    int m_errorLevel = 2; ///< 0..8

    bool operator==(const tagPDF417Data&) const = default;
};

/// Options of QR codes.
struct tagQRData
{
    int m_version = 0;    ///< list position: 0 is version 1
    int m_errorLevel = 1; ///< 0 L, 1 M, 2 Q, 3 H

    bool operator==(const tagQRData&) const = default;
};

/// Options of DataMatrix codes.
struct tagDATAMATRIXData
{
    int m_mode = 6; ///< list position: Ascii, C40, Text, X12, Edifact, Base256, AutoBest
    int m_size = 0; ///< list position: 0 SquareAuto, 1 RectAuto, then the fixed sizes

    bool operator==(const tagDATAMATRIXData&) const = default;
};

/// The options of one family of symbologies as a property object: kind 1 one-dimensional,
/// 2 PDF417, 3 QR, 4 DataMatrix (both DataMatrix types). A bar code hands out the one of its
/// code type and takes any kind back into that family's record.
class VX_VariableBarcode
{
public:
    virtual ~VX_VariableBarcode() = default;
    virtual int GetKind() const = 0;
};

template <int Kind, class Data> class VX_BarcodeFamily final : public VX_VariableBarcode
{
public:
    static constexpr int kKind = Kind;
    explicit VX_BarcodeFamily(const Data& data = Data()) : m_data(data) {}
    int GetKind() const override { return Kind; }
    void GetData(Data& data) const { data = m_data; }
    void SetData(const Data& data) { m_data = data; }

private:
    Data m_data;
};

using VX_Barcode1D = VX_BarcodeFamily<1, tagBarcode1DData>;
using VX_PDF417 = VX_BarcodeFamily<2, tagPDF417Data>;
using VX_QR = VX_BarcodeFamily<3, tagQRData>;
using VX_DATAMATRIX = VX_BarcodeFamily<4, tagDATAMATRIXData>;

class VX_Barcode final : public VX_Text
{
public:
    VX_Barcode();
    VX_Barcode(const tagVXLOGFONT& font, const tagVXLOGBARCODE& barcode, const VX_Point& position,
               const QString& value);
    VX_Barcode(const VX_Barcode& other) = default;

    /// The value, the bar-code record and the readable text's font.
    void GetBarcodeProperty(QString& value, tagVXLOGBARCODE& barcode, tagVXLOGFONT& font) const;
    void SetBarcodeProperty(const QString& value, const tagVXLOGBARCODE& barcode, const tagVXLOGFONT& font);
    void GetMarkType(tagLogBarMarkType& markType) const { markType = m_markType; }
    void SetMarkType(const tagLogBarMarkType& markType);

    /// Why the value could not be encoded; empty while the symbol is valid.
    const QString& GetEncodeError() const { return m_encodeError; }
    /// The kind of the reason above, for the interface to word (0 none; VX_BarcodeFault).
    int GetEncodeFault() const { return m_encodeFault; }
    /// The name of the code's type ("EAN-13"); empty for a type of no name.
    QString GetCodeTypeName() const;
    /// The symbol's frame (the code with its quiet zones) placed in world coordinates.
    VX_Polyline GetSymbolFrame() const;
    /// A two-dimensional code marked as dots: the path then holds only the readable text.
    bool IsBarcodeMarkPoint() const;
    /// Dot mode: per dark module one polyline of dots (world coordinates) and the dot time in µs.
    /// False (nothing given) outside dot mode or when the dots are refused (the reason logged).
    bool GetEntityPoints(VX_PolylineList& lists, int& dotTime) const;

    /// The options of each family of symbologies (the code type says which one applies).
    const tagBarcode1DData& GetBarcode1DData() const { return m_barcode1D; }
    void SetBarcode1DData(const tagBarcode1DData& data);
    const tagPDF417Data& GetPDF417Data() const { return m_pdf417; }
    void SetPDF417Data(const tagPDF417Data& data);
    const tagQRData& GetQRData() const { return m_qr; }
    void SetQRData(const tagQRData& data);
    const tagDATAMATRIXData& GetDataMatrixData() const { return m_dataMatrix; }
    void SetDataMatrixData(const tagDATAMATRIXData& data);

    /// The property object of the code type's family, owned by the caller.
    std::unique_ptr<VX_VariableBarcode> GetVariableBarcodeProperty() const;
    /// Takes the object's record into its family's options (whatever the code type now is).
    void SetVariableBarcodeProperty(const VX_VariableBarcode& property);

    using VX_Text::GetEntityPath;
    void GetEntityPath(VX_PolylineList& list, double chord) const override;

    std::unique_ptr<VX_Entity> Clone() const override;
    void CopyFrom(const VX_Entity& source) override { VX_AssignSameKind(*this, source); }
    int GetType() const override;
    void SaveText(VX_Archive& ar) const override;
    void CalculateBorder() override;
    void DrawWithOffset(QPainter* dc, const CVXZoom& zoom, const VX_LayerManager* layers, double dx,
                        double dy, double dz, int mode) const override;

protected:
    std::shared_ptr<const VX_TextOutline> LayOut() const override;
    VX_Rect GetLocalFrame() const override;
    bool ReadTextField(std::string_view key, VX_FieldReader& fields, VX_Archive& ar) override;

private:
    /// The engine's options of the stored records.
    VX_BarcodeOptions GetOptions() const;

    tagVXLOGBARCODE m_barcode;
    tagLogBarMarkType m_markType;
    tagBarcode1DData m_barcode1D;
    tagPDF417Data m_pdf417;
    tagQRData m_qr;
    tagDATAMATRIXData m_dataMatrix;
    // Laid out with the outline (LayOut is const): the reason of a refused value, the module
    // geometry for dot mode and how many of the outline's paths belong to the symbol.
    mutable QString m_encodeError;
    mutable int m_encodeFault = 0;
    mutable std::shared_ptr<const VX_BarcodeSymbol> m_symbol;
    mutable std::size_t m_symbolPaths = 0;
};

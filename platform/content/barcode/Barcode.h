#pragma once
// The bar-code engine: stateless functions from a code type, a value and options to the symbol's
// geometry in millimetres (closed module and bar outlines, the module grid, the readable text's
// string and box) and to the dot or shape lists of a two-dimensional code marked module by module.
// Encoding is zint's, except plain DataMatrix which is libdmtx's (its encodation schemes and size
// requests). Nothing here keeps state; every function is safe from any thread. Input that a
// symbology cannot encode gives an error text (the encoder's reason), never a partial symbol.

#include "VX_Polyline.h"
#include "VX_Rect.h"

#include <QString>

#include <cstdint>
#include <vector>

/// The code types as stored in job files: the numbers never change.
enum class VX_BarcodeType : int
{
    EanAddOn2 = 0,
    EanAddOn5 = 1,
    Code11 = 2,
    Code128 = 3,
    Code128A = 4,
    Code128B = 5,
    Code128C = 6,
    Iata2of5 = 7,
    Code39 = 8,
    Code39FullAscii = 9,
    Code93 = 10,
    Gs1_128 = 11,
    Ean13 = 12,
    Ean8 = 13,
    Interleaved2of5 = 14,
    Industrial2of5 = 15,
    Isbn = 16,
    Matrix2of5 = 17,
    MsiPlessey = 18,
    Postnet = 19,
    Codabar = 20,
    UpcA = 21,
    UpcE = 22,
    QrCode = 23,
    Pdf417 = 24,
    DataMatrix = 25,
    Gs1DataMatrix = 26,
};

/// Number of code types (code types are 0 … count − 1).
int GetSupportBarcodeCount();
/// The symbology's name; empty for a code type out of range.
QString GetBarcodeName(int codeType);
/// Code types 0 … 22 are one-dimensional; false for two-dimensional and out-of-range types.
bool IsBarcode1D(int codeType);

/// Everything that decides a symbol besides its value. Lengths in millimetres.
struct VX_BarcodeOptions
{
    int m_codeType = 0;
    int m_readableText = 0;        ///< 0 none, 1 over the code, 2 under it
    double m_height = 8.0;         ///< 1-D bar height
    double m_wideWidth = 1.0;      ///< 1-D wide element, for the symbologies with a wide/narrow ratio
    double m_narrowWidth = 0.5;    ///< 1-D module; 2-D module side is narrow width × units
    int m_units = 1;               ///< 2-D only
    double m_quietZoneWidth = 1.0; ///< 1-D only: unmarked margin left and right inside the frame
    double m_symbolGap = 0.5;      ///< between the code and its readable text
    double m_textOffsetX = 0.0;
    double m_textOffsetY = 0.0;
    double m_textHeight = 5.0;    ///< height of the readable text's box (the font's height)
    bool m_reverse = false;       ///< 1-D only: mark the spaces and a border instead of the bars
    double m_reverseOffset = 1.0; ///< how far the reverse border reaches beyond the frame

    bool m_checkDigit = false; ///< 1-D: add the symbology's optional check digit

    int m_pdf417Rows = 3;       ///< 3 … 90; the encoder adds rows when the value needs them
    int m_pdf417Columns = 3;    ///< 3 … 30 data columns
    int m_pdf417ErrorLevel = 2; ///< 0 … 8

    int m_qrVersion = 0;    ///< list position 0 … 39: version 1 … 40, always forced
    int m_qrErrorLevel = 1; ///< 0 L, 1 M, 2 Q, 3 H

    int m_dataMatrixMode = 6; ///< Ascii, C40, Text, X12, Edifact, Base256, AutoBest (0 … 6)
    int m_dataMatrixSize = 0; ///< 0 SquareAuto, 1 RectAuto, 2 … 25 the squares 10x10 … 144x144,
                              ///< 26 … 31 the rectangles 8x18, 8x32, 12x26, 12x36, 16x36, 16x48
};

/// An encoded symbol. Coordinates in millimetres, y up; the frame's lower-left corner is (0, 0).
struct VX_BarcodeSymbol
{
    bool m_oneDimensional = false;

    /// Closed outlines of the dark area: outer boundaries counter-clockwise, holes clockwise, so
    /// an even-odd fill marks exactly the dark modules. Reversed 1-D codes: the frame grown by
    /// the reverse offset (counter-clockwise) with the bars as clockwise holes.
    VX_PolylineList m_outline;
    /// The code with its quiet zones (the reverse border and the readable text lie outside).
    VX_Rect m_frame;

    /// The module grid, row 0 at the top. A 1-D code has one row (POSTNET two: the tall parts
    /// over the full bars); its columns are as wide as their element asks.
    int m_rows = 0;
    int m_columns = 0;
    std::vector<std::uint8_t> m_dark; ///< m_rows × m_columns, row by row; 1 dark
    std::vector<double> m_columnX;    ///< m_columns + 1 column edges, left to right
    std::vector<double> m_rowY;       ///< m_rows + 1 row edges, top to bottom

    /// Readable text: the encoder's text (check digits included), or the value where the
    /// encoder shows none; empty when the options ask for no text. The text engine fits the
    /// string into the box (centred over or under the code, moved by the text offsets).
    QString m_text;
    VX_Rect m_textBox;

    bool IsDark(int row, int column) const { return m_dark[std::size_t(row) * m_columns + column] != 0; }
    VX_Rect ModuleRect(int row, int column) const
    {
        return {m_columnX[column], m_columnX[column + 1], m_rowY[row + 1], m_rowY[row]};
    }
};

/// What kind of reason a code could not be made for; the interface words it in its language
/// (the error text is the encoder's own, in English, for the log).
enum class VX_BarcodeFault
{
    None,
    Setting,      ///< a setting of the code out of range
    Empty,        ///< no value
    TooLong,      ///< the value is too long for the code
    InvalidData,  ///< a character or a length the code cannot take
    InvalidCheck, ///< the typed check digit is wrong
    Encoder,      ///< any other refusal of the encoder
};

/// A symbol, or the reason it could not be made (then the symbol is empty).
struct VX_BarcodeResult
{
    VX_BarcodeSymbol m_symbol;
    QString m_error;
    VX_BarcodeFault m_fault = VX_BarcodeFault::None;

    bool IsValid() const { return m_error.isEmpty(); }
};

/// Encodes `value` with the options. The value's text is given to the encoder as UTF-8; GS1
/// types take the bracket form "[01]…".
VX_BarcodeResult MakeBarcodeSymbol(const VX_BarcodeOptions& options, const QString& value);

/// How a two-dimensional code is marked module by module.
struct VX_BarcodeMarkShape
{
    int m_shape = 0;            ///< 0 dots, 1 rectangles, 2 circles
    int m_jumpOrder = 0;        ///< 0 row by row alternating; 1 every second module, then the rest
    int m_circleSegments = 16;  ///< shape 2: segments of a circle, at least 3
    double m_margin = 0.05;     ///< inset of each module, mm
    double m_dotSpacing = 0.05; ///< shape 0: distance of the dots in a module's grid, mm
};

/// The largest number of dots a code may be marked with.
constexpr long long VX_BarcodeMaxDots = 10'000'000;

/// Per dark module, in marking order: shape 0 one polyline holding the module's dots (each
/// point one dot, row by row alternating inside the module; a single centre dot when the
/// spacing is 0 or the inset module is smaller than one spacing); shape 1 the inset square and
/// shape 2 the inscribed circle, closed. Errors: a one-dimensional symbol, values out of range,
/// a margin that leaves nothing of a module (shapes 1 and 2), more than VX_BarcodeMaxDots dots.
struct VX_BarcodeMarkResult
{
    VX_PolylineList m_paths;
    QString m_error;

    bool IsValid() const { return m_error.isEmpty(); }
};

VX_BarcodeMarkResult MakeBarcodeMarkPaths(const VX_BarcodeSymbol& symbol, const VX_BarcodeMarkShape& shape);

/*
 * Turns a value and its options into a bar-code symbol measured in millimetres, and a
 * two-dimensional symbol into marking paths. MakeBarcodeSymbol checks the options and the value,
 * then has EncodeDmtx (plain DataMatrix) or EncodeZint (the other types) fill a Grid of dark
 * modules; LayOut scales the grid and uses TraceBoundaries to draw its outlines.
 * MakeBarcodeMarkPaths works afterwards on the finished symbol, module by module. No state is kept
 * between calls. The helpers return errors as text, with an empty string for success.
 */
#include "Barcode.h"

#include <dmtx.h>
#include <zint.h>

#include <QByteArray>

#include <array>
#include <cmath>
#include <memory>

namespace {

constexpr int kTypeCount = 27;
// Type numbers below this are one-dimensional; it has to stay the index of QR Code in kTypes.
constexpr int kFirst2D = 23;
// Far beyond any code's capacity; keeps the encoders from ever seeing absurd input.
constexpr int kMaxValueBytes = 4096;
constexpr double kMaxLength = 10000.0; // mm

struct TypeInfo
{
    const char* name;
    int zint;        ///< zint symbology (plain DataMatrix is libdmtx's and has 0)
    bool wideNarrow; ///< elements wider than one module take the wide width
    int checkOn;     ///< zint option_2 with and without the optional check digit; -1 none
    int checkOff;
};

// Indexed by the type number, so the rows must keep the order of VX_BarcodeType, with the
// one-dimensional types first.
const std::array<TypeInfo, kTypeCount> kTypes = {{
    {"EAN add-on 2", BARCODE_EANX, false, -1, -1},
    {"EAN add-on 5", BARCODE_EANX, false, -1, -1},
    {"Code 11", BARCODE_CODE11, true, 1, 2},
    {"Code 128", BARCODE_CODE128, false, -1, -1},
    {"Code 128 A", BARCODE_CODE128, false, -1, -1},
    {"Code 128 B", BARCODE_CODE128B, false, -1, -1},
    {"Code 128 C", BARCODE_CODE128, false, -1, -1},
    {"IATA 2 of 5", BARCODE_C25IATA, true, 1, 0},
    {"Code 39", BARCODE_CODE39, true, 1, 0},
    {"Code 39 full ASCII", BARCODE_EXCODE39, true, 1, 0},
    {"Code 93", BARCODE_CODE93, false, -1, -1},
    {"GS1-128", BARCODE_GS1_128, false, -1, -1},
    {"EAN-13", BARCODE_EANX, false, -1, -1},
    {"EAN-8", BARCODE_EANX, false, -1, -1},
    {"Interleaved 2 of 5", BARCODE_C25INTER, true, 1, 0},
    {"Industrial 2 of 5", BARCODE_C25IND, true, 1, 0},
    {"ISBN", BARCODE_ISBNX, false, -1, -1},
    {"Matrix 2 of 5", BARCODE_C25STANDARD, true, 1, 0},
    {"MSI Plessey", BARCODE_MSI_PLESSEY, true, 1, 0},
    {"POSTNET", BARCODE_POSTNET, false, -1, -1},
    {"Codabar", BARCODE_CODABAR, true, 1, 0},
    {"UPC-A", BARCODE_UPCA, false, -1, -1},
    {"UPC-E", BARCODE_UPCE, false, -1, -1},
    {"QR Code", BARCODE_QRCODE, false, -1, -1},
    {"PDF417", BARCODE_PDF417, false, -1, -1},
    {"DataMatrix", 0, false, -1, -1},
    {"GS1 DataMatrix", BARCODE_DATAMATRIX, false, -1, -1},
}};

// Follows the order of libdmtx's scheme numbers, so EncodeDmtx passes positions 0 to 5 on
// unchanged; only position 6 is translated.
const char* const kDataMatrixModes[] = {"Ascii", "C40", "Text", "X12", "Edifact", "Base256", "AutoBest"};
constexpr int kDataMatrixSizeCount = 32; // SquareAuto, RectAuto, 24 squares, 6 rectangles

/// The encoder's output before it gets millimetres: the module grid, each row's height in
/// modules, and the human-readable text.
struct Grid
{
    int rows = 0;
    int columns = 0;
    // Stored row by row from the top, at row * columns + column; 1 is dark.
    std::vector<std::uint8_t> dark;
    std::vector<double> rowWeight;
    QString text;
};

// NaN and infinity count as out of range.
bool InRange(double v, double lo, double hi)
{
    return std::isfinite(v) && v >= lo && v <= hi;
}

// Accepts ASCII digits only, so digits of other scripts are refused. An empty string passes;
// MakeBarcodeSymbol has turned that away before.
bool AllDigits(const QString& s)
{
    for (QChar c : s) {
        if (c < u'0' || c > u'9') {
            return false;
        }
    }
    return true;
}

// Returns the first fault found, or an empty string. Settings of other code families are not
// looked at, so a bad PDF417 row count does not stop a QR code. The type must already be in range,
// because it indexes kTypes.
QString CheckOptions(const VX_BarcodeOptions& o, bool oneD)
{
    if (!InRange(o.m_narrowWidth, 1e-6, 1000.0)) {
        return QStringLiteral("The narrow width must be above 0 and at most 1000 mm");
    }
    if (o.m_readableText < 0 || o.m_readableText > 2) {
        return QStringLiteral("The readable-text position must be none, top or bottom");
    }
    // The gap and the offsets may be negative, which moves the text the other way; the text height
    // may not.
    if (!InRange(o.m_symbolGap, -kMaxLength, kMaxLength) ||
        !InRange(o.m_textOffsetX, -kMaxLength, kMaxLength) ||
        !InRange(o.m_textOffsetY, -kMaxLength, kMaxLength) || !InRange(o.m_textHeight, 0.0, kMaxLength)) {
        return QStringLiteral("A readable-text distance is out of range");
    }
    if (oneD) {
        if (!InRange(o.m_height, 1e-6, kMaxLength)) {
            return QStringLiteral("The height must be above 0 and at most 10000 mm");
        }
        // Types without wide elements ignore the wide width, so a bad value there is no error.
        if (kTypes[o.m_codeType].wideNarrow && !InRange(o.m_wideWidth, 1e-6, 1000.0)) {
            return QStringLiteral("The wide width must be above 0 and at most 1000 mm");
        }
        if (!InRange(o.m_quietZoneWidth, 0.0, kMaxLength)) {
            return QStringLiteral("The quiet zone must be 0 to 10000 mm");
        }
        if (o.m_reverse && !InRange(o.m_reverseOffset, 0.0, 1000.0)) {
            return QStringLiteral("The reverse offset must be 0 to 1000 mm");
        }
        return {};
    }
    if (o.m_units < 1 || o.m_units > 1000) {
        return QStringLiteral("The units must be 1 to 1000");
    }
    switch (static_cast<VX_BarcodeType>(o.m_codeType)) {
    case VX_BarcodeType::QrCode:
        // Stored from zero: 0 to 39 stand for versions 1 to 40, and EncodeZint adds the one.
        if (o.m_qrVersion < 0 || o.m_qrVersion > 39) {
            return QStringLiteral("The QR version must be 1 to 40");
        }
        if (o.m_qrErrorLevel < 0 || o.m_qrErrorLevel > 3) {
            return QStringLiteral("The QR error level must be L, M, Q or H");
        }
        break;
    case VX_BarcodeType::Pdf417:
        if (o.m_pdf417Rows < 3 || o.m_pdf417Rows > 90) {
            return QStringLiteral("PDF417 rows must be 3 to 90");
        }
        if (o.m_pdf417Columns < 3 || o.m_pdf417Columns > 30) {
            return QStringLiteral("PDF417 columns must be 3 to 30");
        }
        if (o.m_pdf417ErrorLevel < 0 || o.m_pdf417ErrorLevel > 8) {
            return QStringLiteral("The PDF417 error level must be 0 to 8");
        }
        break;
    // Both DataMatrix types come here. The GS1 one uses only the size, but its mode has to be
    // valid as well.
    default:
        if (o.m_dataMatrixSize < 0 || o.m_dataMatrixSize >= kDataMatrixSizeCount) {
            return QStringLiteral("The DataMatrix size is not one of the list");
        }
        if (o.m_dataMatrixMode < 0 || o.m_dataMatrixMode > 6) {
            return QStringLiteral("The DataMatrix mode is not one of the list");
        }
        break;
    }
    return {};
}

// Gives the size's name for error texts. After the two automatic entries the positions are
// libdmtx's size indexes shifted by two, so position 2 is index 0, the 10x10 symbol.
QString DataMatrixSizeName(int position)
{
    if (position == 0) {
        return QStringLiteral("SquareAuto");
    }
    if (position == 1) {
        return QStringLiteral("RectAuto");
    }
    const int sizeIdx = position - 2;
    return QStringLiteral("%1x%2")
        .arg(dmtxGetSymbolAttribute(DmtxSymAttribSymbolRows, sizeIdx))
        .arg(dmtxGetSymbolAttribute(DmtxSymAttribSymbolCols, sizeIdx));
}

/// Checks the value where zint would quietly make another symbol of it (an EAN-8 of seven
/// digits given as EAN-13, an add-on 2 of two digits given as add-on 5) or cannot force what
/// the type promises (Code 128 subsets A and C); picks the zint variant that checks a typed
/// check digit. Returns the error, or fills the value and symbology to encode.
QString PrepareZintValue(VX_BarcodeType type, const QString& value, QString& prepared, int& symbology)
{
    // Both results are set before the tests, so a type without a case below goes to zint with its
    // value unchanged.
    prepared = value;
    symbology = kTypes[static_cast<int>(type)].zint;
    const qsizetype n = value.size();
    auto digits = [&](qsizetype lo, qsizetype hi, const char* what) -> QString {
        if (!AllDigits(value) || n < lo || n > hi) {
            return QString::fromLatin1(what);
        }
        return {};
    };
    switch (type) {
    case VX_BarcodeType::EanAddOn2:
        if (QString e = digits(1, 2, "An EAN add-on 2 takes one or two digits"); !e.isEmpty()) {
            return e;
        }
        // The length tells zint which add-on is meant, so a single digit is padded on the left: 7
        // becomes 07.
        prepared = value.rightJustified(2, u'0');
        break;
    case VX_BarcodeType::EanAddOn5:
        if (QString e = digits(1, 5, "An EAN add-on 5 takes one to five digits"); !e.isEmpty()) {
            return e;
        }
        // Here 12 becomes 00012; left at two digits it would come out as an add-on 2.
        prepared = value.rightJustified(5, u'0');
        break;
    case VX_BarcodeType::Ean13:
        if (QString e = digits(12, 13, "EAN-13 takes 12 digits, or 13 with the check digit"); !e.isEmpty()) {
            return e;
        }
        // A thirteenth digit is taken as a check digit, which the checking variant compares with
        // its own; with 12 digits zint works it out.
        symbology = n == 13 ? BARCODE_EANX_CHK : BARCODE_EANX;
        break;
    case VX_BarcodeType::Ean8:
        if (QString e = digits(7, 8, "EAN-8 takes 7 digits, or 8 with the check digit"); !e.isEmpty()) {
            return e;
        }
        symbology = n == 8 ? BARCODE_EANX_CHK : BARCODE_EANX;
        break;
    case VX_BarcodeType::UpcA:
        if (QString e = digits(11, 12, "UPC-A takes 11 digits, or 12 with the check digit"); !e.isEmpty()) {
            return e;
        }
        symbology = n == 12 ? BARCODE_UPCA_CHK : BARCODE_UPCA;
        break;
    case VX_BarcodeType::UpcE:
        if (QString e = digits(6, 8, "UPC-E takes 6 or 7 digits, or 8 with the check digit"); !e.isEmpty()) {
            return e;
        }
        symbology = n == 8 ? BARCODE_UPCE_CHK : BARCODE_UPCE;
        break;
    case VX_BarcodeType::Code128A:
        for (QChar c : value) {
            if (c.unicode() > 95) {
                return QStringLiteral("Code 128 A takes ASCII characters 0 to 95 only (no lower case)");
            }
        }
        break;
    case VX_BarcodeType::Code128C:
        // Subset C packs digits in pairs, so 1234 fits and 123 leaves one digit over.
        if (!AllDigits(value) || n % 2 != 0) {
            return QStringLiteral("Code 128 C takes an even number of digits");
        }
        break;
    default:
        break;
    }
    return {};
}

// Encodes the types other than plain DataMatrix. It returns an empty string with grid filled, or
// an error text with fault set. The fault starts as Encoder and means something only together with
// an error text, so returns that fit it do not set it again.
QString EncodeZint(const VX_BarcodeOptions& o, const QString& value, Grid& grid, VX_BarcodeFault& fault)
{
    const auto type = static_cast<VX_BarcodeType>(o.m_codeType);
    const TypeInfo& info = kTypes[o.m_codeType];
    QString prepared;
    int symbology = 0;
    fault = VX_BarcodeFault::Encoder;
    if (QString e = PrepareZintValue(type, value, prepared, symbology); !e.isEmpty()) {
        fault = VX_BarcodeFault::InvalidData;
        return e;
    }
    const QByteArray data = prepared.toUtf8();

    // The deleter frees the zint symbol on each way out, the error returns included.
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> s(ZBarcode_Create(), &ZBarcode_Delete);
    if (!s) {
        return QStringLiteral("Out of memory");
    }
    s->symbology = symbology;
    const bool gs1 = type == VX_BarcodeType::Gs1_128 || type == VX_BarcodeType::Gs1DataMatrix;
    // In GS1 mode zint reads application identifiers from the value; otherwise it takes the bytes
    // as UTF-8, which is what toUtf8 produced.
    s->input_mode = gs1 ? GS1_MODE : UNICODE_MODE;
    s->show_hrt = 1;
    // A checkOn of -1 leaves option_2 at zint's default, unless the switch below uses it for a
    // version, a column count or a size.
    if (info.checkOn >= 0) {
        s->option_2 = o.m_checkDigit ? info.checkOn : info.checkOff;
    }
    switch (type) {
    case VX_BarcodeType::QrCode:
        // Levels are stored as 0 to 3 for L, M, Q and H, while zint counts them from 1 to 4.
        s->option_1 = o.m_qrErrorLevel + 1;
        s->option_2 = o.m_qrVersion + 1;
        break;
    case VX_BarcodeType::Pdf417:
        s->option_1 = o.m_pdf417ErrorLevel;
        s->option_2 = o.m_pdf417Columns;
        s->option_3 = o.m_pdf417Rows;
        break;
    case VX_BarcodeType::Gs1DataMatrix:
        // zint's sizes follow the list after its two automatic entries; its own automatic size
        // considers rectangles too, which is what RectAuto means here.
        if (o.m_dataMatrixSize == 0) {
            s->option_3 = DM_SQUARE;
        } else if (o.m_dataMatrixSize >= 2) {
            // Position 2, the first fixed size, becomes zint's size 1.
            s->option_2 = o.m_dataMatrixSize - 1;
        }
        break;
    default:
        break;
    }

    const int rc = ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(data.constData()),
                                   static_cast<int>(data.size()));
    // Codes below ZINT_ERROR are warnings: the symbol was still made, and it is used.
    if (rc >= ZINT_ERROR) {
        fault = rc == ZINT_ERROR_TOO_LONG         ? VX_BarcodeFault::TooLong
                : rc == ZINT_ERROR_INVALID_DATA   ? VX_BarcodeFault::InvalidData
                : rc == ZINT_ERROR_INVALID_CHECK  ? VX_BarcodeFault::InvalidCheck
                : rc == ZINT_ERROR_INVALID_OPTION ? VX_BarcodeFault::Setting
                                                  : VX_BarcodeFault::Encoder;
        return QString::fromLatin1(s->errtxt);
    }
    // The upper limits are those of zint's encoded_data, 200 rows of 144 bytes with eight columns
    // to a byte, so the loops below stay inside it.
    if (s->rows < 1 || s->width < 1 || s->rows > 200 || s->width > 144 * 8) {
        return QStringLiteral("The encoder gave no symbol");
    }
    grid.rows = s->rows;
    grid.columns = s->width;
    grid.dark.assign(std::size_t(grid.rows) * grid.columns, 0);
    grid.rowWeight.assign(grid.rows, 1.0);
    double fixedRows = 0.0;
    int freeRows = 0;
    for (int r = 0; r < grid.rows; ++r) {
        for (int c = 0; c < grid.columns; ++c) {
            // The lowest bit is the leftmost column of its byte: column 10 is bit 2 of byte 1.
            grid.dark[std::size_t(r) * grid.columns + c] = (s->encoded_data[r][c >> 3] >> (c & 7)) & 1;
        }
        if (s->row_height[r] > 0.0f) {
            grid.rowWeight[r] = s->row_height[r];
            fixedRows += s->row_height[r];
        } else {
            ++freeRows;
        }
    }
    // Rows zint leaves unsized share what remains of its symbol height (PDF417's rows).
    if (freeRows > 0) {
        // A symbol height of 30 with ten unsized rows and no sized ones gives each a share of 3. A
        // share that is not positive is replaced by 1, which keeps the weights above zero for
        // LayOut's division.
        const double share = (s->height - fixedRows) / freeRows;
        for (int r = 0; r < grid.rows; ++r) {
            if (s->row_height[r] <= 0.0f) {
                grid.rowWeight[r] = share > 0.0 ? share : 1.0;
            }
        }
    }
    grid.text = QString::fromUtf8(reinterpret_cast<const char*>(s->text));
    return {};
}

// Follows the same contract as EncodeZint, for plain DataMatrix. It leaves grid.text empty, so
// LayOut shows the value itself as readable text.
QString EncodeDmtx(const VX_BarcodeOptions& o, const QString& value, Grid& grid, VX_BarcodeFault& fault)
{
    fault = VX_BarcodeFault::Encoder;
    QByteArray data = value.toUtf8();
    // dmtxEncodeDestroy takes the address of the pointer, so a small wrapper serves as the
    // deleter.
    std::unique_ptr<DmtxEncode, void (*)(DmtxEncode*)> enc(dmtxEncodeCreate(),
                                                           [](DmtxEncode* e) { dmtxEncodeDestroy(&e); });
    if (!enc) {
        return QStringLiteral("Out of memory");
    }
    const int scheme = o.m_dataMatrixMode == 6 ? DmtxSchemeAutoBest : o.m_dataMatrixMode;
    // Fixed sizes lose the two automatic entries of the list: position 5 is size index 3.
    const int size = o.m_dataMatrixSize == 0   ? DmtxSymbolSquareAuto
                     : o.m_dataMatrixSize == 1 ? DmtxSymbolRectAuto
                                               : o.m_dataMatrixSize - 2;
    dmtxEncodeSetProp(enc.get(), DmtxPropScheme, scheme);
    dmtxEncodeSetProp(enc.get(), DmtxPropSizeRequest, size);
    // Modules are read from the encoder's message below, not from the image it draws, so the image
    // is kept at one pixel a module with no margin.
    dmtxEncodeSetProp(enc.get(), DmtxPropModuleSize, 1);
    dmtxEncodeSetProp(enc.get(), DmtxPropMarginSize, 0);
    if (dmtxEncodeDataMatrix(enc.get(), static_cast<int>(data.size()),
                             reinterpret_cast<unsigned char*>(data.data())) == DmtxFail) {
        return QStringLiteral("DataMatrix cannot encode the value in mode %1 at size %2: a character the "
                              "mode lacks, or the value is too long for the size")
            .arg(QString::fromLatin1(kDataMatrixModes[o.m_dataMatrixMode]),
                 DataMatrixSizeName(o.m_dataMatrixSize));
    }
    // This is the size libdmtx settled on; with an automatic request it is known only after
    // encoding.
    const int sizeIdx = enc->region.sizeIdx;
    grid.rows = dmtxGetSymbolAttribute(DmtxSymAttribSymbolRows, sizeIdx);
    grid.columns = dmtxGetSymbolAttribute(DmtxSymAttribSymbolCols, sizeIdx);
    if (grid.rows < 1 || grid.columns < 1) {
        return QStringLiteral("The encoder gave no symbol");
    }
    grid.dark.assign(std::size_t(grid.rows) * grid.columns, 0);
    grid.rowWeight.assign(grid.rows, 1.0);
    // libdmtx counts symbol rows from the bottom.
    for (int r = 0; r < grid.rows; ++r) {
        for (int c = 0; c < grid.columns; ++c) {
            // Grid row 0 is the top one, so in a symbol of 10 rows it is read from libdmtx's row
            // 9.
            const int status = dmtxSymbolModuleStatus(enc->message, sizeIdx, grid.rows - 1 - r, c);
            // A module's status carries other flags as well, so only the colour bits decide
            // whether it is dark.
            grid.dark[std::size_t(r) * grid.columns + c] = (status & DmtxModuleOnRGB) ? 1 : 0;
        }
    }
    return {};
}

/// Traces the boundaries of the dark cells on the grid's lattice (vertex i, j with j counted
/// from the bottom): each boundary edge keeps its dark cell on the left, so outer boundaries run
/// counter-clockwise and holes clockwise. Where two dark cells touch only at a corner the trace
/// turns left, keeping them apart. Gives each loop as its corner vertices.
std::vector<std::vector<std::pair<int, int>>> TraceBoundaries(int rows, int columns,
                                                              const std::vector<std::uint8_t>& dark)
{
    struct Edge
    {
        int from;
        int to;
        int dir; // 0 east, 1 north, 2 west, 3 south
    };
    // A row of n cells has n + 1 vertices. With 3 columns the stride is 4, and vertex (2, 1) gets
    // number 6; the corners are decoded from that number at the end.
    const int stride = columns + 1;
    auto vid = [stride](int i, int j) { return j * stride + i; };
    auto isDark = [&](int r, int c) {
        // Cells outside the grid count as light, so dark cells on its rim get a boundary there.
        return r >= 0 && r < rows && c >= 0 && c < columns && dark[std::size_t(r) * columns + c] != 0;
    };
    std::vector<Edge> edges;
    edges.reserve(dark.size() * 2);
    // Edges leaving each vertex, by index, with -1 for a free slot. Two slots are enough: a second
    // edge leaves a vertex only where two dark cells touch at that corner.
    std::vector<std::array<int, 2>> out(std::size_t(stride) * (rows + 1), {-1, -1});
    auto add = [&](int a, int b, int dir) {
        auto& slot = out[a];
        (slot[0] < 0 ? slot[0] : slot[1]) = static_cast<int>(edges.size());
        edges.push_back({a, b, dir});
    };
    for (int r = 0; r < rows; ++r) {
        const int b = rows - 1 - r;
        for (int c = 0; c < columns; ++c) {
            if (!isDark(r, c)) {
                continue;
            }
            // A side gets an edge only where the neighbour is light, so adjoining dark cells merge
            // into one outline.
            if (!isDark(r + 1, c)) {
                add(vid(c, b), vid(c + 1, b), 0);
            }
            if (!isDark(r, c + 1)) {
                add(vid(c + 1, b), vid(c + 1, b + 1), 1);
            }
            if (!isDark(r - 1, c)) {
                add(vid(c + 1, b + 1), vid(c, b + 1), 2);
            }
            if (!isDark(r, c - 1)) {
                add(vid(c, b + 1), vid(c, b), 3);
            }
        }
    }
    auto next = [&](const Edge& e) {
        const auto& slot = out[e.to];
        if (slot[1] < 0) {
            return slot[0];
        }
        // A left turn is the next direction modulo 4, so south (3) is followed by east (0). If the
        // second slot is not the left turn, the first one is.
        return edges[slot[1]].dir == (e.dir + 1) % 4 ? slot[1] : slot[0];
    };

    std::vector<std::vector<std::pair<int, int>>> loops;
    std::vector<bool> used(edges.size(), false);
    std::vector<int> cycle;
    for (std::size_t start = 0; start < edges.size(); ++start) {
        if (used[start]) {
            continue;
        }
        cycle.clear();
        // As many edges enter a vertex as leave it, so the walk comes back to its starting edge,
        // where the used mark ends it.
        for (int e = static_cast<int>(start); e >= 0 && !used[e]; e = next(edges[e])) {
            used[e] = true;
            cycle.push_back(e);
        }
        std::vector<std::pair<int, int>> corners;
        for (std::size_t k = 0; k < cycle.size(); ++k) {
            const Edge& e = edges[cycle[k]];
            // Adding the size before taking the modulo makes the first edge compare with the last
            // one, so the starting vertex is kept only if it is a corner.
            const Edge& prev = edges[cycle[(k + cycle.size() - 1) % cycle.size()]];
            // Vertices along a straight side are dropped: a bar of 1 by 5 modules has 12 boundary
            // edges but gives 4 corners.
            if (e.dir != prev.dir) {
                corners.emplace_back(e.from % stride, e.from / stride);
            }
        }
        loops.push_back(std::move(corners));
    }
    return loops;
}

// The corners run counter-clockwise, as TraceBoundaries' outer loops do; LayOut depends on that
// for the border of a reversed code.
VX_Polyline RectLoop(const VX_Rect& r)
{
    VX_Polyline p({{r.xmin, r.ymin}, {r.xmax, r.ymin}, {r.xmax, r.ymax}, {r.xmin, r.ymax}});
    p.Close();
    return p;
}

// Gives the grid its millimetres, with x = 0 at the left end of the quiet zone and y = 0 at the
// bottom of the code. m_columnX and m_rowY hold cell boundaries, one more than there are columns
// or rows, and outline vertices are looked up in them.
void LayOut(const VX_BarcodeOptions& o, const Grid& grid, const QString& value, VX_BarcodeSymbol& sym)
{
    const bool oneD = IsBarcode1D(o.m_codeType);
    sym.m_oneDimensional = oneD;
    sym.m_rows = grid.rows;
    sym.m_columns = grid.columns;
    sym.m_dark = grid.dark;

    // Column widths: 1-D elements are the runs of the columns that are dark in any row.
    sym.m_columnX.assign(grid.columns + 1, 0.0);
    // Two-dimensional codes get no quiet zone. Their module is the narrow width times the units:
    // 0.1 mm and 5 units give 0.5 mm.
    const double quiet = oneD ? o.m_quietZoneWidth : 0.0;
    const double module2D = o.m_narrowWidth * o.m_units;
    std::vector<double> widths(grid.columns, oneD ? o.m_narrowWidth : module2D);
    if (oneD && kTypes[o.m_codeType].wideNarrow) {
        auto anyDark = [&](int c) {
            for (int r = 0; r < grid.rows; ++r) {
                if (grid.dark[std::size_t(r) * grid.columns + c]) {
                    return true;
                }
            }
            return false;
        };
        // Goes from run to run; dark and light runs are treated alike, so spaces get the wide
        // width too.
        for (int c = 0; c < grid.columns;) {
            int end = c + 1;
            while (end < grid.columns && anyDark(end) == anyDark(c)) {
                ++end;
            }
            const int run = end - c;
            for (int k = c; k < end; ++k) {
                // The modules of a run share the wide width, so the element comes out exactly that
                // wide whatever ratio zint used: 3 modules at 0.75 mm get 0.25 mm each.
                widths[k] = run > 1 ? o.m_wideWidth / run : o.m_narrowWidth;
            }
            c = end;
        }
    }
    sym.m_columnX[0] = quiet;
    for (int c = 0; c < grid.columns; ++c) {
        sym.m_columnX[c + 1] = sym.m_columnX[c] + widths[c];
    }
    const double codeWidth = sym.m_columnX.back() - quiet;

    // Row heights: 1-D rows share the bar height in zint's proportion; 2-D rows are modules.
    double weightSum = 0.0;
    for (double w : grid.rowWeight) {
        weightSum += w;
    }
    std::vector<double> heights(grid.rows);
    for (int r = 0; r < grid.rows; ++r) {
        // A height of 10 with row weights 3 and 2 gives rows of 6 and 4.
        heights[r] = oneD ? o.m_height * grid.rowWeight[r] / weightSum : module2D * grid.rowWeight[r];
    }
    double total = 0.0;
    for (double h : heights) {
        total += h;
    }
    // Rows count from the top while y grows upwards, so the boundaries start at the total height
    // and fall.
    sym.m_rowY.assign(grid.rows + 1, total);
    for (int r = 0; r < grid.rows; ++r) {
        sym.m_rowY[r + 1] = sym.m_rowY[r] - heights[r];
    }
    // Repeated subtraction can leave a tiny remainder, so the bottom is set to exactly zero.
    sym.m_rowY.back() = 0.0;
    sym.m_frame = VX_Rect(0.0, codeWidth + 2.0 * quiet, 0.0, total);

    const auto loops = TraceBoundaries(grid.rows, grid.columns, grid.dark);
    const bool reverse = oneD && o.m_reverse;
    if (reverse) {
        // The frame already holds the quiet zone; the reverse offset is added outside it.
        VX_Rect border = sym.m_frame;
        border.Inflate(o.m_reverseOffset);
        sym.m_outline.push_back(RectLoop(border));
    }
    for (const auto& loop : loops) {
        VX_Polyline p;
        p.Points().reserve(loop.size() + 1);
        for (const auto& [i, j] : loop) {
            // The vertex's j counts from the bottom but m_rowY starts at the top, hence rows - j.
            p.AddPoint({sym.m_columnX[i], sym.m_rowY[grid.rows - j]});
        }
        p.Close();
        if (reverse) {
            // Reversed loops run against the border, so the dark elements become holes in the
            // filled frame.
            p.Reverse();
        }
        sym.m_outline.push_back(std::move(p));
    }

    if (o.m_readableText != 0) {
        // zint's text may differ from the value, for example by a check digit it worked out, so it
        // is preferred when there is one.
        sym.m_text = grid.text.isEmpty() ? value : grid.text;
        const double cx = quiet + codeWidth / 2.0 + o.m_textOffsetX;
        // Position 1 is above the code and 2 below it. With a gap of 1, a text height of 3 and no
        // offset, the lower box runs from -4 to -1.
        const double bottom = o.m_readableText == 1 ? total + o.m_symbolGap + o.m_textOffsetY
                                                    : -o.m_symbolGap - o.m_textHeight + o.m_textOffsetY;
        sym.m_textBox = VX_Rect(cx - codeWidth / 2.0, cx + codeWidth / 2.0, bottom, bottom + o.m_textHeight);
    }
}

} // namespace

int GetSupportBarcodeCount()
{
    return kTypeCount;
}

QString GetBarcodeName(int codeType)
{
    if (codeType < 0 || codeType >= kTypeCount) {
        return {};
    }
    return QString::fromLatin1(kTypes[codeType].name);
}

bool IsBarcode1D(int codeType)
{
    // Also false for numbers that are no type at all, so false alone does not mean
    // two-dimensional.
    return codeType >= 0 && codeType < kFirst2D;
}

// The type is checked first because CheckOptions uses it as an index. On failure m_error and
// m_fault are filled and the symbol is left as constructed, so callers have to look at m_error
// before using it.
VX_BarcodeResult MakeBarcodeSymbol(const VX_BarcodeOptions& options, const QString& value)
{
    VX_BarcodeResult result;
    if (options.m_codeType < 0 || options.m_codeType >= kTypeCount) {
        result.m_error = QStringLiteral("Unknown bar-code type %1").arg(options.m_codeType);
        result.m_fault = VX_BarcodeFault::Setting;
        return result;
    }
    const bool oneD = IsBarcode1D(options.m_codeType);
    if (QString e = CheckOptions(options, oneD); !e.isEmpty()) {
        result.m_error = e;
        result.m_fault = VX_BarcodeFault::Setting;
        return result;
    }
    if (value.isEmpty()) {
        result.m_error = QStringLiteral("The bar-code value is empty");
        result.m_fault = VX_BarcodeFault::Empty;
        return result;
    }
    // The limit counts UTF-8 bytes, which is what the encoders get: 2000 characters of three bytes
    // each make 6000 and are refused.
    if (value.toUtf8().size() > kMaxValueBytes) {
        result.m_error = QStringLiteral("The bar-code value is too long");
        result.m_fault = VX_BarcodeFault::TooLong;
        return result;
    }
    Grid grid;
    VX_BarcodeFault fault = VX_BarcodeFault::None;
    const QString error = options.m_codeType == static_cast<int>(VX_BarcodeType::DataMatrix)
                              ? EncodeDmtx(options, value, grid, fault)
                              : EncodeZint(options, value, grid, fault);
    if (!error.isEmpty()) {
        result.m_error = error;
        result.m_fault = fault;
        return result;
    }
    LayOut(options, grid, value, result.m_symbol);
    return result;
}

namespace {

/// Dots along one side of an inset module: as many as the spacing fits, or the centre one.
/// Past the dot limit the count only has to say so (a spacing near zero must not overflow).
long long DotCount(double side, double spacing)
{
    // A spacing of zero is caught before it can become a divisor. A side shorter than the spacing,
    // down to a negative one, still gives one dot.
    if (spacing <= 0.0 || side < spacing) {
        return 1;
    }
    // Both ends of the side get a dot: side 1 at spacing 0.25 gives 4 + 1 = 5. The small addend
    // saves the last dot when the quotient falls just under a whole number.
    const double n = std::floor(side / spacing + 1e-6) + 1.0;
    return n > double(VX_BarcodeMaxDots) ? VX_BarcodeMaxDots + 1 : static_cast<long long>(n);
}

} // namespace

// Returns one path per dark module, in marking order: rows of dots for shape 0, a rectangle for 1
// and a circle's polygon for 2. On failure it returns an error text and no paths.
VX_BarcodeMarkResult MakeBarcodeMarkPaths(const VX_BarcodeSymbol& symbol, const VX_BarcodeMarkShape& shape)
{
    VX_BarcodeMarkResult result;
    if (symbol.m_oneDimensional || symbol.m_rows < 1) {
        result.m_error = QStringLiteral("Only two-dimensional codes are marked module by module");
        return result;
    }
    if (shape.m_shape < 0 || shape.m_shape > 2 || shape.m_jumpOrder < 0 || shape.m_jumpOrder > 1) {
        result.m_error = QStringLiteral("Unknown marking shape or order");
        return result;
    }
    if (!InRange(shape.m_margin, 0.0, kMaxLength) || !InRange(shape.m_dotSpacing, 0.0, kMaxLength)) {
        result.m_error = QStringLiteral("The margin and the dot spacing must be 0 to 10000 mm");
        return result;
    }
    if (shape.m_shape == 2 && (shape.m_circleSegments < 3 || shape.m_circleSegments > 1000)) {
        result.m_error = QStringLiteral("Circle segments must be 3 to 1000");
        return result;
    }

    // Dark modules row by row, alternating direction, so the jumps stay short.
    std::vector<std::pair<int, int>> order;
    for (int r = 0; r < symbol.m_rows; ++r) {
        for (int k = 0; k < symbol.m_columns; ++k) {
            const int c = r % 2 == 0 ? k : symbol.m_columns - 1 - k;
            if (symbol.IsDark(r, c)) {
                order.emplace_back(r, c);
            }
        }
    }
    // Skipping every second module lets each cool before its neighbour is marked.
    if (shape.m_jumpOrder == 1) {
        std::vector<std::pair<int, int>> skipped;
        skipped.reserve(order.size());
        // Even positions of the order go first, then the odd ones: five modules are marked as 0,
        // 2, 4, 1, 3.
        for (std::size_t k = 0; k < order.size(); k += 2) {
            skipped.push_back(order[k]);
        }
        for (std::size_t k = 1; k < order.size(); k += 2) {
            skipped.push_back(order[k]);
        }
        order.swap(skipped);
    }

    // The dots are counted before a path is built, so too fine a spacing is refused before it
    // takes memory. The sum is a double and is tested after each module, so it stops soon after
    // passing the limit.
    if (shape.m_shape == 0) {
        double total = 0.0;
        for (const auto& [r, c] : order) {
            VX_Rect m = symbol.ModuleRect(r, c);
            m.Inflate(-shape.m_margin);
            total +=
                double(DotCount(m.Width(), shape.m_dotSpacing)) * DotCount(m.Height(), shape.m_dotSpacing);
            if (total > double(VX_BarcodeMaxDots)) {
                result.m_error =
                    QStringLiteral("The code would need more than %1 dots; widen the dot spacing")
                        .arg(VX_BarcodeMaxDots);
                return result;
            }
        }
    }

    result.m_paths.reserve(order.size());
    for (const auto& [r, c] : order) {
        VX_Rect m = symbol.ModuleRect(r, c);
        m.Inflate(-shape.m_margin);
        VX_Polyline p;
        if (shape.m_shape == 0) {
            // The total has passed the limit above, so neither count can be larger than
            // VX_BarcodeMaxDots.
            const int nx = static_cast<int>(DotCount(m.Width(), shape.m_dotSpacing));
            const int ny = static_cast<int>(DotCount(m.Height(), shape.m_dotSpacing));
            const VX_Point centre = m.Center();
            // Centres the dots in the module: five at 0.25 start 0.5 left of the middle, and any
            // leftover is split between both sides.
            const double x0 = centre.x - (nx - 1) * shape.m_dotSpacing / 2.0;
            const double y0 = centre.y + (ny - 1) * shape.m_dotSpacing / 2.0;
            std::vector<VX_Point>& pts = p.Points();
            pts.resize(std::size_t(nx) * ny);
            std::size_t at = 0;
            for (int j = 0; j < ny; ++j) {
                for (int k = 0; k < nx; ++k) {
                    // Odd rows run backwards, so each row starts directly below the last dot of
                    // the one before.
                    const int i = j % 2 == 0 ? k : nx - 1 - k;
                    pts[at++] = {x0 + i * shape.m_dotSpacing, y0 - j * shape.m_dotSpacing};
                }
            }
        } else {
            // An outline needs an area, while a dot can still stand at the centre. Paths already
            // made are dropped, so an error does not come with half a code.
            if (m.Width() <= 1e-9 || m.Height() <= 1e-9) {
                result.m_paths.clear();
                result.m_error = QStringLiteral("The margin leaves nothing of a module");
                return result;
            }
            if (shape.m_shape == 1) {
                p = RectLoop(m);
            } else {
                const VX_Point centre = m.Center();
                const int n = shape.m_circleSegments;
                for (int k = 0; k < n; ++k) {
                    // Points start at the right and run counter-clockwise; k stops before n
                    // because Close joins the last point to the first. Width and height are used
                    // separately, so a module that is not square gives an ellipse.
                    const double a = 2.0 * M_PI * k / n;
                    p.AddPoint({centre.x + m.Width() / 2.0 * std::cos(a),
                                centre.y + m.Height() / 2.0 * std::sin(a)});
                }
                p.Close();
            }
        }
        result.m_paths.push_back(std::move(p));
    }
    return result;
}

/*
 * Converts texts, byte arrays, numbers, matrices and polylines to and from the fields of a keyed
 * line. Each writer and its reader must agree on the order and number of fields, since nothing in
 * the line names them. Variable-length values put their count first, and the readers use it to
 * size the result or to check it.
 */
#include "VX_ObjectFields.h"

#include "VX_Archive.h"

#include <QByteArray>

#include <cmath>
#include <limits>

namespace VX_ObjectFields {

void WriteText(VX_Archive& ar, std::string_view key, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // The length counts UTF-8 bytes, not characters: "é" is written with length 2. ReadText
    // compares it with the unescaped text, so both sides must measure the same form.
    VX_FieldWriter(key)
        .Add(utf8.size())
        .AddText(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())))
        .WriteTo(ar);
}

QString ReadText(VX_FieldReader& fields)
{
    // The byte count ahead of the text keeps spaces at its start and shows a cut line.
    const std::size_t bytes = fields.Integer<std::size_t>();
    const std::string text = fields.Text();
    if (text.size() != bytes)
        throw VX_FormatError("a text does not match its length");
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void WriteBytes(VX_Archive& ar, std::string_view key, const std::vector<std::uint8_t>& bytes)
{
    VX_FieldWriter line(key);
    line.Add(bytes.size());
    for (std::uint8_t b : bytes)
        line.Add(static_cast<unsigned>(b));
    line.WriteTo(ar);
}

std::vector<std::uint8_t> ReadBytes(VX_FieldReader& fields)
{
    // The argument matches the fields one item takes: one for a byte here, three for a point's x,
    // y and z in ReadPolyline.
    const std::size_t n = fields.Count(1);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes.push_back(ReadByte(fields));
    return bytes;
}

std::uint8_t ReadByte(VX_FieldReader& fields)
{
    // The range is checked before narrowing; a bare cast would turn 256 into 0 unnoticed.
    return static_cast<std::uint8_t>(fields.IntIn(0, 255));
}

float ReadFloat(VX_FieldReader& fields)
{
    const double v = fields.Double();
    // Compared as a double because converting a value beyond float's range, such as 1e39, is
    // undefined behaviour.
    if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        throw VX_FormatError("a number is out of range");
    return static_cast<float>(v);
}

void AddMatrix(VX_FieldWriter& line, const VX_Matrix& m)
{
    for (const auto& row : m.m)
        for (double v : row)
            line.Add(v);
}

VX_Matrix ReadMatrix(VX_FieldReader& fields)
{
    VX_Matrix m;
    // Same row-by-row order as AddMatrix; changing one alone would scramble the map without an
    // error.
    for (auto& row : m.m)
        for (double& v : row)
            v = fields.Double();
    return m;
}

void WritePolylines(VX_Archive& ar, std::string_view key, const VX_PolylineList& list)
{
    // An empty list writes no line at all, while an empty polyline still writes one with count 0,
    // so it survives the round trip.
    for (const VX_Polyline& pl : list) {
        VX_FieldWriter line(key);
        line.Add(pl.Points().size());
        for (const VX_Point& p : pl.Points())
            line.Add(p);
        line.WriteTo(ar);
    }
}

void ReadPolyline(VX_FieldReader& fields, VX_PolylineList& list)
{
    const std::size_t n = fields.Count(3);
    VX_Polyline pl;
    pl.Points().reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        pl.AddPoint(fields.Point());
    // Appended only after its last point was read, so an exception on a damaged line leaves the
    // list unchanged.
    list.push_back(std::move(pl));
}

} // namespace VX_ObjectFields

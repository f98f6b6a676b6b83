#pragma once
// Field-line helpers shared by the object kinds outside the core shapes: texts (QString, UTF-8,
// escaped), byte arrays, polyline lists and the placement matrix. Every reader checks its
// values and counts (VX_FieldReader) and throws VX_FormatError on damage.

#include "VX_FieldReader.h"
#include "VX_FieldWriter.h"
#include "VX_Matrix.h"
#include "VX_Polyline.h"

#include <QString>

#include <cstdint>
#include <string_view>
#include <vector>

class VX_Archive;

namespace VX_ObjectFields {

/// "KEY <bytes> <text>": the UTF-8 length, then the text escaped so any string (line breaks,
/// spaces at either end, any characters) reads back the same.
void WriteText(VX_Archive& ar, std::string_view key, const QString& text);
QString ReadText(VX_FieldReader& fields);

/// "KEY <count> <byte>..."
void WriteBytes(VX_Archive& ar, std::string_view key, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> ReadBytes(VX_FieldReader& fields);

/// An unsigned 8-bit value.
std::uint8_t ReadByte(VX_FieldReader& fields);
/// A float written as a double (exact); refuses values a float cannot hold.
float ReadFloat(VX_FieldReader& fields);

/// The twelve entries of an affine map, row by row.
void AddMatrix(VX_FieldWriter& line, const VX_Matrix& m);
/// A finite map.
VX_Matrix ReadMatrix(VX_FieldReader& fields);

/// One "KEY <count> x y z ..." line per polyline; the reader appends one polyline.
void WritePolylines(VX_Archive& ar, std::string_view key, const VX_PolylineList& list);
void ReadPolyline(VX_FieldReader& fields, VX_PolylineList& list);

} // namespace VX_ObjectFields

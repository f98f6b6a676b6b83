#pragma once
// The importer: reads DXF, PLT (HPGL), AI, DST and STL drawings into shape records and images
// into bitmaps, and turns shape records into marking objects. Readers work on bytes and may run
// on a worker thread; the objects are made on the caller's thread. Bad files give a reason and
// nothing else; no global locale is touched.

#include "ImportShapes.h"

#include <QString>

#include <memory>
#include <string>
#include <string_view>

class QImageReader;
class VX_ContainerEntity;
class VX_Dib;
class VX_Entity;

namespace Import {

/// Circles to points: a full circle of diameter up to the tolerance becomes a point at its
/// centre, its on-time linear from the minimum (diameter 0) to the maximum (the tolerance).
struct EllipseToDot
{
    bool m_enabled = true;
    double m_tolerance = 0.1;  ///< mm
    unsigned m_maxOnTime = 10; ///< microseconds
    unsigned m_minOnTime = 1;
    bool operator==(const EllipseToDot&) const = default;
};

/// The process-wide settings the import dialog sets (user-interface thread).
void SetEllipseToDot(bool enabled, double tolerance, unsigned maxOnTime, unsigned minOnTime);
EllipseToDot GetEllipseToDot();

/// The filter text of the import file dialog (Qt form, ";;" between entries; upper-case
/// extensions listed too).
QString GetFilterString();

/// What a reader gives: the shape records and the size of one drawing unit in mm.
struct VectorResult
{
    ImShapeList m_shapes;
    double m_unit = 1.0;
};

/// Reads the bytes of a vector file of the given extension (lower or upper case) within the
/// memory budget. Throws ImportFailure (with the reason) or ImportCancelled. mappedFile: the
/// bytes are a read-only mapping of the file, whose pages a reader may hand back once read (they
/// come back from the file if read again), so that a large drawing is not whole in memory beside
/// its records.
VectorResult ReadVectorBytes(std::string_view bytes, const QString& extension, const EllipseToDot& dots,
                             ImportProgress* progress = nullptr,
                             std::uint64_t memoryBudget = DefaultMemoryBudget(), bool mappedFile = false);

/// Reads the file at path; the error text (reason only, without the path) on failure.
struct ImportOutcome
{
    bool m_ok = false;
    bool m_cancelled = false;
    std::string m_reason; ///< English, for the log
    ImportReason m_why;   ///< the kind, for the operator's message
    VectorResult m_result;
};
ImportOutcome Import_Vector(const QString& path, const QString& extension, const EllipseToDot& dots,
                            ImportProgress* progress = nullptr,
                            std::uint64_t maxBytes = Limits::MaxFileBytes);

/// Size of one drawing unit in mm of the last result (kept in the result as m_unit).
inline double GetVectorUnit(const VectorResult& result)
{
    return result.m_unit;
}

/// The size limits of imported DXF drawings: AimWidth, AimLength, AimHeight of section
/// "DxfImport" in the ini file (0 = no limit).
void GetAimWidthAndLength(const QString& iniPath, double& width, double& length, double& height);

/// The version of a DWG file ("AC1009" ... "AC1032") from its first bytes; empty for none.
std::string DwgVersion(std::string_view bytes);

/// Turns shape records into objects appended to target (each gets the record's pen).
void ImportShapeList(const ImShapeList& shapes, VX_ContainerEntity& target);
/// The same, on several threads for a long list, freeing the records as it goes.
void ImportShapeList(ImShapeList&& shapes, VX_ContainerEntity& target);

/// Reads the image the reader is set on into a bitmap at the image's own resolution. The size
/// in the header is checked (at most 32768 pixels a side and 268 million pixels, and what the
/// pixels will take against the memory budget) before anything is decoded; null with the
/// reader's or the limit's reason otherwise. A gif gives its first frame.
std::unique_ptr<VX_Dib> ReadBitmap(QImageReader& reader, std::string& reason,
                                   std::uint64_t memoryBudget = DefaultMemoryBudget(),
                                   ImportReason* why = nullptr);

/// Reads one file into one object: a group of the drawing's shapes or a bitmap. Null with
/// the reason on failure. iniPath gives the DXF size limits (empty: none); bitmapDpi above 0
/// sizes a bitmap (its pen's resolution), otherwise the file's own resolution does.
struct FileImport
{
    std::unique_ptr<VX_Entity> m_object;
    std::string m_reason; ///< English, for the log
    ImportReason m_why;   ///< the kind, for the operator's message
    bool m_cancelled = false;
};
FileImport ImportFileByExtension(const QString& path, const QString& extension, bool placeAtCentre,
                                 const QString& iniPath = QString(), ImportProgress* progress = nullptr,
                                 std::uint64_t maxBytes = Limits::MaxFileBytes, double bitmapDpi = 0.0);

} // namespace Import

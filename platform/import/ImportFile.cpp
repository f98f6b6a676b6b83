// Files to objects: the extension picks the reader, the bytes are judged (a DWG or binary DXF
// is refused by its first bytes), the drawing unit and size limits are applied.
#include "Import.h"
#include "Readers.h"

#include "IniProfile.h"
#include "NumberTextQt.h"
#include "VX_Dib.h"
#include "VX_Group.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QImageReader>

#include <cmath>
#include <mutex>

namespace Import {

namespace {
// Guards g_settings, which the interface thread may set while an import reads it.
std::mutex g_settingsMutex;
EllipseToDot g_settings;

/// Full circles of diameter up to the tolerance become points (sizes in mm via unit).
void CirclesToDots(ImShapeList& shapes, double unit, const EllipseToDot& s)
{
    // Rewrites matching circles in place, so the number and order of the shapes stay the same.
    if (!s.m_enabled)
        return;
    for (ImShape& shape : shapes) {
        // A group keeps its place and only its members are looked at, at any depth.
        if (shape.m_kind == KindGroup) {
            CirclesToDots(shape.m_group, unit, s);
            continue;
        }
        if (shape.m_kind != KindEllipse)
            continue;
        const EllipseData& e = shape.m_ellipse;
        // A full ellipse is recognised by equal start and end angles; anything else is an arc and
        // stays.
        const bool full = std::abs(e.m_end - e.m_start) < 1e-12;
        // Radii are in drawing units and the tolerance in mm. In a PLT drawing a radius of 1.6
        // units is 2 x 1.6 x 0.025 = 0.08 mm across.
        const double d = 2 * std::max(e.m_a, e.m_b) * unit;
        if (!full || std::abs(e.m_a - e.m_b) > 1e-9 * std::max(1.0, e.m_a) || d > s.m_tolerance)
            continue;
        // With a tolerance of 0 only a circle of diameter 0 gets this far, and the test avoids
        // dividing 0 by 0.
        const double f = s.m_tolerance > 0 ? d / s.m_tolerance : 0.0;
        // With the default settings 0.08 mm gives f = 0.8 and 1 + 9 x 0.8 = 8.2, stored as 8
        // microseconds. The subtraction is done in double because unsigned values would wrap if
        // the minimum were above the maximum.
        const double us = s.m_minOnTime + (static_cast<double>(s.m_maxOnTime) - s.m_minOnTime) * f;
        // Built aside because e refers into shape: pen and centre must be read before shape is
        // overwritten.
        ImShape dot;
        dot.m_kind = KindPoint;
        dot.m_pen = shape.m_pen;
        dot.m_point = e.m_centre;
        dot.m_onTime = static_cast<std::uint32_t>(std::lround(std::max(0.0, us)));
        shape = dot;
    }
}

// The English field stays empty, since EnglishText takes the wording of these kinds from its
// table.
ImportReason Why(ImportFault fault, ImportDetail detail = {})
{
    return ImportReason{fault, std::move(detail), {}};
}

/// Sets both the kind and the English reason of an outcome.
template <class Outcome> void Fail(Outcome& out, ImportReason why)
{
    // The text must be made first; the next line moves the reason away.
    out.m_reason = EnglishText(why);
    out.m_why = std::move(why);
}

// Compares with lower-case names only, so the caller lowers the extension first; the same holds
// for IsVector.
bool IsImage(const QString& ext)
{
    return ext == "bmp" || ext == "jpg" || ext == "jpe" || ext == "jpeg" || ext == "gif" || ext == "png";
}
// "dwg" is listed although ReadVectorBytes refuses every such file: the operator then reads the
// DWG reason instead of the general one for unknown kinds.
bool IsVector(const QString& ext)
{
    return ext == "dxf" || ext == "plt" || ext == "ai" || ext == "dst" || ext == "dwg" || ext == "stl";
}
} // namespace

void SetEllipseToDot(bool enabled, double tolerance, unsigned maxOnTime, unsigned minOnTime)
{
    std::lock_guard lock(g_settingsMutex);
    // All four values change under one lock, so a reader never sees a new tolerance with old
    // on-times.
    g_settings = EllipseToDot{enabled, tolerance, maxOnTime, minOnTime};
}

EllipseToDot GetEllipseToDot()
{
    std::lock_guard lock(g_settingsMutex);
    // Returns a copy, so an import keeps the settings it started with even if the dialog changes
    // them meanwhile.
    return g_settings;
}

QString GetFilterString()
{
    // Each entry is a label and its extensions, separated by single spaces because they are split
    // at each space.
    const char* const groups[][2] = {
        {"All supported files", "dxf plt ai dst dwg stl bmp jpg jpe jpeg gif png"},
        {"DXF drawings", "dxf"},
        {"PLT (HPGL) files", "plt"},
        {"Adobe Illustrator files", "ai"},
        {"DST embroidery files", "dst"},
        {"DWG drawings", "dwg"},
        {"STL meshes", "stl"},
        {"Images", "bmp jpg jpe jpeg gif png"},
    };
    QStringList filters;
    for (const auto& g : groups) {
        QStringList patterns;
        // Both cases are listed for file systems that tell them apart: "dxf" becomes "*.dxf
        // *.DXF".
        for (const QString& ext : QString::fromLatin1(g[1]).split(' '))
            patterns << "*." + ext << "*." + ext.toUpper();
        filters << QString::fromLatin1(g[0]) + " (" + patterns.join(' ') + ")";
    }
    filters << "All files (*)";
    return filters.join(";;");
}

VectorResult ReadVectorBytes(std::string_view bytes, const QString& extension, const EllipseToDot& dots,
                             ImportProgress* progress, std::uint64_t memoryBudget, bool mappedFile)
{
    // Picks the reader by extension, then runs the checks common to all formats. The shapes stay
    // in drawing units; m_unit tells the caller how to scale them.
    const QString ext = extension.toLower();
    ImportBudget budget(progress, memoryBudget);
    budget.AddBytes(bytes.size());
    VectorResult r;
    // Judged by the bytes, not the name: a DWG in any clothing is refused.
    if (const std::string v = DwgVersion(bytes); !v.empty())
        throw ImportFailure(ImportFault::DwgDrawing, {.m_text = v});
    // A DWG with a version was refused above, so what arrives here only has the name of one.
    if (ext == "dwg")
        throw ImportFailure(ImportFault::DwgUnknown);
    if (ext == "dxf") {
        r.m_shapes = ReadDxf(bytes, budget, r.m_unit, 0, mappedFile);
    } else if (ext == "plt") {
        r.m_shapes = ReadHpgl(bytes, budget);
        // One plotter unit is 1/40 mm, the counterpart of the factor 40 in the HPGL writer.
        r.m_unit = 0.025;
    } else if (ext == "ai") {
        r.m_shapes = ReadAi(bytes, budget);
        // PostScript and PDF measure in points of 1/72 inch, about 0.353 mm.
        r.m_unit = 25.4 / 72;
    } else if (ext == "dst") {
        r.m_shapes = ReadDst(bytes, budget);
        r.m_unit = 0.1;
    } else if (ext == "stl") {
        r.m_shapes = ReadStlOutline(bytes, budget);
        r.m_unit = 1.0;
    } else {
        throw ImportFailure(ImportFault::NotThisKind);
    }
    budget.CheckCancel();
    // This and the next step need m_unit, so they come after the reader. Coordinates are checked
    // before circles are compared with the tolerance, because a radius that is not a number would
    // make those comparisons meaningless.
    CheckCoordinates(r.m_shapes, r.m_unit);
    CirclesToDots(r.m_shapes, r.m_unit, dots);
    return r;
}

ImportOutcome Import_Vector(const QString& path, const QString& extension, const EllipseToDot& dots,
                            ImportProgress* progress, std::uint64_t maxBytes)
{
    // Failures of the reader arrive as exceptions and leave as fields of the outcome; m_ok stays
    // false unless everything succeeded.
    ImportOutcome out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        Fail(out, Why(ImportFault::CannotOpen, {.m_library = f.errorString().toStdString()}));
        return out;
    }
    const qint64 size = f.size();
    // The negative size is tested first, as the cast would turn it into a huge number. Shifting by
    // 20 gives the limit in MiB for the message.
    if (size < 0 || static_cast<std::uint64_t>(size) > maxBytes) {
        Fail(out, Why(ImportFault::FileTooLarge, {.m_number = static_cast<long long>(maxBytes >> 20)}));
        return out;
    }
    try {
        // Read in place where the file can be mapped; a copy otherwise (a pipe, a special file).
        std::string copy;
        std::string_view bytes;
        // The mapping lasts while f exists, and f is declared outside the try block, so the bytes
        // stay readable for the whole of ReadVectorBytes. An empty file is not mapped and goes on
        // as an empty view.
        const uchar* mapped = size > 0 ? f.map(0, size) : nullptr;
        if (mapped) {
            bytes = std::string_view(reinterpret_cast<const char*>(mapped), static_cast<std::size_t>(size));
        } else {
            copy.resize(static_cast<std::size_t>(size));
            // A short read is refused rather than parsed, since the rest of the buffer would be
            // zeros.
            if (size > 0 && f.read(copy.data(), size) != size) {
                Fail(out, Why(ImportFault::ReadShort, {.m_library = f.errorString().toStdString()}));
                return out;
            }
            bytes = copy;
        }
        out.m_result =
            ReadVectorBytes(bytes, extension, dots, progress, DefaultMemoryBudget(), mapped != nullptr);
        // Set only after the result is stored, so an exception on the way cannot leave a success
        // behind.
        out.m_ok = true;
    } catch (const ImportFailure& e) {
        Fail(out, e.Reason());
    } catch (const ImportCancelled&) {
        // Cancelling is flagged apart from the reason, so a caller can tell it from a real failure
        // without comparing kinds.
        out.m_cancelled = true;
        Fail(out, Why(ImportFault::Cancelled));
    } catch (const std::bad_alloc&) {
        // Covers the copy of the file as well as the records of the reader.
        Fail(out, Why(ImportFault::OutOfMemory));
    }
    return out;
}

void GetAimWidthAndLength(const QString& iniPath, double& width, double& length, double& height)
{
    // Zeroed before the early return, so without an ini file the caller gets "no limit" on all
    // three.
    width = length = height = 0.0;
    if (iniPath.isEmpty())
        return;
    auto read = [&](const char* key) {
        // Negative, infinite and non-numeric entries count as 0, which means no limit.
        const double v = AtoF(GetPrivateProfileString("DxfImport", key, "0", iniPath));
        return std::isfinite(v) && v > 0 ? v : 0.0;
    };
    width = read("AimWidth");
    length = read("AimLength");
    height = read("AimHeight");
}

namespace {
/// What the reader says went wrong, or, where it says only "Unknown error", what it knows.
ImportReason ImageReason(const QImageReader& reader, const QByteArray& formatName, const QSize& size)
{
    const QString format = QString::fromLatin1(formatName);
    ImportDetail d{
        .m_number = size.width(), .m_number2 = size.height(), .m_text = format.toUpper().toStdString()};
    const QString error = reader.errorString();
    if (reader.error() != QImageReader::UnknownError && !error.isEmpty())
        d.m_library = error.toStdString();
    // No format means nothing recognised the file. A valid size means the header was read and the
    // pixels failed; otherwise the header itself is at fault.
    const ImportFault fault = format.isEmpty() ? ImportFault::ImageUnknownFormat
                              : size.isValid() ? ImportFault::ImageUndecodable
                                               : ImportFault::ImageBadHeader;
    return Why(fault, std::move(d));
}

// Returns the English text and, where the caller asked for it, stores the kind too; out may be
// null.
std::string Say(const ImportReason& why, ImportReason* out)
{
    if (out != nullptr)
        *out = why;
    return EnglishText(why);
}
} // namespace

std::unique_ptr<VX_Dib> ReadBitmap(QImageReader& reader, std::string& reason, std::uint64_t memoryBudget,
                                   ImportReason* why)
{
    // Applies the orientation stored in the picture while reading. A quarter turn swaps the sides,
    // but the limits below treat both sides alike.
    reader.setAutoTransform(true);
    // The reader forgets the format once decoding fails.
    const QByteArray format = reader.format();
    // The header's size is judged before any decoder allocates the picture.
    QSize size = reader.size();
    if (!size.isValid()) {
        reason = Say(ImageReason(reader, format, size), why);
        return nullptr;
    }
    // A GIF's decoder paints on its logical screen, which the size of its first frame does
    // not tell.
    if (QIODevice* d = reader.device(); format == "gif" && d != nullptr && !d->isSequential()) {
        // The position is put back after the peek, as the decoder must go on from where the reader
        // stood.
        const qint64 at = d->pos();
        const QByteArray head = d->seek(0) ? d->read(10) : QByteArray();
        d->seek(at);
        if (head.size() == 10) {
            // Little-endian 16-bit values: the bytes 0x80 0x02 give 128 + 2 x 256 = 640. The cast
            // to quint8 keeps bytes above 127 from turning negative.
            auto le = [&](int i) { return int(quint8(head[i])) | int(quint8(head[i + 1])) << 8; };
            size = size.expandedTo(QSize(le(6), le(8)));
        }
    }
    // Differs from the test above: 0 x 100 is a valid size to Qt, yet it holds no pixel.
    if (size.isEmpty()) {
        reason = Say(Why(ImportFault::ImageDeclaresEmpty,
                         {.m_number = size.width(),
                          .m_number2 = size.height(),
                          .m_text = QString::fromLatin1(format).toUpper().toStdString()}),
                     why);
        return nullptr;
    }
    // Widened before multiplying, because the product of two large sides overflows an int.
    const std::uint64_t pixels =
        static_cast<std::uint64_t>(size.width()) * static_cast<std::uint64_t>(size.height());
    // Both limits are needed: 32768 x 32768 passes the side limit but is four times the pixel
    // limit, while 32768 x 8192 just meets both.
    if (size.width() > 32768 || size.height() > 32768 || pixels > 268'435'456) {
        reason = Say(Why(ImportFault::ImageTooLarge), why);
        return nullptr;
    }
    // Judged after the size limits, so the product is of a bounded pixel count.
    if (pixels * Cost::PerPixel > memoryBudget) {
        reason = Say(Why(ImportFault::ImageOverBudget,
                         {.m_number = static_cast<long long>(pixels * Cost::PerPixel >> 20),
                          .m_number2 = static_cast<long long>(memoryBudget >> 20),
                          .m_text = std::to_string(size.width()) + " x " + std::to_string(size.height())}),
                     why);
        return nullptr;
    }
    // Qt's own limit matches: 268 million pixels of four bytes.
    QImageReader::setAllocationLimit(1024);
    QImage image;
    try {
        image = reader.read();
    } catch (const std::bad_alloc&) {
        reason = Say(Why(ImportFault::OutOfMemory), why);
        return nullptr;
    }
    // The size from the header is passed on, so the message can name it although no picture came
    // out.
    if (image.isNull()) {
        reason = Say(ImageReason(reader, format, size), why);
        return nullptr;
    }
    auto dib = std::make_unique<VX_Dib>();
    dib->Attach(image);
    // Dots per metre times 0.0254 is dots per inch: 3780 gives about 96. A picture without a
    // resolution is taken as 96.
    const double dpi = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() * 0.0254 : 96.0;
    dib->SetDPI(std::clamp(dpi, 1.0, 100000.0));
    return dib;
}

namespace {
std::unique_ptr<VX_Dib> Import_Bitmap(const QString& path, std::string& reason, ImportReason& why)
{
    QImageReader reader(path);
    return ReadBitmap(reader, reason, DefaultMemoryBudget(), &why);
}
} // namespace

// Ends with either an object or a reason. A drawing is read, made into a group, scaled to mm,
// shrunk to the DXF limits and then centred; each step works on the size the one before left.
FileImport ImportFileByExtension(const QString& path, const QString& extension, bool placeAtCentre,
                                 const QString& iniPath, ImportProgress* progress, std::uint64_t maxBytes,
                                 double bitmapDpi)
{
    FileImport out;
    const QString ext = extension.toLower();
    if (IsVector(ext)) {
        ImportOutcome r = Import_Vector(path, ext, GetEllipseToDot(), progress, maxBytes);
        if (!r.m_ok) {
            out.m_reason = r.m_reason;
            out.m_why = r.m_why;
            out.m_cancelled = r.m_cancelled;
            return out;
        }
        auto group = std::make_unique<VX_Group>();
        try {
            // Only the shapes are moved out, so the unit in the same result can still be read
            // below.
            ImportShapeList(std::move(r.m_result.m_shapes), *group);
        } catch (const std::bad_alloc&) {
            // A container leaves its members when deleted.
            group->FreeItems();
            Fail(out, Why(ImportFault::OutOfMemory));
            return out;
        }
        // A file can be read without error and still yield no object; that is reported as a
        // failure.
        if (group->IsEmpty()) {
            Fail(out, Why(ImportFault::NoShapes));
            return out;
        }
        const double u = GetVectorUnit(r.m_result);
        if (u != 1.0)
            group->Scale(VX_Point(), u, u, u);
        // The members' boxes are fresh: recomputing them would flatten every text again.
        group->CalculateBorder();
        VX_Rect box;
        group->GetBox(box);
        if (ext == "dxf") {
            double w, l, h;
            GetAimWidthAndLength(iniPath, w, l, h);
            // Extents are in mm by now, as the limits are.
            const double ex[3] = {box.Width(), box.ymax - box.ymin, box.zmax - box.zmin};
            const double lim[3] = {w, l, h};
            double f[3] = {1, 1, 1};
            bool change = false;
            for (int k = 0; k < 3; ++k)
                if (lim[k] > 0 && ex[k] > lim[k]) {
                    // Each axis shrinks by itself, so proportions may change: 250 mm against a
                    // limit of 100 gives 0.4 on that axis only. Smaller drawings are never
                    // enlarged.
                    f[k] = lim[k] / ex[k];
                    change = change || std::abs(f[k] - 1) > 1e-8;
                }
            if (change) {
                group->Scale(VX_Point(), f[0], f[1], f[2]);
                // The centring below uses this box, so it must be read again after the scaling.
                group->GetBox(box);
            }
            group->ResetRotateBasePt();
        }
        if (placeAtCentre) {
            // A drawing from 10 to 30 mm in x has its centre at 20 and moves by -20. Offsets up to
            // 1e-8 on all axes are left alone.
            const VX_Point c((box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2, (box.zmin + box.zmax) / 2);
            if (std::abs(c.x) > 1e-8 || std::abs(c.y) > 1e-8 || std::abs(c.z) > 1e-8) {
                group->Move(-c.x, -c.y, -c.z);
                group->ResetRotateBasePt();
            }
        }
        out.m_object = std::move(group);
        return out;
    }
    if (IsImage(ext)) {
        // Checked before the picture is opened. QFileInfo gives size 0 for a missing file, so that
        // case passes here and is reported by the reader.
        if (QFileInfo(path).size() > static_cast<qint64>(maxBytes)) {
            Fail(out, Why(ImportFault::FileTooLarge, {.m_number = static_cast<long long>(maxBytes >> 20)}));
            return out;
        }
        std::unique_ptr<VX_Dib> dib = Import_Bitmap(path, out.m_reason, out.m_why);
        if (dib == nullptr)
            return out;
        // The pen's resolution gives the size: pixels x 25.4 / DPI millimetres.
        if (bitmapDpi > 0.0)
            dib->SetDPI(bitmapDpi);
        // Read only after the resolution is final, because the box depends on it: 300 pixels at
        // 300 DPI are 25.4 mm.
        VX_Rect box;
        dib->GetBox(box);
        // Without centring, the corner with the smallest x and y goes to the origin, so the
        // picture lies in the positive quadrant.
        if (!placeAtCentre)
            dib->Move(-box.xmin, -box.ymin, 0.0);
        else
            dib->Move(-(box.xmin + box.xmax) / 2, -(box.ymin + box.ymax) / 2, 0.0);
        out.m_object = std::move(dib);
        return out;
    }
    Fail(out, Why(ImportFault::NotThisKind));
    return out;
}

} // namespace Import

/*
 * Serves rendered icons from memory and backs them with a memory-mapped file, so that pixels read
 * from disk are used in place. Find and Store both call Load first, which tries the file once and
 * takes over its images if the header, key, checksum and every record hold. Store marks the cache
 * dirty; Save or SaveInBackground then serialises the whole map in the layout Load parses, so the
 * reading and writing code must change together. The shared state is the image map, the dirty flag
 * and one writer thread, which is joined before another write starts.
 */
#include "IconImageCache.h"

#include <FileWrite.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QResource>
#include <QStandardPaths>
#include <QStringList>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

constexpr char kMagic[8] = {'L', 'U', 'M', 'I', 'C', 'C', '0', '2'};
constexpr std::size_t kKeySize = 32; // SHA-256
// 56 bytes: magic 8, key 32, body size 8, checksum 8. The body follows directly.
constexpr std::size_t kHeaderSize = sizeof(kMagic) + kKeySize + 8 + 8;
// Bounds a damaged file cannot get past: what the program stores is far below them.
constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
constexpr std::uint32_t kMaxNameBytes = 1024;
constexpr std::int32_t kMaxSide = 4096;
/// Pixel rows start on this boundary of the file, so that images can use them where they lie.
constexpr std::size_t kPixelAlignment = 16;

std::size_t PaddingAt(std::size_t offset)
{
    // The outer remainder turns a full step into none: offset 77 gives 3, offset 80 gives 0
    // instead of 16.
    return (kPixelAlignment - offset % kPixelAlignment) % kPixelAlignment;
}

/// A fast checksum of the body: a damaged file is told from a sound one, no more.
std::uint64_t Checksum(const char* data, std::size_t size)
{
    // Seeding with the size makes the length count too.
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ size;
    std::size_t i = 0;
    // Whole 8-byte words first, then the tail byte by byte: 20 bytes are two words and four single
    // bytes. The memcpy allows data at an unaligned address.
    for (; i + 8 <= size; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, data + i, 8);
        h = std::rotl(h ^ w, 29) * 0xBF58476D1CE4E5B9ull;
    }
    for (; i < size; ++i)
        h = std::rotl(h ^ static_cast<unsigned char>(data[i]), 29) * 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 31);
}

/// What the images are made from: the file's format, Qt, the program file and the icon files.
QByteArray Key()
{
    QByteArray material(kMagic, sizeof(kMagic));
    material += qVersion();
    // The program's path comes from the application object; without one, the key leaves the
    // program file out.
    if (QCoreApplication::instance()) {
        const QFileInfo program(QCoreApplication::applicationFilePath());
        material += program.absoluteFilePath().toUtf8() + '\n' + QByteArray::number(program.size()) + '\n' +
                    QByteArray::number(program.lastModified().toMSecsSinceEpoch());
    }
    QStringList files;
    for (QDirIterator it(QStringLiteral(":/icons"), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files.push_back(it.next());
    // Directory order is not guaranteed; unsorted names could give the same icons a different key.
    files.sort();
    for (const QString& file : files) {
        const QResource resource(file);
        material +=
            '\n' + file.toUtf8() + '\n' + QByteArray::number(resource.size()) + '\n' +
            QByteArray::number(static_cast<qulonglong>(Checksum(
                reinterpret_cast<const char*>(resource.data()), static_cast<std::size_t>(resource.size()))));
    }
    return QCryptographicHash::hash(material, QCryptographicHash::Sha256);
}

/// The file mapped read-only while an image read from it lives.
class Mapping
{
public:
    explicit Mapping(const QString& path)
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        struct stat st
        {
        };
        // A size of zero cannot be mapped. On a refusal or failure m_data stays null and m_size 0,
        // which Load rejects as shorter than a header.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size <= kMaxFileBytes) {
            // The mapping outlives the descriptor, so fd can be closed below either way.
            void* at = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (at != MAP_FAILED) {
                m_data = static_cast<const char*>(at);
                m_size = static_cast<std::size_t>(st.st_size);
            }
        }
        ::close(fd);
    }
    ~Mapping()
    {
        if (m_data)
            ::munmap(const_cast<char*>(m_data), m_size);
    }
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;

    const char* Data() const { return m_data; }
    std::size_t Size() const { return m_size; }

private:
    const char* m_data = nullptr;
    std::size_t m_size = 0;
};

// QImage calls this when the last copy of its pixel data goes. Each image holds its own shared_ptr
// on the heap, so the file is unmapped after the last of them is released.
void ReleaseMapping(void* info)
{
    delete static_cast<std::shared_ptr<const Mapping>*>(info);
}

template <typename T> void Put(QByteArray& out, T value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

/// Reads the values in order; false from the first that does not fit in what is left.
class Reader
{
public:
    Reader(const char* data, std::size_t size) : m_at(data), m_left(size) {}

    template <typename T> bool Get(T& value)
    {
        // Checked before Skip, as m_left is unsigned and would wrap around.
        if (m_left < sizeof(T))
            return false;
        std::memcpy(&value, m_at, sizeof(T));
        Skip(sizeof(T));
        return true;
    }
    // Returns a pointer into the data, not a copy. Taking 0 bytes gives a non-null pointer, so
    // null means too little was left; empty names and zero padding rely on this.
    const char* Take(std::size_t bytes)
    {
        if (m_left < bytes)
            return nullptr;
        const char* at = m_at;
        Skip(bytes);
        return at;
    }
    bool AtEnd() const { return m_left == 0; }
    const char* At() const { return m_at; }

private:
    void Skip(std::size_t n)
    {
        m_at += n;
        m_left -= n;
    }
    const char* m_at;
    std::size_t m_left;
};

} // namespace

CIconImageCache& CIconImageCache::Instance()
{
    static CIconImageCache cache;
    return cache;
}

CIconImageCache::CIconImageCache(QString path) : m_path(std::move(path)) {}

QString CIconImageCache::Path() const
{
    if (!m_path.isEmpty())
        return m_path;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/icon-images.cache");
}

void CIconImageCache::Load()
{
    if (m_loaded)
        return;
    // Set before reading, so a missing or rejected file is not tried again by this object.
    m_loaded = true;
    const QString path = Path();
    if (path.isEmpty())
        return;
    const auto file = std::make_shared<const Mapping>(path);
    if (file->Size() < kHeaderSize)
        return;
    Reader header(file->Data(), file->Size());
    const char* magic = header.Take(sizeof(kMagic));
    const char* key = header.Take(kKeySize);
    std::uint64_t bodySize = 0, checksum = 0;
    // The body size must match the file exactly, so a truncated or extended file fails before the
    // key is computed.
    if (!magic || !key || !header.Get(bodySize) || !header.Get(checksum) ||
        std::memcmp(magic, kMagic, sizeof(kMagic)) != 0 || bodySize != file->Size() - kHeaderSize)
        return;
    if (QByteArrayView(key, kKeySize) != QByteArrayView(Key()))
        return; // made from other icons or by another build: drawn again
    const char* body = header.Take(bodySize);
    if (!body || Checksum(body, bodySize) != checksum)
        return;

    Reader in(body, bodySize);
    std::uint32_t count = 0;
    if (!in.Get(count))
        return;
    // Filled aside from m_images: a return halfway drops the partial result and leaves the cache
    // as it was.
    std::map<QString, QImage> images;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t nameBytes = 0;
        std::int32_t w = 0, h = 0;
        if (!in.Get(nameBytes) || nameBytes > kMaxNameBytes)
            return;
        const char* name = in.Take(nameBytes);
        // Padding depends on the position in the file, not in the body, hence the distance from
        // file->Data(). The side limits also keep the pixel size in range: 4096 x 4096 x 4 is
        // 67108864 bytes.
        if (!name || !in.Get(w) || !in.Get(h) || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide ||
            !in.Take(PaddingAt(static_cast<std::size_t>(in.At() - file->Data()))))
            return;
        const qsizetype rowBytes = qsizetype(w) * 4;
        const char* pixels = in.Take(static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(h));
        if (!pixels)
            return;
        // The pixels stay in the mapped file (read-only: a change copies them first).
        QImage image(reinterpret_cast<const uchar*>(pixels), w, h, rowBytes, QImage::Format_ARGB32,
                     ReleaseMapping, new std::shared_ptr<const Mapping>(file));
        if (image.isNull())
            return;
        images[QString::fromUtf8(name, static_cast<qsizetype>(nameBytes))] = std::move(image);
    }
    if (!in.AtEnd())
        return;
    // Images stored before the file was read are newer than its own.
    images.merge(m_images);
    m_images.swap(images);
}

QImage CIconImageCache::Find(const QString& name)
{
    Load();
    const auto it = m_images.find(name);
    return it == m_images.end() ? QImage() : it->second;
}

void CIconImageCache::Store(const QString& name, const QImage& image)
{
    Load();
    // The same limits as in Load; one record beyond them would make the reader reject the whole
    // file. The name is measured in UTF-8 bytes, as stored.
    if (image.isNull() || image.width() > kMaxSide || image.height() > kMaxSide ||
        name.toUtf8().size() > qsizetype(kMaxNameBytes))
        return;
    // Four bytes a pixel, the row size that both the writer and Load assume.
    m_images[name] = image.convertToFormat(QImage::Format_ARGB32);
    m_dirty = true;
}

QImage CIconImageCache::FindOrMake(const QString& name, const std::function<QImage()>& make)
{
    QImage image = Find(name);
    if (image.isNull()) {
        image = make();
        // Store ignores a null image, so make is called again at the next request for that name.
        Store(name, image);
    }
    return image;
}

namespace {

/// The file's bytes written over path; any thread (the images are only read).
bool WriteCacheFile(const std::string& path, const QByteArray& key, const std::map<QString, QImage>& images)
{
    QByteArray body;
    Put(body, static_cast<std::uint32_t>(images.size()));
    for (const auto& [name, image] : images) {
        const QByteArray utf8 = name.toUtf8();
        Put(body, static_cast<std::uint32_t>(utf8.size()));
        body.append(utf8);
        Put(body, static_cast<std::int32_t>(image.width()));
        Put(body, static_cast<std::int32_t>(image.height()));
        // The body starts at file offset 56, so that is added before aligning. For the first image
        // with a 5-byte name, the body is 21 bytes here: offset 77, 3 zero bytes, pixels at 80.
        body.append(qsizetype(PaddingAt(kHeaderSize + static_cast<std::size_t>(body.size()))), '\0');
        const qsizetype rowBytes = qsizetype(image.width()) * 4;
        // constScanLine does not detach, so images shared with the interface thread are read
        // without being copied.
        for (int y = 0; y < image.height(); ++y)
            body.append(reinterpret_cast<const char*>(image.constScanLine(y)), rowBytes);
    }
    QByteArray file;
    file.reserve(qsizetype(kHeaderSize) + body.size());
    file.append(kMagic, sizeof(kMagic));
    file.append(key);
    Put(file, static_cast<std::uint64_t>(body.size()));
    Put(file, Checksum(body.constData(), static_cast<std::size_t>(body.size())));
    file.append(body);
    return WriteFileAtomic(path, std::string_view(file.constData(), static_cast<std::size_t>(file.size())));
}

/// The file's path with its folder made; empty when there is none.
std::string WritablePath(const QString& path)
{
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return std::string();
    return QFile::encodeName(path).toStdString();
}

} // namespace

CIconImageCache::~CIconImageCache()
{
    // Destroying a std::thread that is still joinable ends the program.
    WaitForSave();
}

bool CIconImageCache::Save()
{
    WaitForSave();
    if (!m_dirty)
        return true;
    m_dirty = false;
    const std::string path = WritablePath(Path());
    return !path.empty() && WriteCacheFile(path, Key(), m_images);
}

void CIconImageCache::SaveInBackground()
{
    // Joins an earlier writer: assigning to a joinable std::thread below would terminate the
    // program, and two writes could overlap.
    WaitForSave();
    if (!m_dirty)
        return;
    m_dirty = false;
    const std::string path = WritablePath(Path());
    if (path.empty())
        return;
    // The path, key and map are captured here on the calling thread, so the writer touches no
    // member. Copying the map shares the pixels, and a later Store changes only m_images.
    m_writer = std::thread([path, key = Key(), images = m_images] { WriteCacheFile(path, key, images); });
}

void CIconImageCache::WaitForSave()
{
    if (m_writer.joinable())
        m_writer.join();
}

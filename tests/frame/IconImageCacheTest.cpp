// The icon image cache gives back exactly the pixels it stored, in a later run too, and ignores a damaged or
// stale file.
#include <TestApplication.h>

#include <resources/IconImageCache.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <functional>
#include <vector>

namespace {

QByteArray Bytes(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QByteArray out;
    for (int y = 0; y < argb.height(); ++y)
        out.append(reinterpret_cast<const char*>(argb.constScanLine(y)), qsizetype(argb.width()) * 4);
    return out;
}

/// An image whose every pixel differs from its neighbours', alpha included.
QImage Pattern(int w, int h, int seed)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(
                x, y,
                qRgba((x * 37 + seed) & 0xFF, (y * 11 + seed) & 0xFF, (x + y) & 0xFF, (x * y + seed) & 0xFF));
    return image;
}

class IconImageCacheTest : public ::testing::Test
{
protected:
    IconImageCacheTest() { EnsureApplication(); }

    QString Path() const { return folders.Path(QStringLiteral("cache/icons.cache")); }
    /// Stores the images under their names and saves the file.
    void Write()
    {
        CIconImageCache cache(Path());
        for (std::size_t i = 0; i < images.size(); ++i)
            cache.Store(QStringLiteral("image-%1").arg(i), images[i]);
        ASSERT_TRUE(cache.Save());
    }

    TestFolders folders;
    // Odd sizes put the next image's rows at every offset; one is premultiplied when stored.
    std::vector<QImage> images = {Pattern(16, 16, 1), Pattern(7, 3, 2), Pattern(1, 1, 3), Pattern(333, 24, 4),
                                  Pattern(5, 9, 5).convertToFormat(QImage::Format_ARGB32_Premultiplied)};
};

} // namespace

TEST_F(IconImageCacheTest, ALaterRunFindsThePixelsAsStored)
{
    Write();
    CIconImageCache later(Path());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const QImage found = later.Find(QStringLiteral("image-%1").arg(i));
        ASSERT_EQ(found.size(), images[i].size()) << i;
        EXPECT_EQ(Bytes(found), Bytes(images[i])) << i;
    }
    EXPECT_TRUE(later.Find(QStringLiteral("image-9")).isNull());
    // Nothing new was stored: the file is left as it is.
    const QDateTime written = QFileInfo(Path()).lastModified();
    EXPECT_TRUE(later.Save());
    EXPECT_EQ(QFileInfo(Path()).lastModified(), written);
}

TEST_F(IconImageCacheTest, AnImageChangedAfterItWasFoundLeavesTheFileAlone)
{
    Write();
    const QByteArray file = [&] {
        QFile f(Path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    {
        CIconImageCache later(Path());
        QImage found = later.Find(QStringLiteral("image-0"));
        found.setPixel(0, 0, 0xFF00FF00u); // a copy of its own, never the file's pixels
        EXPECT_EQ(Bytes(later.Find(QStringLiteral("image-0"))), Bytes(images[0]));
    }
    QFile f(Path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), file);
}

TEST_F(IconImageCacheTest, DamagedOrStaleFilesAreIgnoredAndWrittenAnew)
{
    struct Damage
    {
        const char* name;
        std::function<void(QByteArray&)> apply;
    };
    const Damage damages[] = {
        {"empty", [](QByteArray& b) { b.clear(); }},
        {"cut in half", [](QByteArray& b) { b.truncate(b.size() / 2); }},
        {"one byte short", [](QByteArray& b) { b.chop(1); }},
        {"one byte more", [](QByteArray& b) { b.append('x'); }},
        {"another format", [](QByteArray& b) { b[7] = '9'; }},
        {"made by another build", [](QByteArray& b) { b[8] = char(b[8] ^ 0x40); }},
        {"a pixel changed", [](QByteArray& b) { b[b.size() - 3] = char(b[b.size() - 3] ^ 1); }},
        {"a count changed", [](QByteArray& b) { b[56] = char(b[56] + 1); }},
    };
    for (const Damage& d : damages) {
        Write();
        QByteArray bytes;
        {
            QFile f(Path());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            bytes = f.readAll();
        }
        d.apply(bytes);
        {
            QFile f(Path());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        }
        CIconImageCache damaged(Path());
        for (std::size_t i = 0; i < images.size(); ++i)
            EXPECT_TRUE(damaged.Find(QStringLiteral("image-%1").arg(i)).isNull()) << d.name << " " << i;
        // The next start draws the image again and stores it; the one after finds it.
        damaged.Store(QStringLiteral("image-1"), images[1]);
        EXPECT_TRUE(damaged.Save()) << d.name;
        EXPECT_EQ(Bytes(CIconImageCache(Path()).Find(QStringLiteral("image-1"))), Bytes(images[1])) << d.name;
    }
}

TEST_F(IconImageCacheTest, AFailedWriteKeepsTheImagesOfThisRun)
{
    // A file where the cache's folder should be.
    QFile blocker(folders.Path(QStringLiteral("cache")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    CIconImageCache cache(Path());
    EXPECT_EQ(cache.FindOrMake(QStringLiteral("made"), [&] { return images[0]; }).size(), images[0].size());
    EXPECT_FALSE(cache.Save());
    int made = 0;
    EXPECT_EQ(Bytes(cache.FindOrMake(QStringLiteral("made"),
                                     [&] {
                                         ++made;
                                         return QImage();
                                     })),
              Bytes(images[0]));
    EXPECT_EQ(made, 0);
}

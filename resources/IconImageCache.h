#pragma once
// The images every start would draw again (the tool-bar looks, the window icons), kept between
// runs in one file of the user's cache folder ("icon-images.cache"). The file is keyed by what
// the images are made from: the icon files built into the program, the program file itself (a
// new build draws and filters anew), the Qt version and the file's own format. A file with
// another key, a damaged, short or unreadable one is ignored and written anew; a failed write
// only costs the next start its drawing. User-interface thread only (a background write reads
// its own copy of the images).

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <map>
#include <thread>

class CIconImageCache
{
public:
    /// The program's cache, its file in the user's cache folder (found at the first use, after
    /// the application's organisation and name are set).
    static CIconImageCache& Instance();

    /// A cache of the file at path; path empty: the program's cache file.
    explicit CIconImageCache(QString path = QString());

    /// The image stored under name this run or read from the file; null when there is none.
    QImage Find(const QString& name);
    void Store(const QString& name, const QImage& image);
    /// The image under name, made by make (and stored) when there is none.
    QImage FindOrMake(const QString& name, const std::function<QImage()>& make);

    ~CIconImageCache();
    CIconImageCache(const CIconImageCache&) = delete;
    CIconImageCache& operator=(const CIconImageCache&) = delete;

    /// Writes the file when an image was stored since it was read; false when that write failed.
    bool Save();
    /// The same write on a thread of its own, so that a first start does not wait for the disk;
    /// a failure only costs the next start its drawing.
    void SaveInBackground();
    /// Returns once a write SaveInBackground started has ended.
    void WaitForSave();

    QString Path() const;

private:
    void Load();

    QString m_path;
    bool m_loaded = false;
    bool m_dirty = false;
    std::map<QString, QImage> m_images;
    std::thread m_writer; ///< the write of SaveInBackground while it runs
};

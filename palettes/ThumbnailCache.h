// The thumbnails of the catalogue's model files: the BMP picture at the head of each file, scaled
// into the palette's picture size, with the titles the file's properties block gives. Each file
// is decoded once and kept until it changes on disk; reading runs on worker threads so that a
// folder of thousands of parts fills its grid without holding up the window.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <optional>

// What the thumbnail of one file shows.
struct Thumbnail
{
    QImage picture;    // null when the file has no readable picture
    QString name;      // the first name of the properties block; empty when it cannot be read
    QString sizeText;  // the size text ("W.. × D.. × H.." or the stored size information)
};

// Reads the thumbnail of a model file at once. sizeFormat: the size text's format with two
// ("W%.0f × H%.0f": width, height) or three ("W%.0f × D%.0f × H%.0f") numbers; empty for none.
Thumbnail ReadThumbnail(const QString& path, QSize pictureSize, const QString& sizeFormat);

// The picture at the head of a part file, fitted into size; null when the file has none.
QImage ReadLeadingPicture(const QString& path, QSize size);

class ThumbnailCache : public QObject
{
    Q_OBJECT
public:
    static ThumbnailCache& Instance();

    // The cached thumbnail of a file when it is current (the file unchanged since it was read).
    std::optional<Thumbnail> Find(const QString& path, QSize pictureSize, const QString& sizeFormat) const;
    // Reads the thumbnail on a worker unless it is cached or already on its way; `ready` follows.
    // A higher priority goes first (the grid asks for the visible items first).
    void Request(const QString& path, QSize pictureSize, const QString& sizeFormat, int priority);
    // Waits until every requested thumbnail is read (tests, shutdown).
    void WaitForIdle();
    // Forgets every cached thumbnail (and the decode count).
    void Clear();
    // How many files were decoded since the last Clear (each file once while it stays unchanged).
    int DecodeCount() const;

signals:
    void ready(const QString& path);

private:
    ThumbnailCache();
    struct Entry
    {
        Thumbnail thumbnail;
        QDateTime modified;
        qint64 size = -1;
        bool pending = false;
    };
    static QString KeyOf(const QString& path, QSize pictureSize, const QString& sizeFormat);
    void Store(const QString& key, const QString& path, Thumbnail thumbnail, QDateTime modified, qint64 size);

    mutable QMutex m_mutex;
    QHash<QString, Entry> m_entries;
    QThreadPool m_pool;
    int m_decodes = 0;
};

/*
 * Reads thumbnails on a small thread pool and keeps them by path, picture size and text format. A
 * caller tries Find, calls Request on a miss, and asks Find again once ready arrives; the signal
 * carries the path alone, so the receiver supplies size and format itself. m_mutex guards the
 * entries and the decode count, while the reading itself runs outside it so that lookups do not
 * wait for the disk.
 */
#include "palettes/ThumbnailCache.h"

#include "core/util/DibFunctions.h"
#include "parts/partfile/PartFileBlocks.h"

#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRunnable>

#include <vector>

QImage ReadLeadingPicture(const QString& path, QSize size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray dib = ReadBmpFileToDib(file);
    if (dib.isEmpty() || size.isEmpty())
        return {};
    QImage picture = CreateBitmapFromDib(dib, size.width(), size.height(), true);
    // Only shrinks, keeping the proportions: a 400 × 200 picture in a 100 × 100 box becomes 100 ×
    // 50, and a smaller one stays as it is.
    if (!picture.isNull() && (picture.width() > size.width() || picture.height() > size.height()))
        picture = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture;
}

Thumbnail ReadThumbnail(const QString& path, QSize pictureSize, const QString& sizeFormat)
{
    Thumbnail thumbnail;
    thumbnail.picture = ReadLeadingPicture(path, pictureSize);
    QString maker, name2, number1, number2, spec, sizeInfo;
    double price = 0, width = 0, depth = 0, height = 0;
    // A non-zero result means the properties could not be read; the picture read above is still
    // returned.
    if (ReadPartPropertyFields(path, maker, thumbnail.name, name2, number1, number2, spec, price, width, depth, height,
                               sizeInfo)
        != 0)
        return thumbnail;
    if (sizeFormat.isEmpty())
        return thumbnail;
    if (!sizeInfo.isEmpty()) {
        thumbnail.sizeText = sizeInfo;
    } else {
        QString text = sizeFormat;
        const QLatin1String mark("%.0f");
        // Each value replaces the first mark left, so order matters: width 900 and height 2000
        // turn "W%.0f × H%.0f" into "W900 × H2000". Values without a mark are dropped.
        const std::vector<double> values =
            text.count(mark) == 2 ? std::vector<double>{width, height} : std::vector<double>{width, depth, height};
        for (double value : values)
            if (const qsizetype at = text.indexOf(mark); at >= 0)
                text.replace(at, mark.size(), QString::number(value, 'f', 0));
        thumbnail.sizeText = text;
    }
    return thumbnail;
}

ThumbnailCache& ThumbnailCache::Instance()
{
    static ThumbnailCache cache;
    return cache;
}

ThumbnailCache::ThumbnailCache()
{
    m_pool.setMaxThreadCount(2);
}

QString ThumbnailCache::KeyOf(const QString& path, QSize pictureSize, const QString& sizeFormat)
{
    return QStringLiteral("%1|%2|%3|%4").arg(path).arg(pictureSize.width()).arg(pictureSize.height()).arg(sizeFormat);
}

std::optional<Thumbnail> ThumbnailCache::Find(const QString& path, QSize pictureSize, const QString& sizeFormat) const
{
    const QFileInfo info(path);
    QMutexLocker lock(&m_mutex);
    const auto found = m_entries.constFind(KeyOf(path, pictureSize, sizeFormat));
    if (found == m_entries.constEnd() || found->pending || found->modified != info.lastModified()
        || found->size != info.size())
        return std::nullopt;
    return found->thumbnail;
}

void ThumbnailCache::Request(const QString& path, QSize pictureSize, const QString& sizeFormat, int priority)
{
    const QString key = KeyOf(path, pictureSize, sizeFormat);
    {
        const QFileInfo info(path);
        QMutexLocker lock(&m_mutex);
        // A new entry starts with size -1, which no file on disk has, so it can't pass for current
        // and is always queued.
        Entry& entry = m_entries[key];
        if (entry.pending || (entry.modified == info.lastModified() && entry.size == info.size()))
            return;
        // Set under the same lock as the test above, so two requests for one key cannot both start
        // a read.
        entry.pending = true;
    }
    m_pool.start(
        [this, key, path, pictureSize, sizeFormat] {
            // The time stamp and size are taken before reading. If the file changes meanwhile, the
            // stored values no longer match it and the next lookup misses.
            const QFileInfo info(path);
            const QDateTime modified = info.lastModified();
            const qint64 size = info.size();
            Store(key, path, ReadThumbnail(path, pictureSize, sizeFormat), modified, size);
        },
        priority);
}

void ThumbnailCache::Store(const QString& key, const QString& path, Thumbnail thumbnail, QDateTime modified,
                           qint64 size)
{
    {
        // The lock ends with this block, before ready is emitted: a directly connected slot
        // calling Find would otherwise block on the mutex its own thread holds.
        QMutexLocker lock(&m_mutex);
        Entry& entry = m_entries[key];
        entry = Entry{std::move(thumbnail), std::move(modified), size, false};
        ++m_decodes;
    }
    // Signals cross to the receivers' threads (the grids live on the window's thread).
    emit ready(path);
}

void ThumbnailCache::WaitForIdle()
{
    m_pool.waitForDone();
}

void ThumbnailCache::Clear()
{
    // Waits before locking, because the workers need the mutex in Store; waiting with it held
    // would deadlock.
    m_pool.waitForDone();
    QMutexLocker lock(&m_mutex);
    m_entries.clear();
    m_decodes = 0;
}

int ThumbnailCache::DecodeCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_decodes;
}

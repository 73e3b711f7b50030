#pragma once
// Pictures for the image tests: a small PNG of known pixels, written to a
// temporary folder when a test needs a file.

#include "platform/image/CxImage.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace imagetest {

// width x height pixels: the top row red, the others blue.
inline QImage redOverBlue(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 255));
    for (int x = 0; x < width; ++x)
        picture.setPixel(x, 0, qRgb(255, 0, 0));
    return picture;
}

inline QByteArray pngOf(const QImage& picture)
{
    QByteArray bytes;
    CxImage(picture).Encode(bytes, CxImage::CXIMAGE_FORMAT_PNG);
    return bytes;
}

// A folder for the test's files, removed afterwards.
class Files
{
public:
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
    QString Path(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

} // namespace imagetest

// The picture codecs behind CxImage, one file each. Decoders give the picture
// top row first as RGB32, ARGB32 (straight alpha) or Indexed8, with its
// resolution when the file has one; they check every size against
// PictureSizeAllowed before making the picture and answer false with a short
// reason (PictureReasons.h) for anything they cannot read: the step that failed,
// never the library's own message. Encoders take such a picture.
#pragma once

#include "platform/dynload/Library.h"
#include "platform/image/PictureReasons.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>

namespace platform::image::codec {

bool DecodeBmp(QByteArrayView bytes, QImage& out, QString& error);
bool EncodeBmp(const QImage& picture, QByteArray& out, QString& error);

bool DecodeJpeg(QByteArrayView bytes, QImage& out, QString& error);
// quality 1 to 100.
bool EncodeJpeg(const QImage& picture, int quality, QByteArray& out, QString& error);

bool DecodePng(QByteArrayView bytes, QImage& out, QString& error);
bool EncodePng(const QImage& picture, QByteArray& out, QString& error);

bool DecodeTiff(QByteArrayView bytes, QImage& out, QString& error);
bool EncodeTiff(const QImage& picture, QByteArray& out, QString& error);

// The first frame of an MNG (or a JNG or PNG that libmng reads).
bool DecodeMng(QByteArrayView bytes, QImage& out, QString& error);
// A one-frame MNG.
bool EncodeMng(const QImage& picture, QByteArray& out, QString& error);

// JPEG 2000: the JP2 file format or a bare codestream (both are recognised by content).
bool DecodeJpeg2000(QByteArrayView bytes, QImage& out, QString& error);
// Lossless; codestream true writes a bare codestream, else a JP2 file.
bool EncodeJpeg2000(const QImage& picture, bool codestream, QByteArray& out, QString& error);

// What stopped a codec's library, told to the user by the step that failed rather than by the
// library's own message.
enum class Failure { Data, Size, Memory };

// The reason of a failure reading or writing data of the format ("PNG"...).
inline QString FailureReason(Failure failure, QLatin1StringView format, bool writing)
{
    switch (failure) {
    case Failure::Size:
        return SizeOutOfRangeReason();
    case Failure::Memory:
        return NoMemoryReason();
    case Failure::Data:
        break;
    }
    return writing ? UnwritableReason(format) : UnreadableReason(format);
}

// Whether the library of a codec's function table (platform/dynload) is loaded, opening it on the
// first call; when it cannot be opened or lacks a function, error says so.
template <class Table>
bool LibraryLoaded(QString& error)
{
    if (dynload::Functions<Table>())
        return true;
    error = QStringLiteral("画像ライブラリ %1 を読み込めないため、この形式の画像は扱えません")
                .arg(QString::fromLatin1(Table::kLibrary));
    return false;
}

// The picture as RGB32 or ARGB32 top row first (what the colour encoders write).
QImage TrueColor(const QImage& picture);

} // namespace platform::image::codec

// The lines of a DXF text read from a device a block at a time, so that a
// large file is never held whole: each line comes without its end (CR LF, LF
// or CR) and stays valid until the next one is asked for.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

class QIODevice;

class DxfLineSource
{
public:
    // The bytes read at a time.
    static constexpr qsizetype kBlockBytes = 256 * 1024;

    // head: the bytes already read from the device, which come first. At most limit bytes are
    // read in all (head included); the text ends there.
    DxfLineSource(QIODevice& device, QByteArray head, qint64 limit);

    // False when the text has ended.
    bool Next(QByteArrayView& line);

private:
    // Reads the next block behind what is left of the buffer; false when nothing more came.
    bool Fill();

    QIODevice& m_device;
    std::vector<char> m_buffer; // the bytes not yet handed out start at m_pos and end at m_size
    qsizetype m_pos = 0;
    qsizetype m_size = 0;
    qint64 m_left;
    bool m_ended = false;
};

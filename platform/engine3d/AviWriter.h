// Writes a walk-through video as an AVI file: one video stream of uncompressed bottom-up
// 24-bit frames ('00db') or Motion JPEG frames ('00dc'), with the classic 'idx1' index for
// the first RIFF and OpenDML indexes ('indx' super index, 'ix00' per RIFF, 'dmlh' frame
// total) so that recordings past the first RIFF (kept below 1 GiB) are read whole.
#pragma once

#include "platform/paths/ReplacingFile.h"

#include <QFile>
#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::engine3d {

enum class AviCodec { Uncompressed, MotionJpeg };

class AviWriter {
public:
    // Largest RIFF written before the next one starts.
    static constexpr qint64 kRiffLimit = 1000LL * 1024 * 1024;
    // RIFFs the super index has room for (about 250 GiB of frames).
    static constexpr int kMaxRiffs = 256;

    AviWriter(AviCodec codec, int quality = 90, qint64 riffLimit = kRiffLimit);
    ~AviWriter();

    // Begins the file (a temporary one beside it until close()); false when it cannot be written
    // or the size or rate is out of range.
    bool open(const QString& path, int width, int height, int framesPerSecond);
    // Appends one frame, scaled to the video's size when it differs; false on a write error.
    bool writeFrame(const QImage& frame);
    // Writes the indexes and the headers' totals and puts the file in place; false when it is
    // incomplete, and then the file named at open() is as it was.
    bool close();

    int framesWritten() const { return m_totalFrames; }
    bool isOpen() const { return m_file != nullptr; }

private:
    struct RiffIndex {
        qint64 indexOffset = 0;  // the ix00 chunk
        quint32 indexSize = 0;
        quint32 frames = 0;
    };
    QByteArray encode(const QImage& frame) const;
    void writeHeaders();
    void beginRiff();
    bool endRiff();
    void putChunkHeader(const char* id, quint32 size);
    qint64 beginList(const char* kind, const char* type);
    void endList(qint64 start);

    AviCodec m_codec;
    int m_quality;
    qint64 m_riffLimit;
    // The movie replaces its file only once complete; m_file is the temporary file's.
    std::unique_ptr<paths::ReplacingFile> m_target;
    QFile* m_file = nullptr;
    int m_width = 0, m_height = 0, m_rate = 0;
    bool m_failed = false;
    int m_totalFrames = 0;
    quint32 m_largestFrame = 0;
    // Positions patched at the end.
    qint64 m_avihFrames = 0, m_avihBuffer = 0, m_strhLength = 0, m_strhBuffer = 0, m_dmlhFrames = 0, m_indx = 0;
    // The RIFF being written: its start, its movi list and its frames (offset, size).
    qint64 m_riffStart = 0, m_moviStart = 0;
    std::vector<std::pair<qint64, quint32>> m_frames;
    std::vector<RiffIndex> m_riffs;
};

}  // namespace platform::engine3d

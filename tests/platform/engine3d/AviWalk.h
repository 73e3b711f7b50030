// An independent walk over an AVI file's chunks for the tests: every chunk must lie inside
// its parent, and the headers, indexes and frames are gathered for checking.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

struct AviFrame {
    std::string id;
    qint64 offset = 0;  // of the chunk header
    quint32 size = 0;
};

struct AviWalk {
    std::string error;  // empty when the file is well formed
    std::vector<std::string> riffForms;
    std::vector<AviFrame> frames;
    quint32 avihFrames = 0, avihWidth = 0, avihHeight = 0;
    quint32 strhRate = 0, strhLength = 0;
    std::string handler, compression;
    quint32 dmlhFrames = 0;
    int idx1Entries = 0;
    int indxEntries = 0;
    int ix00Entries = 0;
    bool ix00PointsAtFrames = true;  // every standard index entry names a frame's data

    static AviWalk of(const QByteArray& file);
};

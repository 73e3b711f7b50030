// The parts folder index: the part files found three folder levels below a set of folder trees,
// each with the CRC-32 of its model data, so that a part master whose file path is unknown is
// traced back to its part file by content. It is filled for one use and emptied after it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// The standard CRC-32 (zlib's and PNG's): reflected polynomial 0xEDB88320, preset and final
// complement.
std::uint32_t CalcCrc32(const char* bytes, qsizetype count);

// One indexed part file: its tree, its three folders by their index in the index's name lists,
// the checksum of its model data and its file name.
struct skPartDBRecord
{
    std::int32_t root = 0; // the tree's number in scan order
    std::int32_t level1 = 0;
    std::int32_t level2 = 0;
    std::int32_t level3 = 0;
    std::uint32_t checksum = 0;
    QString fileName;
};

class skPartDB
{
public:
    // Indexes the part files of the folders three levels below root; the trees are numbered in
    // the order they are scanned. The stored root name is the folder relative to dataFolder when
    // it lies inside it (compared without regard to case), else the whole path. The three
    // counters are the caller's, zero before the first tree and passed to every tree of one
    // index; each scan moves them on by the folders it visits per level.
    void ScanFolderTree(const QString& root, const QString& dataFolder, int& level1, int& level2, int& level3);
    // The path (root name, the three folders and the file name joined with backslashes) of the
    // first part file whose model data has the checksum of the bytes; empty when none has.
    QString FindPathByModelData(const QByteArray& modelData) const;
    void RemoveAll();

    const std::vector<skPartDBRecord>& Records() const { return m_records; }

private:
    std::vector<skPartDBRecord> m_records;
    QStringList m_roots;
    QStringList m_level1;
    QStringList m_level2;
    QStringList m_level3;
};

// The model data of a part file: from the offset its six-byte head gives to the end. False when
// the file cannot be read or holds no byte at or after that offset.
bool ReadPartModelData(const QString& path, QByteArray& modelData);

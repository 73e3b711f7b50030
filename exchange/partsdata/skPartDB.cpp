/*
 * Indexes part files by the CRC-32 of their model data and finds a path again from such data. A
 * scan appends each folder name to the list of its level and stores positions in those lists in
 * the records. This holds only while the caller's counters and the lists grow together, so the
 * counters run on from tree to tree and must start at zero again after RemoveAll. The lookup goes
 * through the records in scan order.
 */
#include "exchange/partsdata/skPartDB.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <array>

namespace {

constexpr qint64 kPartFileHead = 6;

// Built once, on first use. Each entry is its index after eight shift steps: 128 reaches 1 after
// seven of them, and the eighth makes it 0xEDB88320.
const std::array<std::uint32_t, 256>& crc32Table()
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> out{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            out[n] = c;
        }
        return out;
    }();
    return table;
}

// Sorted because the order decides which of several files with equal model data is found first.
QStringList sortedFolders(const QString& folder)
{
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
}

} // namespace

// For no bytes at all the result is 0.
std::uint32_t CalcCrc32(const char* bytes, qsizetype count)
{
    const auto& table = crc32Table();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < count; ++i)
        crc = table[(crc ^ std::uint8_t(bytes[i])) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

bool ReadPartModelData(const QString& path, QByteArray& modelData)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(kPartFileHead);
    if (head.size() < kPartFileHead)
        return false;
    // The offset follows the first two bytes and counts from the start of the file. In a 100-byte
    // file, offset 40 gives 60 bytes of model data, and offset 100 fails.
    const quint32 offset = qFromLittleEndian<quint32>(head.constData() + 2);
    const qint64 length = file.size();
    if (qint64(offset) >= length || !file.seek(offset))
        return false;
    modelData = file.read(length - offset);
    // A short read returns false too, but modelData has then already been overwritten.
    return modelData.size() == length - offset;
}

void skPartDB::ScanFolderTree(const QString& root, const QString& dataFolder, int& level1, int& level2, int& level3)
{
    // The closing slash keeps a sibling apart: "C:/data2/x" does not count as lying inside
    // "C:/data".
    const QString prefix = QDir::cleanPath(dataFolder) + u'/';
    const QString clean = QDir::cleanPath(root);
    m_roots.append(!dataFolder.isEmpty() && clean.startsWith(prefix, Qt::CaseInsensitive)
                       ? clean.mid(prefix.size()).replace(u'/', u'\\')
                       : clean);
    for (const QString& first : sortedFolders(root)) {
        m_level1.append(first);
        const QString firstPath = QDir(root).filePath(first);
        for (const QString& second : sortedFolders(firstPath)) {
            m_level2.append(second);
            const QString secondPath = QDir(firstPath).filePath(second);
            for (const QString& third : sortedFolders(secondPath)) {
                m_level3.append(third);
                const QDir folder(QDir(secondPath).filePath(third));
                for (const QString& name :
                     folder.entryList({QStringLiteral("*.m3d")}, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
                    QByteArray model;
                    // A file that does not read is left out, and the scan goes on.
                    if (ReadPartModelData(folder.filePath(name), model))
                        m_records.push_back({std::int32_t(m_roots.size() - 1), level1, level2, level3,
                                             CalcCrc32(model.constData(), model.size()), name});
                }
                // Each counter moves on only after its folder is done, so in the loop it equals
                // the index of the name just appended. It also moves for folders without part
                // files, since their names were appended as well.
                ++level3;
            }
            ++level2;
        }
        ++level1;
    }
}

QString skPartDB::FindPathByModelData(const QByteArray& modelData) const
{
    const std::uint32_t checksum = CalcCrc32(modelData.constData(), modelData.size());
    for (const skPartDBRecord& record : m_records) {
        if (record.checksum != checksum)
            continue;
        // Every number was given by this index's own scans, so each names an entry.
        return QStringList{m_roots.at(record.root), m_level1.at(record.level1), m_level2.at(record.level2),
                           m_level3.at(record.level3), record.fileName}
            .join(u'\\');
    }
    return {};
}

void skPartDB::RemoveAll()
{
    m_records.clear();
    m_roots.clear();
    m_level1.clear();
    m_level2.clear();
    m_level3.clear();
}

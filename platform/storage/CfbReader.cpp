#include "platform/storage/CfbReader.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <vector>

#include <QtEndian>

#include "platform/storage/CfbFormat.h"

namespace platform::storage {

namespace {

using namespace cfb;

struct Corrupt {
    HRESULT hr;
    QString message;
};

[[noreturn]] void fail(const char* message, HRESULT hr = StgDocFileCorrupt)
{
    throw Corrupt{hr, QString::fromLatin1(message)};
}

std::uint16_t get16(const char* p) { return qFromLittleEndian<std::uint16_t>(p); }
std::uint32_t get32(const char* p) { return qFromLittleEndian<std::uint32_t>(p); }

struct EntryView {
    ElementName name;
    std::uint8_t type;
    std::uint32_t left, right, child, start;
    std::uint64_t size;
};

} // namespace

class CfbTreeReader::Reader {
public:
    Reader(QByteArrayView bytes, TreeArena* arena, StreamBytes streams)
        : m_bytes(bytes), m_arena(arena), m_inPlace(streams == StreamBytes::InPlace)
    {
    }
    // The header and the tables; the root, its elements still to be read.
    std::shared_ptr<StorageNode> open();
    std::uint64_t directoryEntries() const
    {
        return std::uint64_t(m_directorySectors.size()) * (m_sectorSize / DirectoryEntrySize);
    }
    // Reads the storages' elements; a failure leaves every storage not yet read Failed.
    void build(TreeBuildControl* control);

private:
    void readHeader();
    void readFat();
    // Follows a chain of sectors in the FAT (or of mini sectors in the mini
    // FAT). Stops after `wanted` sectors, or at the end of the chain when
    // wanted is 0; `owned` marks sectors already in some chain, so a cycle or
    // a cross-linked chain is caught and no sector is read twice.
    std::vector<std::uint32_t> chain(std::uint32_t start, std::uint64_t wanted, const std::vector<std::uint32_t>& table,
                                     std::uint64_t limit, std::vector<bool>& owned) const;
    // The same into `sectors`: a stream's chain goes into one list kept for them all.
    void chain(std::uint32_t start, std::uint64_t wanted, const std::vector<std::uint32_t>& table,
               std::uint64_t limit, std::vector<bool>& owned, std::vector<std::uint32_t>& sectors) const;
    QByteArray readSectors(const std::vector<std::uint32_t>& sectors, std::uint64_t size) const;
    // The sector numbers that a chain of sectors holds (the FAT, the mini FAT), read straight
    // from the file without a copy of the sectors; bytes beyond its end read as zeros.
    std::vector<std::uint32_t> readTable(const std::vector<std::uint32_t>& sectors) const;
    // Copies n bytes from `offset` of what a chain of sectors holds, without
    // crossing a sector's end, straight from the file: the directory and the
    // mini stream are read in place rather than gathered into copies as large
    // as the file. Bytes beyond the end of the file read as zeros.
    void readInChain(const std::vector<std::uint32_t>& sectors, std::uint64_t offset, char* out,
                     std::uint64_t n) const;
    // Where n bytes from `offset` of what a chain of sectors holds lie in the file, when they lie
    // in one piece inside it; null otherwise.
    const char* inOnePiece(const std::vector<std::uint32_t>& sectors, std::uint64_t offset, std::uint64_t n) const;
    // The data of a stream whose bytes lie at `at`: the bytes in place when so read, else a copy.
    QByteArray dataAt(const char* at, std::uint64_t size) const;
    EntryView entry(std::uint64_t index) const;
    QByteArray readStream(std::uint32_t start, std::uint64_t size);
    // A storage whose elements are still to be read: those below the entry `top`.
    struct Pending {
        std::uint32_t top;
        StorageNode* node;
        int depth;
    };
    void readElements(Pending storage, std::vector<bool>& visited);

    QByteArrayView m_bytes;
    TreeArena* m_arena;
    bool m_inPlace;
    std::uint32_t m_sectorSize = 0;
    std::uint64_t m_fileSectors = 0; // sectors that start inside the file
    std::uint32_t m_fatSectorCount = 0;
    std::uint32_t m_firstDirectory = 0;
    std::uint32_t m_firstMiniFat = 0;
    std::uint32_t m_firstDifat = 0;
    std::vector<std::uint32_t> m_fat;
    std::vector<std::uint32_t> m_miniFat;
    std::vector<bool> m_ownedSectors;
    std::vector<bool> m_ownedMiniSectors;
    std::vector<std::uint32_t> m_directorySectors;
    std::vector<std::uint32_t> m_miniStreamSectors;
    std::uint64_t m_miniStreamSize = 0;
    std::vector<std::uint32_t> m_streamSectors; // the chain of the stream being read
    // Entries on the way down to the next in order of the storage being read; each is visited
    // once, so the path never holds more than the directory has.
    std::vector<EntryView> m_path;
    // Depth first, each storage's storages in the order of their names: the order in which the
    // document reads its objects, each with all it holds, so that a tree read alongside its
    // reader has the storages it asks for next read first. The last is the next.
    std::vector<Pending> m_storages;
};

void CfbTreeReader::Reader::readHeader()
{
    if (m_bytes.size() < qsizetype(HeaderSize))
        fail("file too short for a compound file header", StgInvalidHeader);
    const char* h = m_bytes.data();
    if (std::memcmp(h, Signature, sizeof Signature) != 0)
        fail("not a compound file (bad signature)", StgInvalidHeader);
    if (get16(h + OffByteOrder) != ByteOrderMark)
        fail("bad byte order mark", StgInvalidHeader);
    if (get16(h + OffMajorVersion) != MajorVersion3 || get16(h + OffSectorShift) != SectorShift3)
        fail("unsupported compound file version (only version 3 is read)", StgInvalidHeader);
    if (get16(h + OffMiniSectorShift) != MiniSectorShift || get32(h + OffMiniStreamCutoff) != MiniStreamCutoff)
        fail("unsupported mini sector size or mini stream cutoff", StgInvalidHeader);
    m_sectorSize = 1u << SectorShift3;
    const auto size = static_cast<std::uint64_t>(m_bytes.size());
    m_fileSectors = size > m_sectorSize ? (size - m_sectorSize + m_sectorSize - 1) / m_sectorSize : 0;
    m_fatSectorCount = get32(h + OffFatSectorCount);
    m_firstDirectory = get32(h + OffFirstDirectorySector);
    m_firstMiniFat = get32(h + OffFirstMiniFatSector);
    m_firstDifat = get32(h + OffFirstDifatSector);
    if (m_fatSectorCount > m_fileSectors)
        fail("FAT larger than the file");
}

void CfbTreeReader::Reader::readFat()
{
    const std::uint32_t idsPerSector = m_sectorSize / 4;
    std::vector<std::uint32_t> fatSectors;
    fatSectors.reserve(m_fatSectorCount);
    const char* h = m_bytes.data();
    for (std::uint32_t i = 0; i < HeaderDifatEntries && fatSectors.size() < m_fatSectorCount; ++i)
        fatSectors.push_back(get32(h + OffHeaderDifat + 4 * i));
    std::vector<bool> seenDifat(m_fileSectors, false);
    std::uint32_t difat = m_firstDifat;
    while (fatSectors.size() < m_fatSectorCount) {
        if (difat >= m_fileSectors)
            fail("DIFAT chain points outside the file");
        if (seenDifat[difat])
            fail("cycle in the DIFAT chain");
        seenDifat[difat] = true;
        const QByteArray block = readSectors({difat}, m_sectorSize);
        for (std::uint32_t i = 0; i + 1 < idsPerSector && fatSectors.size() < m_fatSectorCount; ++i)
            fatSectors.push_back(get32(block.constData() + 4 * i));
        difat = get32(block.constData() + 4 * (idsPerSector - 1));
    }
    for (const std::uint32_t s : fatSectors) {
        if (s >= m_fileSectors)
            fail("FAT sector outside the file");
    }
    m_fat = readTable(fatSectors);
    m_ownedSectors.assign(std::min<std::uint64_t>(m_fat.size(), m_fileSectors), false);
}

std::vector<std::uint32_t> CfbTreeReader::Reader::chain(std::uint32_t start, std::uint64_t wanted,
                                         const std::vector<std::uint32_t>& table, std::uint64_t limit,
                                         std::vector<bool>& owned) const
{
    std::vector<std::uint32_t> sectors;
    chain(start, wanted, table, limit, owned, sectors);
    return sectors;
}

void CfbTreeReader::Reader::chain(std::uint32_t start, std::uint64_t wanted, const std::vector<std::uint32_t>& table,
                                  std::uint64_t limit, std::vector<bool>& owned,
                                  std::vector<std::uint32_t>& sectors) const
{
    sectors.clear();
    std::uint32_t s = start;
    while (wanted == 0 || sectors.size() < wanted) {
        if (s == EndOfChain) {
            if (wanted)
                fail("stream larger than its sector chain");
            break;
        }
        if (s >= table.size() || s >= limit)
            fail("sector chain points outside the file");
        if (owned[s])
            fail("cycle or cross-link in a sector chain");
        owned[s] = true;
        sectors.push_back(s);
        s = table[s];
    }
}

QByteArray CfbTreeReader::Reader::readSectors(const std::vector<std::uint32_t>& sectors, std::uint64_t size) const
{
    // The caller has checked every sector number; a last sector cut short by
    // the end of the file reads as zeros.
    QByteArray out(static_cast<qsizetype>(size), '\0');
    std::uint64_t done = 0;
    for (const std::uint32_t s : sectors) {
        if (done >= size)
            break;
        const std::uint64_t offset = (std::uint64_t(s) + 1) * m_sectorSize;
        const std::uint64_t available = std::uint64_t(m_bytes.size()) - offset;
        const std::uint64_t n = std::min({std::uint64_t(m_sectorSize), size - done, available});
        std::memcpy(out.data() + done, m_bytes.data() + offset, n);
        done += m_sectorSize;
    }
    return out;
}

std::vector<std::uint32_t> CfbTreeReader::Reader::readTable(const std::vector<std::uint32_t>& sectors) const
{
    const std::uint32_t idsPerSector = m_sectorSize / 4;
    std::vector<std::uint32_t> table;
    table.reserve(sectors.size() * idsPerSector);
    std::array<char, 1u << SectorShift3> sector;
    for (std::uint64_t offset = 0; offset < sectors.size() * m_sectorSize; offset += m_sectorSize) {
        readInChain(sectors, offset, sector.data(), m_sectorSize);
        for (std::uint32_t i = 0; i < idsPerSector; ++i)
            table.push_back(get32(sector.data() + 4 * i));
    }
    return table;
}

void CfbTreeReader::Reader::readInChain(const std::vector<std::uint32_t>& sectors, std::uint64_t offset, char* out,
                         std::uint64_t n) const
{
    const std::uint64_t at = (std::uint64_t(sectors[offset / m_sectorSize]) + 1) * m_sectorSize + offset % m_sectorSize;
    const auto size = std::uint64_t(m_bytes.size());
    const std::uint64_t available = at < size ? std::min(n, size - at) : 0;
    std::memcpy(out, m_bytes.data() + at, available);
    std::memset(out + available, 0, n - available);
}

namespace {

// Whether sectors first to last (included) of a chain follow one another.
bool consecutive(const std::vector<std::uint32_t>& sectors, std::uint64_t first, std::uint64_t last)
{
    for (std::uint64_t i = first; i < last; ++i) {
        if (sectors[i + 1] != sectors[i] + 1)
            return false;
    }
    return true;
}

} // namespace

const char* CfbTreeReader::Reader::inOnePiece(const std::vector<std::uint32_t>& sectors, std::uint64_t offset, std::uint64_t n) const
{
    const std::uint64_t first = offset / m_sectorSize;
    const std::uint64_t last = (offset + n - 1) / m_sectorSize;
    if (last >= sectors.size() || !consecutive(sectors, first, last))
        return nullptr;
    const std::uint64_t at = (std::uint64_t(sectors[first]) + 1) * m_sectorSize + offset % m_sectorSize;
    return at + n <= std::uint64_t(m_bytes.size()) ? m_bytes.data() + at : nullptr;
}

QByteArray CfbTreeReader::Reader::dataAt(const char* at, std::uint64_t size) const
{
    const auto n = static_cast<qsizetype>(size);
    return m_inPlace ? QByteArray::fromRawData(at, n) : QByteArray(at, n);
}

QByteArray CfbTreeReader::Reader::readStream(std::uint32_t start, std::uint64_t size)
{
    if (size == 0)
        return {};
    if (size < MiniStreamCutoff) {
        const std::uint64_t wanted = (size + MiniSectorSize - 1) / MiniSectorSize;
        const std::uint64_t limit = (m_miniStreamSize + MiniSectorSize - 1) / MiniSectorSize;
        std::vector<std::uint32_t>& minis = m_streamSectors;
        chain(start, wanted, m_miniFat, limit, m_ownedMiniSectors, minis);
        const std::uint64_t first = std::uint64_t(minis.front()) * MiniSectorSize;
        if (consecutive(minis, 0, minis.size() - 1) && first + size <= m_miniStreamSize) {
            if (const char* at = inOnePiece(m_miniStreamSectors, first, size))
                return dataAt(at, size);
        }
        QByteArray out(static_cast<qsizetype>(size), '\0');
        std::uint64_t done = 0;
        for (const std::uint32_t m : minis) {
            const std::uint64_t offset = std::uint64_t(m) * MiniSectorSize;
            const std::uint64_t n = std::min({std::uint64_t(MiniSectorSize), size - done, m_miniStreamSize - offset});
            readInChain(m_miniStreamSectors, offset, out.data() + done, n);
            done += MiniSectorSize;
        }
        return out;
    }
    const std::uint64_t wanted = (size + m_sectorSize - 1) / m_sectorSize;
    if (wanted > m_fileSectors)
        fail("stream larger than the file");
    std::vector<std::uint32_t>& sectors = m_streamSectors;
    chain(start, wanted, m_fat, m_fileSectors, m_ownedSectors, sectors);
    if (const char* at = inOnePiece(sectors, 0, size))
        return dataAt(at, size);
    return readSectors(sectors, size);
}

namespace {

EntryView parseEntry(const char* p)
{
    EntryView e;
    e.type = static_cast<std::uint8_t>(p[OffEntryType]);
    const std::uint16_t nameBytes = get16(p + OffEntryNameLength);
    if (nameBytes > 64)
        fail("directory entry name too long");
    if (nameBytes < 4 || nameBytes % 2 || get16(p + OffEntryName + nameBytes - 2) != 0)
        fail("directory entry name empty or not terminated");
    const int length = nameBytes / 2 - 1;
    std::array<char16_t, MaxElementNameLength> units;
    for (int i = 0; i < length; ++i) {
        units[std::size_t(i)] = get16(p + OffEntryName + 2 * i);
        if (units[std::size_t(i)] == 0)
            fail("directory entry name holds a null character");
    }
    // At most 31 units by the length check above.
    e.name = *ElementName::of(QStringView(units.data(), length));
    e.left = get32(p + OffEntryLeft);
    e.right = get32(p + OffEntryRight);
    e.child = get32(p + OffEntryChild);
    e.start = get32(p + OffEntryStartSector);
    // Version 3 files keep only the low 32 bits of a stream size meaningful.
    e.size = get32(p + OffEntrySize);
    return e;
}

} // namespace

EntryView CfbTreeReader::Reader::entry(std::uint64_t index) const
{
    char bytes[DirectoryEntrySize];
    readInChain(m_directorySectors, index * DirectoryEntrySize, bytes, DirectoryEntrySize);
    return parseEntry(bytes);
}

// In order, so that a well-formed tree's elements come in ascending order and each is added at
// the end of the map, where the last one went: a storage of many elements is not one lookup per
// element.
void CfbTreeReader::Reader::readElements(const Pending s, std::vector<bool>& visited)
{
    const std::uint64_t count = visited.size();
    auto& children = s.node->children;
    std::vector<EntryView>& path = m_path;
    path.clear();
    std::uint32_t next = s.top;
    while (next != NoStream || !path.empty()) {
        for (; next != NoStream; next = path.back().left) {
            if (next >= count)
                fail("directory link points outside the directory");
            if (visited[next])
                fail("cycle in the directory tree");
            visited[next] = true;
            path.push_back(entry(next));
        }
        EntryView e = std::move(path.back());
        path.pop_back();
        next = e.right;
        const bool ascending = children.empty() || ElementNameOrder()(children.rbegin()->first, e.name);
        if (!ascending && children.contains(e.name))
            fail("two elements of one storage have the same name");
        if (e.type == StreamEntry) {
            auto stream = newNode<StreamNode>(m_arena);
            stream->data = readStream(e.start, e.size);
            children.emplace_hint(children.end(), std::move(e.name), std::move(stream));
        } else if (e.type == StorageEntry) {
            if (s.depth >= MaxStorageNesting)
                fail("storages nested too deeply");
            auto storage = newNode<StorageNode>(m_arena);
            if (e.child != NoStream) {
                storage->built.store(StorageNode::Built::Pending, std::memory_order_relaxed);
                m_storages.push_back({e.child, storage.get(), s.depth + 1});
            }
            children.emplace_hint(children.end(), std::move(e.name), std::move(storage));
        } else {
            fail("directory tree links an entry that is neither storage nor stream");
        }
    }
}

namespace {

void finished(TreeBuildControl* control)
{
    if (control) {
        control->progress.store(TreeBuildControl::Finished, std::memory_order_release);
        control->progress.notify_all();
    }
}

} // namespace

void CfbTreeReader::Reader::build(TreeBuildControl* control)
{
    try {
        std::vector<bool> visited(directoryEntries(), false);
        visited[0] = true;
        while (!m_storages.empty()) {
            if (control && control->stop.load(std::memory_order_relaxed))
                fail("the file was closed before its directory was read", StgReverted);
            // The storage waited for goes first; those below it follow, as they come first on
            // the list. Readers mostly wait for one of the next few, or for the one just read.
            const StorageNode* wanted = control ? control->wanted.exchange(nullptr) : nullptr;
            if (wanted && wanted->built.load(std::memory_order_acquire) == StorageNode::Built::Pending) {
                const auto it = std::find_if(m_storages.rbegin(), m_storages.rend(),
                                             [wanted](const Pending& p) { return p.node == wanted; });
                if (it != m_storages.rend()) {
                    const auto at = std::prev(it.base());
                    std::rotate(at, at + 1, m_storages.end());
                }
            }
            // Stays on the list, for a failure to mark, until its elements are in.
            const Pending s = m_storages.back();
            const std::size_t below = m_storages.size();
            readElements(s, visited);
            // Its storages were added in order; the first is to be read next.
            std::reverse(m_storages.begin() + std::ptrdiff_t(below), m_storages.end());
            m_storages.erase(m_storages.begin() + std::ptrdiff_t(below) - 1);
            // Its elements are in: a reader of the tree may go through them now.
            s.node->built.store(StorageNode::Built::Yes, std::memory_order_release);
            // Readers waiting are woken every few storages, and at once for the one asked for: a
            // wake-up costs a switch of threads, and a reader is let get ahead anyway.
            if (control) {
                const std::uint32_t done = control->progress.fetch_add(1, std::memory_order_release) + 1;
                if (s.node == wanted || done % TreeBuildControl::WakeEvery == 0)
                    control->progress.notify_all();
            }
        }
        finished(control);
    } catch (...) {
        for (const Pending& s : m_storages)
            s.node->built.store(StorageNode::Built::Failed, std::memory_order_release);
        finished(control);
        throw;
    }
}

std::shared_ptr<StorageNode> CfbTreeReader::Reader::open()
{
    readHeader();
    readFat();
    m_directorySectors = chain(m_firstDirectory, 0, m_fat, m_fileSectors, m_ownedSectors);
    if (m_directorySectors.empty())
        fail("compound file without a directory");
    const EntryView rootEntry = entry(0);
    if (rootEntry.type != RootEntry)
        fail("first directory entry is not the root");

    if (m_firstMiniFat != EndOfChain) {
        m_miniFat = readTable(chain(m_firstMiniFat, 0, m_fat, m_fileSectors, m_ownedSectors));
    }
    if (rootEntry.size) {
        const std::uint64_t wanted = (rootEntry.size + m_sectorSize - 1) / m_sectorSize;
        if (wanted > m_fileSectors)
            fail("mini stream larger than the file");
        m_miniStreamSectors = chain(rootEntry.start, wanted, m_fat, m_fileSectors, m_ownedSectors);
        m_miniStreamSize = rootEntry.size;
    }
    m_ownedMiniSectors.assign(m_miniFat.size(), false);

    auto root = newNode<StorageNode>(m_arena);
    if (rootEntry.child != NoStream) {
        root->built.store(StorageNode::Built::Pending, std::memory_order_relaxed);
        m_storages.push_back({rootEntry.child, root.get(), 1});
    }
    return root;
}

namespace {

CfbReadResult failure(HRESULT hr, QString message)
{
    CfbReadResult result;
    result.hr = hr;
    result.message = std::move(message);
    return result;
}

// Runs a step of the reading, turning what it throws into a failed result.
template <class Step> CfbReadResult guarded(Step step)
{
    try {
        return step();
    } catch (const Corrupt& corrupt) {
        return failure(corrupt.hr, corrupt.message);
    } catch (const std::bad_alloc&) {
        return failure(StgInsufficientMemory, QStringLiteral("out of memory reading a compound file"));
    }
}

} // namespace

CfbTreeReader::CfbTreeReader(QByteArrayView bytes, TreeArena* arena, StreamBytes streams)
    : m_reader(std::make_unique<Reader>(bytes, arena, streams))
{
}

CfbTreeReader::~CfbTreeReader() = default;

CfbReadResult CfbTreeReader::open()
{
    return guarded([this] {
        CfbReadResult result;
        result.root = m_reader->open();
        return result;
    });
}

std::uint64_t CfbTreeReader::directoryEntries() const { return m_reader->directoryEntries(); }

HRESULT CfbTreeReader::build(TreeBuildControl* control, QString* message)
{
    const CfbReadResult result = guarded([&] {
        m_reader->build(control);
        return CfbReadResult{};
    });
    if (message)
        *message = result.message;
    return result.hr;
}

CfbReadResult readCompoundFile(QByteArrayView bytes, TreeArena* arena, StreamBytes streams)
{
    CfbTreeReader reader(bytes, arena, streams);
    CfbReadResult result = reader.open();
    if (Succeeded(result.hr))
        result.hr = reader.build(nullptr, &result.message);
    if (Failed(result.hr))
        result.root.reset();
    return result;
}

} // namespace platform::storage

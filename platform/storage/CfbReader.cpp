#include "platform/storage/CfbReader.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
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

Corrupt outOfMemory() { return Corrupt{StgInsufficientMemory, QStringLiteral("out of memory reading a compound file")}; }

std::uint16_t get16(const char* p) { return qFromLittleEndian<std::uint16_t>(p); }
std::uint32_t get32(const char* p) { return qFromLittleEndian<std::uint32_t>(p); }

struct EntryView {
    ElementName name;
    std::uint8_t type;
    std::uint32_t left, right, child, start;
    std::uint64_t size;
};

// Marks that the threads reading a tree set at once: each learns whether it was the first.
class SharedBits {
public:
    void assign(std::uint64_t count)
    {
        m_words = std::make_unique<std::atomic<std::uint64_t>[]>((count + 63) / 64);
        m_count = count;
    }
    std::uint64_t size() const { return m_count; }
    // Sets the bit; false when it was set already.
    bool setFirst(std::uint64_t i)
    {
        const std::uint64_t bit = std::uint64_t(1) << (i % 64);
        return !(m_words[i / 64].fetch_or(bit, std::memory_order_relaxed) & bit);
    }

private:
    std::unique_ptr<std::atomic<std::uint64_t>[]> m_words;
    std::uint64_t m_count = 0;
};

using Built = StorageNode::Built;

// Ends the reading of a storage's elements, waking those waiting for them.
void done(StorageNode& node, Built how)
{
    node.built.store(how, std::memory_order_release);
    node.built.notify_all();
}

// Takes a storage whose elements nobody has begun to read; false when somebody has.
bool claim(StorageNode& node)
{
    Built pending = Built::Pending;
    return node.built.compare_exchange_strong(pending, Built::Building, std::memory_order_acq_rel);
}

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
    // Reads the storage's elements on the calling thread, unless another thread has begun to;
    // the storages among them are left to build() or to the next thread that needs them. A broken
    // file stops build().
    void readClaimed(StorageNode& node, TreeBuildControl& control);

private:
    void readHeader();
    void readFat();
    // Follows a chain of sectors in the FAT (or of mini sectors in the mini
    // FAT). Stops after `wanted` sectors, or at the end of the chain when
    // wanted is 0; `owned` marks sectors already in some chain, so a cycle or
    // a cross-linked chain is caught and no sector is read twice.
    std::vector<std::uint32_t> chain(std::uint32_t start, std::uint64_t wanted, const std::vector<std::uint32_t>& table,
                                     std::uint64_t limit, SharedBits& owned) const;
    // The same into `sectors`: a stream's chain goes into one list kept for them all.
    void chain(std::uint32_t start, std::uint64_t wanted, const std::vector<std::uint32_t>& table,
               std::uint64_t limit, SharedBits& owned, std::vector<std::uint32_t>& sectors) const;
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
    // What a thread reading elements keeps from one storage to the next.
    struct Scratch {
        // Entries on the way down to the next in order of the storage being read; each is
        // visited once, so the path never holds more than the directory has.
        std::vector<EntryView> path;
        std::vector<std::uint32_t> streamSectors; // the chain of the stream being read
        std::vector<StorageNode*> found; // the storages among the elements read, in order
    };
    QByteArray readStream(std::uint32_t start, std::uint64_t size, Scratch& scratch);
    // Reads the elements of a storage that stands Building.
    void readElements(StorageNode& storage, Scratch& scratch);
    // When build() has read all it knew of: takes the storages that the readers' claims found,
    // waiting for them while a claim runs; false when it took none (no claim runs, or stopped).
    bool takeFound(const TreeBuildControl* control);
    // Keeps the first failure: the reading ends with it, whichever thread found it.
    void noteFailure(const Corrupt& failure);
    [[noreturn]] void throwFirstFailure();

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
    SharedBits m_ownedSectors;
    SharedBits m_ownedMiniSectors;
    SharedBits m_visited; // directory entries
    std::vector<std::uint32_t> m_directorySectors;
    std::vector<std::uint32_t> m_miniStreamSectors;
    std::uint64_t m_miniStreamSize = 0;
    // Depth first, each storage's storages in the order of their names: the order in which the
    // document reads its objects, each with all it holds. The last is the next. build()'s own.
    std::vector<StorageNode*> m_storages;
    // What the claims share with build():
    std::mutex m_claimsLock;
    std::condition_variable m_claimEnded;
    std::vector<StorageNode*> m_found; // storages that claims found, the next last
    std::atomic<int> m_claims{0}; // running
    std::optional<Corrupt> m_failure;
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
    m_ownedSectors.assign(std::min<std::uint64_t>(m_fat.size(), m_fileSectors));
}

std::vector<std::uint32_t> CfbTreeReader::Reader::chain(std::uint32_t start, std::uint64_t wanted,
                                         const std::vector<std::uint32_t>& table, std::uint64_t limit,
                                         SharedBits& owned) const
{
    std::vector<std::uint32_t> sectors;
    chain(start, wanted, table, limit, owned, sectors);
    return sectors;
}

void CfbTreeReader::Reader::chain(std::uint32_t start, std::uint64_t wanted, const std::vector<std::uint32_t>& table,
                                  std::uint64_t limit, SharedBits& owned,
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
        if (!owned.setFirst(s))
            fail("cycle or cross-link in a sector chain");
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

QByteArray CfbTreeReader::Reader::readStream(std::uint32_t start, std::uint64_t size, Scratch& scratch)
{
    if (size == 0)
        return {};
    if (size < MiniStreamCutoff) {
        const std::uint64_t wanted = (size + MiniSectorSize - 1) / MiniSectorSize;
        const std::uint64_t limit = (m_miniStreamSize + MiniSectorSize - 1) / MiniSectorSize;
        std::vector<std::uint32_t>& minis = scratch.streamSectors;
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
    std::vector<std::uint32_t>& sectors = scratch.streamSectors;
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
void CfbTreeReader::Reader::readElements(StorageNode& s, Scratch& scratch)
{
    const std::uint64_t count = m_visited.size();
    auto& children = s.children;
    std::vector<EntryView>& path = scratch.path;
    path.clear();
    scratch.found.clear();
    std::uint32_t next = s.firstEntry;
    while (next != NoStream || !path.empty()) {
        for (; next != NoStream; next = path.back().left) {
            if (next >= count)
                fail("directory link points outside the directory");
            if (!m_visited.setFirst(next))
                fail("cycle in the directory tree");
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
            stream->data = readStream(e.start, e.size, scratch);
            children.emplace_hint(children.end(), std::move(e.name), std::move(stream));
        } else if (e.type == StorageEntry) {
            if (s.depth >= MaxStorageNesting)
                fail("storages nested too deeply");
            auto storage = newNode<StorageNode>(m_arena);
            if (e.child != NoStream) {
                storage->firstEntry = e.child;
                storage->depth = std::uint16_t(s.depth + 1);
                storage->built.store(Built::Pending, std::memory_order_relaxed);
                scratch.found.push_back(storage.get());
            }
            children.emplace_hint(children.end(), std::move(e.name), std::move(storage));
        } else {
            fail("directory tree links an entry that is neither storage nor stream");
        }
    }
}

void CfbTreeReader::Reader::noteFailure(const Corrupt& failure)
{
    const std::lock_guard lock(m_claimsLock);
    if (!m_failure)
        m_failure = failure;
}

void CfbTreeReader::Reader::throwFirstFailure()
{
    const std::lock_guard lock(m_claimsLock);
    throw *m_failure;
}

bool CfbTreeReader::Reader::takeFound(const TreeBuildControl* control)
{
    std::unique_lock lock(m_claimsLock);
    m_claimEnded.wait(lock, [&] {
        return !m_found.empty() || m_claims.load(std::memory_order_acquire) == 0 ||
               (control && control->stop.load(std::memory_order_relaxed));
    });
    m_storages.swap(m_found);
    return !m_storages.empty();
}

namespace {

// What a failure gives: the file's fault, or the memory's.
template <class Step, class Failed> void caught(Step step, Failed failed)
{
    try {
        step();
    } catch (const Corrupt& corrupt) {
        failed(corrupt);
    } catch (const std::bad_alloc&) {
        failed(outOfMemory());
    }
}

} // namespace

void CfbTreeReader::Reader::build(TreeBuildControl* control)
{
    Scratch scratch;
    StorageNode* current = nullptr;
    bool failed = false;
    caught(
        [&] {
            auto stopped = [control] { return control && control->stop.load(std::memory_order_relaxed); };
            for (;;) {
                // Stopped by the file's closing, or by a reader that found the file broken.
                if (stopped())
                    fail("the file was closed before its directory was read", StgReverted);
                if (m_storages.empty()) {
                    if (takeFound(control))
                        continue;
                    if (stopped())
                        continue;
                    break;
                }
                StorageNode* node = m_storages.back();
                m_storages.pop_back();
                // A reader that needed it took it.
                if (!claim(*node))
                    continue;
                current = node;
                readElements(*node, scratch);
                // Its storages follow, the first of them next.
                m_storages.insert(m_storages.end(), scratch.found.rbegin(), scratch.found.rend());
                current = nullptr;
                done(*node, Built::Yes);
            }
        },
        [&](const Corrupt& corrupt) {
            noteFailure(corrupt);
            failed = true;
        });
    if (failed) {
        if (current)
            done(*current, Built::Failed);
        // Those not yet taken by a reader never come in.
        auto abandon = [](std::vector<StorageNode*>& nodes) {
            for (StorageNode* node : nodes) {
                if (claim(*node))
                    done(*node, Built::Failed);
            }
            nodes.clear();
        };
        abandon(m_storages);
        {
            const std::lock_guard lock(m_claimsLock);
            abandon(m_found);
        }
        throwFirstFailure();
    }
}

void CfbTreeReader::Reader::readClaimed(StorageNode& node, TreeBuildControl& control)
{
    // Counted before the claim: build() ends only when no claim runs.
    m_claims.fetch_add(1, std::memory_order_acq_rel);
    thread_local Scratch scratch;
    bool read = false;
    if (claim(node)) {
        caught(
            [&] {
                readElements(node, scratch);
                read = true;
            },
            [&](const Corrupt& corrupt) {
                noteFailure(corrupt);
                control.stop.store(true, std::memory_order_relaxed);
            });
        done(node, read ? Built::Yes : Built::Failed);
    }
    {
        const std::lock_guard lock(m_claimsLock);
        if (read) {
            try {
                m_found.insert(m_found.end(), scratch.found.rbegin(), scratch.found.rend());
            } catch (const std::bad_alloc&) {
                // Its storages are lost to build(): the reading fails rather than end without them.
                if (!m_failure)
                    m_failure = outOfMemory();
                control.stop.store(true, std::memory_order_relaxed);
            }
        }
        m_claims.fetch_sub(1, std::memory_order_acq_rel);
    }
    m_claimEnded.notify_one();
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
    m_ownedMiniSectors.assign(m_miniFat.size());
    m_visited.assign(directoryEntries());
    m_visited.setFirst(0);

    auto root = newNode<StorageNode>(m_arena);
    if (rootEntry.child != NoStream) {
        root->firstEntry = rootEntry.child;
        root->depth = 1;
        root->built.store(Built::Pending, std::memory_order_relaxed);
        m_storages.push_back(root.get());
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
    CfbReadResult result;
    caught([&] { result = step(); }, [&](const Corrupt& corrupt) { result = failure(corrupt.hr, corrupt.message); });
    return result;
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

void CfbTreeReader::readClaimed(StorageNode& node, TreeBuildControl& control) { m_reader->readClaimed(node, control); }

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

#include "platform/storage/CfbWriter.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <deque>
#include <limits>
#include <vector>

#include <QtEndian>

#include "platform/storage/CfbFormat.h"

namespace platform::storage {

namespace {

using namespace cfb;

constexpr std::uint32_t SectorSize = 512;
constexpr std::uint32_t IdsPerSector = SectorSize / 4;

struct DirEntry {
    QStringView name; // into the tree, which outlives the writing
    std::uint8_t type = Unallocated;
    std::uint8_t color = Black;
    std::uint32_t left = NoStream;
    std::uint32_t right = NoStream;
    std::uint32_t child = NoStream;
    std::uint32_t start = EndOfChain;
    std::uint64_t size = 0;
    const QByteArray* data = nullptr;
};

std::uint64_t ceilDiv(std::uint64_t a, std::uint64_t b) { return (a + b - 1) / b; }

// Links entries [first, first + count), already in directory order, into a
// balanced tree and colours it: when the last level is not full its nodes are
// red and all others black, which keeps the black height equal on every path.
std::uint32_t linkSiblings(std::vector<DirEntry>& entries, std::uint32_t first, std::uint32_t count)
{
    const int levels = std::bit_width(count);
    const bool full = std::has_single_bit(count + 1);
    struct Range { std::uint32_t lo, hi; int depth; std::uint32_t* link; };
    std::uint32_t top = NoStream;
    std::vector<Range> pending{{0, count, 0, &top}};
    while (!pending.empty()) {
        const Range r = pending.back();
        pending.pop_back();
        if (r.lo >= r.hi)
            continue;
        const std::uint32_t mid = r.lo + (r.hi - r.lo) / 2;
        DirEntry& e = entries[first + mid];
        *r.link = first + mid;
        e.color = (!full && r.depth == levels - 1) ? Red : Black;
        pending.push_back({r.lo, mid, r.depth + 1, &e.left});
        pending.push_back({mid + 1, r.hi, r.depth + 1, &e.right});
    }
    return top;
}

// Elements in the tree, the root included.
std::size_t countEntries(const StorageNode& root)
{
    std::size_t count = 1;
    std::vector<const StorageNode*> pending{&root};
    while (!pending.empty()) {
        const StorageNode* node = pending.back();
        pending.pop_back();
        count += node->children.size();
        for (const auto& [name, element] : node->children) {
            if (const auto* storage = std::get_if<std::shared_ptr<StorageNode>>(&element))
                pending.push_back(storage->get());
        }
    }
    return count;
}

// Directory entries in breadth-first order: each storage's elements get
// consecutive numbers, in the order of the name comparison.
std::vector<DirEntry> buildDirectory(const StorageNode& root)
{
    // Sized once: growing a vector of a large layout's entries step by step
    // costs more than the walk that counts them.
    std::vector<DirEntry> entries;
    entries.reserve(countEntries(root));
    entries.resize(1);
    entries[0].name = u"Root Entry";
    entries[0].type = RootEntry;
    std::deque<std::pair<const StorageNode*, std::uint32_t>> pending{{&root, 0}};
    while (!pending.empty()) {
        const auto [node, index] = pending.front();
        pending.pop_front();
        const auto first = static_cast<std::uint32_t>(entries.size());
        for (const auto& [name, element] : node->children) {
            DirEntry e;
            e.name = name.view();
            if (const auto* stream = std::get_if<std::shared_ptr<StreamNode>>(&element)) {
                e.type = StreamEntry;
                e.size = static_cast<std::uint64_t>((*stream)->data.size());
                e.data = &(*stream)->data;
            } else {
                const auto& storage = std::get<std::shared_ptr<StorageNode>>(element);
                e.type = StorageEntry;
                e.start = 0; // a storage has no sectors: the format wants 0, not the end of a chain
                pending.emplace_back(storage.get(), static_cast<std::uint32_t>(entries.size()));
            }
            entries.push_back(std::move(e));
        }
        const auto count = static_cast<std::uint32_t>(entries.size()) - first;
        if (count)
            entries[index].child = linkSiblings(entries, first, count);
    }
    return entries;
}

void put16(char* p, std::uint16_t v) { qToLittleEndian(v, p); }
void put32(char* p, std::uint32_t v) { qToLittleEndian(v, p); }
void put64(char* p, std::uint64_t v) { qToLittleEndian(v, p); }

void writeEntry(char* p, const DirEntry& e)
{
    if (e.type == Unallocated) {
        put32(p + OffEntryLeft, NoStream);
        put32(p + OffEntryRight, NoStream);
        put32(p + OffEntryChild, NoStream);
        return;
    }
    for (qsizetype i = 0; i < e.name.size(); ++i)
        put16(p + OffEntryName + 2 * i, e.name[i].unicode());
    put16(p + OffEntryNameLength, static_cast<std::uint16_t>((e.name.size() + 1) * 2));
    p[OffEntryType] = static_cast<char>(e.type);
    p[OffEntryColor] = static_cast<char>(e.color);
    put32(p + OffEntryLeft, e.left);
    put32(p + OffEntryRight, e.right);
    put32(p + OffEntryChild, e.child);
    put32(p + OffEntryStartSector, e.start);
    put64(p + OffEntrySize, e.size);
}

// Chains sectors [first, first + count) in a table and returns first, or
// EndOfChain when count is 0.
std::uint32_t chainRun(std::vector<std::uint32_t>& table, std::uint32_t first, std::uint64_t count)
{
    if (!count)
        return EndOfChain;
    for (std::uint64_t i = 0; i + 1 < count; ++i)
        table[first + i] = static_cast<std::uint32_t>(first + i + 1);
    table[first + count - 1] = EndOfChain;
    return first;
}

// Hands the image to the sink in file order: small pieces gather in a buffer,
// stream contents larger than the buffer go straight through.
class SectorOutput {
public:
    explicit SectorOutput(ImageSink& sink) : m_sink(sink), m_buffer(BufferSize) {}

    // A zero-filled place for the next n bytes, n at most one sector.
    char* room(std::size_t n)
    {
        if (m_used + n > m_buffer.size() && !flush())
            return nullptr;
        char* p = m_buffer.data() + m_used;
        std::memset(p, 0, n);
        m_used += n;
        return p;
    }
    bool put(const char* data, std::size_t n)
    {
        if (m_used + n <= m_buffer.size()) {
            std::memcpy(m_buffer.data() + m_used, data, n);
            m_used += n;
            return true;
        }
        return flush() && (n <= m_buffer.size() ? put(data, n) : m_sink.write(data, n));
    }
    bool zeros(std::uint64_t n)
    {
        for (; n > 0; n -= std::min<std::uint64_t>(n, SectorSize)) {
            if (!room(std::min<std::uint64_t>(n, SectorSize)))
                return false;
        }
        return true;
    }
    // Sector numbers of a table, little-endian.
    bool putIds(const std::vector<std::uint32_t>& ids)
    {
        for (std::size_t i = 0; i < ids.size(); i += IdsPerSector) {
            char* p = room(SectorSize);
            if (!p)
                return false;
            for (std::size_t j = 0; j < IdsPerSector && i + j < ids.size(); ++j)
                put32(p + 4 * j, ids[i + j]);
        }
        return true;
    }
    bool flush()
    {
        const bool ok = m_used == 0 || m_sink.write(m_buffer.data(), m_used);
        m_used = 0;
        return ok;
    }

private:
    static constexpr std::size_t BufferSize = 256 * 1024;
    ImageSink& m_sink;
    std::vector<char> m_buffer;
    std::size_t m_used = 0;
};

// Collects the image in a byte array.
class ByteArraySink final : public ImageSink {
public:
    explicit ByteArraySink(QByteArray& image) : m_image(image) {}
    bool begin(std::uint64_t size) override
    {
        m_image.reserve(static_cast<qsizetype>(size));
        return true;
    }
    bool write(const char* data, std::size_t size) override
    {
        m_image.append(data, static_cast<qsizetype>(size));
        return true;
    }

private:
    QByteArray& m_image;
};

} // namespace

HRESULT writeCompoundFile(const StorageNode& root, ImageSink& sink)
{
    std::vector<DirEntry> entries = buildDirectory(root);

    // Mini stream: small streams one after the other, each in whole mini sectors.
    std::uint64_t miniSectors = 0;
    std::uint64_t bigSectors = 0;
    for (const DirEntry& e : entries) {
        if (e.type != StreamEntry || e.size == 0)
            continue;
        if (e.size > 0xFFFFFFFFu)
            return StgMediumFull;
        if (e.size < MiniStreamCutoff)
            miniSectors += ceilDiv(e.size, MiniSectorSize);
        else
            bigSectors += ceilDiv(e.size, SectorSize);
    }
    const std::uint64_t miniStreamSize = miniSectors * MiniSectorSize;
    if (miniStreamSize > 0xFFFFFFFFu)
        return StgMediumFull;

    const std::uint64_t dirSectors = ceilDiv(entries.size() * DirectoryEntrySize, SectorSize);
    const std::uint64_t miniFatSectors = ceilDiv(miniSectors * 4, SectorSize);
    const std::uint64_t miniStreamSectors = ceilDiv(miniStreamSize, SectorSize);
    const std::uint64_t dataSectors = dirSectors + miniFatSectors + miniStreamSectors + bigSectors;

    // The FAT covers every sector, its own and the DIFAT's included.
    std::uint64_t fatSectors = ceilDiv(dataSectors, IdsPerSector);
    std::uint64_t difatSectors = 0;
    for (;;) {
        difatSectors = fatSectors > HeaderDifatEntries ? ceilDiv(fatSectors - HeaderDifatEntries, IdsPerSector - 1) : 0;
        if (fatSectors * IdsPerSector >= dataSectors + fatSectors + difatSectors)
            break;
        ++fatSectors;
    }
    const std::uint64_t totalSectors = dataSectors + fatSectors + difatSectors;
    if (totalSectors > MaxRegularSector || (totalSectors + 1) * SectorSize > std::uint64_t(std::numeric_limits<qsizetype>::max() / 2))
        return StgMediumFull;

    std::vector<std::uint32_t> fat(fatSectors * IdsPerSector, FreeSector);
    std::vector<std::uint32_t> miniFat(miniFatSectors * IdsPerSector, FreeSector);
    auto next = std::uint32_t{0};
    auto allocate = [&](std::vector<std::uint32_t>& table, std::uint32_t& cursor, std::uint64_t count) {
        const std::uint32_t start = chainRun(table, cursor, count);
        cursor += static_cast<std::uint32_t>(count);
        return start;
    };
    const std::uint32_t dirStart = allocate(fat, next, dirSectors);
    const std::uint32_t miniFatStart = allocate(fat, next, miniFatSectors);
    entries[0].start = allocate(fat, next, miniStreamSectors);
    entries[0].size = miniStreamSize;
    std::uint32_t nextMini = 0;
    for (DirEntry& e : entries) {
        if (e.type != StreamEntry || e.size == 0)
            continue;
        if (e.size < MiniStreamCutoff)
            e.start = allocate(miniFat, nextMini, ceilDiv(e.size, MiniSectorSize));
        else
            e.start = allocate(fat, next, ceilDiv(e.size, SectorSize));
    }
    const std::uint32_t fatStart = next;
    for (std::uint64_t i = 0; i < fatSectors; ++i)
        fat[next++] = FatSector;
    const std::uint32_t difatStart = next;
    for (std::uint64_t i = 0; i < difatSectors; ++i)
        fat[next++] = DifatSector;

    // Every place is known: the sectors go out in file order. Streams were
    // given their sectors in directory order, so they follow in that order.
    if (!sink.begin((totalSectors + 1) * SectorSize))
        return StgWriteFault;
    SectorOutput out(sink);

    // Header.
    char* base = out.room(HeaderSize);
    if (!base)
        return StgWriteFault;
    std::memcpy(base, Signature, sizeof Signature);
    put16(base + OffMinorVersion, MinorVersion);
    put16(base + OffMajorVersion, MajorVersion3);
    put16(base + OffByteOrder, ByteOrderMark);
    put16(base + OffSectorShift, SectorShift3);
    put16(base + OffMiniSectorShift, MiniSectorShift);
    put32(base + OffFatSectorCount, static_cast<std::uint32_t>(fatSectors));
    put32(base + OffFirstDirectorySector, dirStart);
    put32(base + OffMiniStreamCutoff, MiniStreamCutoff);
    put32(base + OffFirstMiniFatSector, miniFatStart);
    put32(base + OffMiniFatSectorCount, static_cast<std::uint32_t>(miniFatSectors));
    put32(base + OffFirstDifatSector, difatSectors ? difatStart : EndOfChain);
    put32(base + OffDifatSectorCount, static_cast<std::uint32_t>(difatSectors));
    for (std::uint32_t i = 0; i < HeaderDifatEntries; ++i)
        put32(base + OffHeaderDifat + 4 * i, i < fatSectors ? fatStart + i : FreeSector);

    // Directory, padded with unallocated entries.
    const std::uint64_t entrySlots = dirSectors * (SectorSize / DirectoryEntrySize);
    const DirEntry unallocated;
    for (std::uint64_t i = 0; i < entrySlots; ++i) {
        char* p = out.room(DirectoryEntrySize);
        if (!p)
            return StgWriteFault;
        writeEntry(p, i < entries.size() ? entries[i] : unallocated);
    }

    if (!out.putIds(miniFat))
        return StgWriteFault;

    // Stream contents: the mini stream's, each in whole mini sectors, then the
    // large streams', each in whole sectors.
    auto putStreams = [&](bool small, std::uint64_t unit) {
        for (const DirEntry& e : entries) {
            if (e.type != StreamEntry || e.size == 0 || (e.size < MiniStreamCutoff) != small)
                continue;
            if (!out.put(e.data->constData(), e.size) || !out.zeros(ceilDiv(e.size, unit) * unit - e.size))
                return false;
        }
        return true;
    };
    if (!putStreams(true, MiniSectorSize) || !out.zeros(miniStreamSectors * SectorSize - miniStreamSize) ||
        !putStreams(false, SectorSize))
        return StgWriteFault;

    if (!out.putIds(fat))
        return StgWriteFault;

    // DIFAT sectors: 127 FAT sector numbers each, then the next DIFAT sector.
    for (std::uint64_t d = 0; d < difatSectors; ++d) {
        char* p = out.room(SectorSize);
        if (!p)
            return StgWriteFault;
        for (std::uint32_t i = 0; i < IdsPerSector - 1; ++i) {
            const std::uint64_t fatIndex = HeaderDifatEntries + d * (IdsPerSector - 1) + i;
            put32(p + 4 * i, fatIndex < fatSectors ? static_cast<std::uint32_t>(fatStart + fatIndex) : FreeSector);
        }
        put32(p + 4 * (IdsPerSector - 1), d + 1 < difatSectors ? static_cast<std::uint32_t>(difatStart + d + 1) : EndOfChain);
    }
    return out.flush() ? StgOk : StgWriteFault;
}

HRESULT writeCompoundFile(const StorageNode& root, QByteArray& image)
{
    image.clear();
    ByteArraySink sink(image);
    const HRESULT hr = writeCompoundFile(root, sink);
    if (Failed(hr))
        image.clear();
    return hr;
}

} // namespace platform::storage

#include "platform/storage/CfbWriter.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <QtEndian>

#include "platform/storage/CfbFormat.h"
#include "platform/threads/Workers.h"

namespace platform::storage {

namespace {

using namespace cfb;

constexpr std::uint32_t SectorSize = 512;
constexpr std::uint32_t IdsPerSector = SectorSize / 4;

// One directory entry as it goes out; the writer keeps none of them.
struct DirEntry {
    QStringView name; // into the tree, which outlives the writing
    std::uint8_t type = Unallocated;
    std::uint8_t color = Black;
    std::uint32_t left = NoStream;
    std::uint32_t right = NoStream;
    std::uint32_t child = NoStream;
    std::uint32_t start = EndOfChain;
    std::uint64_t size = 0;
};

std::uint64_t ceilDiv(std::uint64_t a, std::uint64_t b) { return (a + b - 1) / b; }

// One element in directory order: each storage's elements get consecutive numbers, in the order
// of the name comparison, and the blocks of elements follow depth first (the root's first, then
// each storage's block followed by those of the storages in it), the order in which a reader
// that uses each storage's elements with those below it comes to them. The tree is walked once
// to list them; the layout is planned and the directory written from the list.
struct Placed {
    QStringView name; // into the tree, which outlives the writing
    const char* bytes = nullptr; // a stream's
    std::uint32_t size = 0; // a stream's (a larger one fails the writing before it is placed)
    std::uint32_t children = 0; // a storage's
    std::uint32_t block = 0; // a storage's: the directory number of its first element
    bool storage = false;
};

// What the tree holds.
struct Totals {
    std::uint64_t entries = 1; // the root included
    std::uint64_t streams = 0; // those with data
    std::uint64_t miniSectors = 0;
    std::uint64_t bigSectors = 0;
    bool streamTooLarge = false;
};

struct Listing {
    std::vector<Placed> elements;
    std::vector<std::uint32_t> blocks; // the element count of each block, the root's first
    Totals totals;
};

Listing list(const StorageNode& root, std::size_t elements)
{
    Listing listing;
    // Room taken once: a listing grown by copies takes twice its size in fresh memory.
    listing.elements.reserve(elements);
    // Storages whose blocks are still to come, the next last, each with its own element's place
    // in the listing (none for the root).
    constexpr std::size_t Root = std::size_t(-1);
    std::vector<std::pair<const StorageNode*, std::size_t>> pending{{&root, Root}};
    std::vector<std::pair<const StorageNode*, std::size_t>> inThis;
    while (!pending.empty()) {
        const auto [node, owner] = pending.back();
        pending.pop_back();
        if (owner != Root)
            listing.elements[owner].block = static_cast<std::uint32_t>(listing.elements.size() + 1);
        listing.blocks.push_back(static_cast<std::uint32_t>(node->children.size()));
        inThis.clear();
        for (const auto& [name, element] : node->children) {
            Placed placed;
            placed.name = name.view();
            if (const auto* storage = std::get_if<std::shared_ptr<StorageNode>>(&element)) {
                placed.storage = true;
                placed.children = static_cast<std::uint32_t>((*storage)->children.size());
                inThis.emplace_back(storage->get(), listing.elements.size());
            } else {
                const QByteArray& data = std::get<std::shared_ptr<StreamNode>>(element)->data;
                placed.bytes = data.constData();
                const auto size = static_cast<std::uint64_t>(data.size());
                placed.size = static_cast<std::uint32_t>(size);
                Totals& totals = listing.totals;
                if (size > 0) {
                    ++totals.streams;
                    totals.streamTooLarge |= size > 0xFFFFFFFFu;
                    if (size < MiniStreamCutoff)
                        totals.miniSectors += ceilDiv(size, MiniSectorSize);
                    else
                        totals.bigSectors += ceilDiv(size, SectorSize);
                }
            }
            listing.elements.push_back(placed);
        }
        // The first storage of this block comes next.
        pending.insert(pending.end(), inThis.rbegin(), inThis.rend());
    }
    listing.totals.entries += listing.elements.size();
    return listing;
}

// The links of one storage's elements, which take the consecutive directory numbers
// [first, first + count) in the order of the name comparison: a balanced tree, coloured so that
// when the last level is not full its nodes are red and all others black, which keeps the black
// height equal on every path. Its top is the element at count / 2.
class SiblingLinks {
public:
    void link(std::uint32_t first, std::uint32_t count)
    {
        left.assign(count, NoStream);
        right.assign(count, NoStream);
        color.assign(count, Black);
        const int levels = std::bit_width(count);
        const bool full = std::has_single_bit(count + 1);
        std::uint32_t top = NoStream;
        m_pending.assign(1, Range{0, count, 0, &top});
        while (!m_pending.empty()) {
            const Range r = m_pending.back();
            m_pending.pop_back();
            if (r.lo >= r.hi)
                continue;
            const std::uint32_t mid = r.lo + (r.hi - r.lo) / 2;
            *r.link = first + mid;
            color[mid] = (!full && r.depth == levels - 1) ? Red : Black;
            m_pending.push_back({r.lo, mid, r.depth + 1, &left[mid]});
            m_pending.push_back({mid + 1, r.hi, r.depth + 1, &right[mid]});
        }
    }
    static std::uint32_t top(std::uint32_t first, std::uint64_t count)
    {
        return count ? static_cast<std::uint32_t>(first + count / 2) : NoStream;
    }

    // By the element's place among its siblings.
    std::vector<std::uint32_t> left, right;
    std::vector<std::uint8_t> color;

private:
    struct Range { std::uint32_t lo, hi; int depth; std::uint32_t* link; };
    std::vector<Range> m_pending;
};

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
    // Bytes the caller keeps until the call returns, handed on as they are.
    bool putDirect(const char* data, std::size_t n) { return flush() && m_sink.write(data, n); }
    bool zeros(std::uint64_t n)
    {
        for (; n > 0; n -= std::min<std::uint64_t>(n, SectorSize)) {
            if (!room(std::min<std::uint64_t>(n, SectorSize)))
                return false;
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

// The sector numbers of a table (the FAT, the mini FAT), little-endian, a sector at a time.
class IdOutput {
public:
    explicit IdOutput(SectorOutput& out) : m_out(out) {}

    bool put(std::uint32_t id)
    {
        if (m_used == IdsPerSector) {
            m_sector = m_out.room(SectorSize);
            if (!m_sector)
                return false;
            m_used = 0;
        }
        put32(m_sector + 4 * m_used++, id);
        ++m_count;
        return true;
    }
    // Chains the `count` sectors from `first` on.
    bool chain(std::uint64_t first, std::uint64_t count)
    {
        for (std::uint64_t i = 0; i < count; ++i) {
            if (!put(i + 1 < count ? static_cast<std::uint32_t>(first + i + 1) : EndOfChain))
                return false;
        }
        return true;
    }
    // Repeats the id until the table holds `total` of them.
    bool fillTo(std::uint64_t total, std::uint32_t id)
    {
        while (m_count < total) {
            if (!put(id))
                return false;
        }
        return true;
    }

private:
    SectorOutput& m_out;
    char* m_sector = nullptr; // the room of the sector being filled
    std::uint32_t m_used = IdsPerSector;
    std::uint64_t m_count = 0;
};

// Where the directory's pieces begin: the directory is made a piece of PieceEntries elements at a
// time (on a few threads when it is large), each piece from what the plan says of its start.
constexpr std::uint64_t PieceEntries = 2048;
// A directory of fewer pieces is made by the writing thread alone.
constexpr std::size_t PiecesForThreads = 8;

struct DirectoryPlan {
    struct PieceStart {
        std::uint64_t element = 0; // its first element's place in the listing
        std::size_t block = 0;     // the block that element is in
        std::uint64_t nextMini = 0, nextBig = 0; // where the next small and large streams start
    };
    DirectoryPlan(const Listing& listing, std::uint64_t bigStart)
    {
        streams.reserve(listing.totals.streams);
        blockFirst.reserve(listing.blocks.size());
        std::uint64_t first = 1, element = 0, nextMini = 0, nextBig = bigStart;
        for (std::size_t b = 0; b < listing.blocks.size(); ++b) {
            blockFirst.push_back(static_cast<std::uint32_t>(first));
            const std::uint32_t count = listing.blocks[b];
            for (std::uint32_t k = 0; k < count; ++k, ++element) {
                if (element % PieceEntries == 0)
                    pieces.push_back({element, b, nextMini, nextBig});
                const Placed& placed = listing.elements[element];
                if (placed.storage || placed.size == 0)
                    continue;
                if (placed.size >= MiniStreamCutoff)
                    nextBig += ceilDiv(placed.size, SectorSize);
                else
                    nextMini += ceilDiv(placed.size, MiniSectorSize);
                streams.push_back(&placed);
            }
            first += count;
        }
    }
    std::vector<const Placed*> streams;    // with data, in directory order
    std::vector<std::uint32_t> blockFirst; // each block's first directory number
    std::vector<PieceStart> pieces;
};

// The entries of one piece of the directory into `room` (zero-filled, 128 bytes an entry).
void makeDirectoryPiece(const Listing& listing, const DirectoryPlan& plan, std::size_t piece, char* room)
{
    const DirectoryPlan::PieceStart& start = plan.pieces[piece];
    const std::uint64_t end = std::min<std::uint64_t>(start.element + PieceEntries, listing.elements.size());
    std::size_t b = start.block;
    std::uint64_t inBlock = start.element - (plan.blockFirst[b] - 1);
    SiblingLinks links;
    links.link(plan.blockFirst[b], listing.blocks[b]);
    std::uint64_t nextMini = start.nextMini;
    std::uint64_t nextBig = start.nextBig;
    for (std::uint64_t element = start.element; element < end; ++element, ++inBlock, room += DirectoryEntrySize) {
        while (inBlock == listing.blocks[b]) {
            ++b;
            inBlock = 0;
            links.link(plan.blockFirst[b], listing.blocks[b]);
        }
        const Placed& placed = listing.elements[element];
        DirEntry e;
        e.name = placed.name;
        e.color = links.color[inBlock];
        e.left = links.left[inBlock];
        e.right = links.right[inBlock];
        if (!placed.storage) {
            e.type = StreamEntry;
            e.size = placed.size;
            if (e.size >= MiniStreamCutoff) {
                e.start = static_cast<std::uint32_t>(nextBig);
                nextBig += ceilDiv(e.size, SectorSize);
            } else if (e.size > 0) {
                e.start = static_cast<std::uint32_t>(nextMini);
                nextMini += ceilDiv(e.size, MiniSectorSize);
            }
        } else {
            e.type = StorageEntry;
            e.start = 0; // a storage has no sectors: the format wants 0, not the end of a chain
            e.child = SiblingLinks::top(placed.block, placed.children);
        }
        writeEntry(room, e);
    }
}

// The directory's elements (the root's entry written before), piece by piece in their order. A
// large directory's pieces are made on a few threads, a few pieces ahead of the writing.
bool writeDirectory(const Listing& listing, const DirectoryPlan& plan, SectorOutput& out)
{
    const std::size_t pieces = plan.pieces.size();
    const auto pieceBytes = [&](std::size_t piece) {
        const std::uint64_t first = plan.pieces[piece].element;
        return static_cast<std::size_t>(std::min<std::uint64_t>(PieceEntries, listing.elements.size() - first)) *
               DirectoryEntrySize;
    };
    const auto makeAllHere = [&] {
        for (std::size_t piece = 0; piece < pieces; ++piece) {
            char* room = out.room(pieceBytes(piece));
            if (!room)
                return false;
            makeDirectoryPiece(listing, plan, piece, room);
        }
        return true;
    };
    const unsigned cores = platform::threads::UsableCores();
    const unsigned makers = pieces < PiecesForThreads || cores < 2 ? 0 : std::min(3u, cores - 1);
    if (makers == 0)
        return makeAllHere();
    // Pieces go round a few rooms: piece i is made in room i % rooms once piece i - rooms is written.
    const std::size_t rooms = 2 * std::size_t(makers);
    struct Room {
        std::unique_ptr<char[]> bytes;
        bool made = false;
    };
    std::vector<Room> made(rooms);
    for (Room& room : made)
        room.bytes.reset(new char[PieceEntries * DirectoryEntrySize]);
    std::mutex lock;
    std::condition_variable changed;
    std::size_t written = 0; // pieces written so far
    bool stop = false;
    std::atomic<std::size_t> next{0};
    auto make = [&] {
        for (std::size_t piece; (piece = next.fetch_add(1, std::memory_order_relaxed)) < pieces;) {
            Room& room = made[piece % rooms];
            {
                std::unique_lock held(lock);
                changed.wait(held, [&] { return stop || piece < written + rooms; });
                if (stop)
                    return;
            }
            const std::size_t bytes = pieceBytes(piece);
            std::memset(room.bytes.get(), 0, bytes);
            makeDirectoryPiece(listing, plan, piece, room.bytes.get());
            {
                const std::lock_guard held(lock);
                room.made = true;
            }
            changed.notify_all();
        }
    };
    std::vector<std::thread> threads;
    // Stops the makers and waits for them however the writing ends.
    struct Joined {
        std::vector<std::thread>& threads;
        std::mutex& lock;
        std::condition_variable& changed;
        bool& stop;
        ~Joined()
        {
            {
                const std::lock_guard held(lock);
                stop = true;
            }
            changed.notify_all();
            for (std::thread& thread : threads)
                thread.join();
        }
    } joined{threads, lock, changed, stop};
    for (unsigned maker = 0; maker < makers; ++maker) {
        try {
            threads.emplace_back(make);
        } catch (const std::system_error&) {
            break; // those started make them all
        }
    }
    if (threads.empty())
        return makeAllHere();
    for (std::size_t piece = 0; piece < pieces; ++piece) {
        Room& room = made[piece % rooms];
        {
            std::unique_lock held(lock);
            changed.wait(held, [&] { return room.made; });
        }
        const bool ok = out.putDirect(room.bytes.get(), pieceBytes(piece));
        {
            const std::lock_guard held(lock);
            room.made = false;
            ++written;
        }
        changed.notify_all();
        if (!ok)
            return false;
    }
    return true;
}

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

HRESULT writeCompoundFile(const StorageNode& root, ImageSink& sink, std::size_t elements)
{
    const Listing listing = list(root, elements);
    const Totals& totals = listing.totals;
    if (totals.streamTooLarge)
        return StgMediumFull;

    // Mini stream: small streams one after the other, each in whole mini sectors.
    const std::uint64_t miniSectors = totals.miniSectors;
    const std::uint64_t miniStreamSize = miniSectors * MiniSectorSize;
    if (miniStreamSize > 0xFFFFFFFFu)
        return StgMediumFull;

    const std::uint64_t dirSectors = ceilDiv(totals.entries * DirectoryEntrySize, SectorSize);
    const std::uint64_t miniFatSectors = ceilDiv(miniSectors * 4, SectorSize);
    const std::uint64_t miniStreamSectors = ceilDiv(miniStreamSize, SectorSize);
    const std::uint64_t dataSectors = dirSectors + miniFatSectors + miniStreamSectors + totals.bigSectors;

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

    // Sectors in file order: directory, mini FAT, mini stream, large streams in directory
    // order, FAT, DIFAT.
    const std::uint64_t dirStart = 0;
    const std::uint64_t miniFatStart = dirStart + dirSectors;
    const std::uint64_t miniStreamStart = miniFatStart + miniFatSectors;
    const std::uint64_t bigStart = miniStreamStart + miniStreamSectors;
    const std::uint64_t fatStart = bigStart + totals.bigSectors;
    const std::uint64_t difatStart = fatStart + fatSectors;
    auto firstOf = [](std::uint64_t start, std::uint64_t count) {
        return count ? static_cast<std::uint32_t>(start) : EndOfChain;
    };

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
    put32(base + OffFirstDirectorySector, firstOf(dirStart, dirSectors));
    put32(base + OffMiniStreamCutoff, MiniStreamCutoff);
    put32(base + OffFirstMiniFatSector, firstOf(miniFatStart, miniFatSectors));
    put32(base + OffMiniFatSectorCount, static_cast<std::uint32_t>(miniFatSectors));
    put32(base + OffFirstDifatSector, firstOf(difatStart, difatSectors));
    put32(base + OffDifatSectorCount, static_cast<std::uint32_t>(difatSectors));
    for (std::uint32_t i = 0; i < HeaderDifatEntries; ++i)
        put32(base + OffHeaderDifat + 4 * i, i < fatSectors ? static_cast<std::uint32_t>(fatStart + i) : FreeSector);

    // Directory, in the listing's order. Stream data is placed in the same order.
    DirEntry rootEntry;
    rootEntry.name = u"Root Entry";
    rootEntry.type = RootEntry;
    rootEntry.child = SiblingLinks::top(1, root.children.size());
    rootEntry.start = firstOf(miniStreamStart, miniStreamSectors);
    rootEntry.size = miniStreamSize;
    char* rootRoom = out.room(DirectoryEntrySize);
    if (!rootRoom)
        return StgWriteFault;
    writeEntry(rootRoom, rootEntry);
    const DirectoryPlan plan(listing, bigStart);
    const std::vector<const Placed*>& streams = plan.streams; // with data, in directory order
    if (!writeDirectory(listing, plan, out))
        return StgWriteFault;
    // Padded with unallocated entries.
    const DirEntry unallocated;
    for (std::uint64_t i = totals.entries; i < dirSectors * (SectorSize / DirectoryEntrySize); ++i) {
        char* p = out.room(DirectoryEntrySize);
        if (!p)
            return StgWriteFault;
        writeEntry(p, unallocated);
    }

    auto isSmall = [](const Placed* stream) { return stream->size < MiniStreamCutoff; };
    {
        IdOutput miniFat(out);
        std::uint64_t at = 0;
        for (const Placed* stream : streams) {
            if (!isSmall(stream))
                continue;
            const std::uint64_t count = ceilDiv(stream->size, MiniSectorSize);
            if (!miniFat.chain(at, count))
                return StgWriteFault;
            at += count;
        }
        if (!miniFat.fillTo(miniFatSectors * IdsPerSector, FreeSector))
            return StgWriteFault;
    }

    // Stream contents: the mini stream's, each in whole mini sectors, then the large streams',
    // each in whole sectors.
    auto putStreams = [&](bool small, std::uint64_t unit) {
        for (const Placed* stream : streams) {
            if (isSmall(stream) != small)
                continue;
            const std::uint64_t size = stream->size;
            if (!out.put(stream->bytes, size) || !out.zeros(ceilDiv(size, unit) * unit - size))
                return false;
        }
        return true;
    };
    if (!putStreams(true, MiniSectorSize) || !out.zeros(miniStreamSectors * SectorSize - miniStreamSize) ||
        !putStreams(false, SectorSize))
        return StgWriteFault;

    {
        IdOutput fat(out);
        bool ok = fat.chain(dirStart, dirSectors) && fat.chain(miniFatStart, miniFatSectors) &&
                  fat.chain(miniStreamStart, miniStreamSectors);
        std::uint64_t at = bigStart;
        for (const Placed* stream : streams) {
            if (!ok || isSmall(stream))
                continue;
            const std::uint64_t count = ceilDiv(stream->size, SectorSize);
            ok = fat.chain(at, count);
            at += count;
        }
        if (!ok || !fat.fillTo(fatStart + fatSectors, FatSector) || !fat.fillTo(difatStart + difatSectors, DifatSector) ||
            !fat.fillTo(fatSectors * IdsPerSector, FreeSector))
            return StgWriteFault;
    }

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

HRESULT writeCompoundFile(const StorageNode& root, QByteArray& image, std::size_t elements)
{
    image.clear();
    ByteArraySink sink(image);
    const HRESULT hr = writeCompoundFile(root, sink, elements);
    if (Failed(hr))
        image.clear();
    return hr;
}

} // namespace platform::storage

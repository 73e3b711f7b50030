// Storages and streams through their handles: the semantics the model's
// writers rely on, on an image in a memory block.
#include <gtest/gtest.h>

#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <optional>
#include <thread>
#include <vector>

#include "platform/storage/CompoundFile.h"
#include "platform/storage/CfbReader.h"
#include "platform/storage/ElementName.h"
#include "platform/storage/LargeBlocks.h"
#include "platform/storage/Storage.h"
#include "platform/storage/Stream.h"
#include "platform/storage/StorageTestSupport.h"
#include "platform/storage/TreeRelease.h"

using namespace platform::storage;

namespace {

constexpr Mode RW = StgmReadWrite | StgmShareExclusive;

std::shared_ptr<Storage> newRoot(std::shared_ptr<MemoryBlock> block = MemoryBlock::allocate())
{
    std::shared_ptr<LockBytes> lockBytes;
    LockBytes::CreateOnMemoryBlock(std::move(block), lockBytes);
    std::shared_ptr<Storage> root;
    EXPECT_EQ(createDocfileOnLockBytes(lockBytes, RW | StgmCreate, root), StgOk);
    return root;
}

} // namespace

TEST(StorageTree, CreateOpenAndReplace)
{
    auto root = newRoot();
    std::shared_ptr<Storage> wall, again;
    std::shared_ptr<Stream> stream;
    EXPECT_EQ(root->OpenStorage(u"Wall", RW, wall), StgFileNotFound);
    EXPECT_EQ(wall, nullptr);
    ASSERT_EQ(root->CreateStorage(u"Wall", RW, wall), StgOk);
    EXPECT_EQ(root->CreateStorage(u"wall", RW, again), StgFileAlreadyExists);
    EXPECT_EQ(root->CreateStream(u"WALL", RW, stream), StgFileAlreadyExists);
    EXPECT_EQ(root->OpenStream(u"Wall", RW, stream), StgFileNotFound); // a storage, not a stream

    // Two handles on one storage see the same elements.
    ASSERT_EQ(root->OpenStorage(u"wALL", RW, again), StgOk);
    ASSERT_EQ(wall->CreateStream(u"Wall.0", RW, stream), StgOk);
    EXPECT_EQ(again->OpenStream(u"wall.0", RW, stream), StgOk);

    // StgmCreate replaces whatever has the name, and handles on the old element
    // report it gone.
    ASSERT_EQ(root->CreateStream(u"Wall", RW | StgmCreate, stream), StgOk);
    std::shared_ptr<Stream> orphan;
    EXPECT_EQ(wall->CreateStream(u"Late", RW, orphan), StgReverted);
    const auto list = root->EnumElements();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_FALSE(list[0].isStorage);
    EXPECT_EQ(list[0].name, u"Wall");
}

TEST(StorageTree, OpenOrCreateFindsTheElementOrAddsItInTheFormatsOrder)
{
    auto root = newRoot();
    std::shared_ptr<Storage> wall, again;
    std::shared_ptr<Stream> stream;
    ASSERT_EQ(root->OpenOrCreateStorage(u"Wall", RW, wall), StgOk);
    ASSERT_EQ(root->OpenOrCreateStorage(u"WALL", RW, again), StgOk);
    ASSERT_EQ(again->OpenOrCreateStream(u"Size", RW, stream), StgOk);
    ASSERT_TRUE(stream->WriteInt32(7));
    ASSERT_EQ(wall->OpenOrCreateStream(u"size", RW, stream), StgOk);
    EXPECT_EQ(stream->Size(), 4u) << "opened anew instead of found";

    // An element of the other kind keeps the name.
    EXPECT_EQ(root->OpenOrCreateStream(u"wall", RW, stream), StgFileNotFound);
    EXPECT_EQ(wall->OpenOrCreateStorage(u"Size", RW, again), StgFileNotFound);
    EXPECT_EQ(again, nullptr);

    // A mode that cannot write opens what is there and adds nothing.
    constexpr Mode Read = StgmRead | StgmShareExclusive;
    EXPECT_EQ(wall->OpenOrCreateStream(u"Missing", Read, stream), StgFileNotFound);
    ASSERT_EQ(wall->OpenOrCreateStream(u"Size", Read, stream), StgOk);
    EXPECT_EQ(stream->Write("x", 1), StgAccessDenied);
    EXPECT_EQ(wall->EnumElements().size(), 1u);

    // Names asked in and out of the format's order (shorter first) land in it.
    for (const char16_t* name : {u"Data.1", u"Data.2", u"Data.10", u"Data.0", u"Data.11", u"Data.3"})
        ASSERT_EQ(wall->OpenOrCreateStream(name, RW, stream), StgOk);
    QStringList names;
    for (const ElementInfo& element : wall->EnumElements())
        names << element.name;
    EXPECT_EQ(names, QStringList({u"Size"_qs, u"Data.0"_qs, u"Data.1"_qs, u"Data.2"_qs, u"Data.3"_qs,
                                  u"Data.10"_qs, u"Data.11"_qs}));
}

TEST(StorageTree, DestroyedStreamIsReverted)
{
    auto root = newRoot();
    std::shared_ptr<Stream> size, replacement;
    ASSERT_EQ(root->CreateStream(u"Size", RW, size), StgOk);
    ASSERT_TRUE(size->WriteInt32(3));
    ASSERT_EQ(root->CreateStream(u"Size", RW | StgmCreate, replacement), StgOk);
    EXPECT_EQ(replacement->Size(), 0u);
    EXPECT_FALSE(size->WriteInt32(4));
    std::uint8_t byte = 0;
    EXPECT_EQ(size->Read(&byte, 1), StgReverted);
    EXPECT_EQ(root->DestroyElement(u"SIZE"), StgOk);
    EXPECT_EQ(root->DestroyElement(u"Size"), StgFileNotFound);
    EXPECT_TRUE(root->EnumElements().empty());
}

TEST(StorageTree, ElementsInDirectoryOrder)
{
    auto root = newRoot();
    std::shared_ptr<Stream> s;
    for (const char16_t* name : {u"Data.10", u"b", u"Size", u"abc", u"A", u"Data.2"})
        ASSERT_EQ(root->CreateStream(name, RW, s), StgOk);
    QStringList order;
    for (const ElementInfo& e : root->EnumElements())
        order << e.name;
    // Shorter names first, then by upper-cased code units.
    EXPECT_EQ(order, (QStringList{u"A"_qs, u"b"_qs, u"abc"_qs, u"Size"_qs, u"Data.2"_qs, u"Data.10"_qs}));
}

// The order folds ASCII without the Unicode table; over every code unit it
// must still agree with the table's upper case, surrogates left alone.
TEST(StorageTree, NameOrderAgreesWithUnicodeUpperCase)
{
    auto upper = [](char16_t u) { return QChar::isSurrogate(u) ? u : QChar(u).toUpper().unicode(); };
    std::vector<ElementName> names;
    for (char32_t u = 1; u <= 0xFFFF; ++u) {
        const char16_t unit = char16_t(u);
        names.push_back(*ElementName::of(QStringView(&unit, 1)));
    }
    const ElementNameOrder less;
    std::sort(names.begin(), names.end(), less);
    for (std::size_t i = 1; i < names.size(); ++i) {
        const char16_t a = names[i - 1].view()[0].unicode(), b = names[i].view()[0].unicode();
        ASSERT_LE(upper(a), upper(b)) << std::hex << std::uint32_t(a) << " " << std::uint32_t(b);
        ASSERT_EQ(less(names[i - 1], names[i]), upper(a) != upper(b)) << std::hex << std::uint32_t(a);
    }
    EXPECT_FALSE(ElementName::of(QString(MaxElementNameLength + 1, u'x')));
}

// Longer names are compared several units at a time where they agree: the order is still that of
// their first unit that differs once folded, wherever it lies and whatever case comes before it.
TEST(StorageTree, NameOrderOfLongerNamesIsThatOfTheirFirstFoldedDifference)
{
    auto reference = [](QStringView x, QStringView y) {
        if (x.size() != y.size())
            return x.size() < y.size() ? -1 : 1;
        for (qsizetype i = 0; i < x.size(); ++i) {
            const char16_t a = x[i].toUpper().unicode(), b = y[i].toUpper().unicode();
            if (a != b)
                return a < b ? -1 : 1;
        }
        return 0;
    };
    const ElementNameOrder less;
    const QString base = u"Data.12045678Part._1xyz"_qs;
    for (qsizetype size = 1; size <= base.size(); ++size) {
        const QString name = base.left(size);
        for (qsizetype at = 0; at < size; ++at) {
            // A unit changed at one place; and the same with the case changed everywhere before it.
            for (const char16_t unit : {u'0', u'9', u'a', u'Z', u'_', u'\u00E9', u'\u00C9'}) {
                QString other = name;
                other[at] = QChar(unit);
                QString cased = other;
                for (qsizetype i = 0; i < at; ++i)
                    cased[i] = cased[i].isUpper() ? cased[i].toLower() : cased[i].toUpper();
                for (const QString& y : {other, cased}) {
                    const ElementName a = *ElementName::of(name), b = *ElementName::of(y);
                    const int expected = reference(name, y);
                    ASSERT_EQ(less(a, b), expected < 0) << name.toStdString() << " " << y.toStdString();
                    ASSERT_EQ(less(b, a), expected > 0) << name.toStdString() << " " << y.toStdString();
                    ASSERT_EQ(sameElementName(name, y), expected == 0) << name.toStdString() << " " << y.toStdString();
                }
            }
        }
    }
}

// Names up to ElementName::InlineUnits units are held in the key, longer ones apart: both kinds
// are found in any case, listed, written and read back, and a long name's copies and moves each
// keep its units.
TEST(StorageTree, NamesAtAndPastTheInlineLengthKeepTheirUnits)
{
    const QString names[] = {QString(ElementName::InlineUnits, u'x'), u"Part.0123456789a"_qs,
                             u"\u90e8\u54c1"_qs + QString(MaxElementNameLength - 2, u'y')};
    auto block = MemoryBlock::allocate();
    std::shared_ptr<LockBytes> lockBytes;
    LockBytes::CreateOnMemoryBlock(block, lockBytes);
    std::shared_ptr<Storage> root;
    ASSERT_EQ(createDocfileOnLockBytes(lockBytes, RW | StgmCreate, root), StgOk);
    std::shared_ptr<Stream> s;
    for (const QString& name : names) {
        ASSERT_EQ(root->CreateStream(name, RW, s), StgOk) << name.toStdString();
        ASSERT_TRUE(s->WriteBytes(name.toUtf8()));
    }
    ASSERT_EQ(root->Commit(), StgOk);
    std::shared_ptr<LockBytes> other;
    LockBytes::CreateOnMemoryBlock(MemoryBlock::fromBytes(block->bytes()), other);
    std::shared_ptr<Storage> copy;
    ASSERT_EQ(openStorageOnLockBytes(other, StgmRead, copy), StgOk);
    for (const auto& storage : {root, copy}) {
        QStringList listed;
        for (const ElementInfo& e : storage->EnumElements())
            listed << e.name;
        EXPECT_EQ(listed, QStringList(std::begin(names), std::end(names)));
        for (const QString& name : names) {
            ASSERT_EQ(storage->OpenStream(name.toUpper(), StgmRead, s), StgOk) << name.toStdString();
            QByteArray bytes;
            ASSERT_TRUE(s->ReadBytes(s->Size(), bytes));
            EXPECT_EQ(bytes, name.toUtf8());
        }
    }

    std::optional<ElementName> original = ElementName::of(names[2]);
    ElementName copied = *original;
    ElementName moved = std::move(*original);
    original.reset();
    ElementName assigned = *ElementName::of(names[0]);
    assigned = copied;
    copied = ElementName();
    EXPECT_EQ(moved.view(), names[2]);
    EXPECT_EQ(assigned.view(), names[2]);
    EXPECT_TRUE(copied.view().isEmpty());
}

TEST(StorageTree, OverlongNameIsNeitherFoundNorAdded)
{
    StorageNode node;
    const QString longName(MaxElementNameLength + 1, u'x');
    EXPECT_FALSE(node.add(longName, std::make_shared<StreamNode>()));
    EXPECT_EQ(node.find(longName), nullptr);
    EXPECT_FALSE(node.remove(longName));
    EXPECT_TRUE(node.children.empty());
}

TEST(StorageTree, BadNamesAndModes)
{
    auto root = newRoot();
    std::shared_ptr<Stream> s;
    std::shared_ptr<Storage> sub;
    for (const QString& name : {QString(), QString(32, u'x'), u"a/b"_qs, u"a\\b"_qs, u"a:b"_qs, u"a!b"_qs})
        EXPECT_EQ(root->CreateStream(name, RW, s), StgInvalidName) << name.toStdString();
    EXPECT_EQ(root->CreateStream(QString(31, u'x'), RW, s), StgOk);
    // Those four and the null are the only units a name may not hold, wherever they stand.
    for (char32_t u = 0; u <= 0xFFFF; ++u) {
        const bool forbidden = u == 0 || u == u'/' || u == u'\\' || u == u':' || u == u'!';
        const char16_t unit = char16_t(u);
        for (const QString& name : {QString(QChar(unit)), u"ab"_qs + QChar(unit), QChar(unit) + u"ab"_qs})
            ASSERT_EQ(checkElementName(name), forbidden ? StgInvalidName : StgOk) << std::hex << std::uint32_t(u);
    }
    EXPECT_EQ(root->CreateStorage(u"Read", StgmRead, sub), StgAccessDenied);
    EXPECT_EQ(root->CreateStream(u"Bad", StgmAccessMask, s), StgInvalidParameter);

    ASSERT_EQ(root->CreateStorage(u"Layer", RW, sub), StgOk);
    std::shared_ptr<Storage> readOnly;
    ASSERT_EQ(root->OpenStorage(u"Layer", StgmRead, readOnly), StgOk);
    EXPECT_EQ(readOnly->CreateStream(u"Layer.0", RW, s), StgAccessDenied);
    ASSERT_EQ(sub->CreateStream(u"Layer.0", RW, s), StgOk);
    ASSERT_EQ(readOnly->OpenStream(u"Layer.0", StgmRead, s), StgOk);
    EXPECT_FALSE(s->WriteInt32(1));
    EXPECT_EQ(s->SetSize(10), StgAccessDenied);
}

TEST(StorageTree, StreamPositionsAndSizes)
{
    auto root = newRoot();
    std::shared_ptr<Stream> s;
    ASSERT_EQ(root->CreateStream(u"S", RW, s), StgOk);
    // Writing beyond the end fills the gap with zeros.
    ASSERT_EQ(s->Seek(3, SeekOrigin::Set), StgOk);
    ASSERT_TRUE(s->WriteInt16(0x0201));
    EXPECT_EQ(s->Size(), 5u);
    QByteArray bytes;
    s->Seek(0, SeekOrigin::Set);
    ASSERT_TRUE(s->ReadBytes(5, bytes));
    EXPECT_EQ(bytes, QByteArray("\0\0\0\x01\x02", 5));

    // A short read gives 0, reports failure and leaves the position at the end.
    s->Seek(-2, SeekOrigin::End);
    std::int32_t value = 99;
    EXPECT_FALSE(s->ReadInt32(value));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(s->Position(), 5u);
    std::uint32_t read = 7;
    std::uint8_t byte = 0;
    EXPECT_EQ(s->Read(&byte, 1, &read), StgOk);
    EXPECT_EQ(read, 0u);
    EXPECT_FALSE(s->ReadBytes(1, bytes));
    EXPECT_TRUE(bytes.isEmpty());

    EXPECT_EQ(s->Seek(-6, SeekOrigin::End), StgInvalidFunction);
    EXPECT_EQ(s->Seek(std::int64_t(MaxStreamSize) + 1, SeekOrigin::Set), StgInvalidFunction);
    ASSERT_EQ(s->SetSize(1), StgOk);
    EXPECT_EQ(s->Remaining(), 0u);
    EXPECT_EQ(s->SetSize(MaxStreamSize + 1), StgMediumFull);
}

TEST(StorageTree, AppendsOfEveryWidthReadBackAsWrittenAcrossTheStreamsGrowth)
{
    auto root = newRoot();
    std::shared_ptr<Stream> s;
    ASSERT_EQ(root->CreateStream(u"S", RW, s), StgOk);
    QByteArray expected;
    const auto put = [&](auto value) {
        const auto stored = qToLittleEndian(value);
        expected.append(reinterpret_cast<const char*>(&stored), sizeof stored);
    };
    // Enough rounds to outgrow the stream's room several times.
    for (int i = 0; i < 300; ++i) {
        ASSERT_TRUE(s->WriteByte(std::uint8_t(i)));
        put(std::uint8_t(i));
        ASSERT_TRUE(s->WriteInt16(std::int16_t(-i)));
        put(std::int16_t(-i));
        ASSERT_TRUE(s->WriteInt32(i * 65537));
        put(std::int32_t(i * 65537));
        ASSERT_TRUE(s->WriteUInt64(std::uint64_t(i) << 40 | 0xABu));
        put(std::uint64_t(i) << 40 | 0xABu);
        ASSERT_TRUE(s->WriteDouble(i / 3.0));
        put(std::bit_cast<std::uint64_t>(i / 3.0));
        const QByteArray text = QByteArray::number(i);
        ASSERT_TRUE(s->WriteBytes(text));
        expected += text;
        ASSERT_TRUE(s->WriteBytes({}));
        EXPECT_EQ(s->Position(), std::uint64_t(expected.size()));
        EXPECT_EQ(s->Size(), std::uint64_t(expected.size()));
    }
    // Back within the written bytes a write overwrites them, and the end stays where it was.
    ASSERT_EQ(s->Seek(1, SeekOrigin::Set), StgOk);
    ASSERT_TRUE(s->WriteInt16(0x7F7F));
    expected[1] = expected[2] = '\x7F';
    EXPECT_EQ(s->Size(), std::uint64_t(expected.size()));
    QByteArray bytes;
    ASSERT_EQ(s->Seek(0, SeekOrigin::Set), StgOk);
    ASSERT_TRUE(s->ReadBytes(s->Size(), bytes));
    EXPECT_EQ(bytes, expected);

    // A stream opened for reading takes no bytes, whatever room its array has.
    s.reset();
    ASSERT_EQ(root->OpenStream(u"S", StgmRead | StgmShareExclusive, s), StgOk);
    ASSERT_EQ(s->Seek(0, SeekOrigin::End), StgOk);
    EXPECT_FALSE(s->WriteInt32(1));
    EXPECT_FALSE(s->WriteBytes("x"));
    EXPECT_EQ(s->Size(), std::uint64_t(expected.size()));
}

TEST(StorageTree, ImageInTheBlockFollowsChanges)
{
    auto block = MemoryBlock::allocate();
    std::shared_ptr<LockBytes> lockBytes;
    LockBytes::CreateOnMemoryBlock(block, lockBytes);
    std::shared_ptr<Storage> root;
    ASSERT_EQ(createDocfileOnLockBytes(lockBytes, RW | StgmCreate, root), StgOk);
    std::uint64_t emptySize = 0;
    ASSERT_EQ(lockBytes->Stat(emptySize), StgOk);
    EXPECT_EQ(emptySize, 3u * 512); // header, directory, FAT

    std::shared_ptr<Stream> s;
    ASSERT_EQ(root->CreateStream(u"Big", RW, s), StgOk);
    ASSERT_TRUE(s->WriteBytes(QByteArray(10000, 'x')));
    std::uint64_t size = 0;
    ASSERT_EQ(lockBytes->Stat(size), StgOk);
    EXPECT_EQ(size, std::uint64_t(block->size()));
    EXPECT_GE(size, 10000u + 3 * 512);

    // The block can be opened elsewhere and holds what was written.
    std::shared_ptr<LockBytes> other;
    LockBytes::CreateOnMemoryBlock(MemoryBlock::fromBytes(block->bytes()), other);
    std::shared_ptr<Storage> copy;
    ASSERT_EQ(openStorageOnLockBytes(other, StgmRead, copy), StgOk);
    ASSERT_EQ(copy->OpenStream(u"big", StgmRead, s), StgOk);
    EXPECT_EQ(s->Size(), 10000u);
    // A read-only image never writes into its block.
    EXPECT_EQ(copy->Commit(), StgOk);
    EXPECT_EQ(other->block()->bytes(), block->bytes());
}

TEST(StorageTree, HandlesKeepTheTreeAndItsArenaAfterTheRootIsDropped)
{
    std::shared_ptr<LockBytes> lockBytes;
    LockBytes::CreateOnMemoryBlock(nullptr, lockBytes);
    std::shared_ptr<Storage> root;
    ASSERT_EQ(createDocfileOnLockBytes(lockBytes, RW | StgmCreate, root), StgOk);
    std::shared_ptr<Storage> sub;
    ASSERT_EQ(root->CreateStorage(u"Sub", RW, sub), StgOk);
    std::shared_ptr<Stream> s;
    ASSERT_EQ(sub->CreateStream(u"Data", RW, s), StgOk);
    // A replaced element stays readable through its handle as removed.
    std::shared_ptr<Stream> replaced;
    ASSERT_EQ(sub->CreateStream(u"Old", RW, replaced), StgOk);
    ASSERT_EQ(sub->CreateStream(u"Old", RW | StgmCreate, s), StgOk);
    root.reset();
    lockBytes.reset();
    sub.reset();

    ASSERT_TRUE(s->WriteBytes(QByteArray(5000, 'y')));
    ASSERT_EQ(s->Seek(0, SeekOrigin::Set), StgOk);
    QByteArray back;
    ASSERT_TRUE(s->ReadBytes(5000, back));
    EXPECT_EQ(back, QByteArray(5000, 'y'));
    EXPECT_FALSE(replaced->WriteByte(1));
}

TEST(StorageTree, StreamsReadInPlaceNeitherChangeNorOutliveTheBytesTheyLieIn)
{
    using storage_test::pattern;
    const QByteArray image = storage_test::imageOf({{u"Big"_qs, pattern(5000, 7)}, {u"Small"_qs, pattern(200, 3)}});
    // The bytes lie outside the block, as a layout's do in its file.
    QByteArray outside(image.constData(), image.size());
    auto block = MemoryBlock::allocate();
    block->assign(QByteArray::fromRawData(outside.constData(), outside.size()));
    std::shared_ptr<LockBytes> lockBytes;
    LockBytes::CreateOnMemoryBlock(block, lockBytes);
    std::shared_ptr<Storage> root;
    ASSERT_EQ(openStorageOnLockBytes(lockBytes, RW, root), StgOk);

    std::shared_ptr<Stream> big;
    std::shared_ptr<Stream> small;
    ASSERT_EQ(root->OpenStream(u"Big", RW, big), StgOk);
    ASSERT_EQ(root->OpenStream(u"Small", RW, small), StgOk);
    QByteArray whole;
    ASSERT_TRUE(big->ReadBytes(5000, whole));
    ASSERT_TRUE(small->WriteByte('z'));
    // Past the end, as a writer appends.
    ASSERT_EQ(small->Seek(0, SeekOrigin::End), StgOk);
    ASSERT_TRUE(small->WriteInt16(0x2A2A));
    std::uint64_t size = 0;
    ASSERT_EQ(lockBytes->Stat(size), StgOk); // the new image goes into the block
    EXPECT_EQ(outside, image) << "writing a stream wrote into the bytes it was read from";
    ASSERT_EQ(big->Seek(4990, SeekOrigin::Set), StgOk);
    QByteArray tail;
    ASSERT_TRUE(big->ReadBytes(10, tail));
    EXPECT_EQ(tail, pattern(5000, 7).right(10));

    big.reset();
    small.reset();
    root.reset();
    outside.fill('\0');
    EXPECT_EQ(whole, pattern(5000, 7)) << "what a stream gave shared the bytes it was read from";
    std::shared_ptr<LockBytes> copy;
    LockBytes::CreateOnMemoryBlock(MemoryBlock::fromBytes(block->bytes()), copy);
    ASSERT_EQ(openStorageOnLockBytes(copy, StgmRead, root), StgOk);
    ASSERT_EQ(root->OpenStream(u"Small", StgmRead, small), StgOk);
    QByteArray changed;
    ASSERT_TRUE(small->ReadBytes(202, changed));
    QByteArray expected = pattern(200, 3) + "**";
    expected[0] = 'z';
    EXPECT_EQ(changed, expected);
}

TEST(TreeArena, LargeTreesGoOnInAlignedBlocksThatTheNextTreeTakesAgain)
{
    void* block = largeblocks::take();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % largeblocks::BlockSize, 0u);
    static_cast<char*>(block)[largeblocks::BlockSize - 1] = 1; // the whole block is there
    std::vector<void*> given{block};
    largeblocks::giveBack(given);
    EXPECT_TRUE(given.empty());
    void* again = largeblocks::take();
    EXPECT_EQ(again, block) << "a block given back is the next one taken";
    given = {again};
    largeblocks::giveBack(given);

    // Far more elements than the small blocks hold, read twice: the second tree lies in the
    // blocks the first gave back.
    storage_test::Flat flat;
    for (int i = 0; i < 3000; ++i) {
        for (int j = 0; j < 4; ++j)
            flat[QStringLiteral("DataList/Data.%1/Item.%2").arg(i).arg(j)] = storage_test::pattern(i % 90 + j + 1, j + 1);
    }
    const QByteArray image = storage_test::imageOf(flat);
    for (int round = 0; round < 2; ++round) {
        TreeArena arena;
        const CfbReadResult read = readCompoundFile(image, &arena);
        ASSERT_EQ(read.hr, StgOk) << read.message.toStdString();
        EXPECT_EQ(storage_test::firstDifference(storage_test::flatten(*read.root), storage_test::withStorages(flat)), "")
            << "round " << round;
    }
}

// Threads that make nodes from one arena at once each get places of their own, well past the small
// blocks, and every node is counted. Under the address or thread sanitizer an overlap fails this.
TEST(TreeArena, NodesMadeOnSeveralThreadsAtOnceAreTheirsAndCounted)
{
    constexpr int Threads = 4;
    constexpr int Each = 20000;
    TreeArena arena;
    std::vector<std::vector<std::shared_ptr<StreamNode>>> made(Threads);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&arena, &mine = made[std::size_t(t)], t] {
            for (int i = 0; i < Each; ++i) {
                mine.push_back(arena.newStream());
                mine.back()->data = QByteArray(1, char(t));
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(arena.nodes(), std::size_t(Threads * Each));
    EXPECT_TRUE(arena.isLarge());
    for (int t = 0; t < Threads; ++t) {
        for (const auto& node : made[std::size_t(t)])
            ASSERT_EQ(node->data, QByteArray(1, char(t))) << "thread " << t;
    }
}

// A large file's tree is freed on another thread once the file is closed, and the next file is
// not built until it is: large files opened and closed in turn (the first's streams lying in its
// image) read back whole, and nothing is left to free afterwards. Under the address sanitizer a
// tree freed while still in use, or twice, fails this test.
TEST(StorageTree, LargeFilesClosedInTurnAreFreedApartAndReadBackWhole)
{
    storage_test::Flat flat;
    for (int i = 0; i < 6000; ++i)
        flat[QStringLiteral("DataList/Data.%1/Part").arg(i)] = storage_test::pattern(i % 90 + 1, 3);
    const QByteArray image = storage_test::imageOf(flat);
    for (int round = 0; round < 4; ++round) {
        std::shared_ptr<LockBytes> lockBytes;
        LockBytes::CreateOnMemoryBlock(MemoryBlock::fromBytes(image), lockBytes);
        std::shared_ptr<Storage> root;
        ASSERT_EQ(openStorageOnLockBytes(lockBytes, StgmRead, root), StgOk);
        std::shared_ptr<Storage> list, entry;
        std::shared_ptr<Stream> stream;
        ASSERT_EQ(root->OpenStorage(u"DataList", StgmRead, list), StgOk);
        for (int i = 0; i < 6000; i += 1999) {
            ASSERT_EQ(list->OpenStorage(QStringLiteral("Data.%1").arg(i), StgmRead, entry), StgOk);
            ASSERT_EQ(entry->OpenStream(u"Part", StgmRead, stream), StgOk);
            QByteArray bytes;
            ASSERT_TRUE(stream->ReadBytes(stream->Size(), bytes));
            EXPECT_EQ(bytes, storage_test::pattern(i % 90 + 1, 3)) << "round " << round << ", entry " << i;
        }
    }
    waitForTreeReleases();
}

// The process may end while large files' trees are still being freed: the freeing stops where it
// is and leaves the rest to the ending process, which ends cleanly. Under the leak checker the
// names kept on the heap by the nodes left in large blocks are not taken for lost.
TEST(StorageTree, AProcessEndingWhileLargeTreesAreFreedEndsCleanly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    storage_test::Flat flat;
    for (int i = 0; i < 6000; ++i)
        flat[QStringLiteral("DataList/Data.%1/ItemWithALongName").arg(i)] = storage_test::pattern(i % 90 + 1, 3);
    const QByteArray image = storage_test::imageOf(flat);
    EXPECT_EXIT(
        {
            for (int round = 0; round < 4; ++round) {
                std::shared_ptr<LockBytes> lockBytes;
                LockBytes::CreateOnMemoryBlock(MemoryBlock::fromBytes(image), lockBytes);
                std::shared_ptr<Storage> root;
                if (openStorageOnLockBytes(lockBytes, StgmRead, root) != StgOk)
                    std::exit(1);
                std::shared_ptr<Storage> list;
                if (root->OpenStorage(u"DataList", StgmRead, list) != StgOk)
                    std::exit(2);
            }
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

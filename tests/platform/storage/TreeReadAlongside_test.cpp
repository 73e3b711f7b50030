// A large file's tree read on a thread of its own while its caller goes through it: every element
// is there in whatever order it is asked for, a storage found broken fails its own reading and the
// root's commit, readers on several threads each find what they ask for, a change waits for the
// whole tree, and a file closed early stops the reading.
// Under the address sanitizer a tree used after it was freed, or freed while read, fails these.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "platform/storage/CompoundFile.h"
#include "platform/storage/Storage.h"
#include "platform/storage/StorageTestSupport.h"
#include "platform/storage/Stream.h"
#include "platform/storage/TreeRelease.h"

using namespace platform::storage;

namespace {

constexpr int Entries = 1500; // of the list, each a storage with a stream and a storage below: 6,000 elements

storage_test::Flat largeListing()
{
    storage_test::Flat flat;
    for (int i = 0; i < Entries; ++i) {
        flat[QStringLiteral("List/Data.%1/Part").arg(i)] = storage_test::pattern(i % 70 + 1, 5);
        flat[QStringLiteral("List/Data.%1/Base/Kind").arg(i)] = storage_test::pattern(i % 9 + 1, 7);
    }
    flat[QStringLiteral("Settings/Main")] = storage_test::pattern(600, 3); // a large stream
    return flat;
}

std::shared_ptr<Storage> openAlongside(const QByteArray& image, Mode mode, HRESULT expected = StgOk)
{
    std::shared_ptr<LockBytes> lockBytes;
    LockBytes::CreateOnMemoryBlock(MemoryBlock::fromBytes(image), lockBytes);
    std::shared_ptr<Storage> root;
    EXPECT_EQ(openStorageOnLockBytes(lockBytes, mode, root, TreeReading::Alongside), expected);
    return root;
}

// Everything below the storage through its handles, each storage's elements taken last name
// first: the reading is asked for storages far from where it stands.
void listBackwards(Storage& storage, const QString& prefix, storage_test::Flat& out)
{
    std::vector<ElementInfo> elements = storage.EnumElements();
    std::reverse(elements.begin(), elements.end());
    for (const ElementInfo& element : elements) {
        const QString path = prefix + element.name;
        if (element.isStorage) {
            std::shared_ptr<Storage> below;
            ASSERT_EQ(storage.OpenStorage(element.name, StgmRead, below), StgOk) << path.toStdString();
            out[path] = QByteArray();
            listBackwards(*below, path + u'/', out);
        } else {
            std::shared_ptr<Stream> stream;
            ASSERT_EQ(storage.OpenStream(element.name, StgmRead, stream), StgOk) << path.toStdString();
            QByteArray bytes;
            ASSERT_TRUE(stream->ReadBytes(stream->Size(), bytes));
            out[path] = bytes.isNull() ? QByteArray("") : bytes;
        }
    }
}

// The image with the named storage's elements linked to an entry beyond the directory.
QByteArray withBrokenStorage(const QByteArray& image, const QString& name)
{
    for (const storage_test::DirectoryStorage& storage : storage_test::storagesWithElements(image)) {
        if (storage.name == name)
            return storage_test::withBrokenStorage(image, storage);
    }
    ADD_FAILURE() << "no storage " << name.toStdString();
    return image;
}

} // namespace

TEST(TreeReadAlongside, EveryElementIsReadInWhateverOrderItIsAskedFor)
{
    const storage_test::Flat flat = largeListing();
    const QByteArray image = storage_test::imageOf(flat);
    ASSERT_GE(storage_test::directoryEntries(image).size(), TreeReadAlongsideEntries);
    for (int round = 0; round < 3; ++round) {
        const std::shared_ptr<Storage> root = openAlongside(image, StgmRead);
        ASSERT_TRUE(root);
        storage_test::Flat seen;
        listBackwards(*root, QString(), seen);
        EXPECT_EQ(storage_test::firstDifference(seen, storage_test::withStorages(flat)), "") << "round " << round;
        EXPECT_EQ(root->Commit(), StgOk) << "the file was read whole";
    }
    waitForTreeReleases();
}

TEST(TreeReadAlongside, AStorageFoundBrokenFailsItsReadingAndTheRootsCommit)
{
    const storage_test::Flat flat = largeListing();
    const QByteArray image = withBrokenStorage(storage_test::imageOf(flat), QStringLiteral("Data.%1").arg(Entries - 1));
    {
        // Read whole, the file is refused at once.
        std::shared_ptr<LockBytes> lockBytes;
        LockBytes::CreateOnMemoryBlock(MemoryBlock::fromBytes(image), lockBytes);
        std::shared_ptr<Storage> root;
        EXPECT_EQ(openStorageOnLockBytes(lockBytes, StgmRead, root), StgDocFileCorrupt);
    }
    const std::shared_ptr<Storage> root = openAlongside(image, StgmReadWrite);
    ASSERT_TRUE(root);
    std::shared_ptr<Storage> list, entry;
    std::shared_ptr<Stream> stream;
    ASSERT_EQ(root->OpenStorage(u"List", StgmRead, list), StgOk);
    ASSERT_EQ(list->OpenStorage(u"Data.0", StgmRead, entry), StgOk);
    EXPECT_EQ(entry->OpenStream(u"Part", StgmRead, stream), StgOk) << "a storage read before the broken one";
    ASSERT_EQ(list->OpenStorage(QStringLiteral("Data.%1").arg(Entries - 1), StgmRead, entry), StgOk);
    EXPECT_EQ(entry->OpenStream(u"Part", StgmRead, stream), StgDocFileCorrupt);
    EXPECT_TRUE(entry->EnumElements().empty());
    // No change is taken into a tree not read whole, and the commit says so.
    EXPECT_EQ(root->CreateStream(u"New", StgmReadWrite, stream), StgDocFileCorrupt);
    EXPECT_EQ(root->Commit(), StgDocFileCorrupt);
}

// Readers on four threads share the list, each through a handle of its own, every fourth entry
// each, while the tree is still being read. A storage found broken fails its own reading and that of
// the storages not read by then: the last entry, or an early one, when every reader finds the
// reading failed at once.
TEST(TreeReadAlongside, ReadersOnSeveralThreadsEachFindWhatTheyAskFor)
{
    const storage_test::Flat flat = largeListing();
    const QByteArray whole = storage_test::imageOf(flat);
    struct Case
    {
        const char* what;
        int broken; // the entry, or -1
    };
    for (const Case c : {Case{"whole", -1}, Case{"the last broken", Entries - 1}, Case{"an early one broken", 5}}) {
        const QByteArray image = c.broken < 0 ? whole : withBrokenStorage(whole, QStringLiteral("Data.%1").arg(c.broken));
        const std::shared_ptr<Storage> root = openAlongside(image, StgmRead);
        ASSERT_TRUE(root);
        std::shared_ptr<Storage> list;
        ASSERT_EQ(root->OpenStorage(u"List", StgmRead, list), StgOk);
        constexpr int Readers = 4;
        std::vector<storage_test::Flat> seen(Readers);
        std::vector<std::vector<int>> failed(Readers);
        std::vector<std::thread> threads;
        for (int reader = 0; reader < Readers; ++reader) {
            threads.emplace_back([&, reader, mine = list->ForAnotherThread()] {
                for (int i = reader; i < Entries; i += Readers) {
                    const QString name = QStringLiteral("Data.%1").arg(i);
                    std::shared_ptr<Storage> entry;
                    std::shared_ptr<Stream> stream;
                    QByteArray bytes;
                    if (mine->OpenStorage(name, StgmRead, entry) != StgOk ||
                        entry->OpenStream(u"Part", StgmRead, stream) != StgOk ||
                        !stream->ReadBytes(stream->Size(), bytes)) {
                        failed[std::size_t(reader)].push_back(i);
                        continue;
                    }
                    seen[std::size_t(reader)][QStringLiteral("List/%1/Part").arg(name)] = bytes;
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        int found = 0;
        for (const storage_test::Flat& mine : seen) {
            for (const auto& [path, bytes] : mine) {
                EXPECT_EQ(bytes, flat.at(path)) << c.what << ": " << path.toStdString();
                ++found;
            }
        }
        if (c.broken < 0) {
            EXPECT_EQ(found, Entries) << c.what;
        } else {
            const std::vector<int>& theirs = failed[std::size_t(c.broken % Readers)];
            EXPECT_NE(std::find(theirs.begin(), theirs.end(), c.broken), theirs.end()) << c.what;
        }
        EXPECT_EQ(root->Commit(), c.broken < 0 ? StgOk : StgDocFileCorrupt) << c.what;
        // A handle for another thread only reads.
        std::shared_ptr<Stream> created;
        EXPECT_NE(list->ForAnotherThread()->CreateStream(u"New", StgmReadWrite, created), StgOk) << c.what;
    }
    waitForTreeReleases();
}

TEST(TreeReadAlongside, AChangeWaitsForTheWholeTreeAndIsWrittenWithIt)
{
    const storage_test::Flat flat = largeListing();
    const auto block = MemoryBlock::fromBytes(storage_test::imageOf(flat));
    std::shared_ptr<LockBytes> lockBytes;
    LockBytes::CreateOnMemoryBlock(block, lockBytes);
    std::shared_ptr<Storage> root;
    ASSERT_EQ(openStorageOnLockBytes(lockBytes, StgmReadWrite, root, TreeReading::Alongside), StgOk);
    std::shared_ptr<Stream> stream;
    ASSERT_EQ(root->CreateStream(u"New", StgmReadWrite, stream), StgOk);
    ASSERT_EQ(stream->Write("new", 3), StgOk);
    stream.reset();
    ASSERT_EQ(root->Commit(), StgOk);
    root.reset();

    const CfbReadResult read = readCompoundFile(block->bytes());
    ASSERT_EQ(read.hr, StgOk) << read.message.toStdString();
    storage_test::Flat expected = storage_test::withStorages(flat);
    expected[QStringLiteral("New")] = "new";
    EXPECT_EQ(storage_test::firstDifference(storage_test::flatten(*read.root), expected), "");
    waitForTreeReleases();
}

TEST(TreeReadAlongside, AFileClosedWhileItsTreeIsReadStopsTheReading)
{
    const QByteArray image = storage_test::imageOf(largeListing());
    for (int round = 0; round < 20; ++round) {
        std::shared_ptr<Storage> root = openAlongside(image, StgmReadWrite);
        ASSERT_TRUE(root);
        if (round % 2) {
            std::shared_ptr<Storage> list;
            EXPECT_EQ(root->OpenStorage(u"List", StgmRead, list), StgOk);
        }
        root.reset();
    }
    waitForTreeReleases();
}

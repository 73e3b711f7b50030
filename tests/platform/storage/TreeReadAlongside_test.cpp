// A large file's tree read on a thread of its own while its caller goes through it: every element
// is there in whatever order it is asked for, a storage found broken fails its own reading and the
// root's commit, a change waits for the whole tree, and a file closed early stops the reading.
// Under the address sanitizer a tree used after it was freed, or freed while read, fails these.
#include <gtest/gtest.h>

#include <algorithm>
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

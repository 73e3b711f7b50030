#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include <QString>
#include <QStringView>

#include "platform/storage/LockBytes.h"
#include "platform/storage/MemoryBlock.h"
#include "platform/storage/Mode.h"
#include "platform/storage/Result.h"
#include "platform/storage/Storage.h"
#include "platform/storage/Stream.h"

// The cursor through which every model class writes and reads itself in the
// document's compound-file image. It keeps the storage the writer is in, the
// storages above it (at most 100 deep), the stream last opened and the format
// version of the image.
//
// Storage naming that every writer follows: a class whose word is W keeps its
// data in a sub-storage W (index -1) or "W.%d", holding a main stream of the
// same name and, for later additions, a stream with the suffix "._1" (".1" for
// the drawing-object base); arrays are a storage "WArray" with a "Size" stream
// and element storages "W.%d" numbered from 0.
//
// Handles are shared pointers: "releasing" one is dropping it (reset()).
class CCompoundStorage {
public:
    using StoragePtr = std::shared_ptr<platform::storage::Storage>;
    using StreamPtr = std::shared_ptr<platform::storage::Stream>;
    using LockBytesPtr = std::shared_ptr<platform::storage::LockBytes>;
    using MemoryBlockPtr = std::shared_ptr<platform::storage::MemoryBlock>;

    static constexpr int MaxDepth = 100;
    // Texts are UTF-16 above this format version, ANSI up to it.
    static constexpr int LastAnsiTextVersion = 100;

    CCompoundStorage();

    // Writes out and releases the image; the cursor is back at no image.
    void Close();
    // Starts a new, empty image in the block.
    bool CreateOnHGlobal(const MemoryBlockPtr& block);
    // Opens the image held in the block; fails on an empty block. Read alongside, a large
    // image's tree is read while the caller reads it, and Close() sets m_result to a failure
    // when it was not read whole.
    bool OpenOnHGlobal(const MemoryBlockPtr& block,
                       platform::storage::TreeReading reading = platform::storage::TreeReading::Whole);
    // A cursor in the current storage of the same image, which only reads, for a reader on another
    // thread. It must not leave the storage it starts in, and must go before the image is closed.
    CCompoundStorage ReaderForAnotherThread() const;
    // A cursor in the current storage of the same image for a writer on another thread, which
    // writes only into storages of its own: EnterDetachedStorage makes one and enters it, and
    // the cursor of the image's own thread puts it in place with AdoptStorage once it is
    // complete. It must go before the image is closed.
    CCompoundStorage WriterForAnotherThread() const;
    bool EnterDetachedStorage();
    bool AdoptStorage(QStringView name, const platform::storage::Storage& detached);
    // Size in bytes of the image (low 32 bits); 0 without an image.
    std::uint32_t GetSize();

    bool CreateStorage(QStringView name);
    bool OpenStorage(QStringView name);
    bool OpenOrCreateStorage(QStringView name, bool create);
    bool StorageExists(QStringView name);
    bool LeaveStorage();
    bool CreateStream(QStringView name);
    bool OpenStream(QStringView name);
    bool OpenOrCreateStream(QStringView name, bool create);

    // Text in a stream by the image's format version: an int32 length, then
    // UTF-16LE characters (length in characters) when the version is above
    // 100, else ANSI bytes (length in bytes); no terminator. ReadText fails,
    // leaving the text empty, on a negative length or one beyond the stream.
    bool WriteText(platform::storage::Stream& stream, QStringView text) const;
    bool ReadText(platform::storage::Stream& stream, QString& text) const;
    // The same with the encoding given: UTF-16 when unicode is set, else ANSI.
    static bool WriteTextAs(platform::storage::Stream& stream, QStringView text, bool unicode);
    static bool ReadTextAs(platform::storage::Stream& stream, QString& text, bool unicode);

    QString m_name;                              // element name of the last create or open call
    StoragePtr m_root;                           // root storage of the image
    std::array<StoragePtr, MaxDepth> m_parents;  // storages entered before the current one
    int m_depth = 0;                             // entries in m_parents; 0 at the root
    StoragePtr m_current;                        // where elements are created and opened
    StreamPtr m_stream;                          // the stream opened or created last
    platform::storage::Mode m_mode = platform::storage::StgmReadWrite;
    platform::storage::HRESULT m_result = platform::storage::StgOk; // result of the last storage call
    LockBytesPtr m_lockBytes;                    // byte array of the memory block under the root
    int m_version = 0;                           // format version of the image
    int m_flag = 0;                              // kept for the document
    int m_extra = 0;

private:
    bool attach(const MemoryBlockPtr& block, bool create,
                platform::storage::TreeReading reading = platform::storage::TreeReading::Whole);
    enum class Entry { Open, Create, OpenOrCreate };
    bool enter(QStringView name, Entry entry);
    bool openStream(QStringView name, Entry entry);
    void rememberName(QStringView name);
    void forgetImage();
};

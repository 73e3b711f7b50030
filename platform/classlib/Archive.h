#pragma once

#include "platform/classlib/Object.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <concepts>
#include <cstdint>
#include <type_traits>
#include <vector>

class CFile;

// The binary archive: stores to or loads from a CFile in the byte form that
// stored files use, little-endian throughout.
//
// Numbers: every arithmetic type is written in its own size (use fixed-width
// types for stored fields); bool and enums are refused at compile time.
//
// Texts (operator<< / >> of QString): the byte 0xFF and the u16 0xFFFE mark
// UTF-16; then the length in code units as one byte below 0xFF, else 0xFF and
// a u16 below 0xFFFE, else 0xFF, the u16 0xFFFF and a u32; then the code
// units. Loading also takes the untagged form (the same length forms, then
// that many bytes in the ANSI code page).
//
// Counts: a u16 below 0xFFFF, else 0xFFFF and a u32.
//
// Object references: classes and objects are numbered together from 1 in the
// order they are first written; 0 is null.
//   null                        u16 0
//   first object of a class     u16 0xFFFF, u16 schema, u16 name length,
//                               the ASCII class name, then the object's fields
//   later object of that class  u16 0x8000 | class index, then the fields
//   object written before       u16 object index
// An index that does not fit in the u16 forms (object index 0x7FFF or more,
// class index 0x7FFF or more) is written as the u16 0x7FFF followed by a u32:
// the object index, or 0x80000000 | the class index.
//
// Loading checks every length, count and index against the data: nothing is
// allocated for more than the bytes that remain, and malformed data throws
// CArchiveException.
class CArchive
{
public:
    enum Mode : unsigned { store = 0, load = 1 };

    // Deepest nesting of objects inside objects that loading accepts.
    static constexpr int kMaxObjectDepth = 512;
    // Class names written into archives are shorter than this.
    static constexpr int kMaxClassNameLength = 64;
    // GetObjectSchema's answer when there is no schema to report.
    static constexpr std::uint32_t kNoObjectSchema = 0xFFFFFFFFu;

    CArchive(CFile* file, Mode mode);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_nMode == load; }
    bool IsStoring() const { return m_nMode == store; }
    CFile* GetFile() const { return m_pFile; }

    // Flushes a storing archive's file and detaches the archive from it.
    void Close();
    // Detaches without flushing (after a failure).
    void Abort();
    void Flush();

    template <class T>
        requires(std::is_arithmetic_v<T> && !std::same_as<T, bool>)
    CArchive& operator<<(T value)
    {
        WriteLittleEndian(&value, sizeof value);
        return *this;
    }
    template <class T>
        requires(std::is_arithmetic_v<T> && !std::same_as<T, bool>)
    CArchive& operator>>(T& value)
    {
        ReadLittleEndian(&value, sizeof value);
        return *this;
    }

    CArchive& operator<<(const QString& text);
    CArchive& operator>>(QString& text);

    // Raw bytes. Read returns how many bytes there were (fewer at the end);
    // ReadExact throws endOfFile instead.
    qint64 Read(void* buffer, qint64 count);
    void ReadExact(void* buffer, qint64 count);
    // The count bytes of a block whose size was stored before it; throws
    // endOfFile, before allocating, when fewer remain.
    QByteArray ReadBytes(std::uint64_t count);
    void Write(const void* buffer, qint64 count);

    void WriteCount(std::uint64_t count);
    std::uint32_t ReadCount();

    // Null, a back reference, or the class tag and the object's Serialize.
    // Objects are known by their address for the archive's lifetime, so what
    // was written must outlive the archive: a temporary copy deleted after its
    // write would let the next one made at that address become a back reference.
    void WriteObject(const CObject* object);
    // An object of the requested class or one derived from it (null: any
    // class), or null. A back reference gives the object read before.
    CObject* ReadObject(const CRuntimeClass* requestedClass);
    // As ReadObject for an owner that takes the object over: a back reference
    // would give an object two owners, so it throws badIndex.
    CObject* ReadNewObject(const CRuntimeClass* requestedClass);
    // For a reader that keeps a copy of an object it read and deletes the object: a later back
    // reference to it throws badIndex instead of giving the deleted object.
    void ForgetObject(const CObject* object);

    CArchive& operator<<(const CObject* object)
    {
        WriteObject(object);
        return *this;
    }
    template <class T>
        requires std::derived_from<T, CObject>
    CArchive& operator>>(T*& object)
    {
        object = static_cast<T*>(ReadObject(RUNTIME_CLASS(T)));
        return *this;
    }

    // While an object's Serialize loads it: the schema it was stored under.
    // Asking takes it, so a base class that reads it hands it back with
    // SetObjectSchema for the subclass to read again.
    std::uint32_t GetObjectSchema();
    void SetObjectSchema(std::uint32_t schema) { m_nObjectSchema = schema; }

private:
    struct LoadedEntry
    {
        const CRuntimeClass* runtimeClass = nullptr; // set for class entries
        CObject* object = nullptr;                   // set for object entries
        std::uint32_t schema = 0;                    // a class's stored schema
    };

    void RequireLoading() const;
    void RequireStoring() const;
    [[noreturn]] void Fail(int cause) const;
    void WriteLittleEndian(const void* value, int size);
    void ReadLittleEndian(void* value, int size);
    // Throws endOfFile unless count more bytes follow.
    void RequireRemaining(std::uint64_t count) const;

    void WriteReferenceTag(std::uint32_t index, bool isClass);
    CObject* ReadObjectImpl(const CRuntimeClass* requestedClass, bool newOnly);
    const CRuntimeClass* ReadNewClass(std::uint32_t& schema);
    CObject* LoadNewObject(const CRuntimeClass* runtimeClass, std::uint32_t schema);

    CFile* m_pFile;
    Mode m_nMode;
    std::uint32_t m_nObjectSchema = kNoObjectSchema;
    int m_nDepth = 0;

    // Storing: the numbers given to classes and objects written so far.
    std::uint32_t m_nMapCount = 1;
    QHash<const CRuntimeClass*, std::uint32_t> m_storedClasses;
    QHash<const CObject*, std::uint32_t> m_storedObjects;
    // Loading: entry i is what number i stands for; entry 0 is null.
    std::vector<LoadedEntry> m_loaded{LoadedEntry{}};
};

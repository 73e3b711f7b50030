// The fields of one stream of the document's image, written and read by one
// description: Value fields are written from and read into their member,
// Ignored fields are written from theirs and consumed on reading (the member
// keeps its value). A short stream makes every later field a no-op and Ok false.
#pragma once

#include "core/persist/CCompoundStorage.h"
#include "platform/storage/Stream.h"

#include <QString>

#include <array>
#include <cstdint>
#include <type_traits>

class StreamFields
{
public:
    StreamFields(const CCompoundStorage& storage, platform::storage::Stream& stream, bool storing)
        : m_storage(storage), m_stream(stream), m_storing(storing)
    {
    }

    bool IsStoring() const { return m_storing; }
    bool Ok() const { return m_ok; }

    template <typename T>
    StreamFields& Value(T& member)
    {
        if (m_storing)
            write(member);
        else if (m_ok)
            m_ok = read(member);
        return *this;
    }
    template <typename T, std::size_t N>
    StreamFields& Values(std::array<T, N>& members, std::size_t count = N)
    {
        for (std::size_t i = 0; i < count && i < N; ++i)
            Value(members[i]);
        return *this;
    }
    template <typename T>
    StreamFields& Ignored(const T& member)
    {
        T copy = member;
        return Value(copy);
    }
    // A value that fills only the low byte of a stored int32.
    StreamFields& LowByte(std::uint8_t& member)
    {
        std::int32_t wide = member;
        Value(wide);
        if (!m_storing && m_ok)
            member = std::uint8_t(wide & 0xFF);
        return *this;
    }

private:
    void write(const QString& text) { m_storage.WriteText(m_stream, text); }
    bool read(QString& text) { return m_storage.ReadText(m_stream, text); }
    template <typename T>
    void write(const T& value)
    {
        if constexpr (std::is_same_v<T, double>)
            m_stream.WriteDouble(value);
        else if constexpr (std::is_same_v<T, float>)
            m_stream.WriteFloat(value);
        else if constexpr (sizeof(T) == 1)
            m_stream.WriteByte(std::uint8_t(value));
        else
            m_stream.WriteInt32(std::int32_t(value));
    }
    template <typename T>
    bool read(T& value)
    {
        if constexpr (std::is_same_v<T, double>) {
            return m_stream.ReadDouble(value);
        } else if constexpr (std::is_same_v<T, float>) {
            return m_stream.ReadFloat(value);
        } else if constexpr (sizeof(T) == 1) {
            std::uint8_t byte = 0;
            const bool ok = m_stream.ReadByte(byte);
            value = T(byte);
            return ok;
        } else {
            std::int32_t wide = 0;
            const bool ok = m_stream.ReadInt32(wide);
            value = T(wide);
            return ok;
        }
    }

    const CCompoundStorage& m_storage;
    platform::storage::Stream& m_stream;
    bool m_storing;
    bool m_ok = true;
};

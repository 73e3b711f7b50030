#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>

namespace platform::registry {

// The value types, numbered as the stored settings know them.
enum class ValueType : std::uint32_t {
    None = 0,
    String = 1,       // UTF-16LE text with its terminating zero
    ExpandString = 2,
    Binary = 3,
    Dword = 4,        // 4 bytes, little-endian
    MultiString = 7,
    Qword = 11,
};

// A value as stored: its type and its raw bytes.
struct Value {
    ValueType type = ValueType::None;
    QByteArray data;

    static Value dword(std::uint32_t v);
    static Value real(double v); // an 8-byte IEEE double stored as binary
    static Value string(QStringView text);
    static Value binary(QByteArray bytes);

    bool operator==(const Value &) const = default;
};

} // namespace platform::registry

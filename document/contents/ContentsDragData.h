// The payload that carries storage-contents rows from the list of one part's contents dialog to
// another's: a 24-byte header (u32 n, the byte length of the archive that follows; the source
// list's token and its dialog's token, u64 each; u32 c, the number of sets), then a class-library
// archive of c sets, each in the form of CContentsDataSet::Serialize. The tokens stand for the
// two windows within this process: a drop compares them for identity only.
#pragma once

#include "document/contents/CContentsDataSet.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace ContentsDragData {

// The format name the payload travels under.
inline const QString kFormat = QStringLiteral("3ZAZ Storage Contents Object");
inline constexpr int kHeaderSize = 24;

struct Payload
{
    std::uint64_t listToken = 0;
    std::uint64_t dialogToken = 0;
    std::vector<std::unique_ptr<CContentsDataSet>> sets;
};

// The payload of the sets, in the given order.
QByteArray Build(const std::vector<CContentsDataSet*>& sets, std::uint64_t listToken, std::uint64_t dialogToken);
// Only the header's list token (0 when the bytes hold no whole header).
std::uint64_t ListToken(const QByteArray& bytes);
// Reads a payload whole: false, with no sets, when the header's length or count does not match
// the bytes or a set cannot be read.
bool Parse(const QByteArray& bytes, Payload& payload);
// A token for a window of this process, unique within it.
std::uint64_t NewToken();

} // namespace ContentsDragData

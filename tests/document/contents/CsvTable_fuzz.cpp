// The comma-separated file reader on arbitrary bytes: every input gives a table, never a crash, a
// hang or an allocation beyond a small multiple of the input, and every row can be read back.
#include "document/contents/CCsvTable.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CCsvTable table;
    table.ReadBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (qsizetype(table.m_types.size()) != table.GetColumnCount())
        std::abort(); // every header name has its type
    for (int row = 0; row < table.GetRowCount(); ++row)
        for (int column = 0; column <= table.GetColumnCount(); ++column)
            (void)table.GetCell(row, column);
    return 0;
}

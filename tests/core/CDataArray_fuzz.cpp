// Line-oriented data files of any content: plain line tables and ConvColor.dat.

#include "core/CConvColorTable.h"

#include <QByteArrayView>

#include <cstddef>
#include <cstdint>

// Feeds the same arbitrary bytes to the plain line table and the colour table, then touches each
// loaded entry, so that a null or dangling element fails here and not unnoticed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    CDataArray lines;
    LoadTextListBytes(lines, bytes);
    for (int i = 0; i < lines.GetSize(); ++i)
        (void)lines.GetString(i)->size();
    CConvColorTable colors;
    LoadTextListBytes(colors, bytes);
    for (int i = 0; i < colors.GetSize(); ++i)
        (void)colors.GetEntry(i)->fileName.size();
    return 0;
}

// Blocks 2 (bath merge surfaces) and 3 (opening outlines).

#include "parts/partfile/PartBlockAccess.h"
#include "parts/partfile/PartBlockCodecs.h"
#include "parts/partfile/PartFileBlocks.h"

int ReadPartBathMergeBlock(const QString& path, BathMergeSurfaces& surfaces)
{
    // The parser keeps the surfaces it read before a bad entry, so the target starts empty;
    // otherwise old surfaces would mix with new ones.
    surfaces = BathMergeSurfaces();
    QByteArray block;
    if (const int result = PartBlockAccess::ReadBlock(path, PartFileBlock::BathMerge, block))
        return result;
    return ParseBathMergeBlock(block, surfaces);
}

int WritePartBathMergeBlock(const QString& path, const BathMergeSurfaces& surfaces)
{
    QByteArray block;
    // Composed before the file is touched: a surface over 65535 bytes is refused with 2 and
    // nothing is written.
    if (!ComposeBathMergeBlock(surfaces, block))
        return 2;
    return PartBlockAccess::WriteBlock(path, -1, PartFileBlock::BathMerge, block) ? 2 : 0;
}

int ReadPartOutlineBlock(int& kind, const QString& path, std::vector<skPoint>& front, std::vector<skPoint>& back)
{
    QByteArray block;
    if (const int result = PartBlockAccess::ReadBlock(path, PartFileBlock::Outline, block))
        return result;
    // The parser answers true for success, which becomes 0 here; a malformed block counts as
    // unreadable, 2.
    return ParseOutlineBlock(block, kind, front, back) ? 0 : 2;
}

int WritePartOutlineBlock(const QString& path, int kind, const std::vector<skPoint>& front,
                          const std::vector<skPoint>& back, double width, double depth)
{
    // Back points go in with their full x; composing subtracts 3000, so 3500 is stored as 500.
    return PartBlockAccess::WriteBlock(path, -1, PartFileBlock::Outline,
                                       ComposeOutlineBlock(kind, front, back, width, depth));
}

// Block 101 of a door and window model file read into, and written from, a catalogue entry.

#include "parts/partfile/PartBlockAccess.h"
#include "parts/partfile/PartBlockCodecs.h"
#include "parts/partfile/PartFileBlocks.h"
#include "parts/partfile/PartPropertiesUpdate.h"

#include "elements/door/skDoorMaster.h"

namespace {

// The block's nine texts as an entry holds them; the details of one side.
std::array<QString*, 9> TextsOf(skDoorMaster& e, int specSide)
{
    return {&e.Class1, &e.Class2, &e.Maker, &e.Name[0], &e.Name[1], &e.Number[0], &e.Number[1], &e.Color,
            &e.Spec[specSide]};
}

} // namespace

int ReadPartRecordProperties(const QString& path, skDoorMaster& entry)
{
    QByteArray block;
    if (const int result = PartBlockAccess::ReadBlock(path, PartFileBlock::Properties, block))
        return result;
    PartPropertiesRecord r;
    if (!ParsePropertiesBlock(block, r))
        return 2;
    const auto texts = TextsOf(entry, 0);
    for (int i = 0; i < 9; ++i)
        *texts[i] = r.texts[i];
    entry.Width = r.width;
    entry.Depth = r.depth;
    entry.Height = r.height;
    entry.PriceText = TextOfPrice(r.price);
    entry.SetSizeInfo(r.sizeInfo);
    return 0;
}

int WritePartRecordProperties(const skDoorMaster& entry, const QString& path, bool firstSide)
{
    // A catalogue entry is a reversible fitting of kind 0, counted in the tallies, without watt.
    PartPropertiesRecord r;
    r.reverse = 1;
    const auto texts = TextsOf(const_cast<skDoorMaster&>(entry), firstSide ? 0 : 1);
    for (int i = 0; i < 9; ++i)
        r.texts[i] = *texts[i];
    r.width = entry.Width;
    r.depth = entry.Depth;
    r.height = entry.Height;
    r.price = PriceOfText(entry.PriceText);
    r.sizeInfo = entry.GetSizeInfo();
    return WritePropertiesAndDefinition(path, ComposePropertiesBlock(r), false, 0, 0);
}

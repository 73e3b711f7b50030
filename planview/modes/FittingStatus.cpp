/*
 * Builds the status text of a fitting from the best source its model file offers. The properties
 * block is tried first, then the model's own information, which is written into the entry, and
 * last the values the entry already holds. The overload for a placed door runs the same steps on a
 * clone.
 */
#include "planview/modes/FittingStatus.h"

#include "elements/door/skDoor.h"
#include "elements/door/skDoorMaster.h"
#include "parts/partfile/PartBlockAccess.h"
#include "parts/partfile/PartBlockCodecs.h"
#include "parts/partfile/PartFileBlocks.h"
#include "parts/partfile/PartModelInfo.h"
#include "planview/modes/PartPlacement.h"
#include "platform/paths/FileSystemPath.h"

#include <memory>
#include <mutex>

namespace FittingStatus {

QString TextOf(skDoorMaster& entry)
{
    // Held until return, so both attempts to read the model run under the one lock.
    std::lock_guard lock(ModelLoadMutex());
    const QString file = platform::paths::toFileSystemPath(entry.ModelPath(0));
    PartModelInfo info;
    QByteArray block;
    PartPropertiesRecord product;
    // ReadBlock reports success as 0; a block that is read but does not parse also falls through
    // to the model information.
    if (PartBlockAccess::ReadBlock(file, PartFileBlock::Properties, block) == 0 && ParsePropertiesBlock(block, product)) {
        // Texts: class 1 and 2, maker, two names, two numbers, colour, product details.
        PartPlacement::Description text{product.texts[2], {product.texts[3], product.texts[4]},
                                        {product.texts[5], product.texts[6]}, product.price, product.width,
                                        product.height};
        return PartPlacement::FittingStatusText(text);
    }
    if (ReadPartModelInfo(file, info)) {
        entry.Maker = info.maker;
        entry.Name[0] = ModelNameOrFileName(info.name, file);
        entry.Number[0] = info.number;
        entry.PriceText = info.priceText;
        entry.Spec[0] = info.spec;
        entry.Width = info.width;
        entry.Depth = info.depth;
    }
    // The model's height is used only when above 0 and, unlike width and depth, is not stored in
    // the entry.
    PartPlacement::Description text{entry.Maker, {entry.Name[0], entry.Name[1]}, {entry.Number[0], entry.Number[1]},
                                    double(PartPlacement::PriceFromText(entry.PriceText)), entry.Width,
                                    info.height > 0.0 ? info.height : entry.Height};
    return PartPlacement::FittingStatusText(text);
}

QString TextOf(const skDoor& door)
{
    if (!door.m_master)
        return {};
    // The model's own texts go into a copy: the document's catalogue is not changed by a look.
    const std::unique_ptr<skDoorMaster> entry(door.m_master->Clone());
    return TextOf(*entry);
}

} // namespace FittingStatus

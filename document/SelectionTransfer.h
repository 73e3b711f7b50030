// The selection carried from one layout into another (clipboard and group
// files) and the drawing frame (frame files): the top-level objects with
// exactly the masters and colours they use, renumbered densely; reading registers those entries in the
// receiving document and renumbers the objects to match. Every index read is
// checked, and the objects come into the list only once the whole data was read.
#pragma once

#include "core/geometry/skPoint.h"
#include "core/geometry/skRect.h"

#include <QStringView>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

class CArchive;
class CCompoundStorage;
class CCorbelDoc;
class skPrimitive;
class skPrimitiveList;

namespace SelectionTransfer {

constexpr std::int32_t kVersion = 4;
constexpr std::int32_t kRefusedVersion = 3;
// Placement kinds: 3 carries a size pair (a table copy's width and height); 4 and 5 unlock what
// they paste; 7 centres on the target.
enum PlacementKind : std::int32_t { KindSizePair = 3, KindUnlockA = 4, KindUnlockB = 5, KindCentred = 7 };

// The storage that holds the selected objects of a group part file and of a transfer block.
constexpr QStringView kSelectionStorage = u"PrimitiveList_SelectedObjects";

// The instance number this running program writes into its own data: drawn once per run, so no
// other running program (nor a later run) writes it.
std::int32_t InstanceNumber();

// Writes the document list's selection.
void WriteSelection(CArchive& ar, CCorbelDoc& document, std::int32_t kind);

struct ReadResult
{
    bool intoTarget = false; // the data held a size pair and a target list was given
    std::optional<skPoint> size; // kind 3: width (x) and height (y)
    int objects = 0;         // top-level objects added
    int outOfPlan = 0;       // objects left out: their places are no number or beyond any plan
};

// Sees every object read (a group's members too) before any joins a list; it may change the
// object, or throw the archive's exception to refuse the whole data.
using ObjectCheck = std::function<void(skPrimitive& object)>;

// Reads a selection into the document's list, or into the target list when the
// data holds a size pair or the kind is the centred one (objects the user places),
// moved to the target point as the kind says. Malformed data throws the archive's
// exception with nothing added to either list.
ReadResult ReadSelection(CArchive& ar, CCorbelDoc& document, std::int32_t kind, const skPoint* target,
                         skPrimitiveList* targetList, const ObjectCheck& check = {});

// The same content in the compound-file form of group registrations and group
// files: storage "PrimitiveList_SelectedObjects" with its stream, the entries
// and one "Data.%d" storage per object ("GroupData.%d" for a group's members).
void SaveSelectedObjects(CCompoundStorage& storage, CCorbelDoc& document);
// Reads that form into the document's list in a new undo step. Damaged data throws the
// archive's exception with nothing added.
ReadResult LoadSelectedObjects(CCompoundStorage& storage, CCorbelDoc& document);

// The drawing frame: the live top-level objects of layer 1 with the part masters
// and colours they use (archive form, version 2, no island patterns or door
// masters), for frame files and plug-ins. A given target list always takes the
// objects read; kind 3 data returns its size pair (intoTarget with a target list).
void WriteFrameObjects(CArchive& ar, CCorbelDoc& document, std::int32_t kind);
ReadResult ReadFrameObjects(CArchive& ar, CCorbelDoc& document, std::int32_t kind, const skPoint* target,
                            skPrimitiveList* targetList);
// The frame's compound form: storage "PrimitiveList_LayerObjects" with the
// objects of the plain drawing classes (lines, polygons, texts, dimensions,
// images, leaders, ellipses) and groups of them, no catalogue entries; an object
// of another class or a missing one is passed over when reading.
void SaveFrameObjects(CCompoundStorage& storage, CCorbelDoc& document, std::int32_t kind);
ReadResult LoadFrameObjects(CCompoundStorage& storage, CCorbelDoc& document, skPrimitiveList* targetList);

} // namespace SelectionTransfer

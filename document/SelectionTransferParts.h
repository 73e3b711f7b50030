// What the two stored forms of a transfer share (the archive form in SelectionTransferArchive.cpp,
// the compound form in SelectionTransferCompound.cpp): which objects go, the dense numbers of the
// catalogue entries they use, and what a reader holds until the whole data was read.
#pragma once

#include "core/geometry/skRect.h"
#include "core/skPrimitive.h"
#include "core/skColor.h"
#include "elements/door/skDoorMasterArray.h"
#include "parts/island/skLayoutMasterArray.h"
#include "parts/master/skPartMasterArray.h"
#include "platform/classlib/Exceptions.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

class CCorbelDoc;
class skColorArray;
class skPrimitive;
class skPrimitiveList;

namespace SelectionTransferParts {

// Dense numbers for the catalogue entries a set of objects uses: -1 for the unused.
class IndexMap
{
public:
    explicit IndexMap(qsizetype size) : m_map(std::size_t(std::max<qsizetype>(size, 0)), -1) {}
    void Use(std::int32_t index)
    {
        if (index >= 0 && std::size_t(index) < m_map.size())
            m_map[std::size_t(index)] = 0;
    }
    void Number()
    {
        std::int32_t next = 0;
        for (std::int32_t& entry : m_map)
            if (entry == 0)
                entry = next++;
        m_count = next;
    }
    std::int32_t Map(std::int32_t index) const
    {
        return index >= 0 && std::size_t(index) < m_map.size() ? m_map[std::size_t(index)] : -1;
    }
    std::int32_t Count() const { return m_count; }
    // The used entries in catalogue order.
    std::vector<std::int32_t> Used() const
    {
        std::vector<std::int32_t> used;
        for (std::size_t i = 0; i < m_map.size(); ++i)
            if (m_map[i] >= 0)
                used.push_back(std::int32_t(i));
        return used;
    }

private:
    std::vector<std::int32_t> m_map;
    std::int32_t m_count = 0;
};

bool isGroup(const skPrimitive* object);

// Which objects a transfer carries: the selection (clipboard and group files)
// or the drawing frame, the objects of layer 1 (frame files and plug-ins).
enum class Subset { Selection, FrameLayer };

// The live top-level objects of the subset and, for each group among them, its live non-group members.
struct Selection
{
    std::vector<skPrimitive*> topLevel;
    std::map<skPrimitive*, std::vector<skPrimitive*>> members;
};

struct Maps
{
    IndexMap parts, colors, doors, layouts;
};

// A copy of the object with its catalogue indexes renumbered through the maps.
std::unique_ptr<skPrimitive> remappedCopy(const skPrimitive& object, const Maps& maps);

// What a writer of either form carries: the selection, its bounds and the dense maps of its entries.
struct Outgoing
{
    Selection selection;
    skRect bounds;
    int count = 0;
    skColorArray* colors = nullptr;
    Maps maps;
};

Outgoing prepare(CCorbelDoc& document, Subset subset);

// What a reader of either form holds until the whole data was read and checked:
// damaged data leaves both documents as they were.
struct Incoming
{
    struct Object
    {
        std::unique_ptr<skPrimitive> object;
        std::vector<std::unique_ptr<skPrimitive>> members;
    };
    std::vector<std::unique_ptr<skPartMaster>> partMasters;
    std::vector<std::unique_ptr<skColor>> colors;
    std::vector<std::unique_ptr<skDoorMaster>> doorMasters;
    std::vector<std::unique_ptr<skLayoutMaster>> layoutMasters;
    std::vector<Object> objects;
    // Objects the commit left out because their places are no number or beyond any plan.
    int outOfPlan = 0;

    std::unordered_set<const void*> taken;

    // Owns an object read from the data. Data that names an object a second time (a reference
    // back to one read before) is refused: the object would be owned, and deleted, twice.
    template <class T> std::unique_ptr<T> Own(T* object)
    {
        if (!object || !taken.insert(object).second)
            throw CArchiveException(CArchiveException::badIndex);
        return std::unique_ptr<T>(object);
    }

    // Takes an object read from the data once its master indexes name entries the data carries.
    std::unique_ptr<skPrimitive> Checked(skPrimitive* object);

    // The data is whole: its entries join the receiving document's and its objects the list,
    // moved by the offset, the first the primary selection, except those whose places are no
    // number or beyond any plan (counted in outOfPlan). The number of objects added.
    int Commit(CCorbelDoc& document, skPrimitiveList& list, std::int32_t kind, const skPoint& offset, bool newStep);
};

} // namespace SelectionTransferParts

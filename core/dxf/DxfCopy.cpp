// Copies of DXF drawings: the common attributes of an entity, an entity list
// cloned entity by entity, and a whole drawing whose copied insertions point
// at the copied blocks.
#include "core/dxf/DxfEntities.h"

#include <QHash>

// Copies the attributes of the base class only; the geometry a derived entity holds stays as it
// was.
void CDxfPrimitive::Assign(const CDxfPrimitive& other)
{
    if (&other == this)
        return;
    m_matrix = other.m_matrix;
    m_extents = other.m_extents;
    m_layerName = other.m_layerName;
    m_lineType = other.m_lineType;
    m_lineTypeScale = other.m_lineTypeScale;
    m_color = other.m_color;
    m_handle = other.m_handle;
    m_paperSpace = other.m_paperSpace;
    m_extrusion = other.m_extrusion;
}

void CDxfPrimitiveArray::Assign(const CDxfPrimitiveArray& other)
{
    // Without this test clear() would empty the source before its entities could be cloned.
    if (&other == this)
        return;
    m_matrix = other.m_matrix;
    m_extents = other.m_extents;
    clear();
    reserve(other.size());
    for (const auto& entity : other)
        push_back(entity->Clone());
}

// Sets the block pointer of an insertion or a dimension by name. A name absent from the table
// gives null.
void LinkDxfEntity(CDxfPrimitive& entity, const QHash<QString, const CDxfBlock*>& blocks, const CDxfBlock* container)
{
    if (auto* insert = dynamic_cast<CDxfInsert*>(&entity)) {
        const CDxfBlock* block = blocks.value(insert->m_blockName);
        // A block inserted directly into itself is cut here. A longer ring, A inserting B and B
        // inserting A, passes and is stopped while drawing by DxfCanvas::kMaxDepth.
        insert->m_block = block != container ? block : nullptr;
    } else if (auto* dimension = dynamic_cast<CDxfDimension*>(&entity)) {
        if (!dimension->m_blockName.isEmpty())
            dimension->m_block = blocks.value(dimension->m_blockName);
    }
}

// The links are plain pointers to blocks that m_blocks owns, so they have to be made again
// whenever that list is replaced.
void CDxfFile::LinkBlocks()
{
    QHash<QString, const CDxfBlock*> byName;
    for (const auto& block : m_blocks) {
        if (!byName.contains(block->m_blockName))
            byName.insert(block->m_blockName, block.get()); // the first of a name stands
    }
    for (const auto& block : m_blocks) {
        for (const auto& entity : block->m_entities)
            LinkDxfEntity(*entity, byName, block.get());
    }
    // With a null container no block is ruled out, so top-level insertions may name any of them.
    for (const auto& entity : m_entities)
        LinkDxfEntity(*entity, byName, nullptr);
}

void CDxfFile::Assign(const CDxfFile& other)
{
    if (&other == this)
        return;
    m_extents = other.m_extents;
    m_layers = other.m_layers;
    m_blocks.clear();
    for (const auto& block : other.m_blocks)
        m_blocks.push_back(std::make_unique<CDxfBlock>(*block));
    m_entities.Assign(other.m_entities);
    // Comes last because it needs both the new blocks and the new entities in place.
    LinkBlocks();
}

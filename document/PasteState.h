// What the plan's clipboard commands and the paste mode keep in the document
// between commands: where the view stood at the last copy, cut or paste, the
// centre of what was copied and the offset of the last paste (so that each
// further paste lands one grid step on), and the objects waiting to be placed
// by the paste mode with their block's size.
#pragma once

#include "core/geometry/skPoint.h"
#include "core/skPrimitiveList.h"

#include <memory>

struct PasteState
{
    // The view origin at the last copy, cut or paste.
    skPoint m_LastOrigin;
    // The centre of the copied selection's bounds.
    skPoint m_CopiedCentre;
    // The offset the last paste moved its objects by.
    skPoint m_Offset;

    // The objects waiting for the paste mode, relative to the block's reference corner (its
    // upper-left), and the block's width and height. The document owns them until the paste
    // mode appends them to the drawing or discards them.
    std::unique_ptr<skPrimitiveList> m_pPasteList = std::make_unique<skPrimitiveList>();
    double m_Width = 0.0;
    double m_Height = 0.0;
    // The paste mode's reference point, where it starts from.
    skPoint m_PastePoint;
    // The waiting objects came in data this running program wrote: they take the current layer.
    bool m_bOwnData = false;
};

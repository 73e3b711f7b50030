// The mirror image of an island pattern, for placed patterns that were mirrored.
#include "parts/island/skLayoutMaster.h"

#include "parts/part/skPart.h"

#include <memory>
#include <utility>

// Works on a copy, flipping y to -y; the unique_ptr frees it if a step throws, and release hands
// it to the caller.
skLayoutMaster* skLayoutMaster::MirroredCopy() const
{
    auto mirrored = std::make_unique<skLayoutMaster>(*this);
    std::swap(mirrored->m_extTop, mirrored->m_extBottom);
    std::swap(mirrored->m_gapTop, mirrored->m_gapBottom);
    // Negating swaps the roles of the two limits: -300 to 500 becomes -500 to 300.
    mirrored->m_boundary[MinY] = -m_boundary[MaxY];
    mirrored->m_boundary[MaxY] = -m_boundary[MinY];
    for (qsizetype i = 0; i < GetPartCount(); ++i) {
        const std::size_t n = std::size_t(i);
        // The part's own mirror says how its turn and hand change.
        const std::unique_ptr<skPart> part{BuildPart(i)};
        part->FlipY();
        mirrored->m_partPositions[n] = part->m_position;
        mirrored->m_partAngles[n] = part->m_angle;
        mirrored->m_partReversed[n] = part->m_reverse;
        // The place is read from this master, not from the copy being changed. LeftColumn,
        // RightColumn and EveryCell stay, as the flip leaves x alone.
        switch (m_partPlaces[n]) {
        case TopLeft: mirrored->m_partPlaces[n] = BottomLeft; break;
        case TopRow: mirrored->m_partPlaces[n] = BottomRow; break;
        case TopRight: mirrored->m_partPlaces[n] = BottomRight; break;
        case BottomLeft: mirrored->m_partPlaces[n] = TopLeft; break;
        case BottomRow: mirrored->m_partPlaces[n] = TopRow; break;
        case BottomRight: mirrored->m_partPlaces[n] = TopRight; break;
        default: break;
        }
    }
    return mirrored.release();
}

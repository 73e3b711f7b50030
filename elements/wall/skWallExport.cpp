// The wall's CBS section: the polyline's keys, then the height method, the
// manual heights, the whole thickness and the edge colour.
#include "elements/wall/skWall.h"

#include "core/CbsText.h"

void skWall::WriteCbsSection(CFile& writer)
{
    WriteCbsLine(writer, QStringLiteral("[Wall]"));
    WriteCbsKeys(writer);
}

void skWall::WriteCbsKeys(CFile& writer)
{
    skPolyline::WriteCbsKeys(writer);
    WriteCbsLine(writer, QStringLiteral("AutoHeight=%1").arg(m_heightMethod == HeightAuto ? 1 : 0));
    if (m_heightMethod != HeightAuto) {
        WriteCbsLine(writer, QStringLiteral("BottomHeight=%1").arg(m_bottom, 0, 'f', 3));
        WriteCbsLine(writer, QStringLiteral("TopHeight=%1").arg(m_top, 0, 'f', 3));
    }
    WriteCbsLine(writer, QStringLiteral("Thickness=%1").arg(m_thickLeft + m_thickRight, 0, 'f', 3));
    WriteCbsLine(writer, QStringLiteral("EdgeColor=") + FormatCbsColor(m_edgeColor));
}

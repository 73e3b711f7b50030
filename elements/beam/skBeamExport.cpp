// The beam's CBS section: the polygon keys and the ceiling keys with the
// beam height as the thickness; colours and the colour-follow flag are not
// written. XML and DXF are the polygon's.
#include "elements/beam/skBeam.h"

#include "core/util/CbsText.h"
#include "elements/ceiling/skCeiling.h"

void skBeam::WriteCbsSection(CFile& writer)
{
    WriteCbsLine(writer, QStringLiteral("[Beam]"));
    WriteCbsKeys(writer);
}

void skBeam::WriteCbsKeys(CFile& writer)
{
    skPolygon::WriteCbsKeys(writer);
    WriteCeilingCbsKeys(writer, m_heightMethod, m_bottomHeight, m_beamHeight);
}

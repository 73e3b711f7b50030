// The wire's CBS section: the polyline's keys, then its type and corner radius.
#include "elements/wire/skWire.h"

#include "core/util/CbsText.h"
#include "platform/text/NumberFormat.h"

void skWire::WriteCbsSection(CFile& writer)
{
    WriteCbsLine(writer, QStringLiteral("[Wire]"));
    WriteCbsKeys(writer);
}

void skWire::WriteCbsKeys(CFile& writer)
{
    skPolyline::WriteCbsKeys(writer);
    WriteCbsLine(writer, QStringLiteral("Type=%1").arg(m_wireType));
    WriteCbsLine(writer, platform::text::format(u"Radius=%lf", m_radius));
}

#include "updater/UpdateReport.h"

#include "platform/ui/Strings.h"
#include "updater/UpdaterStrings.h"

namespace updater {

void UpdateReport::Add(unsigned stringId, const QString &subject)
{
    m_lines << platform::ui::FormatString(stringId, subject);
}

QString UpdateReport::Text() const
{
    return platform::ui::LoadString(IDS_PROBLEMS) + QStringLiteral("\n\n") + m_lines.join(QLatin1Char('\n'));
}

} // namespace updater

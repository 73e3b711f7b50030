/*
 * Turns failures into text from the string resources. Problems are stored as finished lines in the
 * order they are added, and the closing message is built from those lines or, when there are none,
 * from the two counters.
 */
#include "updater/UpdateReport.h"

#include "platform/ui/Strings.h"
#include "platform/lha/LhaReader.h"
#include "updater/UpdaterStrings.h"

namespace updater {

QString DamageText(const platform::lha::Failure &failure)
{
    using Kind = platform::lha::Failure::Kind;
    switch (failure.kind) {
    case Kind::CutShort:
        // This kind alone is described by the failure's offset; the other kinds name their
        // subject.
        return platform::ui::FormatString(IDS_DAMAGE_CUT_SHORT, QString::number(failure.offset));
    case Kind::MemberCut:
        return platform::ui::FormatString(IDS_DAMAGE_MEMBER_CUT, failure.subject);
    case Kind::UnknownMethod:
        return platform::ui::FormatString(IDS_DAMAGE_METHOD, failure.subject, failure.method);
    case Kind::BadCrc:
        return platform::ui::FormatString(IDS_DAMAGE_CRC, failure.subject);
    case Kind::Unopened:
        return platform::ui::FormatString(IDS_DAMAGE_UNOPENED, failure.subject);
    case Kind::Unreadable:
        return platform::ui::FormatString(IDS_DAMAGE_UNREADABLE, failure.subject);
    case Kind::NotWritten:
        return platform::ui::FormatString(IDS_CANNOT_WRITE, failure.subject);
    case Kind::None:
        break;
    }
    // Kind::None ends here with an empty text.
    return {};
}

void UpdateReport::Add(unsigned stringId, const QString &subject)
{
    m_lines << platform::ui::FormatString(stringId, subject);
}

QString UpdateReport::Text() const
{
    // One stored problem is enough to leave the counts out: they appear only after a clean run.
    if (IsClean())
        return platform::ui::FormatString(IDS_APPLIED, QString::number(m_written), QString::number(m_deleted));
    return platform::ui::LoadString(IDS_PROBLEMS) + QStringLiteral("\n\n") + m_lines.join(QLatin1Char('\n'));
}

} // namespace updater

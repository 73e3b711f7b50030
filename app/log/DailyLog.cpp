/*
 * Appends trace lines to a file chosen by the current day, if a registry switch allows it.
 * StartLogging has to run first, since it sets the switch, the folder and the time base that
 * WriteLog uses; until then the switch is 0 and every write returns at once.
 */
#include "app/log/DailyLog.h"

#include "platform/registry/ApplicationKey.h"

#include <QDir>
#include <QFile>

namespace {
const QString kRule(50, QLatin1Char('-'));
}

DailyLog::DailyLog() : m_clock([] { return QDateTime::currentDateTime(); }) {}

void DailyLog::StartLogging(const QString& keyPath, const QString& folder)
{
    using namespace platform::registry;
    // Cleared first, so a missing key, a missing value or one that is not a DWORD leaves logging
    // off.
    m_switch = 0;
    m_folder = folder;
    const QString path = keyPath.isEmpty() ? QString::fromUtf16(kDefaultApplicationKey) : keyPath;
    if (auto key = Key::open(Hive::CurrentUser, path)) {
        if (auto environment = key->openSubKey(u"Environment")) {
            const auto value = environment->value(u"Logging");
            if (value && value->type == ValueType::Dword)
                m_switch = environment->readDword(u"Logging").value_or(0);
        }
    }
    if (!IsOn())
        return;
    WriteLog(kRule);
    // Started before the marker, which is timed and so shows about 0.
    m_tickBase.start();
    WriteLog(QStringLiteral("記録開始"), true);
}

void DailyLog::StopLogging()
{
    if (!IsOn())
        return;
    WriteLog(QStringLiteral("記録終了"), true);
    WriteLog(kRule);
    WriteLog(QString());
}

QString DailyLog::FilePathFor(const QDate& day) const
{
    const QString name = QStringLiteral("cb%1%2%3.log")
                             .arg(day.year(), 4, 10, QLatin1Char('0'))
                             .arg(day.month(), 2, 10, QLatin1Char('0'))
                             .arg(day.day(), 2, 10, QLatin1Char('0'));
    return m_folder.isEmpty() ? name : QDir(m_folder).filePath(name);
}

void DailyLog::WriteLog(const QString& text, bool timed)
{
    if (!IsOn())
        return;
    // The clock is read for each line, so a run past midnight goes on in the next day's file.
    QFile file(FilePathFor(m_clock().date()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QString line = text;
    if (timed) {
        const qint64 elapsed = m_tickBase.isValid() ? m_tickBase.elapsed() : 0;
        line += QStringLiteral(" : %1").arg(std::int32_t(elapsed));
    }
    line += QLatin1Char('\n');
    file.write(line.toUtf8());
}

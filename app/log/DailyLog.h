// The daily trace file: one file "cbYYYYMMDD.log" per calendar day in the per-user data folder,
// written only while the Environment\Logging switch of the application key is on. Every line
// is appended and the file closed at once, so the log is complete after a crash.
#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QString>

#include <functional>

class DailyLog
{
public:
    // The clock is replaceable for tests; it answers the local time of each line.
    using Clock = std::function<QDateTime()>;

    DailyLog();

    // Reads the switch under the user's application key (the default key when keyPath is
    // empty) and, when on, writes the start marker.
    void StartLogging(const QString& keyPath, const QString& folder);
    // When on, writes the end marker.
    void StopLogging();
    // Appends one line when on; timed lines carry the milliseconds since the start marker.
    void WriteLog(const QString& text, bool timed = false);

    bool IsOn() const { return m_switch != 0; }
    QString FilePathFor(const QDate& day) const;
    void SetClock(Clock clock) { m_clock = std::move(clock); }

private:
    quint32 m_switch = 0;
    QString m_folder;
    QElapsedTimer m_tickBase;
    Clock m_clock;
};

// The daily log: the switch in the user's application key, one file per day, timed and untimed
// lines and the markers of a run.

#include "app/log/DailyLog.h"

#include "platform/registry/ApplicationKey.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace platform::registry;

namespace {

// Every test works in its own temporary folder, which holds both the settings and the logs. The
// clock stands at 10:00 on 9 August 2011, so the day's file has the fixed name cb20110809.log that
// Lines() opens.
class DailyLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
        resetApplicationKeyPath();
        m_log.SetClock([] { return QDateTime(QDate(2011, 8, 9), QTime(10, 0)); });
    }
    void TearDown() override
    {
        qputenv("XDG_CONFIG_HOME", m_saved);
        resetApplicationKeyPath();
    }
    // With no value given, the Environment subkey is still created but Logging is not written, so
    // the "missing" case tests an absent value under an existing key.
    void SetSwitch(const QString& keyPath, std::optional<Value> value)
    {
        auto environment = Key::create(Hive::CurrentUser, keyPath + QStringLiteral("\\Environment"));
        ASSERT_TRUE(environment);
        if (value)
            environment->setValue(u"Logging", *value);
    }
    QStringList Lines() const
    {
        QFile file(m_dir.filePath(QStringLiteral("cb20110809.log")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // A final newline yields one more, empty piece, which the expected line count has to
        // include.
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    }

    QTemporaryDir m_dir;
    QByteArray m_saved;
    DailyLog m_log;
};

TEST_F(DailyLogTest, OffUnlessTheSwitchIsANonZeroDword)
{
    struct Case
    {
        const char* what;
        std::optional<Value> value;
    };
    // The missing case has to run first: SetSwitch cannot delete a value, so one written by an
    // earlier case would still be there.
    const Case cases[] = {
        {"missing", std::nullopt},
        {"zero", Value::dword(0)},
        {"not a DWORD", Value::string(QStringLiteral("1"))},
    };
    for (const Case& c : cases) {
        SetSwitch(QString::fromUtf16(kDefaultApplicationKey), c.value);
        m_log.StartLogging({}, m_dir.path());
        m_log.WriteLog(QStringLiteral("x"));
        m_log.StopLogging();
        EXPECT_FALSE(m_log.IsOn()) << c.what;
        EXPECT_FALSE(QFile::exists(m_log.FilePathFor(QDate(2011, 8, 9)))) << c.what;
    }
}

TEST_F(DailyLogTest, MarkersAndLinesOfARun)
{
    // An empty key path reads the default key.
    SetSwitch(QString::fromUtf16(kDefaultApplicationKey), Value::dword(1));
    m_log.StartLogging({}, m_dir.path());
    ASSERT_TRUE(m_log.IsOn());
    // The test clock stands still, so the 150 ms expected below can only come from real elapsed
    // time.
    QThread::msleep(150);
    // The percent sign checks that the text is written literally and not taken as a format.
    m_log.WriteLog(QStringLiteral("100% 読込"), true);
    m_log.WriteLog(QStringLiteral("plain"));
    m_log.StopLogging();

    const QStringList lines = Lines();
    // Seven lines, the last one blank, plus the empty piece after the final newline make eight.
    ASSERT_EQ(lines.size(), 8) << lines.join('|').toStdString();
    EXPECT_EQ(lines[0], QString(50, '-'));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("記録開始 : ")));
    EXPECT_LT(lines[1].mid(7).toInt(), 50);
    ASSERT_TRUE(lines[2].startsWith(QStringLiteral("100% 読込 : ")));
    // The prefix is 10 characters long: "100%" is 4, the space 1, the two kanji 2 and " : " 3.
    EXPECT_GE(lines[2].mid(10).toInt(), 150);
    EXPECT_EQ(lines[3], "plain");
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("記録終了 : ")));
    EXPECT_EQ(lines[5], QString(50, '-'));
    EXPECT_EQ(lines[6], "");
}

TEST_F(DailyLogTest, ACustomKeyAndTheNextDay)
{
    SetSwitch(QStringLiteral("Software\\Other\\Edition"), Value::dword(5));
    m_log.StartLogging(QStringLiteral("Software\\Other\\Edition"), m_dir.path());
    ASSERT_TRUE(m_log.IsOn());
    // The day changes while logging is on, so the file must be chosen at each write. The new file
    // holds just the one line, without start markers.
    m_log.SetClock([] { return QDateTime(QDate(2011, 8, 10), QTime(0, 0, 1)); });
    m_log.WriteLog(QStringLiteral("after midnight"));
    QFile next(m_dir.filePath(QStringLiteral("cb20110810.log")));
    ASSERT_TRUE(next.open(QIODevice::ReadOnly));
    EXPECT_EQ(next.readAll(), "after midnight\n");
}

} // namespace

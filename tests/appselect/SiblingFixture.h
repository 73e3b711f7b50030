#pragma once
// Siblings registered in a test machine registry: their programs are small
// real programs that write their arguments, one a line, to <program>.args.

#include "platform/registry/RegistryKey.h"
#include "platform/registry/RegistryStore.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

namespace quaysidetest {

using platform::registry::Hive;
using platform::registry::Key;

class Siblings
{
public:
    Siblings()
    {
        platform::registry::setMachineDataFolder(m_root.filePath(QStringLiteral("machine")));
    }
    ~Siblings() { platform::registry::setMachineDataFolder({}); }

    QString path(const QString &relative) const { return m_root.filePath(relative); }

    // A program that records its arguments.
    QString program(const QString &relative) const
    {
        const QString file = path(relative);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args.tmp\"\n"
                "mv \"$0.args.tmp\" \"$0.args\"\n");
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return file;
    }

    // The arguments the program was started with; nothing when it did not write them in time.
    static std::optional<QStringList> startedWith(const QString &program)
    {
        const QString args = program + QStringLiteral(".args");
        QDeadlineTimer deadline(20000);
        while (!QFile::exists(args) && !deadline.hasExpired())
            QThread::msleep(20);
        QFile f(args);
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // An exchange entry of Mosaix (trial: its trial edition); a negative level writes no "Level".
    void exchangeEntry(bool trial, const QString &name, int level, const QString &exe, const QString &dataPath) const
    {
        const QString key = (trial ? QStringLiteral("SOFTWARE\\KORVATH\\モザイクス体験版\\ExchangeInfo\\")
                                   : QStringLiteral("SOFTWARE\\KORVATH\\モザイクス\\ExchangeInfo\\"))
                            + name;
        const auto k = Key::create(Hive::LocalMachine, key);
        if (level >= 0)
            k->setDword(u"Level", quint32(level));
        if (!exe.isNull())
            k->setString(u"Exe", exe);
        if (!dataPath.isNull())
            k->setString(u"Path", dataPath);
    }

    // Flyleaf installed below install/, its data below data/Flyleaf; returns its program.
    QString flyleaf() const
    {
        const QString exe = program(QStringLiteral("flyleaf/install/Flyleaf/Flyleaf.exe"));
        const auto k = Key::create(Hive::LocalMachine, u"SOFTWARE\\KORVATH\\Flyleaf\\Directories");
        k->setString(u"InstallDir", path(QStringLiteral("flyleaf/install")));
        k->setString(u"CommonDataDir", path(QStringLiteral("flyleaf/data")));
        return exe;
    }
    QString flyleafData() const { return path(QStringLiteral("flyleaf/data/Flyleaf")); }

private:
    QTemporaryDir m_root;
};

} // namespace quaysidetest

#pragma once
// An installation for the content updater's tests: a machine registry naming
// the editions, data folders, a package folder and a folder outside all of them
// that nothing may touch; snapshots of folder trees to tell what changed.

#include "platform/lha/LhaTestWriter.h"
#include "platform/registry/ApplicationKey.h"
#include "platform/registry/RegistryKey.h"
#include "platform/registry/RegistryStore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <map>

namespace updatertest {

using platform::registry::Hive;
using platform::registry::Key;

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every entry below folder: "path" -> content ("<dir>" for folders, "-> target" for links).
inline std::map<QString, QByteArray> snapshot(const QString &folder)
{
    std::map<QString, QByteArray> tree;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString rel = QDir(folder).relativeFilePath(info.filePath());
        tree[rel] = info.isSymLink() ? "-> " + info.symLinkTarget().toUtf8()
                    : info.isDir()   ? QByteArray("<dir>")
                                     : readFile(info.filePath());
    }
    return tree;
}

// A deletion list as the program writes it: a header line and one quoted path a line.
inline QByteArray deletionList(const std::vector<QByteArray> &entries)
{
    QByteArray list = "\"CBDISTRIB\",\"1000\",\"" + QByteArray::number(qsizetype(entries.size()))
                       + "\",\"126\",\"11\",\"13\",\"10\",\"5\",\"7\"\n";
    for (const QByteArray &e : entries)
        list += '"' + e + "\"\n";
    return list;
}

class Installation
{
public:
    Installation()
    {
        m_savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", path("config").toUtf8());
        platform::registry::setMachineDataFolder(path("install"));
        QDir().mkpath(path("install"));
        QDir().mkpath(path("package"));
        QDir().mkpath(path("outside"));
        writeFile(path("outside/keep.txt"), "keep");
    }
    ~Installation()
    {
        qputenv("XDG_CONFIG_HOME", m_savedConfig);
        platform::registry::setMachineDataFolder({});
    }

    QString path(const char *relative) const { return m_root.filePath(QString::fromUtf8(relative)); }
    QString pro2() const { return path("pro2"); }
    QString pro3() const { return path("pro3data"); }
    QString package() const { return path("package"); }
    QString outside() const { return path("outside"); }

    void registerPro2() const
    {
        QDir().mkpath(pro2());
        Key::create(Hive::LocalMachine, u"SOFTWARE\\Korvath\\Corbel PRO 2\\Updater")->setString(u"InstallPath", pro2());
    }
    void registerPro3() const
    {
        QDir().mkpath(pro3());
        Key::create(Hive::LocalMachine, u"SOFTWARE\\Korvath\\Corbel PRO 3\\Updater")
            ->setString(u"InstallPath", path("pro3program"));
        Key::create(Hive::LocalMachine, u"SOFTWARE\\Korvath\\Corbel PRO 3\\Directories")
            ->setString(u"CommonDataDir", pro3());
    }

    // CBADD.LZH and CBDELETE.LST in the package folder.
    void putPackage(const lhatest::Writer &archive, const std::vector<QByteArray> &deletions) const
    {
        archive.save(QDir(package()).filePath(QStringLiteral("CBADD.LZH")));
        writeFile(QDir(package()).filePath(QStringLiteral("CBDELETE.LST")), deletionList(deletions));
    }

private:
    QTemporaryDir m_root;
    QByteArray m_savedConfig;
};

} // namespace updatertest

#pragma once
// The wizard program: reads its command line and the installation's data
// folder, runs the wizard sheet once and cleans up.

#include "platform/registry/RegistryKey.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

namespace carvelle {

class CCarvelleApp
{
public:
    // The whole run; false, so that the program ends when it returns.
    bool InitInstance(const QStringList &arguments);

    // Reads "-H:" (owner window) and "-R:" (registry key) from the arguments
    // after the program name; a slash works like the dash, letters in either case.
    void ParseCommandLine(const QStringList &arguments);
    // "Software\Company\Product" gives company key "Company" and profile name
    // "Product"; fewer than two backslashes set no company key.
    void SplitRegistryKey();
    QString GetCommonDataDir();
    // The machine's application key and its Directories subkey, opened for
    // reading only; nothing is created. Failures are shown and give nothing.
    std::optional<platform::registry::Key> OpenAppKey();
    std::optional<platform::registry::Key> OpenDirectoriesKey();

    const QString &dataFolder() const { return m_dataFolder; }
    void SetDataFolder(const QString &folder) { m_dataFolder = folder; }
    qint64 ownerWindow() const { return m_ownerWindow; }
    const QString &registryKey() const { return m_registryKey; }
    const std::optional<QString> &companyKey() const { return m_companyKey; }
    const QString &profileName() const { return m_profileName; }
    const QImage &headerBitmap() const { return m_headerBitmap; }

private:
    QString m_dataFolder;
    qint64 m_ownerWindow = 0;
    QString m_registryKey;
    std::optional<QString> m_companyKey;
    QString m_profileName;
    QImage m_headerBitmap;
};

// The running application object, or null outside a run.
CCarvelleApp *CarvelleApp();
void SetCarvelleApp(CCarvelleApp *app);

} // namespace carvelle

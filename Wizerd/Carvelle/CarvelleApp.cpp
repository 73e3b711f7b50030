/*
 * Carries one run of the wizard from command line to clean-up. InitInstance publishes the
 * application object and the resources, starts the engine, then parses the arguments, splits the
 * registry key and looks up the data folder, in that order because each of these steps reads
 * members that the one before it filled. The sheet then works on a configuration that lives on the
 * stack and is shared through SetWizardData. Registry keys that cannot be opened are reported in a
 * message box and leave an empty result, so the wizard still starts without a data folder.
 */
#include "Wizerd/Carvelle/CarvelleApp.h"

#include "Wizerd/Carvelle/CabinetConfig.h"
#include "Wizerd/Carvelle/CarvelleResources.h"
#include "Wizerd/Carvelle/FolderTools.h"
#include "Wizerd/Carvelle/MainSheet.h"
#include "Wizerd/Carvelle/ResourcePictures.h"
#include "Wizerd/Carvelle/WizardEngine.h"
#include "platform/ini/ProfileFile.h"
#include "platform/registry/RegistryStore.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ResourceSource.h"

#include <QDir>
#include <QFileInfo>

#include <limits>

namespace carvelle {

namespace {

CCarvelleApp *g_carvelleApp = nullptr;

constexpr unsigned kHeaderBitmap = 129;
// The Windows error of a key that does not exist, shown with the first failure.
constexpr long kKeyNotFound = 2;
constexpr qsizetype kDataFolderLength = 4095;

// The leading decimal number of a text as the C library's atol reads it: blanks,
// a sign, digits; 0 when there are none.
qint64 leadingNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    // The limit is tested after each digit, so the 64-bit value cannot overflow however long the
    // text is. "2147483648" gives 2147483647, "-9999999999" gives -2147483648, and "12ab" stops at
    // the letter and gives 12.
    qint64 value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > std::numeric_limits<qint32>::max())
            return negative ? std::numeric_limits<qint32>::min() : std::numeric_limits<qint32>::max();
    }
    return negative ? -value : value;
}

void showRegistryError(const QString &text) { AfxMessageBox(text, platform::ui::MB_OK); }

} // namespace

CCarvelleApp *CarvelleApp() { return g_carvelleApp; }
void SetCarvelleApp(CCarvelleApp *app) { g_carvelleApp = app; }

void CCarvelleApp::ParseCommandLine(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (argument.size() < 2 || (argument[0] != u'-' && argument[0] != u'/'))
            continue;
        // The character after the letter is skipped whatever it is.
        const QChar letter = argument[1].toUpper();
        // In "-H:1234" the number starts at index 3. A bare "-H" has two characters, so the start
        // is held at 2, the view is empty and the owner window becomes 0. When an option is
        // repeated, the last one counts.
        if (letter == u'H')
            m_ownerWindow = leadingNumber(QStringView(argument).mid(qMin<qsizetype>(3, argument.size())));
        else if (letter == u'R')
            m_registryKey = argument.mid(3);
    }
}

void CCarvelleApp::SplitRegistryKey()
{
    // Both results are cleared first, so a second call with an empty or shorter key keeps nothing
    // of the earlier one.
    m_companyKey.reset();
    m_profileName.clear();
    if (m_registryKey.isEmpty())
        return;
    QString part;
    bool first = true;
    // With "Software\Company\Product" the first backslash just drops "Software", the second stores
    // "Company", and "Product" is left over as the profile name. A further backslash would
    // overwrite the company with the level before it, and a key that ends in a backslash leaves
    // the profile name empty.
    for (const QChar c : m_registryKey) {
        if (c != u'\\') {
            part.append(c);
            continue;
        }
        if (!first)
            m_companyKey = part; // the next-to-last level names the company
        first = false;
        part.clear();
    }
    m_profileName = part;
}

// Goes down one level at a time from Software, so the message names the level that failed and
// deeper levels are not tried.
std::optional<platform::registry::Key> CCarvelleApp::OpenAppKey()
{
    using platform::registry::Hive;
    using platform::registry::Key;
    const auto software = Key::open(Hive::LocalMachine, u"Software");
    if (!software) {
        showRegistryError(QStringLiteral("SoftKey Open Error[%1]").arg(kKeyNotFound));
        return std::nullopt;
    }
    const auto company = software->openSubKey(m_companyKey.value_or(QString()));
    if (!company) {
        showRegistryError(QStringLiteral("hCompanyKey Open Error"));
        return std::nullopt;
    }
    auto app = company->openSubKey(m_profileName);
    if (!app)
        showRegistryError(QStringLiteral("hAppKey Open Error"));
    return app;
}

std::optional<platform::registry::Key> CCarvelleApp::OpenDirectoriesKey()
{
    const auto app = OpenAppKey();
    if (!app)
        return std::nullopt;
    auto section = app->openSubKey(u"Directories");
    if (!section)
        showRegistryError(QStringLiteral("hSectionKey Error"));
    return section;
}

QString CCarvelleApp::GetCommonDataDir()
{
    // The company key decides the source: with one, the registry settings and then the folder
    // beside the program are tried; without one, the profile file is read.
    if (m_companyKey) {
        using platform::registry::Hive;
        QString folder;
        // The main program's data folder, in its order: the user's setting, then the installation's
        // (without machine settings the data folder beside the program folder).
        if (const auto user = platform::registry::Key::open(Hive::CurrentUser, m_registryKey + QStringLiteral("\\Directories")))
            folder = user->readString(u"CommonDataDir", kDataFolderLength).value_or(QString());
        // The store file is tested first because OpenDirectoriesKey shows a message for a missing
        // key; an installation without machine settings must reach the next fallback silently.
        if (folder.isEmpty() && QFileInfo::exists(platform::registry::storeFilePath(Hive::LocalMachine))) {
            if (const auto directories = OpenDirectoriesKey())
                folder = directories->readString(u"CommonDataDir", kDataFolderLength).value_or(QString());
        }
        if (folder.isEmpty()) {
            // The relative part is appended directly, so the program folder has to end in a
            // separator: "/app/bin/" becomes "/app/data" once cleaned. If that is no folder, the
            // result stays empty.
            const QString installed = QDir::cleanPath(GetProgramFolder() + QStringLiteral("../data"));
            if (QFileInfo(installed).isDir())
                folder = installed;
        }
        return folder;
    }
    // Without a company the profile file of that name in the installation's folder holds it.
    const QString folder = QFileInfo(platform::registry::storeFilePath(platform::registry::Hive::LocalMachine)).absolutePath();
    return platform::ini::getPrivateProfileString(u"Directories", u"CommonDataDir", {},
                                                  QDir(folder).filePath(m_profileName), kDataFolderLength);
}

bool CCarvelleApp::InitInstance(const QStringList &arguments)
{
    SetCarvelleApp(this);
    platform::ui::setResourceSource(&CarvelleResources());
    BeginWizardEngine();
    ParseCommandLine(arguments);
    SplitRegistryKey();
    // Needs the company key and profile name from SplitRegistryKey; called earlier, it would take
    // the profile file branch with an empty name.
    m_dataFolder = GetCommonDataDir();
    m_headerBitmap = LoadWizardBitmap(kHeaderBitmap);

    CabinetConfig config;
    // The pages reach this local object through a plain pointer, so the pointer has to be
    // withdrawn before the function returns.
    SetWizardData(&config);
    {
        // The inner block destroys the sheet and its pages while the configuration and the engine
        // are still there for them to use.
        CMainSheet sheet(m_ownerWindow, m_headerBitmap);
        sheet.AddWizardPages();
        sheet.DoModal();
    }
    SetWizardData(nullptr);
    EndWizardEngine();
    SetCarvelleApp(nullptr);
    return false;
}

} // namespace carvelle

/*
 * Keeps one folder per tool as a value of the Dir section: Remember writes it, StartFolder reads
 * it back. Both take the value's name from ValueName, so a tool finds what it stored.
 */
#include "exchange/partsdata/PartsDataFolders.h"

#include "platform/registry/ApplicationKey.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr char16_t kSection[] = u"Dir";

// Names of their own: the program writes its Dir values from memory when it ends.
QStringView ValueName(PartsDataFolders::Tool tool)
{
    using Tool = PartsDataFolders::Tool;
    // A new tool needs a case here, or its value name is empty.
    switch (tool) {
    case Tool::AttributeCsvOutput: return u"PartsCsvOutput";
    case Tool::AttributeCsvInput: return u"PartsCsvInput";
    case Tool::RegistrationRecord: return u"PartsRecord";
    case Tool::RevisionDifference: return u"PartsDifference";
    }
    return {};
}

} // namespace

QString PartsDataFolders::StartFolder(Tool tool)
{
    const auto key = platform::registry::openApplicationSection(kSection);
    const QString folder = key ? key->readString(ValueName(tool), 4096).value_or(QString()) : QString();
    // A folder deleted since then counts as none.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void PartsDataFolders::Remember(Tool tool, const QString& chosenFile)
{
    if (chosenFile.isEmpty())
        return;
    if (const auto key = platform::registry::createUserSection(kSection))
        key->setString(ValueName(tool), QDir::cleanPath(QFileInfo(chosenFile).absolutePath()));
}

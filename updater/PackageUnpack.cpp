/*
 * Reads a package archive member by member and writes the two members an update consists of into a
 * folder, passing over the others. The first failure ends the loop, and its text is shown in one
 * message box before false is returned.
 */
#include "updater/ContentUpdater.h"

#include "platform/lha/LhaReader.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"
#include "updater/UpdateReport.h"
#include "updater/UpdaterStrings.h"

#include <QDir>
#include <QSaveFile>

namespace updater {

bool UnpackPackage(const QString &packagePath, const QString &folder)
{
    platform::lha::Reader reader(packagePath);
    QString failure;
    while (const auto member = reader.next()) {
        // The whole member path is compared, so an entry stored inside a folder of the archive
        // does not match.
        const QString name = QString::fromLatin1(member->path);
        if (member->kind != platform::lha::Member::Kind::File
            || (name.compare(QLatin1String("CBADD.LZH"), Qt::CaseInsensitive) != 0
                && name.compare(QLatin1String("CBDELETE.LST"), Qt::CaseInsensitive) != 0))
            continue;
        // The upper-case name gives later steps one spelling on a case-sensitive file system:
        // cbadd.lzh is written as CBADD.LZH.
        QSaveFile file(QDir(folder).filePath(name.toUpper()));
        // QSaveFile puts the file in place only at commit(), so a member that breaks off halfway
        // leaves no partial file.
        if (!file.open(QIODevice::WriteOnly)
            || !reader.readContent([&](QByteArrayView piece) { return file.write(piece.data(), piece.size()) == piece.size(); })
            || !file.commit()) {
            failure = reader.error().isEmpty() ? file.errorString() : DamageText(reader.failure());
            break;
        }
    }
    // next() also ends the loop when reading fails; the reader's error tells that from the normal
    // end.
    if (failure.isEmpty() && !reader.error().isEmpty())
        failure = DamageText(reader.failure());
    if (failure.isEmpty())
        return true;
    platform::ui::ShowMessageBox(nullptr,
                                 platform::ui::LoadString(IDS_PROBLEMS) + QStringLiteral("\n\n")
                                     + platform::ui::FormatString(IDS_PACKAGE_UNREADABLE, packagePath + QStringLiteral(": ") + failure),
                                 platform::ui::LoadString(IDS_CAPTION));
    return false;
}

} // namespace updater

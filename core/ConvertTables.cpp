/*
 * Ties the colour table and the four texture name tables to their files in the Convert sub-folder
 * as the set is built. The enum value picks both the array slot and the file name, so a new table
 * needs a slot, a case in FileName and a place in the constructor's list.
 */
#include "core/ConvertTables.h"

#include <QDir>

namespace {

QString convertFile(const QString& commonDataFolder, const QString& name)
{
    return QDir(commonDataFolder).filePath(QStringLiteral("Convert/") + name);
}

} // namespace

ConvertTables::ConvertTables(const QString& commonDataFolder)
{
    m_convColors.SetFilePath(convertFile(commonDataFolder, QStringLiteral("ConvColor.dat")));
    for (TextureNameTable table : {TextureNameTable::OldName8, TextureNameTable::NewName8,
                                   TextureNameTable::OldName18, TextureNameTable::NewName18})
        TextureNames(table).SetFilePath(convertFile(commonDataFolder, FileName(table)));
}

QString ConvertTables::FileName(TextureNameTable table)
{
    switch (table) {
    case TextureNameTable::OldName8:
        return QStringLiteral("OldName8.dat");
    case TextureNameTable::NewName8:
        return QStringLiteral("NewName8.dat");
    case TextureNameTable::OldName18:
        return QStringLiteral("OldName18.dat");
    case TextureNameTable::NewName18:
        return QStringLiteral("NewName18.dat");
    }
    return {};
}

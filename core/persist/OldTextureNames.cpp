#include "core/persist/OldTextureNames.h"

#include "core/AppColorTable.h"
#include "core/CDataArray.h"

namespace {

// The first line of the table from `first` on that equals key, ignoring case; -1 for none.
int findLine(TextureNameTable which, const QString& key, int first = 0)
{
    const CDataArray* lines = AppColorTable::TextureNames(which);
    for (int i = first; lines && i < lines->GetSize(); ++i) {
        if (lines->GetString(i)->compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Line i of the partner table; a shorter partner has no counterpart.
bool partnerLine(TextureNameTable partner, int i, QString& out)
{
    const CDataArray* lines = AppColorTable::TextureNames(partner);
    const QString* line = lines ? lines->GetString(i) : nullptr;
    if (!line)
        return false;
    out = *line;
    return true;
}

} // namespace

QString ConvertOldTextureName(const QString& name, int version)
{
    QString result = name;
    QString key = name.toLower();
    if (version <= 8)
        partnerLine(TextureNameTable::NewName8, findLine(TextureNameTable::OldName8, key), result);
    if (version > 16)
        key.chop(4);
    QString renamed;
    if (version <= 18 &&
        partnerLine(TextureNameTable::NewName18, findLine(TextureNameTable::OldName18, key), renamed))
        result = renamed + QStringLiteral(".mtb");
    return result;
}

QString ToOldTextureName(const QString& name)
{
    if (name.isEmpty())
        return name;
    QString key = name.toLower();
    if (key.contains(QStringLiteral("..")))
        key.remove(0, 19);
    key.chop(4);
    // The first twelve lines of the new names have no old counterpart.
    QString old;
    if (partnerLine(TextureNameTable::OldName18, findLine(TextureNameTable::NewName18, key, 12), old))
        return old + QStringLiteral(".mtb");
    return name;
}

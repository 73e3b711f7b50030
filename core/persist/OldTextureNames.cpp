#include "core/persist/OldTextureNames.h"

#include "core/AppColorTable.h"

#include <QStringList>

namespace {

const QStringList& table(TextureNameTable which)
{
    static const QStringList empty;
    IColorTableHost* host = AppColorTable::Host();
    return host ? host->GetTextureNameTable(which) : empty;
}

// The first line of the table from `first` on that equals key, ignoring case; -1 for none.
qsizetype findLine(const QStringList& lines, const QString& key, qsizetype first = 0)
{
    for (qsizetype i = first; i < lines.size(); ++i) {
        if (lines[i].compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Line i of the partner table; a shorter partner has no counterpart.
bool partnerLine(TextureNameTable partner, qsizetype i, QString& out)
{
    const QStringList& lines = table(partner);
    if (i < 0 || i >= lines.size())
        return false;
    out = lines[i];
    return true;
}

} // namespace

QString ConvertOldTextureName(const QString& name, int version)
{
    QString result = name;
    QString key = name.toLower();
    if (version <= 8)
        partnerLine(TextureNameTable::NewName8, findLine(table(TextureNameTable::OldName8), key), result);
    if (version > 16)
        key.chop(4);
    QString renamed;
    if (version <= 18 &&
        partnerLine(TextureNameTable::NewName18, findLine(table(TextureNameTable::OldName18), key), renamed))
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
    if (partnerLine(TextureNameTable::OldName18, findLine(table(TextureNameTable::NewName18), key, 12), old))
        return old + QStringLiteral(".mtb");
    return name;
}

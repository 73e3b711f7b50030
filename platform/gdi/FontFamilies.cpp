/*
 * Maps a requested font name to a family installed on this machine and remembers the answer.
 * ResolveFontFamily looks in a shared, mutex-guarded cache and on a miss asks resolveUncached,
 * which tries the alias table, then the name itself, then the system's general font.
 */
#include "platform/gdi/FontFamilies.h"

#include <QFontDatabase>
#include <QHash>

#include <mutex>

namespace platform::gdi {

namespace {

struct FontAlias
{
    const char16_t* name;
    const char* families[2]; // first installed wins
};

// Proportional Gothic for the UI fonts, fixed-pitch Gothic and Mincho for their namesakes.
const FontAlias kAliases[] = {
    {u"ＭＳ Ｐゴシック", {"IPAPGothic", "Noto Sans CJK JP"}},
    {u"MS PGothic", {"IPAPGothic", "Noto Sans CJK JP"}},
    {u"MS UI Gothic", {"IPAPGothic", "Noto Sans CJK JP"}},
    {u"MS Shell Dlg", {"IPAPGothic", "Noto Sans CJK JP"}},
    {u"MS Shell Dlg 2", {"IPAPGothic", "Noto Sans CJK JP"}},
    {u"MS Sans Serif", {"IPAPGothic", "Noto Sans CJK JP"}},
    {u"ＭＳ ゴシック", {"IPAGothic", "Noto Sans Mono CJK JP"}},
    {u"MS Gothic", {"IPAGothic", "Noto Sans Mono CJK JP"}},
    {u"ＭＳ 明朝", {"IPAMincho", "Noto Serif CJK JP"}},
    {u"MS Mincho", {"IPAMincho", "Noto Serif CJK JP"}},
    {u"ＭＳ Ｐ明朝", {"IPAPMincho", "Noto Serif CJK JP"}},
    {u"MS PMincho", {"IPAPMincho", "Noto Serif CJK JP"}},
};

QString resolveUncached(const QString& faceName)
{
    const QString name = faceName.trimmed();
    for (const FontAlias& alias : kAliases) {
        // Case is ignored, and an alias wins over an installed font of the same name. When neither
        // family of an alias is installed, the search goes on to the name itself.
        if (name.compare(QString::fromUtf16(alias.name), Qt::CaseInsensitive) != 0)
            continue;
        for (const char* family : alias.families)
            if (QFontDatabase::hasFamily(QString::fromLatin1(family)))
                return QString::fromLatin1(family);
    }
    if (!name.isEmpty() && QFontDatabase::hasFamily(name))
        return name;
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

} // namespace

QString ResolveFontFamily(const QString& faceName)
{
    // The font database is asked once per name: drawing makes a font for every text.
    static std::mutex mutex;
    // Keyed by the name as given, before trimming. Entries are not dropped, so a font installed
    // later is not noticed for a name already resolved.
    static QHash<QString, QString> resolved;
    const std::lock_guard<std::mutex> lock(mutex);
    const auto found = resolved.constFind(faceName);
    if (found != resolved.constEnd())
        return *found;
    const QString family = resolveUncached(faceName);
    resolved.insert(faceName, family);
    return family;
}

} // namespace platform::gdi

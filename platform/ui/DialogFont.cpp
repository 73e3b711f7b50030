#include "platform/ui/DialogFont.h"

#include <QFontDatabase>
#include <QFontMetrics>

#include <cmath>

namespace platform::ui {

namespace {

struct FontAlias {
    const char16_t* name;
    const char* families[2];  // first installed wins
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

constexpr int kPixelsPerInch = 96;

// Rounded a * b / c, halves away from zero.
int mulDiv(int a, int b, int c)
{
    return int(std::lround(double(a) * b / c));
}

}  // namespace

QString resolveFontFamily(const QString& templateFontName)
{
    const QString name = templateFontName.trimmed();
    for (const FontAlias& alias : kAliases) {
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

QFont dialogFont(const QString& templateFontName, int pointSize)
{
    QFont font(resolveFontFamily(templateFontName));
    font.setPixelSize(std::max(1, mulDiv(pointSize, kPixelsPerInch, 72)));
    return font;
}

int DialogBaseUnits::toPixelsX(int dialogUnits) const
{
    return mulDiv(dialogUnits, x, 4);
}

int DialogBaseUnits::toPixelsY(int dialogUnits) const
{
    return mulDiv(dialogUnits, y, 8);
}

QRect DialogBaseUnits::toPixels(int left, int top, int cx, int cy) const
{
    return QRect(toPixelsX(left), toPixelsY(top), toPixelsX(cx), toPixelsY(cy));
}

DialogBaseUnits dialogBaseUnits(const QFont& font)
{
    // The average width of the Latin letters, as dialog units are defined.
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {(width / 26 + 1) / 2, metrics.height()};
}

}  // namespace platform::ui

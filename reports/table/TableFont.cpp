/*
 * Makes the table font from the stored face and converts between pixels and 0.1 mm.
 * CreateTableFont and MeasureTableText both scale by TablePixelsPerUnit, so a text measured with
 * that font comes back in the unit its height was given in. The face is read again for each font,
 * so a changed setting shows in the next one made.
 */
#include "reports/table/TableFont.h"

#include "platform/gdi/FontEngine.h"
#include "platform/registry/ApplicationKey.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {

constexpr char16_t kFontSection[] = u"Others";
constexpr char16_t kValue[] = u"TotalTableFont";
constexpr qsizetype kFaceLength = 127; // a 128-character buffer with its terminator

std::optional<platform::registry::Key> UserSection()
{
    const auto key = platform::registry::Key::open(platform::registry::Hive::CurrentUser,
                                                   platform::registry::applicationKeyPath());
    return key ? key->openSubKey(kFontSection) : std::nullopt;
}

} // namespace

QString TableFontFace()
{
    const auto section = UserSection();
    const auto value = section ? section->readString(kValue, kFaceLength) : std::nullopt;
    if (!value)
        return QStringLiteral("ＭＳ ゴシック");
    return value->isEmpty() ? QStringLiteral("ＭＳ Ｐ明朝") : *value;
}

void SetTableFontFace(const QString& face)
{
    if (const auto section = platform::registry::createUserSection(kFontSection))
        section->setString(kValue, face);
}

double TablePixelsPerUnit()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    // An inch is 254 tenths of a millimetre: 96 dpi gives 96 / 254, about 0.378 pixels per unit.
    return (dpi > 0 ? dpi : 96.0) / 254.0;
}

QFont CreateTableFont(int height)
{
    platform::gdi::Font font;
    // GDI takes a negative height as the character height and a positive one as the cell height.
    font.height = -height;
    font.charSet = platform::gdi::SHIFTJIS_CHARSET;
    font.faceName = TableFontFace();
    return platform::gdi::ToQFont(font, TablePixelsPerUnit());
}

int MeasureTableText(const QFontMetrics& metrics, const QString& text)
{
    if (text.isEmpty())
        return 0;
    const int pixels = metrics.horizontalAdvance(text);
    // At 96 dpi, 50 pixels are 132.29 units and give 132.
    return int(std::lround(pixels / TablePixelsPerUnit()));
}

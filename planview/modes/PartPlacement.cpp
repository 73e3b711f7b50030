/*
 * Computes Tab-key turns, builds the status bar and catalogue folder texts, and reads prices back
 * from text. The part and fitting texts share the price and size helpers but place their blanks
 * differently. The functions keep no state, so they can be called in any order.
 */
#include "planview/modes/PartPlacement.h"

#include "parts/folders/skFolder.h"
#include "platform/numeric/CheckedConvert.h"
#include "platform/text/NumberFormat.h"
#include "uikit/MarkedText.h"

#include <QStringList>

#include <cmath>

namespace PartPlacement {

namespace {

constexpr double kAngleTolerance = 0.001;

bool Near(double a, double b) { return std::fabs(a - b) < kAngleTolerance; }

// " W..", "×H.." or " H..": the size part both texts end with.
QString SizeText(double width, double height)
{
    // The leading blank belongs to this text: 600 by 850 gives " W600×H850", a height alone "
    // H850".
    QString text;
    if (width > 0.0)
        text += QStringLiteral(" ") + platform::text::format(u"W%.0f", width);
    if (height > 0.0)
        text += (width > 0.0 ? QStringLiteral("×") : QStringLiteral(" ")) + platform::text::format(u"H%.0f", height);
    return text;
}

QString PriceText(double price)
{
    // The fraction is cut off before the test, so a price of 0.9 shows nothing.
    const int whole = static_cast<int>(price);
    return whole > 0 ? platform::text::format(u"%d円", whole) : QString();
}

} // namespace

double TabTurn(double degrees, bool shift)
{
    struct Step
    {
        double from, to;
    };
    // Quarter turns come from tables, so an angle within the tolerance, such as 89.9995, lands on
    // exactly 180 and small errors don't build up.
    static constexpr Step kForward[] = {{0, 90}, {90, 180}, {180, -90}, {-90, 0}, {-180, -90}};
    // Going back from -90 gives 180 here; the arithmetic below would give -180.
    static constexpr Step kBackward[] = {{0, -90}, {90, 0}, {180, 90}, {-90, 180}, {-180, 90}};
    for (const Step& step : shift ? kBackward : kForward)
        if (Near(degrees, step.from))
            return step.to;
    // Other angles wrap by a full turn: 120 goes forward to 210 and becomes -150.
    if (!shift) {
        const double turned = degrees + 90.0;
        return turned > 180.0 ? turned - 360.0 : turned;
    }
    const double turned = degrees - 90.0;
    return turned < -180.0 ? turned + 360.0 : turned;
}

QString PartStatusText(const Description& part)
{
    QString text;
    for (const QString& piece : {part.maker, part.names[0], part.numbers[0]})
        if (!piece.isEmpty())
            text += piece + QStringLiteral(" ");
    if (const QString price = PriceText(part.price); !price.isEmpty())
        text += price + QStringLiteral(" ");
    // Each piece above ends in a blank and the size starts with one, so two blanks stand before
    // the size.
    return text + SizeText(part.width, part.height);
}

QString FittingStatusText(const Description& fitting)
{
    QString text = fitting.maker;
    // Blanks go in front here, so an empty maker leaves the text starting with one.
    for (const QString& piece : {fitting.names[0], fitting.names[1], fitting.numbers[0], fitting.numbers[1]})
        if (!piece.isEmpty())
            text += QStringLiteral(" ") + piece;
    if (const QString price = PriceText(fitting.price); !price.isEmpty())
        text += QStringLiteral(" ") + price;
    return text + SizeText(fitting.width, fitting.height);
}

QString CatalogueFoldersText(const QString& filePath)
{
    QString pieces[3];
    // Splitting works on a copy with backslashes, so paths written with forward slashes are
    // accepted too.
    SplitMarkedText(QString(filePath).replace(u'/', u'\\'), pieces[0], pieces[1], pieces[2]);
    QStringList folders;
    for (const QString& piece : pieces) {
        // An empty caption means an ordinary folder, which keeps its own name.
        const QString fixed = FixedFolderCaption(piece);
        if (!piece.isEmpty())
            folders << (fixed.isEmpty() ? piece : fixed);
    }
    return folders.isEmpty() ? QString() : QStringLiteral(" (") + folders.join(u'/') + u')';
}

int PriceFromText(const QString& text)
{
    QString digits = text;
    digits.remove(u',');
    bool ok = false;
    const double value = digits.trimmed().toDouble(&ok);
    return ok ? platform::numeric::TruncatedOr(value, 0) : 0;
}

} // namespace PartPlacement

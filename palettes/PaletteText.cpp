/*
 * Fills a string table text in one pass, so a "%s" inside an inserted value is not replaced again.
 */
#include "palettes/PaletteText.h"

#include "platform/ui/Strings.h"

QString FormatTableString(unsigned id, const QStringList& args)
{
    const QString format = platform::ui::LoadString(id);
    QString text;
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        // Once the arguments run out, further placeholders are copied as they stand: "%s of %d"
        // with only "3" gives "3 of %d".
        if (format[i] == QLatin1Char('%') && i + 1 < format.size()
            && (format[i + 1] == QLatin1Char('s') || format[i + 1] == QLatin1Char('d')) && next < args.size()) {
            text += args[next++];
            ++i;
        } else {
            text += format[i];
        }
    }
    return text;
}

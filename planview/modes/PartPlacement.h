// The arithmetic of placing parts and fittings: the quarter turns of the Tab
// key and the description shown in the status bar.
#pragma once

#include <QString>

namespace PartPlacement {

// Tab turns a part by 90 degrees (Shift+Tab back), keeping the angle within
// -180 to 180 as the palette writes it; angles compare to 0.001 degrees.
double TabTurn(double degrees, bool shift);

// What the status bar says of a catalogue entry: the maker, names and numbers
// each followed by a blank, "%d円 " of a positive price, "W%.0f" of a positive
// width, and "×H%.0f" (" H%.0f" without width) of a positive height.
struct Description
{
    QString maker;
    QString names[2];
    QString numbers[2];
    double price = 0.0;
    double width = 0.0;
    double height = 0.0;
};
QString PartStatusText(const Description& part);
// A fitting's text: the maker, then " " and each non-empty name and number.
QString FittingStatusText(const Description& fitting);

// The catalogue folders a part file lies in, as the guide after its description names them: the
// up to three folders below the category folder of its path (relative to the data folder, with
// backslashes), " (tab/class/kind)"; a shallower path names fewer and no empty ones, the
// favourites and search-results folders go by their captions, and a path without folders gives
// an empty text.
QString CatalogueFoldersText(const QString& filePath);

// A price text with its thousands separators removed, read as a whole number (0 when none).
int PriceFromText(const QString& text);

} // namespace PartPlacement

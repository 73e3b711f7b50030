// The table font: its face from the settings, made at the display's resolution for a height in
// 0.1 mm, and texts measured with it in 0.1 mm.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QString>

// "TotalTableFont" of section Others ("ＭＳ ゴシック" when missing, "ＭＳ Ｐ明朝" when empty).
QString TableFontFace();
void SetTableFontFace(const QString& face);

// Display pixels per 0.1 mm: the display's logical resolution, as a display context in 0.1 mm
// units maps them.
double TablePixelsPerUnit();

// The table font for a character height in 0.1 mm, at the display's resolution.
QFont CreateTableFont(int height);

// The advance width of one line of text in that font, in 0.1 mm.
int MeasureTableText(const QFontMetrics& metrics, const QString& text);

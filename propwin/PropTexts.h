// The texts of the property window: the attribute block a fill writes, and the rules that
// compose its display texts (name, price, size, product detail lines) from it.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <array>
#include <functional>

namespace platform::image {
struct MaterialAttributes;
}

// The part's attribute texts and sizes, numbered as the fill numbers them.
struct PropAttrBlock
{
    enum Text {
        ModelName, Series, ProductName, Colour, PriceUnit, Width, Depth, Height, Features, Material, Style,
        Maker, SeriesDisplay, Number, Price, Remarks, TextCount
    };
    std::array<QString, TextCount> texts;
    // Model size and corners in millimetres.
    double width = 0, depth = 0, height = 0;
    double minX = 0, minY = 0, minZ = 0, maxX = 0, maxY = 0, maxZ = 0;
    // Composed texts.
    QString displayName, priceText, sizeText, specText, colourMaterial;

    QString& operator[](Text i) { return texts[i]; }
    const QString& operator[](Text i) const { return texts[i]; }
};

// The product details' width in pixels before a line breaks.
inline constexpr int kSpecLineWidth = 368;

// Debug switch: adds the style to the product details.
void ComposeTexts(PropAttrBlock& block, bool debug);

// The price with its digits grouped by three and its unit (the yen sign's string when a
// numeric price has none); empty for an empty or zero price. The process locale is not used.
QString FormatPrice(const QString& price, const QString& unit);

// The size text from whole millimetres of the model box.
QString BoxSizeText(double width, double depth, double height);
// The size text of a material picture from its width, depth (thickness) and height (length).
QString MaterialSizeText(const QString& width, const QString& depth, const QString& height);

// The engine's attribute text (ANSI) cut into product name, number, price and remarks.
std::array<QString, 4> SplitAttributeText(QByteArrayView ansi);

// The text broken into four lines no wider than kSpecLineWidth by `measure`.
std::array<QString, 4> WrapText(const QString& text, const std::function<int(QStringView)>& measure);

// What the window takes from a part file's properties block.
struct PropertiesTexts
{
    QString maker, productName, number, colour, remarks, price, sizeText;
};
// False for a block that cannot be read.
bool ReadPropertiesTexts(const QByteArray& block, PropertiesTexts& texts);

// The product detail line of a material picture: features, remarks, the attach sizes when the
// file has a trailer, and the style in debug.
QString MaterialSpecText(const platform::image::MaterialAttributes& record, bool hasTrailer, bool debug);

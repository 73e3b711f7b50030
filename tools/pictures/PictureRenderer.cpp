/*
 * Turns one Output into an image. The named SVG glyph is drawn on a transparent picture of the
 * asked size, tinted if a tint is set, and then laid on the look of its button face. A strip goes
 * its own way and sets several glyphs side by side on grey. Glyph files are read anew for each use
 * and the folder is the only state, so outputs can be rendered in any order.
 */
#include "PictureRenderer.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace pictures {

namespace {

// The strips of Res's tool bars sit on the grey that shows as the button's own face.
const QColor kStripKey(192, 192, 192);

// Squeezes brightness into a middle band: black becomes 96 and white 96 + 127 = 223, so the extra
// 8 on blue cannot pass 255. The format without premultiplied alpha is needed because colour and
// alpha change separately here.
QImage Greyed(const QImage& glyph, qreal opacity)
{
    QImage grey = glyph.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int g = 96 + qGray(row[x]) / 2;
            row[x] = qRgba(g, g, g + 8, int(qAlpha(row[x]) * opacity));
        }
    }
    return grey;
}

QImage Tinted(const QImage& glyph, const QColor& tint)
{
    // the glyph's pure accent red takes the tint; outlines and highlights stay
    QImage out = glyph.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = row[x];
            // A pixel of 200, 40, 40 is recoloured, one of 220, 150, 150 is not. Alpha is kept, so
            // smoothed edges stay smooth.
            if (qAlpha(p) > 0 && qRed(p) > 150 && qGreen(p) < 110 && qBlue(p) < 110)
                row[x] = qRgba(tint.red(), tint.green(), tint.blue(), qAlpha(p));
        }
    }
    return out;
}

// A look without colours holds invalid ones, which Face tests to leave out the field and the edge.
struct FaceLook {
    QColor fill, edge;
    qreal edgeWidth;
};

// Hot, pressed and checked faces: a tinted rounded field under the glyph and its edge over it, so
// that glyphs which fill their whole picture show the state too.
FaceLook LookOf(Face face)
{
    switch (face) {
    case Face::Hot: return {QColor(0xdb, 0xe9, 0xfb), QColor(0x7f, 0xa9, 0xe0), 1};
    case Face::Pressed:
    case Face::Checked: return {QColor(0xbc, 0xd5, 0xf5), QColor(0x4a, 0x7f, 0xc8), 1.6};
    case Face::CheckedDisabled: return {QColor(0xd5, 0xd9, 0xdf), QColor(0xaa, 0xb2, 0xbd), 1.6};
    default: return {};
    }
}

// A pen is centred on its outline, so the field moves in by half the pen. At 24 wide with an edge
// of 1.6 it runs from 0.8 to 23.2, and the stroke just reaches the picture's border.
QRectF FieldRect(const QSize& size, qreal edgeWidth)
{
    const qreal inset = edgeWidth / 2;
    return QRectF(inset, inset, size.width() - edgeWidth, size.height() - edgeWidth);
}

} // namespace

QColor BarFaceColour()
{
    return QColor(0xe9, 0xee, 0xf5);
}

QImage PictureRenderer::Glyph(const QString& name, int width, int height) const
{
    const QString file = m_svgFolder + QLatin1Char('/') + name + QStringLiteral(".svg");
    QSvgRenderer svg(file);
    if (!QFile::exists(file) || !svg.isValid())
        throw ManifestError(QStringLiteral("glyph %1 missing or not an SVG picture (%2)").arg(name, file).toStdString());
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The glyph is scaled to fill the whole rectangle.
    svg.render(&p, QRectF(0, 0, width, height));
    return image;
}

// Plain keeps the glyph's transparency; the other faces start from an opaque ground in the bar
// colour. The order is field, glyph, wash, edge, each painted over the one before.
QImage PictureRenderer::Face(const QImage& glyph, pictures::Face face) const
{
    if (face == Face::Plain)
        return glyph;
    QImage image(glyph.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(BarFaceColour());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const FaceLook look = LookOf(face);
    const QRectF field = FieldRect(glyph.size(), look.edgeWidth);
    if (look.fill.isValid()) {
        p.setPen(Qt::NoPen);
        p.setBrush(look.fill);
        p.drawRoundedRect(field, 3, 3);
    }
    const bool greyed = face == Face::Disabled || face == Face::CheckedDisabled;
    p.drawImage(0, 0, greyed ? Greyed(glyph, 0.55) : glyph);
    if (look.edge.isValid()) {
        // a light wash of the field colour over glyphs that fill their whole picture
        QColor wash = look.fill;
        wash.setAlphaF(face == Face::Hot ? 0.25 : 0.4);
        // Multiplying tints light pixels and leaves black ones black. The normal mode has to come
        // back before the edge is drawn, or the edge would mix with what lies below it.
        p.setCompositionMode(QPainter::CompositionMode_Multiply);
        p.fillRect(field, wash);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setPen(QPen(look.edge, look.edgeWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(field, 3, 3);
    }
    return image;
}

QImage PictureRenderer::Render(const Output& output) const
{
    if (output.kind == Output::Strip) {
        const int n = int(output.glyphs.size());
        // Three glyphs at 16x15 make a strip of 48x15. A "-" paints nothing but still takes its
        // place, so later buttons keep their positions.
        QImage strip(output.width * n, output.height, QImage::Format_ARGB32_Premultiplied);
        strip.fill(kStripKey);
        QPainter p(&strip);
        for (int i = 0; i < n; ++i)
            if (output.glyphs[i] != QLatin1String("-"))
                p.drawImage(i * output.width, 0, Glyph(output.glyphs[i], output.width, output.height));
        return strip;
    }
    QImage glyph = Glyph(output.glyphs.value(0), output.width, output.height);
    // The tint comes before the face, so it recolours only the glyph and not the field or edge.
    if (output.tint.isValid())
        glyph = Tinted(glyph, output.tint);
    return Face(glyph, output.face);
}

} // namespace pictures

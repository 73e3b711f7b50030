// Renders the manifest's outputs from their SVG glyphs: the bars' button faces for each state,
// tinted icons, cursors and the side-by-side button strips of Res's tool bars.
#pragma once

#include "PictureManifest.h"

#include <QImage>
#include <QString>

namespace pictures {

// The bars' own colour; the bar backgrounds and every button face share it.
QColor BarFaceColour();

class PictureRenderer
{
public:
    explicit PictureRenderer(QString svgFolder) : m_svgFolder(std::move(svgFolder)) {}

    // The picture of one output at its size; throws ManifestError for a missing or broken glyph.
    QImage Render(const Output& output) const;

private:
    QImage Glyph(const QString& name, int width, int height) const;
    QImage Face(const QImage& glyph, pictures::Face face) const;

    QString m_svgFolder;
};

} // namespace pictures

// Writes the new-document wizard's outline pictures of each shape in each orientation (209-257)
// of the resource script, drawn from the wizard's own outlines. Run it after changing a shape:
// startpictures <Lang/Jp/pictures folder>; the pictures are kept with the script.
#include "app/startmenu/StartWizardAnswers.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>

#include <cmath>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

namespace {

QString g_folder;

bool Save(const QImage& image, unsigned id)
{
    const QString path = QDir(g_folder).filePath(QStringLiteral("start%1.png").arg(id));
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

QFont Font(int pixels, bool bold)
{
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The sizes of the size page named at the outline's edges: for each shape, the label of each
// edge (from vertex i to the next) that shows a size, in the outline's vertex order.
std::vector<std::pair<int, QString>> SizeLabels(int shape)
{
    switch (shape) {
    case 1: // U shape
        return {{2, "W3"}, {3, "D3"}, {4, "W2"}, {5, "D2"}, {6, "W1"}, {7, "D1"}};
    case 2: // D shape: the slanted edges span a width and a depth each
        return {{2, "W3,D3"}, {3, "W2"}, {4, "W1,D2"}, {5, "D1"}};
    case 3: // L shape
        return {{1, "D1"}, {2, "W2"}, {3, "D2"}, {4, "W1"}};
    case 4: // T shape
        return {{2, "W3"}, {3, "D3"}, {4, "W2"}, {5, "D2"}, {6, "W1"}, {7, "D1"}};
    default:
        return {{0, "W"}, {3, "D"}};
    }
}

// The outline of a shape turned to an orientation, drawn to fit the picture; with the size
// labels at the edges they name.
QImage ShapePicture(int shape, int orientation, const std::array<double, 6>& sizes, bool dimensions)
{
    const QSize size(124, 120);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    const WizardOutline outline = MakeWizardOutline(shape, sizes);
    const skMatrix2D turn = WizardOrientationTransform(shape == 0 ? 0 : orientation, outline.width, outline.height);
    QPolygonF polygon;
    for (const skPoint& point : outline.points) {
        skPoint q;
        turn.TransformPoint(q, point);
        polygon << QPointF(q.x, q.y);
    }
    const QRectF bounds = polygon.boundingRect();
    const double margin = dimensions ? 22 : 12;
    const double scale = std::min((size.width() - 2 * margin) / bounds.width(), (size.height() - 2 * margin) / bounds.height());
    QTransform toPicture;
    toPicture.translate(size.width() / 2.0, size.height() / 2.0);
    toPicture.scale(scale, -scale); // plan y up
    toPicture.translate(-bounds.center().x(), -bounds.center().y());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 2.0));
    p.setBrush(QColor(210, 220, 236));
    const QPolygonF shown = toPicture.map(polygon);
    p.drawPolygon(shown);
    if (dimensions) {
        p.setPen(QColor(200, 0, 0));
        p.setFont(Font(10, false));
        // The outline runs counter-clockwise as the picture shows it: the outside of an edge
        // lies to its right.
        for (const auto& [edge, label] : SizeLabels(shape)) {
            const QPointF a = shown[edge], b = shown[(edge + 1) % shown.size()];
            const QPointF along = b - a;
            const double length = std::hypot(along.x(), along.y());
            if (length <= 0)
                continue;
            const QPointF outside(-along.y() / length, along.x() / length);
            // The label's box touches the edge from outside, two pixels off.
            const QSizeF box(p.fontMetrics().horizontalAdvance(label), p.fontMetrics().height());
            const double reach = std::abs(outside.x()) * box.width() / 2 + std::abs(outside.y()) * box.height() / 2 + 2;
            const QPointF at = (a + b) / 2 + outside * reach;
            p.drawText(QRectF(at - QPointF(box.width() / 2, box.height() / 2), box), Qt::AlignCenter, label);
        }
    }
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: startpictures <pictures folder>\n");
        return 2;
    }
    g_folder = QString::fromLocal8Bit(argv[1]);
    bool ok = true;
    // Page 2 (shape and orientation) and page 3 (sizes) pictures, by shape and orientation.
    const unsigned shapePage[5][4] = {
        {213, 213, 213, 213}, {215, 219, 216, 218}, {220, 222, 223, 221}, {209, 225, 226, 224}, {227, 229, 230, 228}};
    const unsigned sizePage[5][4] = {
        {253, 253, 253, 253}, {252, 250, 251, 249}, {244, 242, 243, 257}, {248, 246, 247, 245}, {241, 255, 256, 254}};
    // Proportions that leave room for the labels of the inner edges.
    const std::array<double, 6> sizes[5] = {{15000, 10000},
                                            {3000, 9000, 3000, 10000, 6000, 5000},
                                            {5000, 5000, 5000, 7000, 4000, 4000},
                                            {8000, 7000, 8000, 7000},
                                            {3000, 7000, 3000, 5000, 6000, 5000}};
    std::map<unsigned, bool> written;
    for (int shape = 0; shape < 5; ++shape)
        for (int orientation = 0; orientation < 4; ++orientation) {
            if (!written[shapePage[shape][orientation]])
                ok = Save(ShapePicture(shape, orientation, sizes[shape], false), shapePage[shape][orientation]) && ok;
            written[shapePage[shape][orientation]] = true;
            if (!written[sizePage[shape][orientation]])
                ok = Save(ShapePicture(shape, orientation, sizes[shape], true), sizePage[shape][orientation]) && ok;
            written[sizePage[shape][orientation]] = true;
        }
    return ok ? 0 : 1;
}

// Writes the default drawing-frame templates of A4 (9) and A3 (8), lying ("9.Q3F") and upright
// ("9p.Q3F"), into the given data folder: a border 10 mm inside the paper and a title block in its
// lower right corner that shows the drawing's properties on a white ground (the plan's grid does
// not run through it), laid out at 1:100. The frame's objects are drawn in their order: the ground
// comes first, so that the border and the rules along its edges are drawn over it, whole.

#include "core/skPrimitiveList.h"
#include "document/skPaper.h"
#include "elements/polygon/skPolygon.h"
#include "elements/polyline/skPolyline.h"
#include "elements/string/skString.h"
#include "planview/frame/FrameTemplates.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <iterator>

namespace {

constexpr double kLayout = skPaper::kLayoutScale; // plan units of one paper millimetre
constexpr double kBorder = 10.0;                  // paper millimetres inside the paper's edge
constexpr double kBlockWidth = 100.0;
constexpr double kRowHeight = 8.0;
constexpr double kLabelWidth = 25.0;
constexpr double kTextHeight = 4.0;
constexpr std::uint8_t kBorderWidth = 2;
constexpr std::uint8_t kRuleWidth = 1;
const QString kFont = QStringLiteral("ＭＳ ゴシック");

void Measure(skPrimitive& object)
{
    skRect bounds;
    object.CalcBounds(bounds, nullptr);
    object.SetBounds(bounds);
}

void AddLine(skPrimitiveList& frame, double x1, double y1, double x2, double y2, std::uint8_t width)
{
    auto* line = new skPolyline(skPaper::kFrameLayer, 0, width, RGB(0, 0, 0),
                                std::vector<skPoint>{{x1 * kLayout, y1 * kLayout}, {x2 * kLayout, y2 * kLayout}});
    Measure(*line);
    frame.AddTailObject(line);
}

// A white rectangle with no outline of its own (a white pen would paint over the lines along its
// edges, at each scale as wide as a line is printed), which hides what lies under it.
void AddGround(skPrimitiveList& frame, double left, double bottom, double right, double top)
{
    constexpr std::uint8_t kSolid = 1;
    auto* ground = new skPolygon(std::vector<skPoint>{{left * kLayout, bottom * kLayout},
                                                      {right * kLayout, bottom * kLayout},
                                                      {right * kLayout, top * kLayout},
                                                      {left * kLayout, top * kLayout}},
                                 0, RGB(255, 255, 255), kSolid, RGB(255, 255, 255));
    ground->m_layer = skPaper::kFrameLayer;
    ground->SetLineStyle(platform::gdi::PS_NULL);
    Measure(*ground);
    frame.AddTailObject(ground);
}

void AddText(skPrimitiveList& frame, double x, double y, const QString& text)
{
    auto* string = new skString(skPaper::kFrameLayer, 0, {x * kLayout, y * kLayout}, 0, 0, RGB(0, 0, 0), QString(),
                                kFont, kTextHeight * kLayout, 0.0);
    string->SetTextAndMeasure(text);
    Measure(*string);
    frame.AddTailObject(string);
}

// The frame of a paper of w x h millimetres, centred on the plan's origin.
void BuildFrame(skPaper& paper, double w, double h)
{
    skPrimitiveList& frame = paper.Frame();
    const double left = -w / 2 + kBorder, right = w / 2 - kBorder;
    const double bottom = -h / 2 + kBorder, top = h / 2 - kBorder;
    // Each row a label and the text that stands for a property of the drawing (a percent sign and
    // the property's letter), which the frame shows as the layout's own: 物件名, 図面名, 製図者 and
    // 日付 of its drawing properties.
    const struct
    {
        const char16_t* label;
        const char16_t* property;
    } rows[] = {{u"物件名", u"%A"}, {u"図面名", u"%B"}, {u"作成", u"%N"}, {u"日付", u"%O"}};
    const int rowCount = int(std::size(rows));
    const double blockLeft = right - kBlockWidth;
    const double blockTop = bottom + rowCount * kRowHeight;
    AddGround(frame, blockLeft, bottom, right, blockTop);
    AddLine(frame, left, top, right, top, kBorderWidth);
    AddLine(frame, right, top, right, bottom, kBorderWidth);
    AddLine(frame, right, bottom, left, bottom, kBorderWidth);
    AddLine(frame, left, bottom, left, top, kBorderWidth);
    AddLine(frame, blockLeft, blockTop, right, blockTop, kRuleWidth);
    AddLine(frame, blockLeft, blockTop, blockLeft, bottom, kRuleWidth);
    AddLine(frame, blockLeft + kLabelWidth, blockTop, blockLeft + kLabelWidth, bottom, kRuleWidth);
    for (int row = 1; row < rowCount; ++row)
        AddLine(frame, blockLeft, bottom + row * kRowHeight, right, bottom + row * kRowHeight, kRuleWidth);
    for (int row = 0; row < rowCount; ++row) {
        // A text hangs from its top-left corner: each is centred in its row.
        const double top = blockTop - row * kRowHeight - (kRowHeight - kTextHeight) / 2;
        AddText(frame, blockLeft + 2.0, top, QString::fromUtf16(rows[row].label));
        AddText(frame, blockLeft + kLabelWidth + 2.0, top, QString::fromUtf16(rows[row].property));
    }
    paper.m_width = w;
    paper.m_height = h;
    paper.CenterOnFrame(kLayout);
    paper.StoreFrameOffset(kLayout);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: frametemplates <data folder>\n");
        return 2;
    }
    const QDir data(QString::fromLocal8Bit(argv[1]));
    const struct
    {
        int code;
        double width, height;
    } papers[] = {{9, 297.0, 210.0}, {8, 420.0, 297.0}};
    for (const auto& p : papers) {
        for (const bool portrait : {false, true}) {
            skPaper paper;
            BuildFrame(paper, portrait ? p.height : p.width, portrait ? p.width : p.height);
            const QString path = FrameTemplates::DefaultPath(data.path(), p.code, portrait);
            if (!QDir().mkpath(data.path()) || !paper.SaveFrameFile(path)) {
                std::fprintf(stderr, "frametemplates: cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    }
    return 0;
}

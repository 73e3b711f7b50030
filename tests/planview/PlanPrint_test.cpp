// Printing the plan to the PDF file printer, the dialog answered by a handler, and the file read
// from outside with poppler's tools: the page's size, its texts, and a line where it belongs at
// its length, its weight and its halftone. Then the preview and the print setup.
#include "RealViewFixture.h"

#include "document/AppPrinter.h"
#include "elements/polyline/skPolyline.h"
#include "elements/string/skString.h"
#include "planview/commands/PrintCommands.h"
#include "planview/print/PlanPrint.h"
#include "planview/print/skPreviewView.h"
#include "planview/print/skPrintDialogs.h"

#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSlider>
#include <QTemporaryDir>

using namespace plantest;

namespace {

// 254 dots an inch over 25.4 mm an inch, so pixel positions in the tests are tenths of a
// millimetre on paper.
constexpr int kDpi = 254; // ten pixels a paper millimetre

// A program that fails to start or runs longer than 30 seconds gives an empty string, and the exit
// code is not looked at. The callers notice a failure by the text they miss.
QString RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Computes the bounds and stores them in the object, then returns the same pointer, so that a new
// shape can be measured inside the call that adds it to a list.
template <class T>
T* Measured(T* object)
{
    skRect bounds;
    object->CalcBounds(bounds, nullptr);
    object->SetBounds(bounds);
    return object;
}

skPolyline* Line(std::int32_t layer, skPoint a, skPoint b)
{
    return Measured(new skPolyline(layer, 0, 1, RGB(0, 0, 0), std::vector<skPoint>{a, b}));
}

skString* Text(std::int32_t layer, skPoint at, const QString& text)
{
    // The string is made empty and gets its text afterwards, because SetTextAndMeasure sets the
    // text and its measure together; the bounds are taken after that.
    auto* string = new skString(layer, 0, at, 0, 0, RGB(0, 0, 0), QString(), QStringLiteral("ＭＳ ゴシック"), 500.0, 0.0);
    string->SetTextAndMeasure(text);
    return Measured(string);
}

class PlanPrintTest : public RealViewTest
{
protected:
    PlanPrintTest() : context{*document, modes, &view}
    {
        // The printer belongs to the document host and outlives a test, so it is reset here;
        // otherwise the paper set by one test would reach the next.
        printer() = AppPrinter();
        skPaper& paper = document->GetPaper();
        paper.m_width = 297;
        paper.m_height = 210;
        paper.m_marginLeft = paper.m_marginRight = paper.m_marginTop = paper.m_marginBottom = 10;
        paper.m_originX = paper.m_originY = 0;
        // At 1:100 a paper millimetre is 100 mm of the plan, so plan coordinates divided by 100
        // are millimetres from the paper's lower left corner.
        document->State().m_dScale = 100;
        // The line's own layer is made current, so that halftone does not dim it unless a test
        // changes the layer.
        document->SetCurrentLayer(5, false);
        // Without the grid, the dark pixels measured on the page can come from the shapes alone.
        document->State().m_bShowGrid = 0;
        // A 10 m line 100 mm from the paper's left and bottom, a room name, and a frame text.
        add(Line(5, {10000, 10000}, {20000, 10000}));
        add(Text(13, {20000, 15000}, QStringLiteral("会議室")));
        // These two go into the paper's frame list and not into the plan; the print setup test
        // counts them.
        paper.Frame().AddTail(Text(1, {25000, 2000}, QStringLiteral("図面名")));
        paper.Frame().AddTail(Line(1, {1000, 1000}, {28700, 1000}));
    }
    // Both hooks are static and may hold lambdas that refer to a finished test's local variables,
    // so they are emptied here.
    ~PlanPrintTest() override
    {
        PrintDialogs::SetHandler({});
        PrintCommands::SetPreviewPlacer({});
    }

    static AppPrinter& printer() { return DocumentHost::Get().GetPrinter(); }
    // Prints through the dialog, answered with these values; the PDF's path.
    QString print(int halftone, int lineWeight, const QString& name = QStringLiteral("plan.pdf"))
    {
        const QString pdf = QDir(out.path()).filePath(name);
        // The lambda refers to the arguments and the local path. That holds because the dialog is
        // asked inside PrintWithDialog below, before this method returns.
        PrintDialogs::SetHandler([&](skPrinterChoiceDialog& dialog) {
            // The cast to a reference throws if another kind of dialog is opened, so a wrong
            // dialog cannot pass unnoticed.
            auto& asked = dynamic_cast<skPrintDialog2D&>(dialog);
            // An empty printer name selects the PDF file printer, which then writes to the output
            // file given here.
            asked.m_printer.printer.clear();
            asked.m_printer.outputFile = pdf;
            asked.m_halftone = halftone;
            asked.m_lineWeight = lineWeight;
            return int(platform::ui::IDOK);
        });
        // The path is returned even if printing failed; the checks on the file's content then fail
        // as well.
        EXPECT_TRUE(PrintCommands::PrintWithDialog(context));
        return pdf;
    }
    // The box of the dark pixels within a box of the page.
    static QRect darkBox(const QImage& image, const QRect& within)
    {
        // Starts as a null rectangle, which a union replaces by the other operand, so the first
        // dark pixel sets the box. If none is found it stays null. Points outside the image are
        // skipped.
        QRect box;
        for (int y = within.top(); y <= within.bottom(); ++y)
            for (int x = within.left(); x <= within.right(); ++x)
                if (image.valid(x, y) && qGray(image.pixel(x, y)) < 200)
                    box |= QRect(x, y, 1, 1);
        return box;
    }
    QImage page(const QString& pdf)
    {
        // The picture is named after the PDF's base name in the same folder, so prints compared
        // within a test need different names to keep apart.
        const QString stem = QDir(out.path()).filePath(QFileInfo(pdf).baseName());
        // With -singlefile the tool adds no page number to the name, and -gray gives it the ending
        // .pgm. If the tool fails, the returned image is null.
        RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(kDpi),
                                          QStringLiteral("-singlefile"), pdf, stem});
        return QImage(stem + QStringLiteral(".pgm"));
    }
    // The darkest grey and the ink (the darkness summed) of a pixel column across the line.
    static std::pair<int, int> across(const QImage& image, int x, int y0, int y1)
    {
        // Blank paper gives 255 and no ink. Three fully black pixels give 0 and 765. The sum also
        // counts the grey edge pixels, so it follows the line's weight more finely than a count of
        // dark pixels would. The column and rows must lie inside the image.
        int darkest = 255, ink = 0;
        for (int y = y0; y <= y1; ++y) {
            const int grey = qGray(image.pixel(x, y));
            darkest = std::min(darkest, grey);
            ink += 255 - grey;
        }
        return {darkest, ink};
    }

    QTemporaryDir out;
    DocCommandContext context;
};

TEST_F(PlanPrintTest, APageOfThePapersSizeWithTheTextsOfThePlanAndItsFrame)
{
    const QString pdf = print(1, 1);
    const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << qPrintable(info);
    // 297 mm / 25.4 x 72 is 841.9 points and 210 mm is 595.3, rounded by the tool.
    EXPECT_TRUE(info.contains(QStringLiteral("842 x 595 pts"))) << qPrintable(info);
    const QString text = RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("会議室"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("図面名"))) << qPrintable(text);

    const struct
    {
        int code, portrait, width, length;
        const char* size;
    } papers[] = {{8, 0, 0, 0, "1191 x 842 pts"}, {9, 1, 0, 0, "595 x 842 pts"}, {0, 0, 1234, 678, "350 x 192 pts"}};
    for (const auto& p : papers) {
        // The paper is set on the printer itself; the dialog's answer in print() changes the
        // printer name and file and leaves these values as they are.
        printer().Settings().paperCode = p.code;
        printer().Settings().portrait = p.portrait;
        printer().Settings().customWidth = p.width;
        printer().Settings().customLength = p.length;
        const QString info = RunTool(QStringLiteral("pdfinfo"), {print(1, 1, QStringLiteral("paper%1.pdf").arg(p.code))});
        EXPECT_TRUE(info.contains(QString::fromLatin1(p.size))) << p.code << qPrintable(info);
    }
}

// A frame whose border is the printable area at 1:100, moved somewhere on the plan as a paper
// change or a new drawing area moves it: the printed area is exactly what the border surrounds on
// the plan, for each paper, orientation and scale.
TEST_F(PlanPrintTest, EveryPaperOrientationAndScalePrintsWhatTheFrameSurrounds)
{
    skPaper& paper = document->GetPaper();
    const struct
    {
        const char* name;
        double width, height;
    } papers[] = {{"A4", 297, 210}, {"A3", 420, 297}};
    for (const auto& p : papers)
        for (const bool portrait : {false, true})
            for (const double scale : {50.0, 100.0, 200.0}) {
                // The table holds landscape sizes, so portrait swaps the two.
                const double w = portrait ? p.height : p.width;
                const double h = portrait ? p.width : p.height;
                paper.m_width = w;
                paper.m_height = h;
                // Removes the frame of the previous round, and in the first round the one made by
                // the fixture, whose lines would widen the measured rectangle.
                paper.ClearFrame();
                // Half the paper less the 10 mm margin, about the frame's centre: for A4 landscape
                // 138.5 mm and 95 mm. The lower and upper line added next are enough to span the
                // whole rectangle.
                const double x = (w / 2 - 10) * skPaper::kLayoutScale, y = (h / 2 - 10) * skPaper::kLayoutScale;
                paper.Frame().AddTail(Line(1, {-x, -y}, {x, -y}));
                paper.Frame().AddTail(Line(1, {x, y}, {-x, y}));
                document->State().m_dScale = scale;
                // The target is off the origin and has a negative y, so a print area that ignored
                // the frame's position would be found out.
                ASSERT_EQ(paper.MoveFrameTo(scale, {31000, -7000}), 1);

                skRect frame;
                ASSERT_GT(paper.GetFrameRectAtScale(scale, frame), 0);
                // Both rectangles are normalized before they are compared, because the corners may
                // come in either order.
                frame.Normalize();
                platform::print::PageMetrics metrics;
                metrics.dpiX = metrics.dpiY = kDpi;
                // Printable and physical size are equal, so the device adds no border of its own
                // and the paper's margins alone shape the printed area. A4 landscape is 2970 x
                // 2100 pixels here and prints 277 x 190 mm, which is 27700 x 19000 mm of the plan
                // at 1:100.
                metrics.physicalWidth = metrics.printableWidth = int(std::lround(w * 10));
                metrics.physicalHeight = metrics.printableHeight = int(std::lround(h * 10));
                skRect printed = PlanPrint::ComputePrintTransform(*document, metrics).printRect;
                printed.Normalize();
                const auto where = testing::Message() << p.name << (portrait ? " 縦 1:" : " 横 1:") << scale;
                EXPECT_NEAR(printed.x1, frame.x1, 1e-6) << where;
                EXPECT_NEAR(printed.y1, frame.y1, 1e-6) << where;
                EXPECT_NEAR(printed.x2, frame.x2, 1e-6) << where;
                EXPECT_NEAR(printed.y2, frame.y2, 1e-6) << where;
                // The paper the plan outlines is the printed page.
                skRect outlined;
                paper.GetPaperRect(scale, outlined);
                outlined.Normalize();
                // The paper's edge lies one margin outside the printed area, 10 mm times the
                // scale: 500 mm on the plan at 1:50 and 2000 at 1:200. One corner on each axis is
                // checked.
                EXPECT_NEAR(outlined.x1, printed.x1 - 10 * scale, 1e-6) << where;
                EXPECT_NEAR(outlined.y2, printed.y2 + 10 * scale, 1e-6) << where;
            }
}

TEST_F(PlanPrintTest, ATenMetreLinePrintsOneHundredMillimetresLongWhereItLies)
{
    const QImage image = page(print(1, 1));
    EXPECT_NEAR(image.width(), 2970, 2);
    EXPECT_NEAR(image.height(), 2100, 2);
    // From 100 mm to 200 mm across, 110 mm down from the top edge.
    const QRect line = darkBox(image, QRect(500, 1000, 2000, 200));
    EXPECT_NEAR(line.left(), 1000, 3) << line.x() << "," << line.y() << " " << line.width() << "x" << line.height();
    EXPECT_NEAR(line.right(), 2000, 3);
    EXPECT_NEAR(line.center().y(), 1100, 3);
    // The frame's line at 10 mm from the bottom prints on the margin's edge.
    const QRect frame = darkBox(image, QRect(500, 1950, 1900, 100));
    EXPECT_NEAR(frame.center().y(), 2000, 3);
}

TEST_F(PlanPrintTest, LineWeightThickensAndHalftoneDimsOtherLayers)
{
    // Row 1100 is where the line lies, and column 1500 is its middle, clear of its ends. The 20
    // pixels on either side take in the thickest weight as well as the blank paper around it.
    const int row = 1100;
    const auto thin = across(page(print(1, 0, QStringLiteral("thin.pdf"))), 1500, row - 20, row + 20);
    const auto thick = across(page(print(1, 2, QStringLiteral("thick.pdf"))), 1500, row - 20, row + 20);
    EXPECT_GT(thick.second, thin.second * 3 / 2);

    // The line is on layer 5, so it now belongs to another layer than the current one. Both prints
    // that follow are made in this state and differ in the halftone value alone, where 0 dims and
    // 1 prints plainly.
    document->SetCurrentLayer(2, false);
    const auto dimmed = across(page(print(0, 1, QStringLiteral("dimmed.pdf"))), 1500, row - 20, row + 20);
    const auto plain = across(page(print(1, 1, QStringLiteral("plain.pdf"))), 1500, row - 20, row + 20);
    EXPECT_LT(plain.first, 200);
    // The dimmed line must be lighter even at its darkest pixel, by more than 40 of 255 grey
    // levels.
    EXPECT_GT(dimmed.first, plain.first + 40);
}

TEST_F(PlanPrintTest, ACancelledDialogPrintsNothing)
{
    // The handler stands for the user pressing Cancel. The result must be false, and the output
    // folder must stay empty, without even an empty file.
    PrintDialogs::SetHandler([](skPrinterChoiceDialog&) { return int(platform::ui::IDCANCEL); });
    EXPECT_FALSE(PrintCommands::PrintWithDialog(context));
    EXPECT_TRUE(QDir(out.path()).isEmpty());
}

TEST_F(PlanPrintTest, ThePrintDialogStartsFromTheStoredLineWeightAndAsksAFileOnlyForThePdfPrinter)
{
    skPrintDialog2D dialog;
    dialog.m_printer.outputFile = QStringLiteral("x.pdf");
    // The dialog is created without being run, so its controls can be read with the values it
    // starts from. No printer name is set, which is the PDF file printer, and the file field is
    // therefore enabled.
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.GetDlgItemAs<QSlider>(skPrintDialog2D::IDC_LINE_WEIGHT)->value(), 1);
    EXPECT_TRUE(dialog.GetDlgItem(skPrintDialog2D::IDC_FILE)->isEnabled());
    EXPECT_EQ(dialog.GetDlgItemAs<QLineEdit>(skPrintDialog2D::IDC_FILE)->text(), QStringLiteral("x.pdf"));
}

TEST_F(PlanPrintTest, ThePreviewShowsOnePageInPlaceOfThePlanAndClosingPutsTheViewBack)
{
    skPreviewView* shown = nullptr;
    int placed = 0;
    // The placer is called with the preview to show it and with null to take it away, so a full
    // round counts two calls.
    PrintCommands::SetPreviewPlacer([&](skPreviewView* preview) {
        ++placed;
        if (preview) {
            shown = preview;
            preview->resize(600, 500);
        } else {
            // The null call comes while the preview's OnClose is still running, so the object may
            // not be deleted at once; deleteLater leaves that to the event loop.
            shown->deleteLater();
            shown = nullptr;
        }
    });
    // Unusual values, so that the check at the end can tell a view left as it was from one that
    // was reset or fitted anew.
    view.Transform().originX = 1234;
    view.Transform().scale = 77;
    PrintCommands::OnFilePrintPreview(context);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->PageCount(), 1);
    const QImage grabbed = shown->Preview()->grab().toImage();
    int dark = 0, black = 0;
    for (int y = 0; y < grabbed.height(); ++y)
        for (int x = 0; x < grabbed.width(); ++x) {
            dark += qGray(grabbed.pixel(x, y)) < 80 ? 1 : 0;
            black += qGray(grabbed.pixel(x, y)) < 16 ? 1 : 0;
        }
    EXPECT_GT(dark, 0) << "the page shows the plan";
    // Lines print black, and the preview shows them black, not thinned to grey.
    EXPECT_GT(black, dark / 2) << "the preview draws the plan's black lines grey";
    shown->OnClose();
    EXPECT_EQ(placed, 2);
    EXPECT_EQ(PrintCommands::CurrentPreview(), nullptr);
    EXPECT_EQ(view.Transform().originX, 1234);
    EXPECT_EQ(view.Transform().scale, 77);
}

TEST_F(PlanPrintTest, PrintSetupRebuildsTheFrameForANewPaperAndCancelChangesNothing)
{
    skPaper& paper = document->GetPaper();
    // A cancelled dialog must leave the paper and the two frame members added by the fixture as
    // they are.
    PrintDialogs::SetHandler([](skPrinterChoiceDialog&) { return int(platform::ui::IDCANCEL); });
    PrintCommands::OnFilePrintSetup(context);
    EXPECT_EQ(paper.Frame().CountAlive(), 2);
    EXPECT_EQ(paper.m_width, 297);

    // The same paper with other margins keeps the frame.
    PrintDialogs::SetHandler([](skPrinterChoiceDialog& dialog) {
        auto& setup = dynamic_cast<skPrintSetupDialog2D&>(dialog);
        // The margins belong to the setup dialog, hence the cast; the handler further down needs
        // none, because the printer settings are in the base dialog.
        setup.m_left = 20;
        return int(platform::ui::IDOK);
    });
    PrintCommands::OnFilePrintSetup(context);
    EXPECT_EQ(paper.m_marginLeft, 20);
    EXPECT_EQ(paper.Frame().CountAlive(), 2);

    // A4 landscape to portrait is a new paper: the frame goes (this host has no templates).
    PrintDialogs::SetHandler([](skPrinterChoiceDialog& dialog) {
        dialog.m_printer.portrait = 1;
        return int(platform::ui::IDOK);
    });
    PrintCommands::OnFilePrintSetup(context);
    EXPECT_EQ(paper.m_portrait, 1);
    // The size comes from the printer's page and is compared within 0.1 mm. Width and height have
    // changed places, which is enough to count as a new paper.
    EXPECT_NEAR(paper.m_width, 210, 0.1);
    EXPECT_NEAR(paper.m_height, 297, 0.1);
    EXPECT_EQ(paper.Frame().CountAlive(), 0);
}

} // namespace

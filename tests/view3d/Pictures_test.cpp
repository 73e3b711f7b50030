// The 3D window's pictures rendered on the real renderer: the sizes a view and a long side give,
// the files written, the copy, the picture save command and its failures; and the print of the
// view: where the picture goes on a page, and a print to the PDF file printer read back from
// outside with poppler.
#include "View3DFixture.h"

#include "platform/engine3d/GlEngine.h"
#include "platform/ui/MessageBox.h"
#include "uikit/CTSFileDialog.h"
#include "document/AppPrinter.h"
#include "document/DocumentSettings.h"
#include "view3d/Print3DPage.h"
#include "view3d/View3DHost.h"
#include "view3d/skPrintSetupDialog3D.h"
#include "view3d/skViewFrame.h"
#include "support/HostileNumbers.h"
#include "support/Waits.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <vector>

namespace {

using namespace platform::engine3d;
using platform::print::PageMetrics;
using view3dtest::View3DTest;

class PictureHost : public IView3DHost
{
public:
    View3DSettings& GetSettings() override { return settings; }
    QString GetProgramFolder() const override { return QStringLiteral(TESSARO_BIN_DIR); }
    View3DSettings settings;
};

class PicturesTest : public View3DTest
{
protected:
    void SetUp() override
    {
        Add(Desk(0, 0));
        Add(Wall({{-3000, 2000}, {3000, 2000}}));
        previousBoxes = platform::ui::setMessageBoxHandler([this](const platform::ui::MessageBoxRequest& request) {
            messages << request.text;
            return int(platform::ui::IDOK);
        });
        frame = std::make_unique<skViewFrame>(&host, std::make_unique<GlEngine>(), skViewChild::Surface::Offscreen);
        const QRect rect(0, 0, 640, 480);
        frame->Create3DWindow(&rect, nullptr, false);
        ASSERT_TRUE(frame->View()->IsEngineReady());
    }
    void TearDown() override
    {
        frame.reset();
        platform::ui::setMessageBoxHandler(previousBoxes);
        FileDialogs::SetHandler({});
        skPrintSetupDialog3D::SetHandler({});
    }
    QString Path(const QString& name) const { return folder.filePath(name); }
    // Whether the picture shows more than the background: some pixel differs from the corner's.
    static bool ShowsTheScene(const QImage& picture)
    {
        const QRgb corner = picture.pixel(0, 0);
        for (int y = 0; y < picture.height(); y += 7)
            for (int x = 0; x < picture.width(); x += 7)
                if (picture.pixel(x, y) != corner)
                    return true;
        return false;
    }

    // What a program writes on its standard output.
    static QString Output(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        EXPECT_TRUE(testwait::Ends(process));
        return QString::fromLocal8Bit(process.readAllStandardOutput());
    }

    PictureHost host;
    std::unique_ptr<skViewFrame> frame;
    QStringList messages;
    platform::ui::MessageBoxHandler previousBoxes;
    QTemporaryDir folder;
};

TEST(PictureSizes, LongSideAndViewPointPictures)
{
    struct Case { int size, width, height; QSize picture; };
    const Case cases[] = {
        {2000, 800, 600, {2000, 1500}},
        {2000, 600, 800, {1500, 2000}},
        {2000, 500, 500, {2000, 2000}},
        {3000, 1000, 333, {3000, 999}},
        {1000, 0, 600, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(skViewFrame::PictureSize(c.size, c.width, c.height), c.picture) << c.width << " x " << c.height;
    EXPECT_EQ(skViewFrame::ViewPointPictureSize(1000, 500), QSize(1500, 750));
    EXPECT_EQ(skViewFrame::ViewPointPictureSize(500, 1000), QSize(1000, 2000));
    EXPECT_EQ(skViewFrame::ViewPointPictureSize(600, 600), QSize(1000, 1000));
}

TEST_F(PicturesTest, BitmapAndJpegAtTheLongSide)
{
    ASSERT_TRUE(frame->SaveBitmapImage(Path("view.bmp"), 2000, 800, 600));
    const QImage bitmap(Path("view.bmp"));
    EXPECT_EQ(bitmap.size(), QSize(2000, 1500));
    EXPECT_TRUE(ShowsTheScene(bitmap));
    QFile file(Path("view.bmp"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(2), QByteArray("BM"));

    ASSERT_TRUE(frame->SaveJpegImage(Path("view.jpg"), 600, 800, 1000));
    const QImage jpeg(Path("view.jpg"), "JPEG");
    EXPECT_EQ(jpeg.size(), QSize(750, 1000));
    EXPECT_TRUE(ShowsTheScene(jpeg));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(frame->isEnabled()) << "the frame takes input again";
}

TEST_F(PicturesTest, FailuresAreToldAndTheViewDrawsOn)
{
    EXPECT_FALSE(frame->SaveBitmapImage(Path("missing/view.bmp"), 1000, 800, 600));
    EXPECT_FALSE(frame->SaveJpegImage(Path("missing/view.jpg"), 800, 600, 1000));
    // Each message names the file that could not be written.
    ASSERT_EQ(messages.size(), 2);
    for (const QString& message : messages) {
        EXPECT_TRUE(message.startsWith(QStringLiteral("保存に失敗しました\n"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("missing"))) << message.toStdString();
    }
    EXPECT_EQ(frame->View()->Redraw(), kOk) << "the view keeps its drawing binding";
    EXPECT_FALSE(frame->View()->GrabScene().isNull());
}

TEST_F(PicturesTest, ViewPointPictureAndCopy)
{
    frame->View()->resize(1000, 500);
    EXPECT_EQ(frame->SaveViewPointImages(folder.path()), 1);
    const QImage picture(Path(QStringLiteral("現在の視点.bmp")));
    EXPECT_EQ(picture.size(), QSize(1500, 750));
    EXPECT_TRUE(ShowsTheScene(picture));
    EXPECT_EQ(frame->SaveViewPointImages(QString()), 0);

    ASSERT_TRUE(frame->ExecuteCommand(32864));
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(1000, 500));
}

// The picture save command: the dialog's size and type, the remembered folder and size, and a
// name of no picture type written as the chosen type.
TEST_F(PicturesTest, SaveCommandWritesTheChosenSizeAndType)
{
    host.settings.image3DSize = 3000;
    FileDialogRequest asked;
    FileDialogs::SetHandler([&](const FileDialogRequest& request) {
        asked = request;
        FileDialogAnswer answer;
        answer.ok = true;
        answer.path = Path("picture");
        answer.filterIndex = 2;
        answer.outputSize = 1000;
        return answer;
    });
    ASSERT_TRUE(frame->ExecuteCommand(33079));
    EXPECT_TRUE(asked.sizeChoice);
    EXPECT_EQ(asked.outputSize, 3000);
    EXPECT_EQ(asked.title, QStringLiteral("イメージ保存"));
    const QImage jpeg(Path("picture.jpg"), "JPEG");
    EXPECT_EQ(std::max(jpeg.width(), jpeg.height()), 1000);
    EXPECT_EQ(host.settings.image3DSize, 1000);
    EXPECT_EQ(host.settings.dirImage, folder.path());
    EXPECT_EQ(messages, QStringList({"イメージ保存が完了しました"}));

    // With the smallest size fixed by the settings, no size is offered.
    host.settings.saveImageMinimum3D = 1;
    ASSERT_TRUE(frame->ExecuteCommand(33079));
    EXPECT_FALSE(asked.sizeChoice);
}

TEST(Print3DPageTest, ThePictureFitsTheMarginAreaWithinTheResolutionsLimit)
{
    // A page of 4000 x 3000 printer pixels at 254 dpi, wholly printable: 1 mm is 10 pixels.
    const PageMetrics page{254, 254, 4000, 3000, 0, 0, 4000, 3000};
    struct Case { int resolution, width, height, position; QSize picture; QRect target; };
    const Case cases[] = {
        // A 4:3 view at "普通": k = 6, 666 x 500 stretched to 3996 x 3000, centred 2 across.
        {0, 800, 600, 0, {666, 500}, {2, 0, 3996, 3000}},
        {0, 800, 600, 1, {666, 500}, {0, 0, 3996, 3000}},
        // A square view fills the height, centred across.
        {1, 500, 500, 0, {1500, 1500}, {500, 0, 3000, 3000}},
        // A wide view fills the width, centred down.
        {2, 1600, 600, 0, {4000, 1500}, {0, 750, 4000, 1500}},
    };
    for (const Case& c : cases) {
        const Print3DPage result = ComputePrint3DPage(page, {0, 0, 0, 0}, c.resolution, c.width, c.height, c.position);
        EXPECT_EQ(result.picture, c.picture) << c.resolution << " " << c.width;
        EXPECT_EQ(result.target, c.target) << c.resolution << " " << c.width;
    }
    // 10 mm margins take 100 pixels from each side.
    const Print3DPage margins = ComputePrint3DPage(page, {10, 10, 10, 10}, 2, 380, 280, 1);
    EXPECT_EQ(margins.corner, QPoint(100, 100));
    EXPECT_EQ(margins.target, QRect(100, 100, 3800, 2800));
    // Margins left no area: nothing to print.
    EXPECT_TRUE(ComputePrint3DPage(page, {200, 0, 200, 0}, 0, 800, 600, 0).IsEmpty());
}

TEST(Print3DPageTest, MarginsNarrowerThanThePrintableBorderWidenToIt)
{
    // Unprintable borders of 50 (left), 40 (top), 70 (right) and 60 (bottom) pixels.
    const PageMetrics page{254, 254, 4000, 3000, 50, 40, 3880, 2900};
    const Print3DPage result = ComputePrint3DPage(page, {1, 1, 1, 1}, 2, 3880, 2900, 1);
    EXPECT_EQ(result.corner, QPoint(0, 0)) << "the area starts at the printable corner";
    EXPECT_EQ(result.target, QRect(0, 0, 3880, 2900));
    const Print3DPage wide = ComputePrint3DPage(page, {20, 20, 20, 20}, 2, 3600, 2600, 1);
    EXPECT_EQ(wide.corner, QPoint(150, 160));
    EXPECT_EQ(wide.target.size(), QSize(3600, 2600));
}

TEST_F(PicturesTest, TheViewPrintsToAPdfPageAsOnePictureOfTheComputedSize)
{
    const QString pdf = folder.filePath("view.pdf");
    Print3DSettings print;
    print.titleText = QStringLiteral("会議室A");
    print.titleFont.height = -12;
    print.resolution = 0;
    int asked = 0;
    skPrintSetupDialog3D::SetHandler([&](skPrintSetupDialog3D& dialog) {
        ++asked;
        EXPECT_EQ(dialog.m_title, QStringLiteral("会議室A"));
        EXPECT_EQ(dialog.m_printer.paperCode, 9);
        dialog.m_printer.outputFile = pdf;
        dialog.m_top = 25;
        return int(platform::ui::IDOK);
    });
    frame->PrintView(print, QStringLiteral("sample.q3d"));
    ASSERT_EQ(asked, 1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_EQ(print.margins[1], 25) << "the choices are kept";
    EXPECT_EQ(print.paperType, 9);
    EXPECT_EQ(print.orientation, 0);
    EXPECT_NEAR(print.paperWidth, 297, 0.5);

    const QString info = Output(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+842 x 595 pts")))) << info.toStdString();

    // The picture's size as the page computes it for this printer.
    const auto printer = platform::print::MakePrinter(frame->PrinterSettings());
    const Print3DPage page = ComputePrint3DPage(platform::print::MetricsOf(*printer), print.margins, 0,
                                                frame->View()->width(), frame->View()->height(), 0);
    const QStringList images = Output(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                   .split(u'\n', Qt::SkipEmptyParts)
                                   .mid(2);
    ASSERT_EQ(images.size(), 1);
    const QStringList fields = images[0].simplified().split(u' ');
    EXPECT_EQ(fields.value(3).toInt(), page.picture.width());
    EXPECT_EQ(fields.value(4).toInt(), page.picture.height());
    EXPECT_LE(std::max(page.picture.width(), page.picture.height()), 768);
    EXPECT_TRUE(Output(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).contains(QStringLiteral("会議室A")));
}

TEST_F(PicturesTest, ACancelledSetupPrintsNothingAndACustomPaperIsKeptInTenthsOfAMillimetre)
{
    const QString pdf = folder.filePath("none.pdf");
    Print3DSettings print;
    skPrintSetupDialog3D::SetHandler([&](skPrintSetupDialog3D& dialog) {
        dialog.m_printer.outputFile = pdf;
        dialog.m_left = 99;
        return int(platform::ui::IDCANCEL);
    });
    frame->PrintView(print, QStringLiteral("sample"));
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_EQ(print.margins[0], 10);

    frame->SetPrinterPaper(0, 0, 210, 297);
    EXPECT_EQ(frame->PrinterSettings().customWidth, 2100);
    EXPECT_EQ(frame->PrinterSettings().customLength, 2970);
    double width = 0, height = 0;
    int portrait = 0;
    EXPECT_EQ(frame->GetPaperSize(width, height, portrait), 0);
    EXPECT_NEAR(width, 210, 0.5);
    EXPECT_NEAR(height, 297, 0.5);
    EXPECT_EQ(portrait, 1);

    // A custom size that is no sheet (a layout's 3D paper is checked as it is read; a caller may
    // still pass one) leaves the size as it was; the 3D window's printer and the plan's alike.
    AppPrinter plan;
    plan.SetPrinterPaper(0, 0, 210, 297);
    std::vector<double> noSides(testsupport::kHostileNumbers.begin(), testsupport::kHostileNumbers.end());
    noSides.insert(noSides.end(), {0.0, -210.0, 10000.1});
    for (const double bad : noSides)
        for (const bool first : {true, false}) {
            const double w = first ? bad : 420, h = first ? 297 : bad;
            frame->SetPrinterPaper(0, 0, w, h);
            plan.SetPrinterPaper(0, 0, w, h);
            for (const platform::print::PrinterSettings& settings : {frame->PrinterSettings(), plan.Settings()}) {
                EXPECT_EQ(settings.paperCode, 0) << bad;
                EXPECT_EQ(settings.customWidth, 2100) << bad;
                EXPECT_EQ(settings.customLength, 2970) << bad;
            }
        }
    frame->SetPrinterPaper(0, 0, 10000, 10000);
    EXPECT_EQ(frame->PrinterSettings().customWidth, 100000) << "the longest side a sheet has";
}

} // namespace

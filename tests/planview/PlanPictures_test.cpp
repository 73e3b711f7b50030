/*
 * Writes a small plan view to bitmap, JPEG and metafile files and reads the files back to check
 * their headers, pixels and records. The fixture joins a document, a mode list and a view of known
 * size and scale, so that the place of the red line can be worked out in pixels. Message boxes are
 * caught by a handler and their texts collected, which lets the failure tests check what the user
 * is told. A test fills the plan first, except the one that needs it empty.
 */
#include "ModeViewDouble.h"
#include "PlanViewDoubles.h"

#include "EmfReading.h"

#include "document/DocumentFixture.h"
#include "elements/polyline/skPolyline.h"
#include "elements/string/skString.h"
#include "planview/CCorbelView.h"
#include "planview/pictures/PlanPictures.h"
#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

using namespace plantest;

namespace {

// The colour value holds red in its lowest byte, so this is pure red although it reads like blue
// in web notation.
constexpr std::uint32_t kRed = 0x0000FF;

// A file that cannot be opened gives the same empty array as an empty file, so callers check the
// size or the content before reading fields.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads without a bounds check: the caller must know that four bytes follow the offset.
std::uint32_t U32(const QByteArray& bytes, int offset) { return qFromLittleEndian<std::uint32_t>(bytes.constData() + offset); }

// A plan view of 200 x 100 pixels at 100 mm a pixel, centred on the origin, with a red line at
// y = 1000 mm from x = -5000 to 5000 (pixels 50 to 150 of row 40) and a text.
class PlanPicturesTest : public doctest::DocumentTest
{
protected:
    PlanPicturesTest() : scope(viewHost, log), view(document.get(), modes)
    {
        view.resize(200, 100);
        // The handler answers OK at once, so a failure message cannot block the run. It captures
        // this fixture, and the destructor must therefore put the previous handler back before the
        // members go.
        previousBoxes = platform::ui::setMessageBoxHandler([this](const platform::ui::MessageBoxRequest& r) {
            boxes << r.text;
            return platform::ui::IDOK;
        });
    }
    ~PlanPicturesTest() override { platform::ui::setMessageBoxHandler(previousBoxes); }

    void AddPlan()
    {
        const std::int32_t layer = document->GetCurrentLayer();
        add(new skPolyline(layer, 0, 0, kRed, {{-5000, 1000}, {5000, 1000}}));
        add(new skString(layer, 0, skPoint(-3000, -2000), 0, 0, 0, QStringLiteral("会議室"), QStringLiteral("IPAGothic"),
                         500, 0));
    }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // The order of these members matters: the scope takes the host and the log, and the view takes
    // the modes, so each is declared after what it uses and destroyed before it.
    ResourceScope resources;
    RecordingViewHost viewHost;
    CallLog log;
    HostScope scope;
    PlanModes modes;
    CCorbelView view;
    QTemporaryDir dir;
    QStringList boxes;
    platform::ui::MessageBoxHandler previousBoxes;
};

} // namespace

TEST_F(PlanPicturesTest, BitmapAndJpegOfTheView)
{
    AddPlan();
    auto mode = std::make_unique<FakeMode>("input", log);
    // The mode draws in the view's mapping, with the origin in the middle and y upwards. Its
    // square from (-90, -40) to (-80, -30) covers columns 10 to 20 and rows 80 to 90 of the 200 x
    // 100 picture, which is why pixel (15, 85) is read below.
    mode->feedback = [](const ::ViewTransform&, platform::gdi::DeviceContext& dc) {
        dc.FillRect({-90, -40, -80, -30}, platform::gdi::Brush::Solid(RGB(0, 255, 0)));
    };
    modes.StartMode(std::move(mode));

    ASSERT_TRUE(WritePlanBitmap(view.width(), view.height(), view, Path("plan.bmp")));
    const QByteArray bytes = ReadAll(Path("plan.bmp"));
    // The two bitmap headers take 14 + 40 bytes. A row of 200 pixels at 3 bytes is 600 bytes,
    // already a multiple of four, so no padding is added.
    ASSERT_EQ(bytes.size(), 54 + 600 * 100);
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    EXPECT_EQ(U32(bytes, 2), 60054u);
    EXPECT_EQ(U32(bytes, 10), 54u);
    EXPECT_EQ(U32(bytes, 18), 200u);
    // The positive height means that the rows are stored from the bottom up.
    EXPECT_EQ(U32(bytes, 22), 100u);
    EXPECT_EQ(qFromLittleEndian<std::uint16_t>(bytes.constData() + 28), 24);
    const QImage picture(Path("plan.bmp"));
    ASSERT_EQ(picture.size(), QSize(200, 100));
    // The line at y = 1000 mm is 10 pixels above the centre row 50, and x = 0 is column 100.
    EXPECT_EQ(picture.pixelColor(100, 40), QColor(255, 0, 0)) << "the line";
    int white = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            white += picture.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_GT(white, 200 * 100 * 3 / 4) << "a white picture under the grid's dots";
    EXPECT_EQ(picture.pixelColor(15, 85), QColor(0, 255, 0)) << "the mode's feedback";
    EXPECT_TRUE(boxes.isEmpty());

    ASSERT_TRUE(WritePlanJpeg(view, Path("plan.jpg"), view.width(), view.height()));
    const QImage jpeg(Path("plan.jpg"));
    EXPECT_EQ(jpeg.size(), QSize(200, 100));
    // JPEG is lossy, so the green is checked within limits and in the middle of the square, away
    // from its blurred edges.
    EXPECT_GT(jpeg.pixelColor(15, 85).green(), 200) << "the feedback's square";
    EXPECT_LT(jpeg.pixelColor(15, 85).red(), 60);

    // Another size keeps the view's centre and scale: the line stays at y = 1000 mm.
    const QImage wide = PlanPictures::RenderPlan(view, 400, 300);
    // The centre of 400 x 300 is (200, 150), and the line is again 10 pixels above it.
    EXPECT_EQ(wide.pixelColor(200, 140), QColor(255, 0, 0));
}

TEST_F(PlanPicturesTest, FailedPictureWritesAreToldAndLeaveTheTarget)
{
    AddPlan();
    // The folder does not exist, so the file cannot be created.
    const QString folder = Path("missing/plan.bmp");
    EXPECT_FALSE(WritePlanBitmap(200, 100, view, folder));
    ASSERT_EQ(boxes.size(), 1);
    // The message estimates the space needed: 200 x 100 pixels at 3 bytes are about 0.06 MB, shown
    // as 0.1.
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("約0.1MB"))) << qPrintable(boxes[0]);
    EXPECT_FALSE(WritePlanJpeg(view, Path("missing/plan.jpg"), 200, 100));
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[1], QStringLiteral("保存に失敗しました"));

    // A folder in place of the file: nothing replaces it, and the failure is told.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.emf"));
    EXPECT_FALSE(WritePlanViewMetafile(view, Path("taken.emf")));
    EXPECT_EQ(boxes.last(), QStringLiteral("拡張メタファイルの作成に失敗しました"));
    EXPECT_EQ(ExportPlanMetafile(Path("taken.emf"), "taken", view), 0);
}

TEST_F(PlanPicturesTest, MetafilesOfThePlan)
{
    AddPlan();
    ASSERT_EQ(ExportPlanMetafile(Path("plan.emf"), "plan", view), 1);
    // The extension alone makes the difference: the same call writes the head before the metafile
    // for .mxm.
    ASSERT_EQ(ExportPlanMetafile(Path("plan.mxm"), "plan", view), 1);
    const QByteArray emf = ReadAll(Path("plan.emf"));
    const QByteArray mxm = ReadAll(Path("plan.mxm"));

    // The .mxm head: "mxm", format 1000, the bounds' width and height, then the metafile.
    EXPECT_EQ(mxm.left(8), QByteArray("\x6D\x78\x6D\x00\xE8\x03\x00\x00", 8));
    const auto records = emftest::Records(emf);
    ASSERT_FALSE(records.empty());
    // The header record holds the bounds as left, top, right and bottom from byte 8 on.
    const double width = records[0].I32(16) - records[0].I32(8);
    const double height = records[0].I32(20) - records[0].I32(12);
    EXPECT_EQ(qFromLittleEndian<double>(mxm.constData() + 8), width);
    EXPECT_EQ(qFromLittleEndian<double>(mxm.constData() + 16), height);
    // The head is 8 bytes and two doubles, 24 in all. The comparison also requires two exports of
    // an unchanged plan to be equal byte for byte.
    EXPECT_EQ(mxm.mid(24), emf);
    // One millimetre a unit: the 10 m line is 10000 units long.
    EXPECT_GE(width, 10000);

    const QString svg = emftest::ToSvg(emf);
    EXPECT_TRUE(svg.contains(QStringLiteral("会議室"))) << qPrintable(svg.left(2000));
    EXPECT_TRUE(svg.contains(QStringLiteral("stroke=\"#FF0000\"")));

    ASSERT_TRUE(WritePlanViewMetafile(view, Path("view.emf")));
    const QString viewSvg = emftest::ToSvg(ReadAll(Path("view.emf")));
    // As the view shows it: the line from pixel 50 to 150 of row 40.
    EXPECT_TRUE(viewSvg.contains(QStringLiteral("M 50.0000,40.0000 L 150.0000,40.0000"))) << qPrintable(viewSvg.left(2000));
    const auto viewRecords = emftest::Records(ReadAll(Path("view.emf")));
    ASSERT_FALSE(viewRecords.empty());
    // The header gives the description's length in characters at byte 60 and its offset at byte
    // 64; a character takes two bytes.
    const QByteArray description = viewRecords[0].bytes.mid(int(viewRecords[0].U32(64)), int(viewRecords[0].U32(60)) * 2);
    // The text is the program's name, a null, the file's name and two nulls: 17 characters, 34
    // bytes. The length is passed because the array would otherwise end at the first null.
    EXPECT_EQ(description, QByteArray("C\0o\0r\0b\0e\0l\0\0\0v\0i\0e\0w\0.\0e\0m\0f\0\0\0\0\0", 34));
}

TEST_F(PlanPicturesTest, AnEmptyPlanWritesNoMetafile)
{
    // An empty plan counts as success for .mxm though no file appears, but as failure for .emf.
    // Callers cannot take a result of 1 as proof that the file exists.
    EXPECT_EQ(ExportPlanMetafile(Path("empty.mxm"), "empty", view), 1);
    EXPECT_FALSE(QFile::exists(Path("empty.mxm")));
    EXPECT_EQ(ExportPlanMetafile(Path("empty.emf"), "empty", view), 0);
    EXPECT_FALSE(QFile::exists(Path("empty.emf")));
    EXPECT_EQ(ExportPlanMetafile(QString(), "empty", view), 0);
    EXPECT_EQ(ExportPlanMetafile(Path("empty.emf"), QString(), view), 0);
}

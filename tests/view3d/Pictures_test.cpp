// The 3D window's pictures rendered on the real renderer: the sizes a view and a long side give,
// the files written, the copy, the picture save command and its failures.
#include "View3DFixture.h"

#include "platform/engine3d/GlEngine.h"
#include "platform/ui/MessageBox.h"
#include "uikit/CTSFileDialog.h"
#include "view3d/View3DHost.h"
#include "view3d/skViewFrame.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

namespace {

using namespace platform::engine3d;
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
    EXPECT_EQ(messages, QStringList({"保存に失敗しました", "保存に失敗しました"}));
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
} // namespace

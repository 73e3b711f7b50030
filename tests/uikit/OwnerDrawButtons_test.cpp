// The colour swatch and folder buttons, drawn offscreen: face, frame, the
// pressed shift, and the swatch of each kind of colour-table entry.

#include "tests/core/FakeColorTableHost.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/RecordResources.h"

#include "uikit/OwnerDrawButtons.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

const QRgb kBlack = qRgb(0, 0, 0);

// Fixed colours keep the expected pixels independent of the desktop's own style. Face, shadow and
// highlight differ, so a pixel tells which of them was drawn.
QPalette palette()
{
    QPalette p;
    p.setColor(QPalette::Button, QColor(212, 208, 200));
    p.setColor(QPalette::Dark, QColor(128, 128, 128));
    p.setColor(QPalette::Light, QColor(255, 255, 255));
    return p;
}

// Draws one button state into a 40×30 image.
template <typename Draw>
QImage render(bool selected, bool disabled, Draw draw)
{
    QImage image(40, 30, QImage::Format_RGB32);
    // Magenta is none of the colours the tests expect, so a pixel that the button left undrawn
    // cannot pass for a drawn one.
    image.fill(Qt::magenta);
    QPainter painter(&image);
    OwnerDrawItem item;
    item.painter = &painter;
    item.rect = QRect(0, 0, 40, 30);
    item.selected = selected;
    item.disabled = disabled;
    item.palette = palette();
    draw(item);
    return image;
}

// Encodes a picture in memory, so the tests can hand it out as the content of a file or of a
// resource.
QByteArray bmp(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

class OwnerDrawButtonsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The default colours must be in the table before entry 1 can be changed. The number has
        // red in its lowest byte, the reverse of qRgb, so 0x0000FF is expected on screen as
        // qRgb(255, 0, 0).
        host.table.SetDefaultColors();
        MakeMaterialFromRGB(0x0000FF, host.table.GetAt(1)->m_material); // red
    }
    const QRgb face = palette().color(QPalette::Button).rgb();
    RecordResources resources;
    MessageRecorder boxes;
    FakeColorTableHost host;
};

TEST_F(OwnerDrawButtonsTest, FaceIsFramedRaisedOrPressed)
{
    const QImage raised = render(false, false, [](const OwnerDrawItem& i) { DrawColorSwatchButton(i, 1); });
    EXPECT_EQ(raised.pixel(0, 0), kBlack);
    EXPECT_EQ(raised.pixel(39, 29), kBlack);
    EXPECT_EQ(raised.pixel(5, 1), qRgb(255, 255, 255)); // highlight at the top
    EXPECT_EQ(raised.pixel(38, 10), qRgb(128, 128, 128)); // two-pixel shadow at the right
    EXPECT_EQ(raised.pixel(37, 10), qRgb(128, 128, 128));
    EXPECT_EQ(raised.pixel(3, 3), face);
    // The swatch: content area from (4, 4), 2 pixels in, black border, then the colour.
    EXPECT_EQ(raised.pixel(6, 6), kBlack);
    // The offsets add up from the corner: the content starts at 4, two pixels of margin lead to
    // the border at 6, and the colour begins at 7.
    EXPECT_EQ(raised.pixel(7, 7), qRgb(255, 0, 0));
    EXPECT_EQ(raised.pixel(5, 5), face);

    // A pressed button moves its content by one pixel, so the border is now at 7 and the colour at
    // 8. The shadow changes from the right edge to the top.
    const QImage pressed = render(true, false, [](const OwnerDrawItem& i) { DrawColorSwatchButton(i, 1); });
    EXPECT_EQ(pressed.pixel(5, 1), qRgb(128, 128, 128)); // shadow at the top
    EXPECT_EQ(pressed.pixel(38, 10), face);
    EXPECT_EQ(pressed.pixel(6, 6), face);   // shifted one pixel
    EXPECT_EQ(pressed.pixel(7, 7), kBlack);
    EXPECT_EQ(pressed.pixel(8, 8), qRgb(255, 0, 0));
}

TEST_F(OwnerDrawButtonsTest, SwatchShowsNoColourDefaultsAndTextures)
{
    const QImage none = render(false, false, [](const OwnerDrawItem& i) { DrawColorSwatchButton(i, -1); });
    // Index -1 stands for no colour and is drawn as a white field with a black cross, border
    // included.
    EXPECT_EQ(none.pixel(20, 8), qRgb(255, 255, 255));
    EXPECT_EQ(none.pixel(6, 6), kBlack);   // border
    EXPECT_EQ(none.pixel(10, 13), qRgb(255, 255, 255));
    EXPECT_EQ(none.pixel(31, 21), kBlack); // both diagonals end in the corners
    // The swatch runs from (6, 6) to (31, 21), so its diagonal falls 15 pixels over 25. Five to
    // the right is three down, which gives (11, 9). The white pixel at (10, 13) lies between both
    // diagonals.
    EXPECT_EQ(none.pixel(11, 9), kBlack);  // the falling diagonal from (6, 6)

    // Beyond the table: entry 0, the default grey.
    const QImage beyond = render(false, false, [](const OwnerDrawItem& i) { DrawColorSwatchButton(i, 99); });
    EXPECT_EQ(beyond.pixel(20, 15), qRgb(204, 204, 204));

    QImage green(8, 8, QImage::Format_RGB32);
    green.fill(Qt::green);
    // The picture is stored under the name the table entry will carry; the entry holds just the
    // name, and drawing has to find the file.
    host.writeFile("texture", QStringLiteral("grass.bmp"), bmp(green));
    const int texture = host.table.AddTexture(QStringLiteral("grass.bmp"), QString());
    const QImage textured = render(false, false, [texture](const OwnerDrawItem& i) { DrawColorSwatchButton(i, texture); });
    EXPECT_EQ(textured.pixel(20, 15), qRgb(0, 255, 0));
    EXPECT_EQ(textured.pixel(6, 6), kBlack);

    // An extracted file is looked for in the temporary folder.
    QImage blue(8, 8, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    host.writeFile("temp", QStringLiteral("$TX1.mtb"), bmp(blue));
    const int extracted = host.table.AddMaterialFile(QStringLiteral("$TX1.mtb"), QString());
    // This mark sends the search to the temporary folder instead of the texture folder. The bytes
    // there are a bitmap in spite of the file's ending.
    host.table.GetAt(extracted)->m_temporary = 1;
    const QImage fromTemp = render(false, false, [extracted](const OwnerDrawItem& i) { DrawColorSwatchButton(i, extracted); });
    EXPECT_EQ(fromTemp.pixel(20, 15), qRgb(0, 0, 255));

    // A missing or unreadable picture leaves the swatch empty.
    host.writeFile("texture", QStringLiteral("broken.bmp"), "not a bitmap");
    for (const char* name : {"missing.bmp", "broken.bmp"}) {
        const int index = host.table.AddTexture(QString::fromLatin1(name), QString());
        const QImage empty = render(false, false, [index](const OwnerDrawItem& i) { DrawColorSwatchButton(i, index); });
        // Neither the border nor the white field with its cross is drawn, so a picture that fails
        // to load looks different from no colour.
        EXPECT_EQ(empty.pixel(20, 15), face) << name;
        EXPECT_EQ(empty.pixel(6, 6), face) << name;
    }
}

TEST_F(OwnerDrawButtonsTest, FolderPictureShowsThroughItsMask)
{
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    // Black in the mask lets the picture through and white keeps the button face. The black square
    // covers pixels 2 to 7 in both directions, leaving a white rim of two pixels.
    QImage mask(10, 10, QImage::Format_RGB32);
    mask.fill(Qt::white);
    for (int y = 2; y < 8; ++y)
        for (int x = 2; x < 8; ++x)
            mask.setPixel(x, y, kBlack);
    resources.pictures[IDB_FOLDER] = {platform::resource::PictureKind::Bitmap, IDB_FOLDER, bmp(picture), {}};
    resources.pictures[IDB_FOLDER_MASK] = {platform::resource::PictureKind::Bitmap, IDB_FOLDER_MASK, bmp(mask), {}};

    // Content area (4, 4)-(34, 24): the picture sits at (14, 9).
    const QImage enabled = render(false, false, [](const OwnerDrawItem& i) { DrawFolderButton(i); });
    // The content area is 30 by 20, so the 10 by 10 picture starts at 4 + 10 = 14 and 4 + 5 = 9.
    // This pixel is (5, 5) of the picture, inside the black square; the next one is (0, 0), on the
    // rim.
    EXPECT_EQ(enabled.pixel(19, 14), qRgb(255, 255, 0));
    EXPECT_EQ(enabled.pixel(14, 9), face); // outside the mask's shape
    const QImage disabled = render(false, true, [](const OwnerDrawItem& i) { DrawFolderButton(i); });
    // When disabled, the mask's shape is filled with the palette's dark colour and the yellow
    // picture is not seen.
    EXPECT_EQ(disabled.pixel(19, 14), qRgb(128, 128, 128));
    EXPECT_EQ(disabled.pixel(14, 9), face);
    const QImage pressed = render(true, false, [](const OwnerDrawItem& i) { DrawFolderButton(i); });
    EXPECT_EQ(pressed.pixel(15, 10), face);
    // The picture now starts at (15, 10), so this is its pixel (2, 2), the first black one of the
    // mask.
    EXPECT_EQ(pressed.pixel(17, 12), qRgb(255, 255, 0));
}

TEST_F(OwnerDrawButtonsTest, ButtonsPaintThemselves)
{
    QWidget parent;
    // Both buttons are children of the parent widget and are deleted with it.
    auto* swatch = new ColorSwatchButton(&parent);
    swatch->resize(40, 30);
    swatch->SetColorIndex(1);
    EXPECT_EQ(swatch->GetColorIndex(), 1);
    auto* folder = new FolderButton(&parent);
    folder->setGeometry(50, 0, 40, 30);
    parent.resize(100, 40);
    // grab paints the widgets without showing them. The conversion gives the opaque 32-bit pixels
    // that qRgb values can be compared with.
    const QImage shot = parent.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shot.pixel(20, 15), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(50, 0), kBlack);
}

} // namespace

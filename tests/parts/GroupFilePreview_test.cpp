// The group file open dialog's preview: where the picture is drawn, and which file's preview the
// frame keeps as the user moves through the folder.
#include "parts/groupfile/CPartsLoadFileDialog.h"
#include "parts/groupfile/GroupFileHead.h"
#include "platform/classlib/MemArchive.h"
#include "platform/gdi/EmfPicture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>

namespace {

TEST(GroupFilePreview, ThePictureFillsTheFrameLessItsBorderKeepingItsProportions)
{
    struct Case
    {
        QSize client, bounds;
        QRect expected;
    };
    const std::vector<Case> cases{
        // Twice as wide as the frame allows: as wide as the frame less 12 pixels, centred down.
        {{406, 208}, {800, 200}, QRect(QPoint(6, 58), QPoint(400, 150))},
        // Tall: as high as the frame less 16 pixels, centred across.
        {{406, 208}, {100, 400}, QRect(QPoint(181, 8), QPoint(225, 200))},
        // Bounds of no size count as one pixel each way.
        {{406, 208}, {0, 0}, QRect(QPoint(106, 8), QPoint(300, 200))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPartsLoadFileDialog::PreviewRect(c.client, c.bounds), c.expected)
            << c.bounds.width() << "x" << c.bounds.height();
}

class PreviewFiles : public ::testing::Test
{
protected:
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // A group file's head and a preview of one colour.
    QString GroupFile(const QString& name, QColor colour)
    {
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(colour);
        const QByteArray preview =
            platform::gdi::EnhMetaFileOfPicture(picture, platform::gdi::MetafileDescription(name));
        QByteArray bytes = StoreToBytes([](CArchive& ar) { ar << GroupFileHead::kSignature << 10.0 << std::int32_t(0); });
        const std::int32_t offset = std::int32_t(bytes.size());
        bytes.replace(offset - 4, 4, QByteArray(reinterpret_cast<const char*>(&offset), 4));
        return Write(name, bytes + preview);
    }
    QTemporaryDir folder;
};

TEST_F(PreviewFiles, AnotherFileKeepsTheLastGroupFilesPicture)
{
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    CPartsLoadFileDialog parts(nullptr);
    ASSERT_TRUE(parts.m_request.customise);
    parts.m_request.customise(dialog);
    auto* preview = dialog.findChild<GroupFilePreview*>(QStringLiteral("groupFilePreview"));
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->Picture().isEmpty());

    const QString red = GroupFile(QStringLiteral("red.q3p"), Qt::red);
    emit dialog.currentChanged(red);
    const QByteArray redPicture = preview->Picture();
    EXPECT_TRUE(platform::gdi::EnhMetaFileBounds(redPicture));
    // A layout file, a file cut in the head and a missing file leave it.
    for (const QString& other : {Write(QStringLiteral("plan.q3d"), QByteArrayLiteral("\xff\xfe\xff\x02x\0y\0")),
                                 Write(QStringLiteral("cut.q3p"), StoreToBytes([](CArchive& ar) {
                                           ar << GroupFileHead::kSignature << 10.0;
                                       })),
                                 folder.filePath(QStringLiteral("missing.q3p"))}) {
        EXPECT_FALSE(preview->OnFileNameChange(other)) << other.toStdString();
        EXPECT_EQ(preview->Picture(), redPicture) << other.toStdString();
    }
    // A name typed into the name field shows its file's picture.
    const QString blue = GroupFile(QStringLiteral("blue.q3p"), Qt::blue);
    dialog.setDirectory(folder.path());
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(QStringLiteral("blue.q3p"));
    EXPECT_NE(preview->Picture(), redPicture);
    EXPECT_TRUE(platform::gdi::EnhMetaFileBounds(preview->Picture()));

    // Drawn: the picture in the middle of the frame, white at its edge.
    GroupFilePreview frame;
    frame.resize(200, 100);
    ASSERT_TRUE(frame.OnFileNameChange(blue));
    QImage shown(frame.size(), QImage::Format_RGB32);
    frame.render(&shown);
    EXPECT_EQ(QColor(shown.pixel(100, 50)), QColor(Qt::blue));
    EXPECT_EQ(QColor(shown.pixel(1, 1)), QColor(Qt::white));
}

} // namespace

// Scanning through SANE's own test scanner (its backend comes with libsane1): the frame kinds a
// scanner may deliver become a grey or colour picture of the scanned size, and kinds that cannot be
// read are refused with SANE's or our reason.
#include "platform/image/DibFormat.h"
#include "platform/image/DibPixels.h"
#include "platform/scanner/SaneScanner.h"
#include "support/SaneTestBackend.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform::scanner;
using namespace platform::image;

namespace {

class SaneScannerTest : public ::testing::Test
{
protected:
    // SANE reads where its configuration lies once per process: one scratch folder for the run,
    // only SANE's test backend in it.
    static void SetUpTestSuite()
    {
        static QTemporaryDir folder;
        qputenv("SANE_CONFIG_DIR", folder.path().toLocal8Bit());
        s_folder = folder.path();
        Write(QStringLiteral("dll.conf"), QStringLiteral("test\n"));
        KeepSaneTestBackendLoaded();
    }
    static void Write(const QString& name, const QString& text)
    {
        QFile file(s_folder + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }
    // The test scanner with these settings over one device of 100 x 50 pixels at 100 dpi.
    static ScanOutcome Scan(const QString& settings, QByteArray& dib)
    {
        Write(QStringLiteral("test.conf"),
              QStringLiteral("number_of_devices 1\nresolution 100\nbr_x 25.5\nbr_y 12.8\n") + settings);
        const SaneSession session;
        const std::vector<Device> devices = session.Devices();
        if (devices.empty())
            return {ScanStatus::Failed, QStringLiteral("no test scanner")};
        return session.ScanOne(devices[0].name, dib);
    }
    void SetUp() override
    {
        const SaneSession session;
        if (session.Devices().empty())
            GTEST_SKIP() << "SANE's test scanner backend (libsane-test, package libsane1) is not installed";
    }

    static inline QString s_folder;
};

} // namespace

TEST_F(SaneScannerTest, FramesBecomeGreyOrColourPicturesOfTheScannedSize)
{
    struct Case
    {
        const char* settings;
        int bitCount;          // of the DIB handed on
        std::uint32_t colour;  // of the top left pixel, 0xRRGGBB
    };
    const Case cases[] = {
        {"mode Gray\ndepth 8\ntest-picture \"Solid white\"\n", 8, 0xFFFFFF},
        {"mode Gray\ndepth 16\ntest-picture \"Solid white\"\n", 8, 0xFFFFFF},
        {"mode Gray\ndepth 1\ntest-picture \"Solid black\"\n", 8, 0x000000}, // lineart: a set bit is black
        {"mode Gray\ndepth 1\ntest-picture \"Solid white\"\n", 8, 0xFFFFFF},
        {"mode Color\ndepth 8\ntest-picture \"Solid white\"\n", 24, 0xFFFFFF},
        {"mode Color\ndepth 16\ntest-picture \"Solid black\"\n", 24, 0x000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        QByteArray dib;
        const ScanOutcome outcome = Scan(QString::fromLatin1(c.settings), dib);
        ASSERT_EQ(outcome.status, ScanStatus::Done) << outcome.reason.toStdString();
        DibLayout layout;
        ASSERT_EQ(ReadDibLayout(dib, layout), DibError::None);
        EXPECT_EQ(layout.width, 100);
        EXPECT_EQ(layout.height, 50);
        EXPECT_EQ(layout.bitCount, c.bitCount);
        EXPECT_EQ(layout.xPelsPerMeter, 3937);
        EXPECT_EQ(DibPixelColor(dib, layout, 0, 0) & 0xFFFFFF, c.colour);
    }
}

TEST_F(SaneScannerTest, AHandScannerWithoutALineCountIsReadToItsEnd)
{
    QByteArray dib;
    const ScanOutcome outcome = Scan(QStringLiteral("mode Gray\ndepth 8\nhand-scanner true\n"), dib);
    ASSERT_EQ(outcome.status, ScanStatus::Done) << outcome.reason.toStdString();
    DibLayout layout;
    ASSERT_EQ(ReadDibLayout(dib, layout), DibError::None);
    EXPECT_GT(layout.width, 0);
    EXPECT_GT(layout.height, 0);
}

// The device's own settings are read from its options and taken before the scan: mode,
// resolution and area decide the picture; a value the device refuses fails the scan with its reason.
TEST_F(SaneScannerTest, TheDevicesSettingsAreReadAndTakenBeforeTheScan)
{
    // The backend keeps what an earlier test set unless told again.
    Write(QStringLiteral("test.conf"), QStringLiteral("number_of_devices 1\nmode Gray\ndepth 8\nhand-scanner false\n"
                                                      "resolution 100\ntl_x 0\ntl_y 0\nbr_x 80\nbr_y 100\n"));
    const SaneSession session;
    const std::vector<Device> devices = session.Devices();
    ASSERT_FALSE(devices.empty());
    const std::optional<ScanSettings> read = session.ReadSettings(devices[0].name);
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(read->modes.contains(QStringLiteral("Gray")) && read->modes.contains(QStringLiteral("Color")))
        << read->modes.join(u',').toStdString();
    EXPECT_EQ(read->mode, QStringLiteral("Gray"));
    EXPECT_GT(read->resolution, 0.0);
    EXPECT_TRUE(!read->resolutions.empty() || read->maxResolution > read->minResolution);
    ASSERT_TRUE(read->hasArea);
    EXPECT_TRUE(read->bounds.contains(read->area));

    // The settings as read change nothing, though the device rounds an area it is given.
    QByteArray plain, asIs;
    ASSERT_EQ(session.ScanOne(devices[0].name, plain).status, ScanStatus::Done);
    ASSERT_EQ(session.ScanOne(devices[0].name, asIs, &*read).status, ScanStatus::Done);
    DibLayout plainLayout, asIsLayout;
    ASSERT_EQ(ReadDibLayout(plain, plainLayout), DibError::None);
    ASSERT_EQ(ReadDibLayout(asIs, asIsLayout), DibError::None);
    EXPECT_EQ(asIsLayout.width, plainLayout.width);
    EXPECT_EQ(asIsLayout.height, plainLayout.height);

    ScanSettings chosen = *read;
    chosen.mode = QStringLiteral("Color");
    chosen.resolution = 50;
    chosen.area = QRectF(QPointF(0, 0), QPointF(25.4, 12.7)); // one inch by half an inch
    QByteArray dib;
    const ScanOutcome outcome = session.ScanOne(devices[0].name, dib, &chosen);
    ASSERT_EQ(outcome.status, ScanStatus::Done) << outcome.reason.toStdString();
    DibLayout layout;
    ASSERT_EQ(ReadDibLayout(dib, layout), DibError::None);
    // The backend rounds the area to whole pixels its own way.
    EXPECT_NEAR(layout.width, 50, 1);
    EXPECT_NEAR(layout.height, 25, 1);
    EXPECT_EQ(layout.bitCount, 24);

    chosen.mode = QStringLiteral("Nonsense");
    const ScanOutcome refused = session.ScanOne(devices[0].name, dib, &chosen);
    EXPECT_EQ(refused.status, ScanStatus::Failed);
    EXPECT_TRUE(refused.reason.startsWith(QStringLiteral("イメージスキャナ"))) << refused.reason.toStdString();
    QString reason;
    EXPECT_FALSE(session.ReadSettings(QStringLiteral("test:9"), &reason).has_value());
    EXPECT_TRUE(reason.startsWith(QStringLiteral("イメージスキャナ"))) << reason.toStdString();
}

// Frames the reader refuses once a scan has started (three passes, one-bit colour) are not tried
// here: cancelling a started scan of SANE's test scanner deadlocks now and then inside the backend
// (its reader thread exits while the C library's allocator lock is held).
TEST_F(SaneScannerTest, ADeviceThatIsNotThereIsRefusedWithAReason)
{
    QByteArray dib;
    const SaneSession session;
    const ScanOutcome missing = session.ScanOne(QStringLiteral("test:9"), dib);
    EXPECT_EQ(missing.status, ScanStatus::Failed);
    // The user reads our own text, not SANE's English one.
    EXPECT_TRUE(missing.reason.startsWith(QStringLiteral("イメージスキャナ"))) << missing.reason.toStdString();
}

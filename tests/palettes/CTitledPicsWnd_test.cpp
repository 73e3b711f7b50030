// The picture grid: its layout and hit test, the notifications of presses, drags and releases,
// titles broken to fit, the links it takes, and thumbnails decoded once on workers so that a
// folder of 2,000 parts fills at once and shows its first pictures without holding the window.
#include "CatalogueFixture.h"

#include "palettes/skPartPalette.h"

#include <QElapsedTimer>
#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>

#include <set>

using namespace palettetest;

namespace {
using CatalogueFolderTest = CatalogueTest;

class GridTest : public CatalogueTest
{
protected:
    GridTest()
    {
        grid = std::make_unique<CTitledPicsWnd>();
        grid->Create(QRect(0, 0, 227, 300), nullptr, 1045);
        grid->m_cellWidth = 64;
        grid->m_cellHeight = 82;
        grid->m_relayoutOnSize = false;
        connect();
    }
    void connect()
    {
        QObject::connect(grid.get(), &CTitledPicsWnd::notify, [this](int code) { codes.push_back(code); });
    }
    QString Part() const { return data.filePath("parts/チェア/事務用/回転椅子/Chair.m3d"); }
    void Fill(int count)
    {
        for (int i = 0; i < count; ++i)
            grid->AddItem(QStringLiteral("item%1").arg(i), unsigned(-1), Part(), nullptr);
        grid->RecalcLayout();
    }
    QPoint Centre(int index) const { return grid->GetItemRect(index).center(); }

    std::unique_ptr<CTitledPicsWnd> grid;
    std::vector<int> codes;
};

} // namespace

TEST_F(GridTest, EmptyGridPaintsNothingAndIgnoresClicks)
{
    grid->show();
    Settle();
    codes.clear();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    Settle();
    EXPECT_EQ(codes, std::vector<int>{CTitledPicsWnd::Activity});
    EXPECT_EQ(grid->GetSelection(), -1);
}

TEST_F(GridTest, LayoutAndHitTestFollowTheCellGrid)
{
    Fill(7);
    const int columns = grid->GetColumns();
    ASSERT_GE(columns, 2);
    // The owner's cell of 82 grows to hold the picture and a title of three lines.
    const int cell = std::max(82, 40 + 4 + CTitledPicsWnd::kTitleLines * QFontMetrics(grid->GetTitleFont()).lineSpacing());
    EXPECT_EQ(grid->GetCellSize(), QSize(64, cell));
    // Item i sits in column i mod columns, row i / columns.
    EXPECT_EQ(grid->GetItemRect(1), QRect(1 * (64 + 4) + 6, 6, 64, 40));
    EXPECT_EQ(grid->GetItemRect(columns), QRect(6, 1 * (cell + 2) + 6, 64, 40));
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(grid->HitTest(Centre(i)), i) << i;
    // Below the last item and right of the last column nothing is hit.
    EXPECT_EQ(grid->HitTest(QPoint(6 + columns * 68 + 2, 10)), -1);
    EXPECT_EQ(grid->HitTest(Centre(6) + QPoint(0, (cell + 2) * 3)), -1);
}

// A size wider than the owner's cells widens them, so that its title keeps it on one line.
TEST_F(GridTest, CellsGrowToHoldTheWidestSizeOfTheTitles)
{
    const QString size = QStringLiteral("W1000×D700");
    const QFontMetrics metrics(grid->GetTitleFont());
    const int wide = metrics.horizontalAdvance(size);
    grid->m_cellWidth = wide - 10;
    grid->AddItem(QStringLiteral("平机 ") + size + QStringLiteral(" パネル脚"), unsigned(-1), Part(), nullptr);
    grid->AddItem(QStringLiteral("チェア"), unsigned(-1), Part(), nullptr);
    grid->RecalcLayout();
    EXPECT_EQ(grid->GetCellSize().width(), wide);
    EXPECT_EQ(grid->GetItemRect(1).left(), 6 + wide + 4);
    const QStringList lines = CTitledPicsWnd::BreakTitle(grid->GetItemTitle(0), metrics, wide).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.contains(size)) << lines.join(u'|').toStdString();
}

TEST_F(GridTest, PressMoveAndReleaseNotifyTheOwner)
{
    Fill(3);
    grid->show();
    Settle();
    codes.clear();
    const QPoint at = Centre(1);
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseMove(grid->viewport(), at + QPoint(4, -4));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at + QPoint(4, -4));
    Settle();
    using C = CTitledPicsWnd;
    EXPECT_EQ(codes, (std::vector<int>{C::Activity, C::LeftPressed, C::SelectionChanged, C::LeftReleased}));
    EXPECT_EQ(grid->GetSelection(), 1);

    // The selected item again: pressed, no selection change. Five pixels away: a drag and no release.
    codes.clear();
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseMove(grid->viewport(), at + QPoint(0, 5));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at + QPoint(0, 5));
    Settle();
    EXPECT_EQ(codes, (std::vector<int>{C::Activity, C::LeftPressed, C::LeftDragBegun}));

    // Right button: eight pixels of slack.
    codes.clear();
    QTest::mousePress(grid->viewport(), Qt::RightButton, {}, Centre(2));
    QTest::mouseMove(grid->viewport(), Centre(2) + QPoint(8, 8));
    QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, Centre(2) + QPoint(8, 8));
    Settle();
    EXPECT_EQ(codes, (std::vector<int>{C::Activity, C::RightPressed, C::SelectionChanged, C::RightReleased}));

    codes.clear();
    grid->SetSelection(7);  // outside the items: ignored
    grid->SetSelection(-1);
    Settle();
    EXPECT_EQ(codes, std::vector<int>{C::SelectionChanged});
    EXPECT_THROW(grid->GetItemTitle(3), std::invalid_argument);
}

// While a button is held the window system sends the release to the widget holding the grab,
// wherever the pointer is: that widget passes it to the grid.
TEST_F(GridTest, AReleaseSentToTheGrabbingWidgetReachesTheGrid)
{
    Fill(3);
    grid->show();
    Settle();
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        codes.clear();
        QTest::mousePress(grid->viewport(), button, {}, Centre(1));
        QWidget* grabber = QWidget::mouseGrabber();
        ASSERT_NE(grabber, nullptr) << button;
        QTest::mouseRelease(grabber, button, {}, grabber->mapFrom(grid->viewport(), Centre(1)));
        Settle();
        EXPECT_EQ(codes.back(), button == Qt::LeftButton ? CTitledPicsWnd::LeftReleased : CTitledPicsWnd::RightReleased)
            << button;
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << button;
    }
}

// Titles break between words and numbers, never inside them, and run to at most three lines.
TEST(CTitledPicsWnd, TitlesBreakBetweenWordsIntoAtMostThreeLines)
{
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const auto width = [&](const char16_t* text) { return metrics.horizontalAdvance(QString::fromUtf16(text)); };
    const struct
    {
        const char16_t* title;
        int width;
        const char16_t* lines;
    } cases[] = {
        {u"Desk", 64, u"Desk"},
        {u"平机 W1200×D700", width(u"W1200×D700"), u"平机\r\nW1200×D700"},
        {u"平机 W1200×D700", width(u"平机 W1200×D700"), u"平机 W1200×D700"},
        {u"パーティション W900×H1600", width(u"パーティション"), u"パーティション\r\nW900×H1600"},
        {u"シュレッダー", width(u"シュレッダー"), u"シュレッダー"},
        {u"レーザープリンタ卓上", width(u"レーザープリンタ"), u"レーザープリンタ\r\n卓上"},
        {u"観葉植物 大", width(u"観葉植物"), u"観葉植物\r\n大"},
        // A word wider than a line breaks outside its numbers and sizes.
        {u"KF-D0820L-W1000×D700", width(u"KF-D0820L-W1000×D"), u"KF-D0820L-\r\nW1000×D700"},
        {u"No.1200-1500", width(u"No.1200-15"), u"No.1200-\r\n1500"},
        {u"1,200/2.5", width(u"1,200/2."), u"1,200/\r\n2.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CTitledPicsWnd::BreakTitle(QString::fromUtf16(c.title), metrics, c.width), QString::fromUtf16(c.lines))
            << QString::fromUtf16(c.title).toStdString();

    // More words than three lines hold: the third ends with an ellipsis.
    const int narrow = width(u"会議テーブル");
    const QStringList three =
        CTitledPicsWnd::BreakTitle(QStringLiteral("会議テーブル W1800×D900 ナチュラル 木目"), metrics, narrow)
            .split(QStringLiteral("\r\n"));
    ASSERT_EQ(three.size(), CTitledPicsWnd::kTitleLines);
    EXPECT_EQ(three[0], QStringLiteral("会議テーブル"));
    EXPECT_TRUE(three.back().endsWith(QChar(0x2026))) << three.back().toStdString();
    for (const QString& line : three)
        EXPECT_LE(metrics.horizontalAdvance(line), narrow) << line.toStdString();

    // The widest number or size of a title is the narrowest it can be laid out in.
    const struct
    {
        const char16_t* title;
        int width;
    } unbreakable[] = {
        {u"平机 W1000×D700 パネル脚", width(u"W1000×D700")},
        {u"幅1,200 奥行2.5", width(u"1,200")},
        {u"観葉植物 大", 0},
        {u"KF-D0820L", width(u"D0820")},
        {u"Desk1000x700", width(u"k1000x700")},
    };
    for (const auto& c : unbreakable)
        EXPECT_EQ(CTitledPicsWnd::UnbreakableWidth(QString::fromUtf16(c.title), metrics), c.width)
            << QString::fromUtf16(c.title).toStdString();

    // A word wider than a line is cut where it must be, and nothing is lost.
    const QString wide = QStringLiteral("両袖デスク幅1800奥行800");
    const QStringList cut = CTitledPicsWnd::BreakTitle(wide, metrics, 64).split(QStringLiteral("\r\n"));
    EXPECT_EQ(cut.join(QString()), wide);
    for (const QString& line : cut)
        EXPECT_LE(metrics.horizontalAdvance(line), 64) << line.toStdString();
}

// A dropped part link is fetched through the program and the owner told (code 9) once it is in
// the extraction folder; what is no part link, and every drop while drops are off, is refused.
TEST_F(GridTest, ADroppedPartLinkIsDownloadedAndTheOwnerTold)
{
    grid->m_acceptsDrops = true;
    auto drop = [&](const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(grid->viewport(), &enter);
        QDropEvent event(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(grid->viewport(), &event);
        Settle();
        return enter.isAccepted() && event.isAccepted();
    };
    auto stored = [&] {
        return std::count(codes.begin(), codes.end(), int(CTitledPicsWnd::DownloadStored));
    };
    const QString link = QStringLiteral("https://example.com/parts/desk.lzh");
    EXPECT_TRUE(drop({QUrl(link)}));
    EXPECT_EQ(services.downloads, QStringList{link});
    EXPECT_EQ(grid->GetDroppedUrl(), link);
    EXPECT_EQ(stored(), 1);

    // A failed download tells nothing.
    services.downloadAnswer = false;
    EXPECT_TRUE(drop({QUrl(QStringLiteral("http://example.com/chair.m3d"))}));
    EXPECT_EQ(stored(), 1);

    services.downloads.clear();
    EXPECT_FALSE(drop({QUrl(QStringLiteral("http://example.com/desk.zip"))}));
    EXPECT_FALSE(drop({QUrl::fromLocalFile(QStringLiteral("/tmp/desk.m3d"))}));
    grid->m_acceptsDrops = false;
    EXPECT_FALSE(drop({QUrl(link)}));
    EXPECT_TRUE(services.downloads.isEmpty());
}

TEST_F(GridTest, ThumbnailsAreDecodedOnceAndRereadOnlyWhenTheFileChanges)
{
    Fill(4);  // four items of one file
    grid->show();
    grid->viewport()->repaint();
    Settle();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(grid->IsItemLoaded(i));
    EXPECT_EQ(ThumbnailCache::Instance().DecodeCount(), 1);

    auto second = std::make_unique<CTitledPicsWnd>();
    second->Create(QRect(0, 0, 227, 300), nullptr, 1045);
    second->AddItem(QStringLiteral("again"), unsigned(-1), Part(), nullptr);
    second->show();
    second->viewport()->repaint();
    Settle();
    EXPECT_TRUE(second->IsItemLoaded(0));
    EXPECT_EQ(ThumbnailCache::Instance().DecodeCount(), 1);

    // A file without a picture gives an item without one, its title kept.
    const QString broken = data.filePath("broken.m3d");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BM\xff\xff\xff\x7f not a bitmap");
    file.close();
    second->AddItem(QStringLiteral("broken"), unsigned(-1), broken, nullptr);
    second->viewport()->repaint();
    Settle();
    EXPECT_TRUE(second->IsItemLoaded(1));
    EXPECT_TRUE(second->GetItemPicture(1).isNull());
    EXPECT_EQ(second->GetItemTitle(1), QStringLiteral("broken"));
}

TEST_F(CatalogueFolderTest, AFolderOfTwoThousandPartsFillsWithoutReadingItsFilesAndShowsItsFirstThumbnails)
{
    // The folder the palette shows first, which holds two sofas.
    const QString folder = data.filePath("parts/ソファ/応接/ソファ");
    const QString source = folder + "/Sofa1.m3d";
    for (int i = 0; i < 2000; ++i)
        ASSERT_TRUE(QFile::copy(source, folder + QStringLiteral("/Bulk%1.m3d").arg(i, 4, 10, QLatin1Char('0'))));
    auto* palette = Make<skPartPalette>(151, 5);
    ThumbnailCache::Instance().Clear();
    QElapsedTimer timer;
    timer.start();
    palette->FillPictures();
    const qint64 fillMs = timer.elapsed();
    CTitledPicsWnd& grid = *palette->GetGrid();
    ASSERT_EQ(grid.GetCount(), 2002);
    EXPECT_EQ(ThumbnailCache::Instance().DecodeCount(), 0) << "filling reads no part file";

    grid.viewport()->repaint();
    const qint64 paintMs = timer.elapsed() - fillMs;
    // The visible cells first: wait until they are all loaded.
    std::vector<int> visible;
    for (int i = 0; i < grid.GetCount(); ++i)
        if (grid.GetItemRect(i).intersects(grid.viewport()->rect()))
            visible.push_back(i);
    ASSERT_FALSE(visible.empty());
    auto allVisibleLoaded = [&] {
        QCoreApplication::processEvents();
        return std::all_of(visible.begin(), visible.end(), [&](int i) { return grid.IsItemLoaded(i); });
    };
    while (!allVisibleLoaded() && timer.elapsed() < 120000)
        QThread::msleep(2);
    const qint64 firstVisibleMs = timer.elapsed();
    EXPECT_TRUE(allVisibleLoaded());
    std::printf("2002 parts: fill %lld ms, first paint %lld ms, visible thumbnails (%zu) after %lld ms\n",
                static_cast<long long>(fillMs), static_cast<long long>(paintMs), visible.size(),
                static_cast<long long>(firstVisibleMs));
}

TEST(CTitleWnd, CaptionStylesDrawTheirLettering)
{
    enum Tone { Black, LightGrey, White };
    auto tones = [](int style) {
        CTitleWnd caption(nullptr, style, 14);
        caption.setText(QStringLiteral("天井作成"));
        caption.resize(200, 24);
        QImage image(caption.size(), QImage::Format_RGB32);
        image.fill(QColor(128, 128, 128));
        caption.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        std::set<Tone> seen;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                const int low = std::min({c.red(), c.green(), c.blue()}), high = std::max({c.red(), c.green(), c.blue()});
                if (high < 40)
                    seen.insert(Black);
                else if (low > 250)
                    seen.insert(White);
                else if (low > 190 && high - low < 8)
                    seen.insert(LightGrey);
            }
        return seen;
    };
    EXPECT_EQ(tones(0).count(White) + tones(0).count(Black), 2u) << "white lettering over a black shadow";
    const std::set<Tone> flat = tones(2), plain = tones(1);
    EXPECT_TRUE(flat.count(Black) && flat.count(LightGrey) && !flat.count(White)) << "black over light grey";
    EXPECT_TRUE(plain.count(Black) && !plain.count(White));
}

// The application answers the colour table: its four default colours come from the shipped
// samples at start-up, the sample reader and the document's colour use are the running
// program's, and the table is gone again after shut-down.

#include "StartupFixture.h"

#include "app/shell/AppColorTableHost.h"
#include "core/skColor.h"
#include "document/CCorbelDoc.h"
#include "document/CCorbelDocState.h"
#include "document/DefaultColors.h"

namespace {

using ColorTableTest = StartupTest;

TEST_F(ColorTableTest, StartUpFillsTheDefaultColoursFromTheirSamples)
{
    InstallProgram();
    auto app = std::make_unique<CCorbelApp>(Options(), &windows);
    ASSERT_EQ(app->InitInstance(), CCorbelApp::StartResult::Running);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();

    IColorTableHost* host = AppColorTable::Host();
    ASSERT_EQ(host, app->ColorTableHost());
    const skColorArray& table = *AppColorTable::Table();
    ASSERT_EQ(table.GetSize(), 4);
    for (int n = 1; n < 4; ++n) {
        const DefaultColors::Sample sample = DefaultColors::Default(n);
        EXPECT_EQ(table.GetAt(n)->GetName(), sample.name) << n;
        EXPECT_EQ(table.GetAt(n)->m_material, sample.material) << "the colour the 3D buttons show, entry " << n;
    }

    // The sample reader: a whole sample gives its record and name; anything else is refused.
    QString name;
    skMaterialRecord record{};
    const QString samplePath = host->GetColorFolder() + '/' + QString(DefaultColors::Default(2).file).replace('\\', '/');
    ASSERT_TRUE(host->ReadColorSampleFile(samplePath, name, record));
    EXPECT_EQ(name, DefaultColors::Default(2).name);
    EXPECT_EQ(record, DefaultColors::Default(2).material);
    QFile cut(m_dir.filePath("cut.cwc"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    QFile whole(samplePath);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    cut.write(whole.readAll().left(100));
    cut.close();
    EXPECT_FALSE(host->ReadColorSampleFile(cut.fileName(), name, record));

    // The document's colours are kept by the table's purge.
    skDataList* list = nullptr;
    std::array<std::int32_t, 9> defaults{};
    ASSERT_TRUE(host->GetDocumentColorUse(list, defaults));
    EXPECT_EQ(list, app->GetDocumentObject()->GetPrimitiveList());
    EXPECT_EQ(defaults[0], app->GetDocumentObject()->Defaults().m_WallSettings.leftColor);
    EXPECT_FALSE(host->HasView3D());

    app.reset();
    EXPECT_EQ(AppColorTable::Host(), nullptr);
}

} // namespace

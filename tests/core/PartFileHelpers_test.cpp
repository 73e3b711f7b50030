// A part model file's summary and the layer switch after a part file was unpacked.

#include "core/ExtractedPartLayer.h"
#include "core/ModelServices.h"
#include "core/PartFileHost.h"
#include "core/PartModelSummary.h"

#include "ModelTestDoubles.h"

#include "platform/m3d/CCWSDKApi.h"
#include "platform/m3d/M3dBitmap.h"
#include "platform/m3d/M3dBuilder.h"
#include "platform/text/CodePage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform::m3d;

namespace {

// Writes small part files into a temporary folder and checks what is read back from them and which
// layer they switch to. FakeHost registers itself in ModelServices as application and part file
// host, and the functions under test reach the folders, the model library and the layer calls
// through it. It logs the layer and tab calls in one list, so tests can check their order as well
// as their arguments. The registration is global: a test needs its host alive during the calls,
// and the host's destructor clears it for the next test.
class FakePalette : public IStepPalette
{
public:
    FakePalette(Kind kind, bool folderCombo = true) : kind(kind), folderCombo(folderCombo) {}
    Kind GetPaletteKind() const override { return kind; }
    bool IsFolderComboVisible() const override { return folderCombo; }
    Kind kind;
    bool folderCombo;
};

// The application with its part file host and an open document.
class FakeHost : public modeltest::TestApplication, public IPartFileHost
{
public:
    FakeHost()
    {
        // The base class holds only a pointer to the document; tests set it to null to play an
        // application with nothing open.
        document = &openDocument;
        ModelServices::SetApplication(this);
        ModelServices::SetPartFileHost(this);
    }
    ~FakeHost() override { ModelServices::Reset(); }

    QString GetTempWorkFolder() const override { return dir.filePath(QStringLiteral("work")); }
    CCWSDKApi& GetModelLibrary() override { return library; }
    QString GetExtractFolder() const override { return dir.filePath(QStringLiteral("extract")); }
    void EndExtractWait() override { ++waitsEnded; }
    bool SetCurrentLayer(int layer, bool clearSelection) override
    {
        // Logged before the result is returned, so a refused call shows up in the list too. The
        // flag prints as 0 or 1: layer 4 with clearing gives "layer 4 1".
        calls.push_back(QStringLiteral("layer %1 %2").arg(layer).arg(clearSelection));
        return layerSucceeds;
    }
    bool SelectLayerTab(int layer) override
    {
        calls.push_back(QStringLiteral("tab %1").arg(layer));
        return tabSucceeds;
    }
    IStepPalette* GetActiveStepPalette() override { return &stepPalette; }

    QTemporaryDir dir;
    CCWSDKApi library;
    modeltest::TestDocument openDocument;
    int waitsEnded = 0;
    bool layerSucceeds = true;
    bool tabSucceeds = true;
    QStringList calls;
    FakePalette stepPalette{IStepPalette::Kind::Other};
};

// A model file of one box from (10, 20, 0) to (130, 80, 72): width 120, plan depth 60, height 72.
QString writePartFile(const QString& path, const QByteArray& attribute, BlockMap blocks = {})
{
    M3dModel model;
    model.name = "cabinet";
    model.attribute = attribute;
    model.maker = platform::text::toAnsi(u"コルバス");
    addBox(model, "body", addNode(model, "cabinet", -1, {}), {10, 20, 0}, {130, 80, 72}, -1);
    // QFile does not create missing folders, and the extract folder does not exist in a fresh
    // temporary directory.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // An ASSERT macro returns without a value, which does not compile in a function that returns a
    // QString.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(writeModelFile(model, makeBmp(2, 2, std::vector<std::uint32_t>(4, 0xFF808080)), blocks));
    return path;
}

TEST(SplitAttributeFields, CutsByCharactersOfTheCodePage)
{
    const auto fields = [](const QString& text) {
        QStringList out;
        for (const QByteArray& f : SplitAttributeFields(platform::text::toAnsi(text)))
            out << platform::text::fromAnsi(f);
        return out;
    };
    // Text shorter than the first field leaves the other three empty, and the trailing blank is
    // dropped.
    EXPECT_EQ(fields(QStringLiteral("ten chars ")), QStringList({"ten chars", "", "", ""}));
    // 48 of these take 96 bytes in a double-byte code page. A cut after 48 bytes would leave 24
    // characters in the first field and push the rest into the second.
    const QString name48(48, u'机'); // double-byte characters count once
    EXPECT_EQ(fields(name48), QStringList({name48, "", "", ""}));
    // A negative width pads with blanks on the right, which gives the layout of the attribute: 48,
    // 48 and 16 characters, then the remainder from character 112 on. The padding must not show up
    // in the fields.
    const QString all = QStringLiteral("%1%2%3remarks  ")
                            .arg(QStringLiteral(u"事務机  "), -48)
                            .arg(QStringLiteral("D-1200"), -48)
                            .arg(QStringLiteral("12,000"), -16);
    EXPECT_EQ(fields(all), QStringList({QStringLiteral(u"事務机"), "D-1200", "12,000", "remarks"}));
}

TEST(ReadPartModelSummary, GivesSizesAttributeFieldsAndMaker)
{
    FakeHost host;
    const QByteArray attribute = platform::text::toAnsi(
        QStringLiteral("%1%2%3").arg(QStringLiteral(u"書庫"), -48).arg(QStringLiteral("C-12"), -48).arg(
            QStringLiteral("34,500"), -16) +
        QStringLiteral(u"鍵付き"));
    PartModelSummary summary;
    ASSERT_TRUE(ReadPartModelSummary(writePartFile(host.dir.filePath("a.m3d"), attribute), summary));
    EXPECT_DOUBLE_EQ(summary.width, 120);
    EXPECT_DOUBLE_EQ(summary.depth, 60);
    EXPECT_DOUBLE_EQ(summary.height, 72);
    EXPECT_EQ(summary.loadText, QStringLiteral("cabinet"));
    EXPECT_EQ(summary.maker, QStringLiteral(u"コルバス"));
    EXPECT_EQ(summary.fields,
              (std::array<QString, 4>{QStringLiteral(u"書庫"), "C-12", "34,500", QStringLiteral(u"鍵付き")}));
}

TEST(ReadPartModelSummary, WithoutAttributeTheSizesRemain)
{
    FakeHost host;
    PartModelSummary summary;
    // The attribute is empty, so a reader that merely skipped it would leave this text behind; the
    // fields must be cleared.
    summary.fields[0] = QStringLiteral("stale");
    ASSERT_TRUE(ReadPartModelSummary(writePartFile(host.dir.filePath("b.m3d"), {}), summary));
    EXPECT_DOUBLE_EQ(summary.height, 72);
    EXPECT_EQ(summary.fields, (std::array<QString, 4>{}));
}

TEST(ReadPartModelSummary, FilesThatCannotBeReadReportFailure)
{
    PartModelSummary summary;
    // Has to run before the host below is constructed, since that registers an application.
    EXPECT_FALSE(ReadPartModelSummary(QStringLiteral("/nonexistent.m3d"), summary)); // no application

    FakeHost host;
    EXPECT_FALSE(ReadPartModelSummary(host.dir.filePath("missing.m3d"), summary));
    // A thumbnail with nothing readable after it: sized, but the model does not load.
    QFile broken(host.dir.filePath("broken.m3d"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(makeBmp(2, 2, std::vector<std::uint32_t>(4, 0)) + QByteArray("not a model"));
    // Closing flushes the buffered bytes, which the read by file name needs to see.
    broken.close();
    EXPECT_FALSE(ReadPartModelSummary(broken.fileName(), summary));
}

TEST(SwitchLayerForExtractedPart, ADoorModelSwitchesToTheDoorLayer)
{
    FakeHost host;
    // The block named "door" is what sets this file apart from the chair in the next test, which
    // goes to layer 5 instead of 4. The upper-case extension must be found as well.
    writePartFile(host.GetExtractFolder() + QStringLiteral("/door.M3D"), {}, {{{-1, 102}, "door"}});
    FakePalette thumbnails(IStepPalette::Kind::Thumbnail), doors(IStepPalette::Kind::WindowPro2);

    int switched = 0;
    // The door palette already suits a door, so it comes back unchanged, and a null palette stays
    // null. Neither touches the switched flag.
    EXPECT_EQ(SwitchLayerForExtractedPart(&doors, switched), &doors);
    EXPECT_EQ(SwitchLayerForExtractedPart(nullptr, switched), nullptr);
    EXPECT_EQ(switched, 0);

    EXPECT_EQ(SwitchLayerForExtractedPart(&thumbnails, switched), &host.stepPalette);
    EXPECT_EQ(switched, 1);
    EXPECT_EQ(host.calls, QStringList({"layer 4 1", "tab 4"}));

    // A refused layer still gives the step's palette; no tab is selected.
    host.calls.clear();
    host.layerSucceeds = false;
    EXPECT_EQ(SwitchLayerForExtractedPart(&thumbnails, switched), &host.stepPalette);
    EXPECT_EQ(host.calls, QStringList({"layer 4 1"}));

    // Without a document the palette passed in comes back, yet switched is still set. It is zeroed
    // first because the calls above left it at 1.
    host.document = nullptr;
    switched = 0;
    EXPECT_EQ(SwitchLayerForExtractedPart(&thumbnails, switched), &thumbnails);
    EXPECT_EQ(switched, 1);
}

TEST(SwitchLayerForExtractedPart, APartSwitchesToFixturesFromTheDoorOrFixedFolderPalettes)
{
    FakeHost host;
    writePartFile(host.GetExtractFolder() + QStringLiteral("/chair.m3d"), {});
    // For a part, the kind alone does not decide: a thumbnail palette with a visible folder combo
    // is left alone, while one without it is switched like the door palette.
    FakePalette doors(IStepPalette::Kind::WindowPro2), fixedFolder(IStepPalette::Kind::Thumbnail, false),
        browsing(IStepPalette::Kind::Thumbnail, true), other(IStepPalette::Kind::Other);

    int switched = 0;
    EXPECT_EQ(SwitchLayerForExtractedPart(&browsing, switched), &browsing);
    EXPECT_EQ(SwitchLayerForExtractedPart(&other, switched), &other);
    EXPECT_EQ(SwitchLayerForExtractedPart(nullptr, switched), nullptr);
    EXPECT_EQ(switched, 0);
    EXPECT_TRUE(host.calls.isEmpty());

    for (FakePalette* palette : {&doors, &fixedFolder}) {
        host.calls.clear();
        switched = 0;
        EXPECT_EQ(SwitchLayerForExtractedPart(palette, switched), &host.stepPalette);
        EXPECT_EQ(switched, 1);
        EXPECT_EQ(host.calls, QStringList({"layer 5 1", "tab 5"}));
    }
    // Unlike a refused layer, which still gives the step's palette, a refused tab gives null.
    host.tabSucceeds = false;
    EXPECT_EQ(SwitchLayerForExtractedPart(&doors, switched), nullptr);
}

TEST(SwitchLayerForExtractedPart, NothingUnpackedEndsTheWait)
{
    FakeHost host;
    FakePalette doors(IStepPalette::Kind::WindowPro2);
    int switched = 0;
    // The extract folder does not exist yet, so no part file is found: the result is null and the
    // wait is ended once.
    EXPECT_EQ(SwitchLayerForExtractedPart(&doors, switched), nullptr);
    EXPECT_EQ(host.waitsEnded, 1);

    // An unreadable part file leaves the palette as it is.
    QDir().mkpath(host.GetExtractFolder());
    QFile bad(host.GetExtractFolder() + QStringLiteral("/bad.m3d"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("junk");
    bad.close();
    EXPECT_EQ(SwitchLayerForExtractedPart(&doors, switched), &doors);
    EXPECT_EQ(switched, 0);
}

} // namespace

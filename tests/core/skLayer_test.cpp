/*
 * Stores a layer in three ways and reads it back: as bare archived fields, as an archived object
 * with a schema number, and as numbered streams in a storage image. Each read goes into a freshly
 * built layer, so a field missing from the stored data shows up as its default. The expected bytes
 * fix the format from outside, which a round trip alone would not do. The document or image
 * version picks the form, so it has to be set before anything is written.
 */
#include "core/skLayer.h"

#include "ModelTestDoubles.h"

#include <gtest/gtest.h>

using namespace modeltest;

namespace {

// Visible and forced are the opposite of a new layer's 1 and 0, so a flag that is lost on the way
// shows in the comparison.
skLayer named(const QString& name, std::int32_t tab)
{
    skLayer layer;
    layer.m_name = name;
    layer.m_tab = tab;
    layer.m_visible = 0;
    layer.m_editable = 1;
    layer.m_forcedVisible = 1;
    return layer;
}

} // namespace

TEST(skLayer, DefaultsAndVisibility)
{
    skLayer layer;
    EXPECT_EQ(layer.m_tab, -1);
    EXPECT_TRUE(layer.m_name.isEmpty());
    struct Case { std::int32_t visible, forced; bool displayed; };
    // Either flag is enough to display the layer; only both at zero hide it.
    for (const Case& c : {Case{1, 0, true}, Case{0, 1, true}, Case{1, 1, true}, Case{0, 0, false}}) {
        layer.m_visible = c.visible;
        layer.m_forcedVisible = c.forced;
        EXPECT_EQ(layer.IsDisplayed(), c.displayed);
    }
}

TEST(skLayer, ArchiveForms)
{
    ModelFixture fixture;
    const skLayer layer = named(QStringLiteral("壁・柱"), 3);
    // Current format: tab, the name in its UTF-16 form, visible, editable.
    const QByteArray bytes = stored([&](CArchive& ar) { const_cast<skLayer&>(layer).Serialize(ar); });
    // The 03 after fffeff counts characters, not bytes: three characters take the six bytes that
    // follow, low byte first.
    EXPECT_EQ(bytes.toHex(), QByteArray("03000000fffeff03") + QByteArray("c158fb30f167") + "0000000001000000");
    skLayer loaded;
    EXPECT_TRUE(unarchived(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }));
    EXPECT_EQ(loaded.m_tab, 3);
    EXPECT_EQ(loaded.m_name, layer.m_name);
    EXPECT_EQ(loaded.m_visible, 0);
    EXPECT_EQ(loaded.m_forcedVisible, 0) << "not archived";

    // The oldest format has no tab, and archives of schema 21 or lower are read without it.
    fixture.document.selector = SaveFormatVersion18;
    // The document's selector decides what is written and the schema what is read, so both must be
    // set to the old form.
    platform::classlib::SchemaOverride schema21({RUNTIME_CLASS(skLayer)}, VERSIONABLE_SCHEMA | 21);
    const QByteArray old = stored([&](CArchive& ar) { ar.WriteObject(&layer); });
    std::unique_ptr<CObject> object;
    EXPECT_TRUE(unarchived(old, [&](CArchive& ar) { object.reset(ar.ReadObject(nullptr)); }));
    const auto& oldLayer = dynamic_cast<skLayer&>(*object);
    EXPECT_EQ(oldLayer.m_tab, -1);
    EXPECT_EQ(oldLayer.m_name, layer.m_name);
    EXPECT_EQ(oldLayer.m_editable, 1);

    // Must come last, since the stores above need the document. Without one, nothing is written,
    // not even the tab.
    fixture.CloseDocument();
    EXPECT_TRUE(stored([&](CArchive& ar) { const_cast<skLayer&>(layer).Serialize(ar); }).isEmpty());
}

TEST(skLayer, StorageStreamsByFormatVersion)
{
    struct Case { int version; QByteArray name; };
    // Version 103 counts three UTF-16 units, version 28 six bytes of Shift-JIS text.
    for (const Case& c : {Case{103, QByteArray::fromHex("03000000c158fb30f167")},
                          Case{28, QByteArray::fromHex("06000000" "95c78145928c")}}) {
        Image image(c.version);
        skLayer layer = named(QStringLiteral("壁・柱"), 6);
        EXPECT_TRUE(layer.LoadSaveOle(image.cs, true, 4));
        image.Reopen();
        EXPECT_EQ(image.Elements(), (QStringList{"Layer.4", "Layer2.4"}));
        // After the name come visible 0, editable 1 and forced 1; unlike the archive, the stream
        // keeps the forced flag.
        EXPECT_EQ(image.Stream(QStringLiteral("Layer.4")).toHex(),
                  (c.name + QByteArray::fromHex("000000000100000001000000")).toHex())
            << c.version;
        // The tab has a stream of its own, so it can be absent while the rest loads.
        EXPECT_EQ(image.Stream(QStringLiteral("Layer2.4")), QByteArray::fromHex("06000000"));

        skLayer loaded;
        EXPECT_TRUE(loaded.LoadSaveOle(image.cs, false, 4));
        EXPECT_EQ(loaded.m_name, layer.m_name);
        EXPECT_EQ(loaded.m_tab, 6);
        EXPECT_EQ(loaded.m_visible, 0);
        EXPECT_EQ(loaded.m_forcedVisible, 1);
    }
}

TEST(skLayer, MissingStreamsLeaveDefaults)
{
    Image image;
    skLayer layer = named(QStringLiteral("Floor"), 2);
    layer.LoadSaveOle(image.cs, true, 1);
    image.cs.m_current->DestroyElement(u"Layer2.1");
    image.Reopen();
    skLayer loaded;
    EXPECT_TRUE(loaded.LoadSaveOle(image.cs, false, 1));
    EXPECT_EQ(loaded.m_name, QStringLiteral("Floor"));
    EXPECT_EQ(loaded.m_tab, -1);

    // Loading answers true even when no stream has the number, so the result does not tell whether
    // the layer was there.
    skLayer absent;
    EXPECT_TRUE(absent.LoadSaveOle(image.cs, false, 9));
    EXPECT_TRUE(absent.m_name.isEmpty());
    EXPECT_EQ(absent.m_visible, 1);
    EXPECT_EQ(image.Elements(), (QStringList{"Layer.1"})) << "loading creates nothing";
}

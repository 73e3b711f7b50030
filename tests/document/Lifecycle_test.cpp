// The document's life cycle: what a new layout holds, the events the
// customizer plug-ins see, IDs after loading, layers and masters.
#include "DocumentFixture.h"

#include "core/ModelServices.h"
#include "core/PartFileHost.h"
#include "elements/polyline/skPolyline.h"
#include "platform/m3d/CCWSDKApi.h"

#include <QDir>
#include <QFileInfo>

using namespace doctest;

namespace {

class LayerTableHost : public RecordingHost
{
public:
    std::vector<LayerDefinition> GetLayerTable() const override
    {
        return {{0, QStringLiteral("下図"), false}, {5, QStringLiteral("家具"), false}, {9, QStringLiteral("隠し"), true}};
    }
    void RunStartWizard() override { ++wizards; }
    int wizards = 0;
};

// The main frame's layer tabs, as the document sees them.
class TabRecorder : public IPartFileHost
{
public:
    TabRecorder() { ModelServices::SetPartFileHost(this); }
    ~TabRecorder() override { ModelServices::SetPartFileHost(nullptr); }
    CCWSDKApi& GetModelLibrary() override { return library; }
    QString GetExtractFolder() const override { return {}; }
    void EndExtractWait() override {}
    bool SetCurrentLayer(int, bool) override { return true; }
    bool SelectLayerTab(int layer) override
    {
        tabs.push_back(layer);
        return true;
    }
    IStepPalette* GetActiveStepPalette() override { return nullptr; }
    CCWSDKApi library;
    std::vector<int> tabs;
};

class LifecycleTest : public DocumentTest
{
protected:
    LifecycleTest() { UseHost(layers); }
    LayerTableHost layers;
};

TEST_F(LifecycleTest, ANewLayoutHasItsLayersLayerFiveAndTheFirstIDTwo)
{
    CCorbelDoc fresh;
    application.document = &fresh;
    fresh.m_bRunStartWizard = false;
    ASSERT_TRUE(fresh.OnNewDocument());
    EXPECT_EQ(fresh.GetLayer(5)->m_name, QStringLiteral("家具"));
    EXPECT_EQ(fresh.GetLayer(9)->m_visible, 0) << "hidden by the layer table";
    EXPECT_EQ(fresh.GetLayer(0)->m_visible, 1);
    EXPECT_EQ(fresh.GetLayer(14), nullptr);
    EXPECT_EQ(fresh.GetCurrentLayer(), 5);
    EXPECT_EQ(fresh.GetIDCreator().Next(), 2u);
    EXPECT_EQ(layers.wizards, 0);
    // New: events 20 then 21; marking modified raises 25 every time, clearing it nothing.
    EXPECT_EQ(layers.events, (std::vector<int>{20, 21}));
    layers.events.clear();
    fresh.SetModifiedFlag(true);
    fresh.SetModifiedFlag(true);
    fresh.SetModifiedFlag(false);
    EXPECT_EQ(layers.events, (std::vector<int>{25, 25}));
    fresh.m_bRunStartWizard = true;
    fresh.OnNewDocument();
    EXPECT_EQ(layers.wizards, 1);
    application.document = document.get();
}

TEST_F(LifecycleTest, OpeningGivesObjectsWithoutIDsConsecutiveNewOnesAndEditsLayerFiveAndSix)
{
    auto* a = new skPolyline(5, 0, 2, 0, std::vector<skPoint>{{0, 0}, {1, 1}});
    auto* b = new skPolyline(5, 0, 2, 0, std::vector<skPoint>{{0, 0}, {2, 2}});
    auto* c = new skPolyline(5, 0, 2, 0, std::vector<skPoint>{{0, 0}, {3, 3}});
    add(a);
    add(b);
    add(c);
    a->SetID(0);
    b->SetID(40);
    c->SetID(0);
    list().ReindexObject(a);
    list().ReindexObject(b);
    list().ReindexObject(c);
    const QString target = path(QStringLiteral("ids.q3d"));
    ASSERT_TRUE(document->DoSave(target, true));
    layers.events.clear();
    document->SetCurrentLayer(0, true);
    TabRecorder frame;
    ASSERT_TRUE(document->OnOpenDocument(target));
    // The opened layout's current layer is the tab shown: input acts on the layer the user sees.
    EXPECT_EQ(document->GetCurrentLayer(), 5);
    EXPECT_EQ(frame.tabs, std::vector<int>{5});
    const std::vector<skPrimitive*> objects = list().GetAliveMembers();
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0]->m_id.GetValue(), 42u);
    EXPECT_EQ(objects[1]->m_id.GetValue(), 40u);
    EXPECT_EQ(objects[2]->m_id.GetValue(), 43u);
    EXPECT_EQ(list().FindByID(42, 0), objects[0]);
    for (int layer = 0; layer <= 12; ++layer)
        EXPECT_EQ(document->GetLayer(layer)->m_editable, layer == 5 || layer == 6 ? 1 : 0) << layer;
    // Open: 20 (reset), 28 (the file), 22 (opened, with its path).
    EXPECT_EQ(layers.events, (std::vector<int>{20, 28, 22}));
}

TEST_F(LifecycleTest, LeavingTheFrameLayerEndsFrameEditing)
{
    layers.frameEditing = true;
    document->MarkCurrentLayer(1);
    ASSERT_TRUE(document->SetCurrentLayer(3, true));
    EXPECT_FALSE(layers.frameEditing);
    EXPECT_EQ(document->GetCurrentLayer(), 3);
    EXPECT_FALSE(document->SetCurrentLayer(14, true));
    EXPECT_EQ(document->GetCurrentLayer(), 3);
    document->ResetLayers();
    EXPECT_EQ(document->GetCurrentLayer(), 0);
    EXPECT_EQ(document->GetLayer(0)->m_editable, 1);
    EXPECT_EQ(document->GetLayer(6)->m_editable, 0);
}

// What the previous edition's copy (command 33193) tells: the plug-ins hear of the save
// with the copy's folder before the file is written, and the folder becomes the data folder.
class CopyHost : public RecordingHost
{
public:
    bool PromptSaveFileName(QString& path, const QString&, bool&) override
    {
        path = target;
        return true;
    }
    void SetLayoutDataFolder(const QString& folder) override { dataFolder = folder; }
    void RaiseEvent(tagCUSTOMEVENT& record, int eventNumber) override
    {
        if (eventNumber == 23)
            saveEvents.append(CustomEvent::GetText(record.Text1) + (QFileInfo::exists(target) ? " after" : " before"));
    }
    QString target;
    QString dataFolder;
    QStringList saveEvents;
};

TEST_F(LifecycleTest, TheOldFormatCopyTellsItsFolderBeforeItIsWritten)
{
    CopyHost copy;
    UseHost(copy);
    copy.target = path(QStringLiteral("copy.q3d"));
    ASSERT_TRUE(document->OnFileSaveOldFormat());
    EXPECT_EQ(copy.saveEvents, QStringList{files.path() + " before"});
    EXPECT_EQ(copy.dataFolder, files.path());
    EXPECT_TRUE(QFileInfo::exists(copy.target));
    // Save and Save As raise no such event.
    copy.target = path(QStringLiteral("plain.q3d"));
    ASSERT_TRUE(document->OnFileSaveAs());
    EXPECT_EQ(copy.saveEvents.size(), 1);
    UseHost(layers);
}

// Save As proposes: a new layout "無題" in the documents folder, a titled one its title up to
// the first blank or mark, a sample layout its own name in the documents folder, any other
// layout its own file.
class ProposalHost : public RecordingHost
{
public:
    bool PromptSaveFileName(QString& path, const QString&, bool&) override
    {
        proposed = path;
        return false;
    }
    QString GetDocumentsFolder() const override { return documents; }
    QString GetSampleFolder() const override { return sample; }
    QString proposed, documents, sample;
};

TEST_F(LifecycleTest, SaveAsProposesANameTheUserCanKeep)
{
    ProposalHost proposals;
    proposals.documents = path(QStringLiteral("文書"));
    proposals.sample = path(QStringLiteral("data/sample"));
    UseHost(proposals);
    document->SetTitle(QString());
    EXPECT_FALSE(document->OnFileSaveAs());
    EXPECT_EQ(proposals.proposed, proposals.documents + QStringLiteral("/無題.Q3D"));
    document->SetTitle(QStringLiteral("会議室 #2"));
    EXPECT_FALSE(document->OnFileSaveAs());
    EXPECT_EQ(proposals.proposed, QStringLiteral("会議室.Q3D"));

    ASSERT_TRUE(QDir().mkpath(proposals.sample));
    ASSERT_TRUE(document->DoSave(path(QStringLiteral("data/sample/サンプル.q3d")), true));
    EXPECT_FALSE(document->OnFileSaveAs());
    EXPECT_EQ(proposals.proposed, proposals.documents + QStringLiteral("/サンプル.Q3D"));
    ASSERT_TRUE(document->DoSave(path(QStringLiteral("own.q3d")), true));
    EXPECT_FALSE(document->OnFileSaveAs());
    EXPECT_EQ(proposals.proposed, path(QStringLiteral("own.q3d")));
    UseHost(layers);
}

} // namespace

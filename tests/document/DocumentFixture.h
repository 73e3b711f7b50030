// What the document tests share: a document installed as the application's
// open document, a private registry, a recording host, scratch folders, and
// the objects of a layout compared by their archived bytes.
#pragma once

#include "core/ModelServices.h"
#include "core/persist/CCompoundStorage.h"
#include "core/skPrimitive.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/DocumentHost.h"
#include "document/DocumentMessages.h"
#include "platform/classlib/MemArchive.h"
#include "platform/classlib/SchemaOverride.h"
#include "platform/registry/RegistryStore.h"
#include "platform/storage/MemoryBlock.h"
#include "platform/ui/MessageBox.h"
#include "core/plugin/CustomEvents.h"
#include "parts/sheets/PartSheetContext.h"
#include "support/WindowLayerApplication.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace doctest {

class RecordingHost : public IDocumentHost, public IDocumentViews
{
public:
    void ShowMessage(const QString& text, MessageIcon) override { messages.append(text); }
    void RaiseEvent(tagCUSTOMEVENT& record, int eventNumber) override
    {
        events.push_back(eventNumber);
        if (eventNumber == 27 && takeOverTempFile)
            record.Result = 1;
    }
    bool ConfirmReplaceDamaged(const QString&) override
    {
        ++damagedQuestions;
        return replaceDamaged;
    }
    bool IsFrameEditing() const override { return frameEditing; }
    void SetFrameEditing(bool on) override { frameEditing = on; }
    void SetStatusText(const QString& text) override { statusTexts << text; }
    bool IsOwnWindowActive() const override { return ownWindowActive; }
    bool GetFirstViewTransform(ViewTransform& view) const override
    {
        if (firstView)
            view = *firstView;
        return firstView.has_value();
    }
    void SetFirstViewTransform(const ViewTransform& view) override { viewsSet.push_back(view); }
    void ZoomToPaper() override { ++paperZooms; }
    void ShowHelpPage(const QString& page, QWidget*) override { helpPages << page; }
    void FitDrawingArea(double width, double height, double left, double bottom) override
    {
        fittedAreas.push_back({left, bottom, left + width, bottom + height});
    }
    void RedrawViews() override { ++redraws; }
    void RefreshBars(bool) override { ++barRefreshes; }
    void PostMainWindowCommand(unsigned id) override { posted.push_back(id); }
    void CompletePartSheetContext(PartSheetContext& context) override
    {
        if (completePartSheet)
            completePartSheet(context);
    }

    QStringList messages;
    std::vector<int> events;
    bool takeOverTempFile = false;
    bool replaceDamaged = true;
    int damagedQuestions = 0;
    bool frameEditing = false;
    QStringList statusTexts;
    bool ownWindowActive = false;
    // The plan view's transform the saves write (none: no view), and each one the document set.
    std::optional<ViewTransform> firstView;
    std::vector<ViewTransform> viewsSet;
    int paperZooms = 0;
    QStringList helpPages;
    std::vector<skRect> fittedAreas;
    int redraws = 0;
    int barRefreshes = 0;
    // The commands posted to the main window.
    std::vector<unsigned> posted;
    // The program's share of the part sheets' context (none: the document's alone).
    std::function<void(PartSheetContext&)> completePartSheet;
};

// Installs the recording host as the document's host and its plan views.
inline void UseHost(RecordingHost& host)
{
    DocumentHost::Set(&host);
    DocumentHost::SetViews(&host);
}

class DocumentApplication : public WindowLayerApplication
{
public:
    IModelDocument* GetDocument() const override { return document; }
    int GetHandleHalfSize() const override { return 3; }
    double GetRotationStepAngle() const override { return 15.0; }
    IModelDocument* document = nullptr;
};

class DocumentTest : public ::testing::Test
{
protected:
    DocumentTest()
    {
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        platform::registry::setMachineDataFolder(machine.path());
        UseHost(host);
        DocumentMessages::Clear();
        // Boxes that the model shows on its own are recorded, never shown.
        previousBoxes = platform::ui::setMessageBoxHandler([this](const platform::ui::MessageBoxRequest& request) {
            boxes.append(request.text);
            return int(platform::ui::IDOK);
        });
        document = std::make_unique<CCorbelDoc>();
        application.document = document.get();
        ModelServices::SetApplication(&application);
        document->m_bRunStartWizard = false;
        document->OnNewDocument();
        host.events.clear();
    }
    ~DocumentTest() override
    {
        document.reset();
        ModelServices::Reset();
        ModelState::Reset();
        DocumentHost::Set(nullptr);
        DocumentHost::SetViews(nullptr);
        platform::ui::setMessageBoxHandler(previousBoxes);
        platform::classlib::ResetSchemas();
    }

    QString path(const QString& name) const { return QDir(files.path()).filePath(name); }
    skPrimitiveList& list() { return *document->GetPrimitiveList(); }
    void add(skPrimitive* object) { list().AddTail(object); }

    // Every live object of the list as its archived bytes, in list order.
    static std::vector<QByteArray> objectBytes(const skPrimitiveList& objects)
    {
        std::vector<QByteArray> out;
        for (skPrimitive* object : objects.GetAliveMembers())
            out.push_back(StoreToBytes([&](CArchive& ar) { ar.WriteObject(object); }));
        return out;
    }
    // Two lists hold equal objects: the index and offset of the first difference otherwise.
    static void ExpectSameObjects(const skPrimitiveList& actual, const skPrimitiveList& expected, const char* what)
    {
        ExpectSameBytes(objectBytes(actual), objectBytes(expected), what);
    }
    // Objects as archived bytes, one by one: the index and offset of the first difference.
    static void ExpectSameBytes(const std::vector<QByteArray>& a, const std::vector<QByteArray>& b, const char* what)
    {
        ASSERT_EQ(a.size(), b.size()) << what;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i] == b[i])
                continue;
            qsizetype at = 0;
            while (at < a[i].size() && at < b[i].size() && a[i][at] == b[i][at])
                ++at;
            ADD_FAILURE() << what << ": object " << i << " (" << b[i].mid(6, 12).toStdString() << ") differs at byte "
                          << at << " of " << b[i].size() << ": " << a[i].mid(at, 16).toHex().toStdString() << " against "
                          << b[i].mid(at, 16).toHex().toStdString();
        }
    }
    // Writes into a fresh compound image of the current version and reads the image back.
    template <typename Write, typename Read>
    static void ThroughCompoundImage(Write write, Read read)
    {
        auto block = platform::storage::MemoryBlock::allocate(0);
        {
            CCompoundStorage writer;
            ASSERT_TRUE(writer.CreateOnHGlobal(block));
            writer.m_version = CCorbelDoc::kCurrentVersion;
            write(writer);
            writer.Close();
        }
        CCompoundStorage reader;
        ASSERT_TRUE(reader.OpenOnHGlobal(block));
        reader.m_version = CCorbelDoc::kCurrentVersion;
        read(reader);
    }
    // The files of the scratch folder.
    QStringList folderEntries() const { return QDir(files.path()).entryList(QDir::Files | QDir::Hidden); }
    static QByteArray fileBytes(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void WriteFile(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QStringList boxes;
    platform::ui::MessageBoxHandler previousBoxes;
    QTemporaryDir config;
    QTemporaryDir machine;
    QTemporaryDir files;
    RecordingHost host;
    DocumentApplication application;
    std::unique_ptr<CCorbelDoc> document;
};

} // namespace doctest

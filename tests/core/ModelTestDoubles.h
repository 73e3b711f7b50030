// Doubles of the services the model root reaches (document, application,
// customizer host, 3D engine, XML writer) and two small drawing classes for
// tests: a point with a position and a shape stored under a class word. Their run-time records are
// defined once per program, in the object library model_test_doubles (ModelTestDoubles.cpp), which
// every test executable including this header links.
#pragma once

#include "core/persist/CCompoundStorage.h"
#include "core/persist/ClassWords.h"
#include "core/ModelServices.h"
#include "core/skLayer.h"
#include "core/skPrimitive.h"
#include "core/skPrimitiveIDCreator.h"
#include "core/skPrimitiveList.h"
#include "platform/classlib/Archive.h"
#include "support/ArchiveBytes.h"
#include "support/WindowLayerApplication.h"
#include "platform/classlib/SchemaOverride.h"
#include "platform/storage/MemoryBlock.h"
#include "platform/storage/Stream.h"

#include <QHash>
#include <QList>

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace modeltest {

class TestDocument : public IModelDocument
{
public:
    TestDocument()
    {
        for (auto& layer : layers)
            layer = std::make_unique<skLayer>();
    }
    skLayer* GetLayer(int index) const override
    {
        return index >= 0 && index < int(layers.size()) ? layers[std::size_t(index)].get() : nullptr;
    }
    bool IsCategoryVisible(std::int32_t displayKey) const override
    {
        return hiddenKeys.find(displayKey) == hiddenKeys.end();
    }
    std::int32_t GetSaveFormatSelector() const override { return selector; }
    void SetSaveFormatSelector(std::int32_t value) override { selector = value; }
    skPrimitiveIDCreator& GetIDCreator() override { return ids; }
    std::int32_t GetCurrentLayer() const override { return currentLayer; }
    void RefreshViews() override { ++refreshes; }
    skPrimitiveList* GetPrimitiveList() const override { return list; }
    void SetModifiedFlag() override { ++modified; }

    std::array<std::unique_ptr<skLayer>, skLayer::kLayerCount> layers;
    std::map<std::int32_t, bool> hiddenKeys;
    std::int32_t selector = SaveFormatCurrent;
    skPrimitiveIDCreator ids;
    std::int32_t currentLayer = 0;
    int refreshes = 0;
    int modified = 0;
    skPrimitiveList* list = nullptr;
};

class TestApplication : public WindowLayerApplication
{
public:
    IModelDocument* GetDocument() const override { return document; }
    int GetHandleHalfSize() const override { return handleHalfSize; }
    double GetRotationStepAngle() const override { return rotationStep; }
    void RefreshBars() override { ++barRefreshes; }

    IModelDocument* document = nullptr;
    int handleHalfSize = 3;
    double rotationStep = 15.0;
    int barRefreshes = 0;
};

class TestPluginHost : public IPluginHost
{
public:
    void RaiseArrangeParts(std::uint64_t objectId) override { arranged.push_back(objectId); }
    void RaisePartEvent(int eventNumber, std::uint64_t) override { partEvents.push_back(eventNumber); }

    std::vector<std::uint64_t> arranged;
    std::vector<int> partEvents;
};

// Records every call; "engine:" lines in call order.
class TestEngine : public IModelEngine
{
public:
    void DeleteObject(std::int32_t handle) override { calls.push_back(QStringLiteral("delete %1").arg(handle)); }
    std::int32_t GetSubstituteObject() override
    {
        calls.push_back(QStringLiteral("substitute"));
        return substitute;
    }
    void RemoveObjectLights(std::int32_t handle, bool recurse) override
    {
        calls.push_back(QStringLiteral("lights %1 %2").arg(handle).arg(recurse ? 1 : 0));
    }

    QStringList calls;
    std::int32_t substitute = -1;
};

class TestXmlElement : public IXmlElement
{
public:
    explicit TestXmlElement(QString elementName) : name(std::move(elementName)) {}
    QString name;
    QList<std::pair<QString, QString>> attributes;
    QList<std::shared_ptr<TestXmlElement>> children;
};

class TestXmlWriter : public IXmlWriter
{
public:
    XmlElementPtr AddChild(const XmlElementPtr& parent, const QString& name) override
    {
        auto child = std::make_shared<TestXmlElement>(name);
        if (auto* element = dynamic_cast<TestXmlElement*>(parent.get()))
            element->children.push_back(child);
        return child;
    }
    void SetNodeAttribute(const XmlElementPtr& element, const QString& name, const QString& value) override
    {
        auto& attributes = dynamic_cast<TestXmlElement&>(*element).attributes;
        for (auto& attribute : attributes) {
            if (attribute.first == name) {
                attribute.second = value;
                return;
            }
        }
        attributes.push_back({name, value});
    }
};

// A point object (as the part files keep pick points): a position stored
// after the base part.
class TestPoint : public skPrimitive
{
    TESSARO_DECLARE_SERIAL(TestPoint)
public:
    TestPoint() = default;
    TestPoint(double x, double y) : position(x, y) {}
    TestPoint(const TestPoint&) = default;

    skPrimitive* Clone() const override { return new TestPoint(*this); }
    void Serialize(CArchive& ar) override
    {
        skPrimitive::Serialize(ar);
        if (ar.IsStoring())
            ar << position.x << position.y;
        else
            ar >> position.x >> position.y;
    }

    skPoint position;
};

// A drawing object stored under the class word "Polyline": its storage
// "Polyline" holds the base part and a stream with one value of its own.
class TestShape : public skPrimitive
{
    TESSARO_DECLARE_SERIAL(TestShape)
public:
    static inline std::atomic<int> liveCount = 0; // shapes are read on several threads

    TestShape() { ++liveCount; }
    TestShape(std::int32_t layer, std::int32_t value) : skPrimitive(layer, 0), value(value) { ++liveCount; }
    TestShape(const TestShape& other) : skPrimitive(other), value(other.value) { ++liveCount; }
    ~TestShape() override { --liveCount; }

    skPrimitive* Clone() const override { return new TestShape(*this); }
    void Serialize(CArchive& ar) override
    {
        skPrimitive::Serialize(ar);
        if (ar.IsStoring())
            ar << value;
        else
            ar >> value;
    }
    bool LoadSaveOle(CCompoundStorage& storage, bool save, int index) override
    {
        const QString name = index == -1 ? QStringLiteral("Polyline") : QStringLiteral("Polyline.%1").arg(index);
        if (!EnterStorage(storage, name, save))
            return true;
        skPrimitive::LoadSaveOle(storage, save, index);
        bool ok = save;
        if (const auto stream = OpenStream(storage, name, save))
            ok = save ? stream->WriteInt32(value) : stream->ReadInt32(value);
        CommitAndLeave(storage);
        // A shape without its value is refused, as a damaged entry.
        return ok || save;
    }

    std::int32_t value = 0;
};

// Installs the doubles for one test and puts every process-wide thing back
// afterwards; the class word "Polyline" makes the test shape.
class ModelFixture
{
public:
    ModelFixture()
    {
        application.document = &document;
        ModelServices::SetApplication(&application);
        ModelServices::SetPluginHost(&host);
        ModelServices::SetEngine(&engine);
    }
    ~ModelFixture()
    {
        ModelServices::Reset();
        ModelState::Reset();
        platform::classlib::ResetSchemas();
    }
    ModelFixture(const ModelFixture&) = delete;
    ModelFixture& operator=(const ModelFixture&) = delete;

    // Without an open document.
    void CloseDocument() { application.document = nullptr; }

    TestDocument document;
    TestApplication application;
    TestPluginHost host;
    TestEngine engine;
    ClassWords::ScopedRegistration shapeWord{u"Polyline", []() -> skData* { return new TestShape; }};
};


// A compound-storage image in memory, as the document makes one.
struct Image
{
    std::shared_ptr<platform::storage::MemoryBlock> block = platform::storage::MemoryBlock::allocate(0);
    CCompoundStorage cs;

    explicit Image(int version = 103)
    {
        cs.CreateOnHGlobal(block);
        cs.m_version = version;
    }
    // Reopens the written image for reading.
    void Reopen()
    {
        cs.Close();
        const int version = cs.m_version;
        cs.OpenOnHGlobal(block);
        cs.m_version = version;
    }
    // The whole image once written out.
    QByteArray Bytes()
    {
        cs.Close();
        return block->bytes();
    }
    // The bytes of a stream of the current storage, or "<missing>".
    QByteArray Stream(const QString& name)
    {
        const auto stream = skData::OpenStream(cs, name, false);
        QByteArray bytes("<missing>");
        if (stream)
            stream->ReadBytes(stream->Size(), bytes);
        return bytes;
    }
    // The names of the current storage's elements, storages marked with "/".
    QStringList Elements() const
    {
        QStringList names;
        for (const auto& element : cs.m_current->EnumElements())
            names << element.name + (element.isStorage ? QStringLiteral("/") : QString());
        names.sort();
        return names;
    }
};

} // namespace modeltest

// The document and application that the benchmarks install: fourteen shown
// layers, an ID counter and every service at its default.
#pragma once

#include "core/ModelServices.h"
#include "core/skLayer.h"
#include "core/skPrimitiveIDCreator.h"

#include <array>
#include <memory>

namespace benchmodel {

// Stands in for the running application so that model code can be timed without one. BenchModel
// owns a document and an application, points the application at the document and registers it with
// ModelServices, from where model code reaches the fourteen layers and the ID counter. Most
// answers are fixed values.
class BenchDocument : public IModelDocument
{
public:
    BenchDocument()
    {
        for (auto& layer : layers)
            layer = std::make_unique<skLayer>();
    }
    // Numbers outside 0 to 13 give null.
    skLayer* GetLayer(int i) const override { return i >= 0 && i < 14 ? layers[std::size_t(i)].get() : nullptr; }
    bool IsCategoryVisible(std::int32_t) const override { return true; }
    std::int32_t GetSaveFormatSelector() const override { return SaveFormatCurrent; }
    skPrimitiveIDCreator& GetIDCreator() override { return ids; }
    std::int32_t GetCurrentLayer() const override { return 4; }
    void RefreshViews() override {}
    std::array<std::unique_ptr<skLayer>, 14> layers;
    skPrimitiveIDCreator ids;
};

class BenchApplication : public IModelApplication
{
public:
    IModelDocument* GetDocument() const override { return document; }
    int GetHandleHalfSize() const override { return 3; }
    double GetRotationStepAngle() const override { return 15.0; }
    IModelDocument* document = nullptr;
};

// Installs both for as long as it lives.
struct BenchModel
{
    BenchDocument document;
    BenchApplication application;
    BenchModel()
    {
        application.document = &document;
        ModelServices::SetApplication(&application);
    }
    // Runs before the members are destroyed, so ModelServices lets go of the application while it
    // still exists.
    ~BenchModel() { ModelServices::Reset(); }
    // The application holds a pointer to this object's own document, which a copy would share.
    BenchModel(const BenchModel&) = delete;
    BenchModel& operator=(const BenchModel&) = delete;
};

} // namespace benchmodel

// The fuzz targets' layout: one empty document of a GUI application on the offscreen platform
// (texts are measured while objects come in), message boxes answered, made at the first input.
#pragma once

#include "core/ModelServices.h"
#include "document/CCorbelDoc.h"
#include "platform/ui/MessageBox.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <memory>

namespace fuzzsupport {

class FuzzApplication : public IModelApplication
{
public:
    IModelDocument* GetDocument() const override { return document; }
    int GetHandleHalfSize() const override { return 3; }
    double GetRotationStepAngle() const override { return 15.0; }
    IModelDocument* document = nullptr;
};

inline CCorbelDoc& FuzzDocument()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    [[maybe_unused]] static const bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    static QTemporaryDir config;
    static FuzzApplication application;
    static std::unique_ptr<CCorbelDoc> document = [] {
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        platform::ui::setMessageBoxHandler([](const platform::ui::MessageBoxRequest&) { return int(platform::ui::IDOK); });
        ModelServices::SetApplication(&application);
        auto made = std::make_unique<CCorbelDoc>();
        made->m_bRunStartWizard = false;
        application.document = made.get();
        made->OnNewDocument();
        return made;
    }();
    return *document;
}

} // namespace fuzzsupport

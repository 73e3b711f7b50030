#pragma once
// The layout that the readers' fuzz targets read into: one headless document for the whole run,
// with the program's fittings catalogue installed (TESSARO_FUZZ_PROGRAM_FOLDER names the shipped
// data), so that old door records are matched against it, and what follows them reached, as the
// program reads them. Message boxes are answered at once, never shown.
#include "core/ModelServices.h"
#include "document/CCorbelDoc.h"
#include "elements/door/IDoorDocument.h"
#include "elements/door/skDoorMasterArray.h"
#include "platform/ui/MessageBox.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <memory>

namespace fuzzsupport {

class FuzzApplication : public IModelApplication, public IDoorApplication
{
public:
    IModelDocument* GetDocument() const override { return document; }
    int GetHandleHalfSize() const override { return 3; }
    double GetRotationStepAngle() const override { return 15.0; }
    QString GetProgramFolder() const override { return QStringLiteral(TESSARO_FUZZ_PROGRAM_FOLDER); }
    const skDoorMasterArray& GetFittingCatalogue() const override { return fittings; }
    IModelDocument* document = nullptr;
    skDoorMasterArray fittings;
};

inline CCorbelDoc& FuzzDocument()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    // Texts are measured while objects come in, which needs the font database of a GUI application.
    [[maybe_unused]] static const bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    static QTemporaryDir config;
    static FuzzApplication application;
    static std::unique_ptr<CCorbelDoc> document = [] {
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        platform::ui::setMessageBoxHandler([](const platform::ui::MessageBoxRequest&) { return int(platform::ui::IDOK); });
        ModelServices::SetApplication(&application);
        application.fittings.LoadFittingFile();
        auto made = std::make_unique<CCorbelDoc>();
        made->m_bRunStartWizard = false;
        return made;
    }();
    application.document = document.get();
    ModelServices::SetApplication(&application);
    return *document;
}

// The same document begun as a new layout, for the targets that read into an open one.
inline CCorbelDoc& NewFuzzLayout()
{
    [[maybe_unused]] static const bool begun = (FuzzDocument().OnNewDocument(), true);
    return FuzzDocument();
}

} // namespace fuzzsupport

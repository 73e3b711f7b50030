// The CBS reader on arbitrary bytes: every input is read into a layout, never a crash, a hang or
// an allocation beyond what the input holds. The program's fittings catalogue is installed, so
// that version-1 door tables are matched against it as the program does.
#include "core/ModelServices.h"
#include "document/CCorbelDoc.h"
#include "document/DocumentHost.h"
#include "elements/door/IDoorDocument.h"
#include "elements/door/skDoorMasterArray.h"
#include "exchange/cbs/skCbsFile.h"
#include "platform/ui/MessageBox.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

class FuzzApplication : public IModelApplication, public IDoorApplication
{
public:
    IModelDocument* GetDocument() const override { return document; }
    int GetHandleHalfSize() const override { return 3; }
    double GetRotationStepAngle() const override { return 15.0; }
    // The folder of the shipped data files (cbfit.dat).
    QString GetProgramFolder() const override { return QStringLiteral(TESSARO_FUZZ_PROGRAM_FOLDER); }
    const skDoorMasterArray& GetFittingCatalogue() const override { return fittings; }
    IModelDocument* document = nullptr;
    skDoorMasterArray fittings;
};

CCorbelDoc& fuzzDocument()
{
    static QTemporaryDir config;
    static FuzzApplication application;
    static std::unique_ptr<CCorbelDoc> document = [] {
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        // Boxes the model shows while reading are answered at once, never shown.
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    CCorbelDoc& document = fuzzDocument();
    document.InitDocument();
    skCbsFile reader(&document);
    reader.ReadBytes(*document.GetPrimitiveList(), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}

// The group part file reader on arbitrary bytes: every input is loaded or refused, never a
// crash, a hang or an allocation beyond the input; a refused input leaves the layout as it was.
#include "core/ModelServices.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/GroupPartFile.h"
#include "platform/ui/MessageBox.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

class FuzzApplication : public IModelApplication
{
public:
    IModelDocument* GetDocument() const override { return document; }
    int GetHandleHalfSize() const override { return 3; }
    double GetRotationStepAngle() const override { return 15.0; }
    IModelDocument* document = nullptr;
};

CCorbelDoc& fuzzDocument()
{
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    // Texts are measured while objects come in, which needs the font database of a GUI application.
    [[maybe_unused]] static const bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    CCorbelDoc& document = fuzzDocument();
    const qsizetype before = document.GetPrimitiveList()->GetCount();
    const GroupPartFile::LoadResult result = GroupPartFile::Load(
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), document, skPoint{1000.0, 2000.0});
    if (result.outcome != GroupPartFile::Outcome::Loaded) {
        if (document.GetPrimitiveList()->GetCount() != before)
            std::abort(); // a refused file changed the layout
    } else {
        document.OnNewDocument(); // the next input starts from an empty layout again
    }
    return 0;
}

/*
 * Keeps the library's shared state in one object reached through theApp(): the message caption and
 * a slot for each sibling. InitInstance fills the slots from the registry scan, and message boxes
 * and texts draw on the library's own resources.
 */
#include "appselect/QuaysideApp.h"

#include "appselect/QuaysideStrings.h"
#include "appselect/SiblingScan.h"
#include "platform/resource/ResData.h"
#include "platform/resource/ResourceLibrary.h"
#include "platform/ui/LibraryResources.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>

const ResData *QuaysideResourceData();

namespace quayside {

void CQuaysideApp::InitInstance()
{
    // Only a null caption gets the default; one that is empty but not null survives a repeated
    // call.
    if (m_caption.isNull())
        m_caption = QuaysideString(IDS_DEFAULT_CAPTION);
    for (int type : {Mosaix, MosaixTrial}) {
        const ExchangeEntry best = FindBestExchangeEntry(ExchangeKey(type));
        m_slots[type] = {best.program.isEmpty() ? 0 : 1, best.path, best.program};
    }
    const ExchangeEntry flyer = FindFlyerProduct();
    m_slots[Flyleaf] = {flyer.program.isEmpty() ? 0 : 1, flyer.path, flyer.program};
}

int CQuaysideApp::Message(const QString &text, unsigned type) const
{
    return platform::ui::ShowMessageBox(QApplication::activeWindow(), text, m_caption, type);
}

CQuaysideApp &theApp()
{
    // Built on the first call, so the object is ready even for code that runs while the library is
    // loading.
    static CQuaysideApp app;
    return app;
}

const platform::ui::ResourceSource &QuaysideResources()
{
    // The library has to be created before the resources object, which is constructed from it.
    static const auto library = platform::resource::ResourceLibrary::fromData(*QuaysideResourceData(),
                                                                              QStringLiteral("libQuayside.so"));
    static const platform::ui::LibraryResources resources(*library);
    return resources;
}

QString QuaysideString(unsigned id)
{
    return QuaysideResources().string(id);
}

} // namespace quayside

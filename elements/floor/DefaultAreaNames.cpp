/*
 * Supplies the texts that new floors and zones are named with. The two base texts are loaded from
 * the string resources into one static record, on the first request if InitDefaultAreaNames has
 * not run before. The application's own floor word goes ahead of the loaded one, and numbered
 * floor names add the document's counter to whichever was chosen.
 */
#include "elements/floor/DefaultAreaNames.h"

#include "core/ModelServices.h"
#include "elements/floor/IFloorDocument.h"
#include "platform/ui/Strings.h"

namespace {

constexpr unsigned kFloorNameString = 38043;
constexpr unsigned kZoneNameString = 1020;

struct AreaNames
{
    bool loaded = false;
    QString floor;
    QString zone;
};

AreaNames& areaNames()
{
    static AreaNames names;
    return names;
}

const AreaNames& loadedNames()
{
    // A program that did not run the start-up step still gets the texts.
    if (!areaNames().loaded)
        InitDefaultAreaNames();
    return areaNames();
}

} // namespace

void InitDefaultAreaNames()
{
    AreaNames& names = areaNames();
    names.floor = platform::ui::LoadString(kFloorNameString);
    names.zone = platform::ui::LoadString(kZoneNameString);
    names.loaded = true;
}

QString GetDefaultFloorName()
{
    // Asked again at each call and not cached, so a changed setting shows in the next name.
    if (const auto* application = dynamic_cast<const IFloorApplication*>(ModelServices::Application())) {
        const QString text = application->GetFloorDispString();
        if (!text.isEmpty())
            return text;
    }
    return loadedNames().floor;
}

QString GetDefaultZoneName() { return loadedNames().zone; }

QString NextDefaultFloorName()
{
    // A counter of 3 gives the base text followed by "3" and leaves 4 in the document. Calling
    // this uses up a number, even if the caller drops the name.
    auto* document = dynamic_cast<IFloorDocument*>(ModelServices::Document());
    const std::int32_t counter = document ? document->GetFloorNameCounter() : 1;
    if (document)
        document->SetFloorNameCounter(counter + 1);
    return GetDefaultFloorName() + QString::number(counter);
}

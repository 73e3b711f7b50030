/*
 * Reads four service values from the current user's converter key, each with a built-in default.
 * Nothing is cached, so a changed setting counts from the next call.
 */
#include "converter/app/ServiceValues.h"

#include "converter/service/RegistryHelper.h"
#include "converter/service/ServiceSettings.h"

namespace {

// A missing key is no error: has_value() tells the reader whether there is a key to read, and the
// fallback goes along with it.
QString converterSetting(const char* name, const char* fallback)
{
    const auto key = platform::registry::Key::open(platform::registry::Hive::CurrentUser, kConverterKey);
    return RegistryHelper().ReadString(key, QString::fromLatin1(name), QString::fromLatin1(fallback), 1024,
                                       key.has_value());
}

}  // namespace

QString ViewerLinkScheme()
{
    return converterSetting("ViewerScheme", "aerieviewer");
}

QString ViewerStoreAddress()
{
    return converterSetting("ViewerStoreAddress", "https://apps.apple.com/app/aerie-viewer");
}

QString MobileInformationPage()
{
    return converterSetting("MobileInformationPage", "https://aerie.korvath.example/m/");
}

QString ViewerExplanationPage()
{
    return converterSetting("ViewerExplanationPage", "https://aerie.korvath.example/viewer/");
}

#include "converter/app/PasswordStoreNotice.h"

#include "converter/service/CredentialStore.h"
#include "converter/service/RegistryHelper.h"
#include "converter/service/ServiceSettings.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"

#include <QDir>

namespace {

constexpr unsigned kFileStoreNotice = 156;
const QString kFileStoreToldValue = QStringLiteral("PasswordFileStoreTold");

}  // namespace

void TellPasswordFileStoreOnce(bool fileStoreUsed)
{
    using platform::registry::Hive;
    using platform::registry::Key;
    if (!fileStoreUsed)
        return;
    RegistryHelper helper;
    const auto opened = Key::open(Hive::CurrentUser, kConverterKey);
    if (helper.ReadDword(opened, kFileStoreToldValue, 0, opened.has_value()) != 0)
        return;
    const auto key = Key::create(Hive::CurrentUser, kConverterKey);
    helper.WriteDword(key, kFileStoreToldValue, 1, key.has_value());
    AfxMessageBox(platform::ui::LoadString(kFileStoreNotice).arg(QDir::toNativeSeparators(credentials::FallbackFile())),
                  platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
}

// The service's per-user settings: the converter's own key and the host application's keys.
#include "converter/service/CredentialStore.h"
#include "converter/service/Credentials.h"
#include "converter/service/QuilletApp.h"
#include "converter/service/RegistryHelper.h"
#include "converter/service/ServiceSettings.h"
#include "platform/text/CodePage.h"

using platform::registry::Hive;
using platform::registry::Key;

namespace {

// Used for reading: when the key does not open, the optional stays empty and RegistryHelper hands
// back the caller's default.
RegistryHelper::Key openConverter()
{
    return Key::open(Hive::CurrentUser, kConverterKey);
}

// Used for writing. If the key cannot be created, has_value() is false and the helper skips the
// write; the callers here drop its result, so such a failure goes unreported.
RegistryHelper::Key createConverter()
{
    return Key::create(Hive::CurrentUser, kConverterKey);
}

}  // namespace

QString CQuilletApp::ReadNickname() const
{
    RegistryHelper helper;
    // The host application's key is a fallback for the key as a whole, not for the value: once the
    // converter's key exists, a missing NICKNAME there reads as empty. The limit of 260 counts the
    // end byte, so 259 bytes of text fit.
    RegistryHelper::Key key = openConverter();
    if (!key)
        key = Key::open(Hive::CurrentUser, registryKey + QStringLiteral("\\DAE"));
    return helper.ReadString(key, QStringLiteral("NICKNAME"), QString(), 260, key.has_value());
}

void CQuilletApp::WriteNickname(const QString& name) const
{
    const auto key = createConverter();
    RegistryHelper().WriteString(key, QStringLiteral("NICKNAME"), name, key.has_value());
}

QString CQuilletApp::ReadAccessCode() const
{
    const auto key = openConverter();
    return RegistryHelper().ReadString(key, QStringLiteral("ACCESS_CODE"), QString(), 260, key.has_value());
}

void CQuilletApp::WriteAccessCode(const QString& code) const
{
    const auto key = createConverter();
    RegistryHelper().WriteString(key, QStringLiteral("ACCESS_CODE"), code, key.has_value());
}

int CQuilletApp::ReadUseArea() const
{
    const auto key = openConverter();
    return int(RegistryHelper().ReadDword(key, QStringLiteral("UseArea"), 0, key.has_value()));
}

int CQuilletApp::ReadFreeAreaAllowance() const
{
    const auto key = openConverter();
    return int(RegistryHelper().ReadDword(key, kFreeAreaItemsValue, 10, key.has_value()));
}

void CQuilletApp::WriteUseArea(int area) const
{
    const auto key = createConverter();
    RegistryHelper().WriteDword(key, QStringLiteral("UseArea"), quint32(area), key.has_value());
}

// Mail and remember are set on each call, whereas password keeps the caller's text unless remember
// is nonzero and a stored password is found.
void CQuilletApp::ReadLoginSettings(int& remember, QString& mail, QString& password) const
{
    RegistryHelper helper;
    const auto key = openConverter();
    mail = helper.ReadString(key, QStringLiteral("MailAddress"), QString(), 256, key.has_value());
    remember = int(helper.ReadDword(key, QStringLiteral("RememberPassword"), 0, key.has_value()));
    if (remember == 0)
        return;
    // A password scrambled by an older version moves into the credential store once.
    const QByteArray old =
        platform::text::toAnsi(helper.ReadString(key, QStringLiteral("Password"), QString(), 256, key.has_value()));
    // The old value is blanked after both unscrambling and storing have succeeded. If either fails
    // it stays in the registry, and the next call tries the move again.
    if (!old.isEmpty()) {
        QByteArray clear;
        if (UnscrambleCredential(&clear, 256, &old, nullptr) == 0 &&
            credentials::StorePassword(mail, platform::text::fromAnsi(clear)))
            helper.WriteString(createConverter(), QStringLiteral("Password"), QString(), true);
    }
    // Looked up by the mail address read above, so this also picks up a password that was moved a
    // moment ago.
    if (const auto stored = credentials::LoadPassword(mail))
        password = *stored;
}

bool CQuilletApp::WriteLoginSettings(int remember, const QString& mail, const QString& password) const
{
    RegistryHelper helper;
    const auto key = createConverter();
    helper.WriteString(key, QStringLiteral("MailAddress"), mail, key.has_value());
    helper.WriteDword(key, QStringLiteral("RememberPassword"), quint32(remember), key.has_value());
    // The old-style value is blanked on each save, whatever remember says. If it stayed, the next
    // ReadLoginSettings would store it over the newer password.
    helper.WriteString(key, QStringLiteral("Password"), QString(), key.has_value());
    if (remember == 0) {
        credentials::ClearPassword(mail);
        return false;
    }
    // Starts as Keyring, so the result is true just when StorePassword reports the file store
    // through this variable.
    credentials::Backend used = credentials::Backend::Keyring;
    credentials::StorePassword(mail, password, &used);
    return used == credentials::Backend::File;
}

int CQuilletApp::ReadShowExplanation() const
{
    // This flag lives under the host application's key, not the converter's, and
    // WriteShowExplanation uses the same path. Without a stored value the default is 1.
    const auto key = Key::open(Hive::CurrentUser, registryKey + QStringLiteral("\\DAE"));
    return int(RegistryHelper().ReadDword(key, QStringLiteral("SHOW_EXPLANATION"), 1, key.has_value()));
}

void CQuilletApp::WriteShowExplanation(int show) const
{
    const auto key = Key::create(Hive::CurrentUser, registryKey + QStringLiteral("\\DAE"));
    RegistryHelper().WriteDword(key, QStringLiteral("SHOW_EXPLANATION"), quint32(show), key.has_value());
}

QString CQuilletApp::ReadInstallPath() const
{
    // A machine-wide value, unlike the per-user settings above; empty when the key or value is
    // missing or the text is too long.
    const auto key = Key::open(Hive::LocalMachine, registryKey + QStringLiteral("\\Updater"));
    return RegistryHelper().ReadString(key, QStringLiteral("InstallPath"), QString(), 260, key.has_value());
}

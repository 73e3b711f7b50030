// Where a remembered sign-in password is kept: the desktop keyring (Secret Service, through
// libsecret), or, where no keyring answers, a file in the user's configuration folder that
// only the user can read. Nothing is kept in the settings themselves.
#pragma once

#include <QString>

#include <optional>

namespace credentials {

enum class Backend { Keyring, File };

// The password stored for the mail address, if any.
std::optional<QString> LoadPassword(const QString& mail);
// True when stored; `used` tells which store took it.
bool StorePassword(const QString& mail, const QString& password, Backend* used = nullptr);
void ClearPassword(const QString& mail);
// The file of the fallback store.
QString FallbackFile();
// Tests and the dialogs may keep the keyring out (no session bus, or a user's choice).
void SetKeyringAllowed(bool allowed);

}  // namespace credentials

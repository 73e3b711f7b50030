/*
 * Keeps one password per mail address, in the keyring where it answers and otherwise in a JSON
 * object keyed by address. Storing tries the keyring first and falls back to the file; loading
 * first moves file entries into the keyring and then asks it. A password leaves the file only
 * after the keyring has taken it, so a move that stops halfway loses nothing.
 */
#include "converter/service/CredentialStore.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include <atomic>

// libsecret's headers use "signals" as a name, which Qt defines.
#undef signals
#include <libsecret/secret.h>

namespace credentials {

namespace {

// Read at each use, so a change takes effect with the next call; atomic, so another thread may set
// it.
std::atomic<bool> g_keyringAllowed{true};

const SecretSchema* schema()
{
    // The attribute names must match those passed to store, lookup and clear. With
    // SECRET_SCHEMA_NONE the schema name is part of the match too, so renaming it would hide
    // passwords already stored. The null name ends the list.
    static const SecretSchema s = {"com.korvath.Quillet.SignIn",
                                   SECRET_SCHEMA_NONE,
                                   {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                    {"mail", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                    {nullptr, SecretSchemaAttributeType(0)}},
                                   0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &s;
}

bool keyringAvailable()
{
    // An unset or empty bus address counts as no keyring, and libsecret is then not called.
    return g_keyringAllowed.load() && !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
}

QJsonObject readFallback()
{
    QFile file(FallbackFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

bool writeFallback(const QJsonObject& all)
{
    QDir().mkpath(QFileInfo(FallbackFile()).absolutePath());
    // QSaveFile writes a temporary file and puts it in place on commit, so a failed write leaves
    // the old entries intact.
    QSaveFile file(FallbackFile());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Narrowed before the passwords are written, so the temporary file does not hold them under
    // wider permissions.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(all).toJson());
    return file.commit() && QFile::setPermissions(FallbackFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace

void SetKeyringAllowed(bool allowed)
{
    g_keyringAllowed.store(allowed);
}

QString FallbackFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/korvath/quillet/credentials.json");
}

namespace {

// Takes the address's clear-text copy out of the fallback file; the file goes with its last entry.
void dropFromFallback(const QString& mail)
{
    if (!QFile::exists(FallbackFile()))
        return;
    QJsonObject all = readFallback();
    // An address that is not listed causes no rewrite.
    if (!all.contains(mail))
        return;
    all.remove(mail);
    if (all.isEmpty())
        QFile::remove(FallbackFile());
    else
        writeFallback(all);
}

bool storeInKeyring(const QString& mail, const QString& password)
{
    GError* error = nullptr;
    // The toUtf8 temporaries live until the end of this statement, which keeps the pointers valid
    // during the call. Storing the same service and mail again replaces the password.
    const bool stored = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, "Quillet sign-in",
                                                   password.toUtf8().constData(), nullptr, &error, "service",
                                                   "aerie", "mail", mail.toUtf8().constData(), nullptr);
    if (error)
        g_error_free(error);
    return stored;
}

// Passwords kept in the clear-text file while no keyring answered go into the keyring once it
// does; each leaves the file as soon as the keyring holds it. A keyring that refuses one keeps
// the rest in the file for the next time.
void moveFallbackToKeyring()
{
    if (!QFile::exists(FallbackFile()))
        return;
    // The loop runs over a snapshot, because dropFromFallback rereads and rewrites the file in
    // each round.
    const QJsonObject all = readFallback();
    for (auto entry = all.begin(); entry != all.end(); ++entry) {
        if (!entry.value().isString())
            continue;
        if (!storeInKeyring(entry.key(), entry.value().toString()))
            return;
        dropFromFallback(entry.key());
    }
}

}  // namespace

std::optional<QString> LoadPassword(const QString& mail)
{
    if (keyringAvailable()) {
        // Moved before the lookup, so this same call can find a password saved while the keyring
        // was away.
        moveFallbackToKeyring();
        GError* error = nullptr;
        gchar* found = secret_password_lookup_sync(schema(), nullptr, &error, "service", "aerie", "mail",
                                                   mail.toUtf8().constData(), nullptr);
        if (!error && found) {
            // Copied first, since secret_password_free wipes and releases the buffer.
            const QString password = QString::fromUtf8(found);
            secret_password_free(found);
            return password;
        }
        // An error means the keyring gave no answer, so control goes on to the file.
        if (error)
            g_error_free(error);
        else
            return std::nullopt;  // the keyring answered: nothing stored
    }
    const QJsonObject all = readFallback();
    if (!all.contains(mail))
        return std::nullopt;
    return all.value(mail).toString();
}

bool StorePassword(const QString& mail, const QString& password, Backend* used)
{
    if (keyringAvailable() && storeInKeyring(mail, password)) {
        // The keyring holds the secret now: no clear-text copy stays behind.
        dropFromFallback(mail);
        if (used)
            *used = Backend::Keyring;
        return true;
    }
    // The other addresses are read back first, because writeFallback replaces the whole file.
    QJsonObject all = readFallback();
    all.insert(mail, password);
    if (used)
        *used = Backend::File;
    return writeFallback(all);
}

void ClearPassword(const QString& mail)
{
    if (keyringAvailable()) {
        GError* error = nullptr;
        secret_password_clear_sync(schema(), nullptr, &error, "service", "aerie", "mail", mail.toUtf8().constData(),
                                   nullptr);
        // The error is only released: the file copy is dropped whether or not the keyring call
        // worked.
        if (error)
            g_error_free(error);
    }
    dropFromFallback(mail);
}

}  // namespace credentials

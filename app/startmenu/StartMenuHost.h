// What the start menu needs of the running program: its folders, plug-ins, its name, the two
// switches of the settings, the resource library's locale, and opening a web link.
#pragma once

#include <QString>

class ICustomEventSink;

class IStartMenuHost
{
public:
    virtual ~IStartMenuHost() = default;
    virtual QString GetProgramFolder() const = 0;
    // The common data folder the program runs with (its default when no settings name one).
    virtual QString GetCommonDataFolder() const = 0;
    virtual ICustomEventSink* GetCustomizer() const { return nullptr; }
    virtual bool IsInternetEnabled() const { return true; }    // EnableInternet
    virtual bool HasUserService() const { return true; }       // ExistUserService
    virtual int GetLocaleId() const { return 1041; }
    // The name the program shows for itself (its title bar's): an edition's plug-in may give its own.
    virtual QString GetAppName() const { return {}; }
    // The last component of the application's registry path (the news panel's product key).
    virtual QString GetProductKeyName() const { return QStringLiteral("Tessaro"); }
    // Opens the web page a link file (.url) names, or says why not; false when no page was shown.
    virtual bool OpenWebPage(const QString& linkFile) { (void)linkFile; return false; }
};

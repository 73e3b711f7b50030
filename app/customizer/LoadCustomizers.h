// Loads the customizer plug-ins of the program's own Customizer folder into the host, in name
// order, and raises OnLoadCustomizer once they are all registered.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class CustomizerHost;

struct CustomizerLoadResult
{
    QStringList loaded;   // full paths, in load order
    QStringList skipped;  // one line per file or folder not loaded, with the reason
};

// Only "<programFolder>/Customizer/*.so" is searched. A folder or file that users other than its
// owner (or an owner other than this user or root) can write is refused, so no one else can plant
// code in the program. A library that fails to load, or whose exported IsCustomizerReady answers
// 0 (it could not start, say without a host API), is logged and skipped.
CustomizerLoadResult LoadCustomizers(CustomizerHost& host, const QString& programFolder,
                                     const std::function<void(const QString&)>& log);

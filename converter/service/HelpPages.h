// The converter's help pages beside the program, opened in the browser that is registered for
// ".htm" pages, else handed to the desktop with their section; and small path helpers.
#pragma once

#include <QString>

// The page and section of a help topic as a file address below the folder (empty page: the
// folder itself).
QString HelpAddress(const QString& programFolder, int topic);
// Opens the topic's page; the program's folder by default. OpenWithBrowser's result.
int ShowHelp(int topic, const QString& programFolder = QString());
// A ShellOpenResult: 0 started, 1 no association, 2 no open or read command, 7 the browser or
// the desktop's opener did not start.
int OpenWithBrowser(const QString& address, const QString& extension);
// The folder of the running program, without a trailing separator.
QString GetModuleDirectory();
// The text after the last "." anywhere in the path; empty without one.
QString GetFileExtension(const QString& path);
// The part after the last separator; without `keepExtension` the path's extension and its
// dot are cut from its end.
QString GetFileTitleText(const QString& path, bool keepExtension);

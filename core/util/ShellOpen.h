// Opening documents with the program associated with their type, and starting
// the mail program with a message to the product's feedback address.
//
// A command registered in the registry's classes ("Software\Classes", the
// user's key before the machine's) is used first: the extension's key names
// a class ("CurVer" may name a newer one), whose "shell\open\command" (or else
// "shell\read\command") is the program and its arguments. Without such a key
// the desktop opens the document by its type.
#pragma once

#include <QString>

// Results of the openers.
enum ShellOpenResult : int {
    ShellOpenStarted = 0,
    ShellOpenNoClass = 1,     // the extension names no class or type
    ShellOpenNoCommand = 2,   // the class has neither an open nor a read command; no mail program
    ShellOpenStartFailed = 7, // the program did not start
};

// The product's feedback address that the mail program is started with.
extern const char16_t kFeedbackAddress[];

// extension with its dot (".txt").
int ShellOpenByExtension(const QString& path, const QString& extension);

// Open a text file, a web page (a file or an address) or a PDF file; on
// failure a message says why and the result is false.
bool OpenTextFile(const QString& path);
bool OpenHtmlFile(const QString& path);
bool OpenPdfFile(const QString& path);

// The address an Internet shortcut file (a .url file's [InternetShortcut] URL) names; empty when
// the file is missing or names no web address (only http and https are taken).
QString WebPageAddress(const QString& linkFile);
// Opens the web page of a shortcut file in the browser; when no page is set there or the page
// cannot be shown, a message says so and the result is false.
bool OpenWebPageLink(const QString& linkFile);

// A new message to the feedback address in the mail program; the caller shows
// its own messages.
int LaunchMailProgram();

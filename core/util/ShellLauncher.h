// Starting other programs: a program with an argument list (never one command
// string), or a document or address handed to the desktop, which opens it
// with the program associated with its type. Tests install recorders in place
// of the real starters.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace ShellLauncher {

using ProgramStarter = std::function<bool(const QString& program, const QStringList& arguments)>;
using UrlOpener = std::function<bool(const QUrl& url)>;

// Starts the program without waiting for it; false when it could not be started.
bool StartProgram(const QString& program, const QStringList& arguments);
// Hands the address (a file:// address for a document) to the desktop.
bool OpenUrl(const QUrl& url);

// An empty function restores the real one.
void SetProgramStarter(ProgramStarter starter);
void SetUrlOpener(UrlOpener opener);
void Reset();

} // namespace ShellLauncher

// The program and its arguments for a registered command and a document: the
// command is cut at "-nohome"; a quoted "%1" or a bare %1 stands for the
// document, and what follows the placeholder is dropped (text right before a
// bare %1 joins the document in one argument); without a placeholder the
// document is the last argument. Empty when the command names no program.
QStringList CommandArguments(const QString& command, const QString& document);

// Starts the command with the document: 0 when it started, 7 when it did not.
int LaunchCommandWithFile(const QString& command, const QString& document);

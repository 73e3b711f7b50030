/*
 * Turns string numbers and failures into message texts and passes them to the installed host,
 * after noting each text as the last message. It also holds the pointers to the host, the plan
 * views and the 3D window. While a pointer is null, its accessor hands out a default object, so
 * callers need no null check.
 */
#include "document/DocumentMessages.h"

#include "document/DocumentHost.h"
#include "platform/classlib/Exceptions.h"
#include "platform/paths/FileErrorReason.h"
#include "platform/ui/Strings.h"

#include <cerrno>
#include <new>

namespace {

// These are set by the caller and not deleted here, so an installed object must live until another
// one, or null, takes its place.
IDocumentHost* g_host = nullptr;
IDocumentViews* g_views = nullptr;
IDocument3DWindow* g_window3D = nullptr;
QString g_last;

void show(const QString& text, IDocumentHost::MessageIcon icon)
{
    // Stored before the host runs, so Last() already answers with this text while a message box is
    // open.
    g_last = text;
    DocumentHost::Get().ShowMessage(text, icon);
}

} // namespace

IDocumentHost& DocumentHost::Get()
{
    static IDocumentHost headless;
    return g_host ? *g_host : headless;
}

void DocumentHost::Set(IDocumentHost* host) { g_host = host; }

IDocumentViews& DocumentHost::Views()
{
    static IDocumentViews withoutViews;
    return g_views ? *g_views : withoutViews;
}

void DocumentHost::SetViews(IDocumentViews* views) { g_views = views; }

IDocument3DWindow& DocumentHost::Window3D()
{
    static IDocument3DWindow closed;
    return g_window3D ? *g_window3D : closed;
}

void DocumentHost::SetWindow3D(IDocument3DWindow* window) { g_window3D = window; }

QString DocumentMessages::Text(unsigned id, const QString& argument)
{
    QString text = platform::ui::LoadString(id);
    // Without the resources (a test) the number stands in, followed by what would fill it.
    if (text.isEmpty())
        text = QStringLiteral("#") + QString::number(id) + QStringLiteral(" %s %1");
    // Every %s takes the argument, while %1 stays for the caller: without resources, number 46020
    // with the argument a gives "#46020 a %1".
    return text.replace(QLatin1String("%s"), argument);
}

void DocumentMessages::Report(unsigned id, const QString& argument)
{
    show(Text(id, argument), IDocumentHost::MessageIcon::Exclamation);
}

void DocumentMessages::ReportText(const QString& text) { show(text, IDocumentHost::MessageIcon::Exclamation); }

void DocumentMessages::ReportCannotCreate(const QString& path, const QString& reason)
{
    const QString text = Text(CannotCreateFile, path);
    ReportText(reason.isEmpty() ? text : text + u'\n' + reason);
}

void DocumentMessages::Inform(unsigned id, const QString& argument)
{
    show(Text(id, argument), IDocumentHost::MessageIcon::None);
}

QString DocumentMessages::Last() { return g_last; }

void DocumentMessages::Clear() { g_last.clear(); }

QString DocumentMessages::FailureReason(const std::exception& error)
{
    if (const auto* file = dynamic_cast<const CFileException*>(&error)) {
        switch (file->m_cause) {
        case CFileException::diskFull: return platform::paths::FileErrorReason(ENOSPC);
        case CFileException::accessDenied: return platform::paths::FileErrorReason(EACCES);
        case CFileException::hardIO:
        case CFileException::badSeek: return platform::paths::FileErrorReason(EIO);
        case CFileException::fileNotFound: return platform::paths::FileErrorReason(ENOENT);
        // Causes without an errno value of their own here go in as 0.
        default: return platform::paths::FileErrorReason(0);
        }
    }
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return platform::paths::FileErrorReason(ENOMEM);
    // Neither a file failure nor a lack of memory: the general text, string 46054.
    return Text(ReasonArchive);
}

#include "planview/commands/DropClassifier.h"

#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <iterator>

namespace DropClassifier {

namespace {

// The first line of a text, without its end.
QString firstLine(const QString& text) { return text.section(u'\n', 0, 0).section(u'\r', 0, 0).trimmed(); }

// The link a browser offers, when it offers one: its own shortcut format (narrow text ended by a
// zero), Mozilla's (UTF-16: the address, a line break, the title), or the first web address of
// the URI list.
bool offeredLink(const QMimeData& data, QString& link)
{
    if (data.hasFormat(QStringLiteral("UniformResourceLocator"))) {
        link = QString::fromLocal8Bit(data.data(QStringLiteral("UniformResourceLocator")).split('\0').value(0)).trimmed();
        return true;
    }
    if (data.hasFormat(QStringLiteral("text/x-moz-url"))) {
        const QByteArray bytes = data.data(QStringLiteral("text/x-moz-url"));
        link = firstLine(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2));
        return true;
    }
    for (const QUrl& url : data.urls())
        if (url.scheme() == u"http" || url.scheme() == u"https") {
            link = url.toString(QUrl::FullyEncoded);
            return true;
        }
    return false;
}

} // namespace

bool IsDownloadUrl(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != u"http" && url.scheme() != u"https"))
        return false;
    static constexpr QStringView kEndings[] = {u".exe", u".lzh", u".m3d"};
    const QString path = url.path();
    return std::any_of(std::begin(kEndings), std::end(kEndings),
                       [&](QStringView ending) { return path.endsWith(ending, Qt::CaseInsensitive); });
}

bool IsPartFileName(const QString& path) { return path.endsWith(QStringLiteral(".m3d"), Qt::CaseInsensitive); }

DropData Classify(const QMimeData& data)
{
    DropData drop;
    if (QString link; offeredLink(data, link)) {
        if (IsDownloadUrl(link)) {
            drop.kind = DropKind::Link;
            drop.link = link;
        }
        return drop;
    }
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            drop.files << url.toLocalFile();
    if (std::any_of(drop.files.begin(), drop.files.end(), IsPartFileName))
        drop.kind = DropKind::PartFiles;
    else
        drop.files.clear();
    return drop;
}

} // namespace DropClassifier

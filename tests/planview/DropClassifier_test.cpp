// What the drop targets make of a drop: browser links in each of their formats, part links
// accepted in any case over http and https, other links refusing the drop (files are then not
// looked at), and file lists with at least one part model file.
#include "planview/commands/DropClassifier.h"

#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using DropClassifier::DropKind;

TEST(DropClassifier, PartLinks)
{
    // Acceptance needs an http or https scheme and a path ending in m3d, lzh or exe, in any case.
    // A query after the path does not count, but chair.m3d.html fails because its last extension
    // is html.
    const struct { const char* address; bool accepted; } cases[] = {
        {"http://example.com/parts/chair.m3d", true},
        {"HTTP://EXAMPLE.COM/PARTS/CHAIR.M3D", true},
        {"https://example.com/parts/desk.lzh", true},
        {"http://example.com/parts/set.EXE", true},
        {"http://example.com/parts/chair.m3d?from=list", true},
        {"http://example.com/parts/chair.zip", false},
        {"http://example.com/chair.m3d.html", false},
        {"ftp://example.com/chair.m3d", false},
        {"file:///home/user/chair.m3d", false},
        {"chair.m3d", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DropClassifier::IsDownloadUrl(QString::fromLatin1(c.address)), c.accepted) << c.address;
}

TEST(DropClassifier, EachBrowserFormatGivesTheLink)
{
    const QString link = QStringLiteral("https://example.com/parts/chair.m3d");
    QMimeData shortcut;
    // The link in this format ends at the zero byte, so the junk behind it must not reach the
    // result.
    shortcut.setData(QStringLiteral("UniformResourceLocator"), link.toLatin1() + QByteArray(1, '\0') + "junk");
    QMimeData mozilla;
    const QString moz = link + QStringLiteral("\nChair");
    mozilla.setData(QStringLiteral("text/x-moz-url"),
                    QByteArray(reinterpret_cast<const char*>(moz.utf16()), moz.size() * 2));
    QMimeData list;
    list.setUrls({QUrl(link)});
    for (const QMimeData* data : {&shortcut, &mozilla, &list}) {
        const DropClassifier::DropData drop = DropClassifier::Classify(*data);
        EXPECT_EQ(drop.kind, DropKind::Link) << data->formats().join(u',').toStdString();
        EXPECT_EQ(drop.link, link);
    }
}

TEST(DropClassifier, AnotherLinkRefusesAndFilesNeedAPartFile)
{
    QMimeData page;
    page.setData(QStringLiteral("UniformResourceLocator"), "http://example.com/index.html");
    // The file alone would be accepted; the refused link in the same drop decides, and the result
    // is None.
    page.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/chair.m3d"))});
    EXPECT_EQ(DropClassifier::Classify(page).kind, DropKind::None);

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/notes.txt")), QUrl::fromLocalFile(QStringLiteral("/tmp/Chair.M3D"))});
    const DropClassifier::DropData drop = DropClassifier::Classify(files);
    EXPECT_EQ(drop.kind, DropKind::PartFiles);
    // One part file, matched in any case, lets the whole list through: notes.txt is kept and the
    // order is unchanged.
    EXPECT_EQ(drop.files, (QStringList{"/tmp/notes.txt", "/tmp/Chair.M3D"}));

    QMimeData other;
    other.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/notes.txt"))});
    EXPECT_EQ(DropClassifier::Classify(other).kind, DropKind::None);
    EXPECT_EQ(DropClassifier::Classify(QMimeData()).kind, DropKind::None);
}

} // namespace

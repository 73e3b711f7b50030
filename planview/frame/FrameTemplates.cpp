/*
 * Finds, names, applies and deletes drawing-frame template files. The path helpers give the places
 * List searches, and an Entry from List is what Apply and Delete work on. Apply loads the file
 * into a temporary paper, gives it the plan paper's size and margins, and only then exchanges the
 * frame objects in the document's list.
 */
#include "planview/frame/FrameTemplates.h"

#include "document/CCorbelDoc.h"
#include "document/DocumentHost.h"
#include "platform/ui/Strings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace FrameTemplates {

QString UserFolder(const QString& framesFolder, int paperCode)
{
    return QDir(framesFolder).filePath(QString::number(paperCode));
}

QString DefaultName(int paperCode, bool portrait)
{
    return QStringLiteral("%1%2.Q3F").arg(paperCode).arg(portrait ? QStringLiteral("p") : QString());
}

QString DefaultPath(const QString& commonFolder, int paperCode, bool portrait)
{
    return QDir(commonFolder).filePath(DefaultName(paperCode, portrait));
}

std::vector<Entry> List(const QString& framesFolder, const QString& commonFolder, int paperCode, bool portrait)
{
    std::vector<Entry> entries;
    if (!framesFolder.isEmpty()) {
        const QDir folder(UserFolder(framesFolder, paperCode));
        // The suffix matches in either case, and completeBaseName cuts only the last one:
        // "a.b.q3f" gets the title "a.b".
        for (const QFileInfo& file : folder.entryInfoList(QDir::Files)) {
            if (file.suffix().compare(QStringLiteral("Q3F"), Qt::CaseInsensitive) == 0)
                entries.push_back({file.completeBaseName(), file.filePath(), false});
        }
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            return a.title.toLower() < b.title.toLower();
        });
    }
    const QString fallback = DefaultPath(commonFolder, paperCode, portrait);
    // Added after the sort, so the default stays last whatever its title.
    if (!commonFolder.isEmpty() && QFileInfo::exists(fallback))
        entries.push_back({platform::ui::LoadString(kDefaultTitle), fallback, true});
    return entries;
}

QString ProposedName(const QString& userFolder)
{
    const QString folder = QDir(userFolder).path() + QLatin1Char('/');
    const QString file = platform::ui::LoadString(kProposedFile);
    int n = 1;
    // Tests the whole path built from the format: with numbers 1 and 2 present the loop stops at
    // 3, and the proposed name uses that same number.
    while (QFileInfo::exists(QString(file).replace(QStringLiteral("%s"), folder).replace(QStringLiteral("%d"),
                                                                                          QString::number(n))))
        ++n;
    return QString(platform::ui::LoadString(kProposedName)).replace(QStringLiteral("%d"), QString::number(n));
}

bool IsAcceptableName(const QString& name)
{
    const QString trimmed = name.trimmed();
    // A separator would lead out of the user's folder; the leading dot test also refuses "..".
    return !trimmed.isEmpty() && trimmed != platform::ui::LoadString(kDefaultTitle) && !trimmed.startsWith(u'.')
           && !trimmed.contains(u'/') && !trimmed.contains(u'\\');
}

bool Apply(CCorbelDoc& document, const Entry& entry)
{
    // Read into a paper of its own first: a template that fails leaves the plan's frame alone.
    skPaper read;
    if (!read.LoadFrameFile(entry.path) || !read.HasFrame())
        return false;
    skPaper& paper = document.GetPaper();
    const double s = document.GetDrawingScale();
    read.m_width = paper.m_width;
    read.m_height = paper.m_height;
    read.m_marginLeft = paper.m_marginLeft;
    read.m_marginTop = paper.m_marginTop;
    read.m_marginRight = paper.m_marginRight;
    read.m_marginBottom = paper.m_marginBottom;
    skRect p;
    paper.GetPaperRect(s, p);
    // The paper's y may run either way, so the height is taken as an absolute value and the lower
    // of the two y values is passed.
    read.PlaceAt(false, std::fabs(p.x2 - p.x1), std::fabs(p.y2 - p.y1), p.x1, std::min(p.y1, p.y2), s);

    skPrimitiveList& list = *document.GetPrimitiveList();
    list.NextStep();
    list.DeleteLayerObjects(skPaper::kFrameLayer, nullptr);
    list.DeselectAll(nullptr);
    // Counted after the deletion and before the copy, so positions from here on belong to the new
    // frame.
    const auto before = list.GetCount();
    read.CopyFrameInto(list, true, s);
    // The new frame is born in this step: one undo brings the old one back.
    qsizetype index = 0;
    list.ForEach([&](skPrimitive* object) {
        if (index++ >= before)
            object->SetBorn(list);
    });
    // Only the placement goes back to the plan's paper; its size and margins were merely lent to
    // the temporary one.
    paper.m_originX = read.m_originX;
    paper.m_originY = read.m_originY;
    paper.m_frameOffsetX = read.m_frameOffsetX;
    paper.m_frameOffsetY = read.m_frameOffsetY;
    document.SetModifiedFlag(true);
    DocumentHost::Views().RedrawViews();
    return true;
}

bool Delete(const Entry& entry)
{
    if (entry.path.isEmpty() || !QFileInfo::exists(entry.path))
        return false;
    // Windows does not remove a read-only file, so write permission is given first.
    QFile::setPermissions(entry.path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return QFile::remove(entry.path);
}

} // namespace FrameTemplates

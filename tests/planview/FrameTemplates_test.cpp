// The drawing-frame templates of a paper: listed by name with the default last, a proposed name,
// names refused, a template applied in one undo step (a broken one changing nothing) and deleted.
#include "RealViewFixture.h"

#include "elements/polyline/skPolyline.h"
#include "planview/frame/FrameTemplates.h"

#include <QFile>
#include <QTemporaryDir>

using namespace plantest;

namespace {

// The first argument puts the line on layer 1, the layer LiveFrameObjects counts. Its bounds are
// computed and stored here, before the line goes into a list.
skPolyline* FrameLine(double x1, double y1, double x2, double y2)
{
    auto* line = new skPolyline(1, 0, 2, 0, std::vector<skPoint>{{x1, y1}, {x2, y2}});
    skRect bounds;
    line->CalcBounds(bounds, nullptr);
    line->SetBounds(bounds);
    return line;
}

class FrameTemplatesTest : public RealViewTest
{
protected:
    FrameTemplatesTest()
    {
        QDir(folders.path()).mkpath(QStringLiteral("frames/9"));
    }
    QString frames() const { return QDir(folders.path()).filePath(QStringLiteral("frames")); }
    QString user(const QString& name) const { return FrameTemplates::UserFolder(frames(), 9) + u'/' + name; }
    // Saves the frame of a throwaway paper holding the given number of horizontal lines, 100 apart
    // in y. The ASSERT returns from this helper alone: after a failed save the test is marked
    // failed but runs on.
    static void WriteTemplate(const QString& path, int lines)
    {
        skPaper paper;
        for (int i = 0; i < lines; ++i)
            paper.Frame().AddTail(FrameLine(0, i * 100.0, 27700, i * 100.0));
        ASSERT_TRUE(paper.SaveFrameFile(path));
    }
    int LiveFrameObjects()
    {
        int count = 0;
        for (skPrimitive* object : list().GetAliveMembers())
            count += object->m_layer == 1 ? 1 : 0;
        return count;
    }

    // QTemporaryDir deletes its folder when the fixture goes, so a test finds no templates but
    // those it writes.
    QTemporaryDir folders;
};

TEST_F(FrameTemplatesTest, TemplatesAreListedByNameWithTheDefaultLast)
{
    // Written out of order and with one lower-case extension: the list has to sort the names
    // itself, accept both spellings and strip the extension from the title.
    for (const char* name : {"b.Q3F", "A.Q3F", "c.q3f"})
        WriteTemplate(user(QString::fromLatin1(name)), 1);
    // DefaultPath starts from the root folder, not from frames(), so List is given both.
    WriteTemplate(FrameTemplates::DefaultPath(folders.path(), 9), 1);
    QStringList titles;
    for (const FrameTemplates::Entry& entry : FrameTemplates::List(frames(), folders.path(), 9))
        titles << entry.title;
    EXPECT_EQ(titles, (QStringList{QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("c"),
                                   QStringLiteral("既定の図面枠")}));
    EXPECT_TRUE(FrameTemplates::List(frames(), folders.path(), 8).empty());
}

TEST_F(FrameTemplatesTest, TheProposedNameTakesTheFirstFreeNumberAndUnsafeNamesAreRefused)
{
    for (int n : {1, 2})
        WriteTemplate(user(QStringLiteral("図面枠%1.Q3F").arg(n)), 1);
    EXPECT_EQ(FrameTemplates::ProposedName(FrameTemplates::UserFolder(frames(), 9)), QStringLiteral("図面枠3"));
    // Refused are the default's own title, an empty name, either kind of slash and a leading dot.
    const std::pair<const char*, bool> names[] = {
        {"会議室用", true}, {"既定の図面枠", false}, {"", false}, {"../outside", false},
        {"a/b", false},     {"a\\b", false},         {".hidden", false},
    };
    for (const auto& [name, accepted] : names)
        EXPECT_EQ(FrameTemplates::IsAcceptableName(QString::fromUtf8(name)), accepted) << name;
}

TEST_F(FrameTemplatesTest, ApplyingReplacesThePlansFrameInOneUndoStep)
{
    document->SetCurrentLayer(1, false);
    add(FrameLine(0, 0, 1000, 0));
    list().ResetFrameLayerLives();
    // Cleared after the setup, so that the flag checks below tell what Apply did.
    document->SetModifiedFlag(false);

    // A template that cannot be read changes nothing.
    QFile broken(user(QStringLiteral("broken.Q3F")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a template");
    // QFile buffers its writes; closing puts the text on disk before Apply reads the file.
    broken.close();
    EXPECT_FALSE(FrameTemplates::Apply(*document, {QStringLiteral("broken"), broken.fileName(), false}));
    EXPECT_EQ(LiveFrameObjects(), 1);
    EXPECT_FALSE(document->IsModified());

    WriteTemplate(user(QStringLiteral("two.Q3F")), 2);
    ASSERT_TRUE(FrameTemplates::Apply(*document, {QStringLiteral("two"), user(QStringLiteral("two.Q3F")), false}));
    // Two and not three: the template's lines take the place of the plan's own.
    EXPECT_EQ(LiveFrameObjects(), 2);
    EXPECT_EQ(list().CountSelected(), 2);
    EXPECT_TRUE(document->IsModified());
    document->OnEditUndo();
    EXPECT_EQ(LiveFrameObjects(), 1) << "the replaced frame comes back with one undo";
}

TEST_F(FrameTemplatesTest, DeletingRemovesTheFile)
{
    WriteTemplate(user(QStringLiteral("old.Q3F")), 1);
    EXPECT_TRUE(FrameTemplates::Delete({QStringLiteral("old"), user(QStringLiteral("old.Q3F")), false}));
    EXPECT_FALSE(QFile::exists(user(QStringLiteral("old.Q3F"))));
    // The file is already gone, so the second call answers false.
    EXPECT_FALSE(FrameTemplates::Delete({QStringLiteral("old"), user(QStringLiteral("old.Q3F")), false}));
}

} // namespace

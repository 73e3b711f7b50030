// A layout file dropped on the main window opens as the document; other files are not taken.

#include "StartupFixture.h"

#include "app/shell/LayoutDrop.h"
#include "document/CCorbelDoc.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace {

using LayoutDropTest = StartupTest;

// Saves a layout, starts a new document and then drops two file lists on a plain widget that
// LayoutDrop has been installed on. The document's path name shows whether a drop opened anything.
TEST_F(LayoutDropTest, ADroppedLayoutOpensAndOtherFilesAreLeft)
{
    InstallProgram();
    CCorbelApp app(Options(), &windows);
    ASSERT_EQ(app.InitInstance(), CCorbelApp::StartResult::Running);
    CCorbelDoc& document = *app.GetDocumentObject();
    const QString saved = m_dir.filePath("plan.Q3D");
    ASSERT_TRUE(document.DoSave(saved, false));
    // Leaves the path name empty again; otherwise the check after the refused drop would find the
    // name from the save.
    ASSERT_TRUE(document.OnNewDocument());

    QWidget window;
    LayoutDrop::Install(app, window);
    EXPECT_TRUE(window.acceptDrops());

    // The drop event is sent even when the enter event was refused, so a refused list also proves
    // that the drop itself opens nothing.
    const auto drop = [&](const QStringList& files) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& file : files)
            urls << QUrl::fromLocalFile(file);
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &enter);
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &dropped);
        return enter.isAccepted();
    };

    EXPECT_FALSE(drop({m_dir.filePath("desk.m3d"), m_dir.filePath("notes.txt")}));
    EXPECT_TRUE(document.GetPathName().isEmpty());
    // One layout among other files is enough for the drop to be taken.
    EXPECT_TRUE(drop({m_dir.filePath("desk.m3d"), saved}));
    EXPECT_EQ(QFileInfo(document.GetPathName()).fileName(), "plan.Q3D");
    app.ExitInstance();
}

} // namespace

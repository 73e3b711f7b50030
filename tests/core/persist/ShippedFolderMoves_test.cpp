// The old places of the sample catalogue's files: which paths name a moved file, and which file a
// master then reads.
#include "core/persist/ShippedFolderMoves.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace ShippedFolderMoves;

TEST(ShippedFolderMoves, OldPlacesInsideTheDataFolderNameWhereTheFilesLieNow)
{
    const QString data = QStringLiteral("/opt/tessaro/data");
    const struct
    {
        const char* path;
        const char* moved; // below the data folder; empty for none
    } cases[] = {
        {"/opt/tessaro/data\\parts\\Desk\\Flat\\Standard\\Desk1200x700.m3d", "parts\\デスク\\平机\\奥行700\\Desk1200x700.m3d"},
        // Any case and either slash, as stored paths and the file system write them.
        {"/opt/tessaro/data/PARTS/desk/flat/standard/Desk1200x700.m3d", "parts\\デスク\\平机\\奥行700\\Desk1200x700.m3d"},
        {"/OPT/Tessaro/Data\\acssry\\Machine\\Computer\\Desktop\\Computer.m3d", "acssry\\OA機器\\パソコン\\卓上\\Computer.m3d"},
        // A door pair by its own files and by the name the pair goes by.
        {"/opt/tessaro/data\\fit\\DoorSingleR.M3D", "fit\\ドア\\開き戸\\片開き\\DoorSingleR.M3D"},
        {"/opt/tessaro/data\\fit\\DoorSingle.M3D", "fit\\ドア\\開き戸\\片開き\\DoorSingle.M3D"},
        {"/opt/tessaro/data\\fit\\windowsliding.m3d", "fit\\窓\\引違い窓\\腰窓\\windowsliding.m3d"},
        // What never lay there: another door in the fit folder, a deeper folder, a name that
        // only begins like a shipped one, another catalogue, a path outside the data folder.
        {"/opt/tessaro/data\\fit\\MyDoor.M3D", ""},
        {"/opt/tessaro/data\\fit\\DoorSingleX.M3D", ""},
        {"/opt/tessaro/data\\fit\\Old\\DoorSingle.M3D", ""},
        {"/opt/tessaro/data\\parts\\Desk\\Flat\\Standard\\Old\\Desk.m3d", ""},
        {"/opt/tessaro/data\\parts\\Desk\\Flat\\Desk.m3d", ""},
        {"/opt/tessaro/data\\parts\\デスク\\平机\\奥行700\\Desk1200x700.m3d", ""},
        {"/home/user/parts\\Desk\\Flat\\Standard\\Desk1200x700.m3d", ""},
        {"/opt/tessaro/data2\\parts\\Desk\\Flat\\Standard\\Desk1200x700.m3d", ""},
        {"parts\\Desk\\Flat\\Standard\\Desk1200x700.m3d", ""},
    };
    for (const auto& c : cases) {
        const QString moved = QString::fromUtf8(c.moved);
        EXPECT_EQ(MovedPath(QString::fromUtf8(c.path), data), moved.isEmpty() ? QString() : data + u'\\' + moved) << c.path;
    }
    EXPECT_EQ(MovedPath(QStringLiteral("\\parts\\Desk\\Flat\\Standard\\Desk1200x700.m3d"), QString()), QString())
        << "without a data folder nothing is moved";
}

TEST(ShippedFolderMoves, AFileAtTheNamedPlaceIsReadBeforeAMovedOne)
{
    QTemporaryDir data;
    const auto put = [&](const QString& relative) {
        ASSERT_TRUE(QDir(data.path()).mkpath(QFileInfo(relative).path()));
        QFile file(data.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("model");
    };
    put(QStringLiteral("parts/チェア/事務用/回転椅子/Chair.m3d"));
    put(QStringLiteral("parts/Desk/Flat/Standard/Desk1000x700.m3d"));
    put(QStringLiteral("parts/デスク/平机/奥行700/Desk1000x700.m3d"));
    const QString chair = data.path() + QStringLiteral("\\parts\\Chair\\Task\\Swivel\\Chair.m3d");
    EXPECT_EQ(LocateModelFile(chair, data.path()), data.path() + QStringLiteral("\\parts\\チェア\\事務用\\回転椅子\\Chair.m3d"));
    // A user who kept the old folders keeps reading them.
    const QString desk = data.path() + QStringLiteral("\\parts\\Desk\\Flat\\Standard\\Desk1000x700.m3d");
    EXPECT_EQ(LocateModelFile(desk, data.path()), desk);
    // Moved but not there either: the path as given, which the reader then reports missing.
    const QString gone = data.path() + QStringLiteral("\\parts\\Chair\\Task\\Swivel\\ChairArm.m3d");
    EXPECT_EQ(LocateModelFile(gone, data.path()), gone);
}

} // namespace

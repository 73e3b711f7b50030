// Writes the program folder's start-up data that is made rather than kept: the shortcut list
// (ShortCutKey.dat, from accelerator table 131 and the commands' prompts in Res), the splash
// picture, the default 3D background, the common data folder tree with a folder for every
// palette layer, and the start menu's sample layout, built with the real model and document:
// a room with its walls, a door and desks with chairs from the sample parts.
//   startdata <program folder>
#include "app/folders/CLayerData.h"
#include "app/folders/DataFolders.h"
#include "app/startmenu/WizardPlan.h"
#include "core/ModelServices.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/contents/ContentsFields.h"
#include "elements/door/IDoorDocument.h"
#include "elements/door/DoorOldFormat.h"
#include "elements/door/DoorWallConnections.h"
#include "elements/door/skDoor.h"
#include "elements/door/skDoorMasterArray.h"
#include "parts/master/skPartMaster.h"
#include "parts/part/skPart.h"
#include "platform/resource/ResourceLibrary.h"
#include "platform/ui/LibraryResources.h"
#include "platform/ui/Strings.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QKeySequence>
#include <QLinearGradient>
#include <QPainter>

#include <cstdio>
#include <memory>

namespace {

constexpr unsigned kAcceleratorTable = 131;

bool Fail(const QString& what)
{
    std::fprintf(stderr, "startdata: %s\n", qPrintable(what));
    return false;
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return Fail(QStringLiteral("cannot write ") + path);
    return true;
}

// One line per accelerator: the key, the command's tool tip and its status-bar text, tab-separated.
bool WriteShortcutList(const platform::resource::ResourceLibrary& res, const QString& path)
{
    const platform::resource::AcceleratorTable* table = res.accelerators(kAcceleratorTable);
    if (!table)
        return Fail(QStringLiteral("Res has no accelerator table 131"));
    QString text;
    for (const platform::resource::Accelerator& a : table->entries) {
        const QString key = QKeySequence(QKeyCombination(a.modifiers, a.key)).toString(QKeySequence::PortableText);
        const QStringList prompt = res.string(a.command).split(QLatin1Char('\n'));
        const QString status = prompt.value(0);
        const QString name = prompt.size() > 1 && !prompt[1].isEmpty() ? prompt[1] : status;
        text += key + QLatin1Char('\t') + name + QLatin1Char('\t') + status + QStringLiteral("\r\n");
    }
    return WriteBytes(path, QByteArray("\xEF\xBB\xBF") + text.toUtf8());
}

QImage Gradient(QSize size, QColor top, QColor bottom)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    p.fillRect(image.rect(), gradient);
    return image;
}

bool WriteSplash(const QString& path)
{
    QImage image = Gradient({480, 300}, QColor(60, 100, 170), QColor(20, 40, 90));
    QPainter p(&image);
    p.setPen(Qt::white);
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(44);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(0, 80, 480, 70), Qt::AlignCenter, QStringLiteral("テッサロ"));
    font.setPixelSize(16);
    font.setBold(false);
    p.setFont(font);
    p.drawText(QRect(0, 160, 480, 30), Qt::AlignCenter, QStringLiteral("オフィスレイアウト"));
    p.end();
    return image.save(path, "BMP") || Fail(QStringLiteral("cannot write ") + path);
}

// The application the model asks while the sample is built: the program folder and the door
// and window catalogue.
class SampleApplication : public IModelApplication, public IDoorApplication
{
public:
    explicit SampleApplication(QString folder) : m_folder(std::move(folder)) {}
    IModelDocument* GetDocument() const override { return document; }
    int GetHandleHalfSize() const override { return 3; }
    double GetRotationStepAngle() const override { return 15.0; }
    QString GetProgramFolder() const override { return m_folder; }
    QString GetCommonDataFolder() const override { return QDir(m_folder).filePath(QStringLiteral("data")); }
    // The model's texts (default names and fonts) from the resources installed for the windows.
    QString GetString(unsigned id) const override { return platform::ui::LoadString(id); }
    const skDoorMasterArray& GetFittingCatalogue() const override { return fittings; }
    int LookupCatalogueNumber(int, int) const override { return -1; }

    CCorbelDoc* document = nullptr;
    skDoorMasterArray fittings;

private:
    QString m_folder;
};

skPart* PlacePart(CCorbelDoc& document, const QString& file, const skPoint& at, double angle)
{
    auto* master = new skPartMaster(file);
    if (master->ModelSize() == 0) {
        delete master;
        Fail(QStringLiteral("cannot read the part ") + file);
        return nullptr;
    }
    const int index = document.AddPartMaster(master);
    auto* part = new skPart(document.GetPartMasterAt(index), 0, 5, nullptr, angle, 0.0);
    part->SetMasterIndex(index);
    // Placed by the middle of its plan: a turned part turns about its corner, and placed by
    // that corner it would lie on its neighbour.
    part->RecomputeBounds();
    skRect bounds;
    part->GetBoundsRect(bounds);
    const skPoint middle = bounds.Center();
    part->MoveBy(at.x - middle.x, at.y - middle.y);
    skPrimitiveList& list = *document.GetPrimitiveList();
    part->SetBorn(list);
    list.AddTail(part);
    return part;
}

bool WriteSampleLayout(const QString& programFolder, const QString& path)
{
    SampleApplication application(programFolder);
    ModelServices::SetApplication(&application);
    application.fittings.LoadFittingFile();
    bool ok = false;
    {
        CCorbelDoc document;
        application.document = &document;
        document.m_bRunStartWizard = false;
        document.OnNewDocument();
        // The sample carries the shipped storage-contents fields, as a new layout does.
        ContentsFields::LoadDefaults(application.GetCommonDataFolder());

        StartWizardAnswers room;
        room.sizes = {9000, 6000};
        WizardPlan::ApplyWizardAnswers(room, document);

        skPrimitiveList& list = *document.GetPrimitiveList();
        if (application.fittings.GetSize() > 0) {
            // The master is read from the entry's model files, as a placed door's is: the catalogue
            // entry alone has no plan symbol, and a door without one is neither drawn nor hit.
            const DoorOldFormat::LoadedMaster loaded = DoorOldFormat::MasterForCatalogueEntry(0);
            skDoorMaster* master = loaded.master;
            skDoor::Size size;
            size.width = master->Width;
            size.depth = master->Depth;
            size.height = master->Height;
            auto* door = new skDoor(master, 0, 4, 0, skPoint(7500, 0), size);
            door->m_masterIndex = loaded.masterIndex;
            door->RebuildSymbol();
            skRect bounds;
            door->CalcBounds(bounds, nullptr);
            door->SetBounds(bounds);
            door->SetBorn(list);
            list.AddTail(door);
            DoorWallConnections::RecalcWallOpenings(list);
            DoorWallConnections::UpdateAllDoorWallFlags(list);
        }

        const QString parts = QDir(programFolder).filePath(QStringLiteral("data/parts"));
        const QString desk = parts + QStringLiteral("/デスク/平机/奥行700/Desk1200x700.m3d");
        const QString chair = parts + QStringLiteral("/チェア/事務用/回転椅子/Chair.m3d");
        const QString table = parts + QStringLiteral("/テーブル/会議用/角型/Table2400.m3d");
        // Two rows of desks facing each other, their chairs outside, a meeting table by the door:
        // each placed by its middle.
        for (int column = 0; column < 3; ++column) {
            const double x = 1500 + column * 1200;
            PlacePart(document, desk, {x, 3350}, 0.0);
            PlacePart(document, desk, {x, 4050}, 180.0);
            PlacePart(document, chair, {x, 2700}, 0.0);
            PlacePart(document, chair, {x, 4700}, 180.0);
        }
        PlacePart(document, table, {7000, 3700}, 90.0);
        list.UpdateWallJoints(nullptr);
        ok = document.DoSave(path, false) || Fail(QStringLiteral("cannot save ") + path);
        application.document = nullptr;
    }
    ModelServices::SetApplication(nullptr);
    return ok;
}

bool MakeDataFolders(const QString& programFolder)
{
    LayerDefinitions layers;
    layers.LoadLayerDef(nullptr, programFolder);
    const DataFolders folders = DataFolders::Build(QDir(programFolder).filePath(QStringLiteral("data")), layers);
    bool ok = true;
    for (const QString& folder : folders.layer)
        ok = (folder.isEmpty() || QDir().mkpath(folder)) && ok;
    for (const QString& folder : {folders.texture, folders.island, folders.color, folders.sample, folders.manuals,
                                  folders.standardSymbols, QDir(folders.common).filePath(QStringLiteral("Back"))})
        ok = QDir().mkpath(folder) && ok;
    return ok || Fail(QStringLiteral("cannot make the data folders"));
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: startdata <program folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const auto res = platform::resource::ResourceLibrary::load(folder);
    if (!res) {
        Fail(QStringLiteral("libRes.so is not in ") + folder);
        return 1;
    }
    platform::ui::LibraryResources source(*res);
    platform::ui::setResourceSource(&source);

    bool ok = MakeDataFolders(folder);
    ok = WriteShortcutList(*res, QDir(folder).filePath(QStringLiteral("ShortCutKey.dat"))) && ok;
    ok = WriteSplash(QDir(folder).filePath(QStringLiteral("SPLASH.BMP"))) && ok;
    ok = Gradient({1024, 768}, QColor(150, 190, 240), QColor(235, 242, 250))
             .save(QDir(folder).filePath(QStringLiteral("data/Back/DefaultBack.bmp")), "BMP") && ok;
    ok = WriteSampleLayout(folder, QDir(folder).filePath(QStringLiteral("data/sample/サンプル.q3d"))) && ok;
    platform::ui::setResourceSource(nullptr);
    return ok ? 0 : 1;
}

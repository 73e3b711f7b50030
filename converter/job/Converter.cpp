// The conversion run: load, convert, write, pack and send, with the window told of every
// step and a stop request honoured between them.
#include "converter/job/Converter.h"

#include "converter/job/FileUtilities.h"
#include "converter/job/UploadArchive.h"
#include "platform/engine3d/GlEngine.h"
#include "platform/paths/ReplacingFile.h"
#include "platform/text/CodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace platform::engine3d;

namespace {

// 5,242,880 bytes; only an archive larger than this brings up the question before sending.
constexpr qint64 kLargeArchive = 5 * 1024 * 1024;

const QString kUploadFailedBusy = QStringLiteral(
    "アップロードに失敗しました。[サーバーが混雑しています]\n\nしばらくお待ちいただいた上で再度実行してください。");

// Clears the intermediate files and the archive. The thumbnail itself stays unless withThumbnail
// is set, which Run does only after a successful upload.
void removeThumbnailFiles(const UploadJob& job, bool withThumbnail = false)
{
    QFile::remove(job.thumbnailWorkPath);
    if (withThumbnail)
        QFile::remove(job.thumbnailPath);
    QFile::remove(job.thumbnailPngPath);
    QFile::remove(job.archivePath);
}

// The files of a folder copied into another, replacing those there.
void copyFolderFiles(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    const QDir source(from);
    // Takes the files of the folder itself, hidden ones included, but does not go into subfolders.
    for (const QString& name : source.entryList(QDir::Files | QDir::Hidden)) {
        // QFile::copy refuses to overwrite, so an older file of the same name has to go first.
        QFile::remove(QDir(to).filePath(name));
        QFile::copy(source.filePath(name), QDir(to).filePath(name));
    }
}

}  // namespace

Converter::Converter(const CQuilletApp& app, IEngine3D& engine) : m_app(app), m_engine(engine) {}

void Converter::advance(double by)
{
    // The sum is kept as a double and cut to a whole number only for the window. Steps below 1
    // thus add up: four of 0.25 move the bar by one.
    m_progress += by;
    if (m_progressSink)
        m_progressSink(int(m_progress));
}

int Converter::PrepareThumbnail(const QString& source, const QString& target)
{
    presetViewNames = {
        QStringLiteral("DefaultCamera"),  QStringLiteral("全体表示"),       QStringLiteral("現在の視点"),
        QStringLiteral("地下　鳥瞰図"),   QStringLiteral("1階　鳥瞰図"),    QStringLiteral("2階　鳥瞰図"),
        QStringLiteral("3階　鳥瞰図"),    QStringLiteral("4階　鳥瞰図"),    QStringLiteral("真上から"),
        QStringLiteral("真上"),           QStringLiteral("正面から20°"),    QStringLiteral("背面から20°"),
        QStringLiteral("左側から20°"),    QStringLiteral("右側から20°"),    QStringLiteral("正面から40度"),
        QStringLiteral("左側から40度"),   QStringLiteral("右側から40度"),   QStringLiteral("斜め左から40度"),
        QStringLiteral("斜め右から40度"), QStringLiteral("斜め左から45°"),  QStringLiteral("斜め右から45°"),
        QStringLiteral("東側から"),       QStringLiteral("西側から"),       QStringLiteral("南側から"),
        QStringLiteral("北側から")};
    return ConvertImageFile(source, target, 1, 200, 150, 1);
}

int Converter::Run(UploadJob& job, JobWindow& window, const Uploader& upload, const Packer& pack)
{
    m_progress = 0;
    // Clears a stop left from an earlier run of the same job, which would otherwise end this one
    // at the first check.
    job.stop.Reset();
    SetStop(&job.stop);
    // The sink holds the window by reference, so the window must live as long as this converter
    // can report progress.
    SetProgressSink([&window](int position) { window.SetProgress(position); });
    // Every exit of Run goes through here. Run itself returns 0 in all cases; the window learns of
    // a failed upload from code 1, while a stop or an earlier error ends with 0.
    const auto end = [&window](int code = 0) {
        window.End(code);
        return 0;
    };
    const auto warn = [&](const QString& text) {
        window.Message(text, job.title, JobWindow::Warning, JobWindow::Ok, true);
    };
    if (stopped())
        return end();
    window.SetStatusText(QStringLiteral("変換処理の初期中..."));

    // A PNG that is already there is used as it is. To get a new picture for a changed scene, the
    // old file has to be removed first.
    if (!FileExists(job.thumbnailPngPath)) {
        PrepareThumbnail(job.m3dPath, job.thumbnailPath);
        ConvertImageFile(job.m3dPath, job.thumbnailWorkPath, 2, 200, 150, 1);
        SaveImageWithAlpha(job.thumbnailWorkPath, job.thumbnailPngPath);
    }

    // The old scene file is removed before the engine starts, so one that is locked or read-only
    // ends the run before the long work, and a leftover cannot pass for this run's result.
    if (FileExists(job.sceneFilePath)) {
        if (!QFileInfo(job.sceneFilePath).isWritable() || !QFile::remove(job.sceneFilePath)) {
            warn(QStringLiteral("ファイル %1 を開くことができません").arg(job.sceneFilePath));
            return end();
        }
    }
    // The engine's work folder and the light data file live in a private folder of this run.
    QTemporaryDir work(QDir(job.tempFolder.isEmpty() ? QDir::tempPath() : job.tempFolder).filePath("engine-XXXXXX"));
    if (!work.isValid()) {
        warn(QStringLiteral("ファイル %1 を開くことができません").arg(work.path()));
        return end();
    }
    korvath::Scene scene;
    // These belong to the converter and not to the scene, so a second run would otherwise start
    // with entries from the first.
    picturesBySource.clear();
    textureMaterials.clear();
    colorMaterials.clear();
    viewCameras.clear();
    advance(1);
    advance(1);
    if (stopped())
        return end();

    window.SetStatusText(QStringLiteral("M3Dを読み込んでいます..."));
    advance(1);
    // From EngineStart on, each way out has to call this once. The exits above it must not, as the
    // engine is not started there.
    const auto shutdown = [this] {
        m_engine.EngineReleaseScene();
        m_engine.EngineEnd();
    };
    m_engine.EngineSetUnit(0);
    advance(1);
    m_engine.EngineStart();
    advance(1);
    m_engine.EngineSetStartOption(0);
    advance(1);
    m_engine.EngineSetWorkFolder(work.path());
    advance(1);
    EngineFileInfo info;
    m_engine.EngineGetFileInfo(job.m3dPath, info);
    advance(1);
    std::string modelName;
    const Handle model = m_engine.EngineLoadModelFile(kCurrentGroup, job.m3dPath, &modelName);
    advance(1);

    Vec3f worldMin, worldMax;
    m_engine.EngineGetBounds(kTop, 0, worldMin);
    m_engine.EngineGetBounds(kTop, 1, worldMax);
    const Handle root = m_engine.EngineGetLastObject();
    int highest = 0;
    const int count = CountPrimitives(root, 0, highest);
    // The primitives share 70 points of the bar: 140 of them give 0.5 each. An empty scene gives 0
    // and avoids the division by zero.
    m_progressStep = count > 0 ? 70.0 / count : 0;
    if (stopped()) {
        shutdown();
        return end();
    }
    window.SetStatusText(QStringLiteral("スマートフォンで読み込める形式に変換しています..."));
    // Nine points were given before this, so the bar stands at 27. With the 70 for the primitives
    // it reaches 97, which leaves the three single steps around the upload.
    advance(18);

    Vec3f modelMin, modelMax;
    m_engine.EngineGetBounds(model, 0, modelMin);
    m_engine.EngineGetBounds(model, 1, modelMax);
    // The midpoint of the loaded model's own bounds. The bounding box further down uses the bounds
    // of the whole engine scene instead.
    const C3DVector centre((modelMin.x + modelMax.x) * 0.5f, (modelMin.y + modelMax.y) * 0.5f,
                           (modelMin.z + modelMax.z) * 0.5f);
    int floorMask = 0;
    CollectFloorMask(root, floorMask);
    std::vector<ViewRecord> views;
    BuildViewList(views, modelMin, modelMax, centre, floorMask, highest);
    for (const ViewRecord& view : views)
        AddViewCamera(scene, view, nullptr);
    // These two application types get a second camera with the values of DefaultCamera under the
    // walk-through name. It is a copy, so the view list itself stays unchanged.
    if (m_app.applicationType == 0 || m_app.applicationType == 3)
        for (const ViewRecord& view : views)
            if (view.name == QStringLiteral("DefaultCamera")) {
                ViewRecord walk = view;
                walk.name = QStringLiteral("外観ウォークスルー");
                AddViewCamera(scene, walk, nullptr);
            }
    AddSceneLights(scene, nullptr, work.filePath(QStringLiteral("LightData.ini")));
    AddTexturePictures(scene, job.sceneFilePath);
    AddMaterials(scene);
    if (stopped()) {
        shutdown();
        return end();
    }

    korvath::Node* top = scene.AddNode(new korvath::Node("Model", "Model"));
    AddObjectNode(scene, top, root, 0, C3DMatrix(), -1);
    // Moves the nodes so that the model's centre comes to x 0 and y 0, with heights kept. With a
    // centre x of 500, a node at 700 goes to 200. Lights are left where they are, while nodes
    // without an item are moved. It has to follow AddObjectNode, as only nodes already in the
    // scene are reached.
    if (m_app.applicationType == 1)
        for (int i = 0; i < scene.GetNodeCount(); ++i) {
            korvath::Node* node = scene.GetNode(i);
            if (node->GetItem() && node->GetItem()->GetType() == korvath::ItemLight)
                continue;
            node->matrix.At(0, 3) -= centre.GetX();
            node->matrix.At(1, 3) -= centre.GetY();
        }
    top->SetAttribute(kNorthDirection, korvath::Extra(m_app.northDirection));
    top->SetAttribute(kAppClassType, korvath::Extra(std::int32_t(m_app.productIndex)));
    if (m_app.applicationType == 2)
        AddQuickShareCameras(scene, centre);
    if (stopped()) {
        shutdown();
        return end();
    }

    // All that goes into the archive is gathered in the folder of the scene file: the scene, the
    // floor pictures and property.txt.
    const QString stagingFolder = QFileInfo(job.sceneFilePath).absolutePath();
    QString madoriFlag = QStringLiteral("0");
    // Floor pictures go only with the member areas. The flag tells the uploader whether there are
    // any, and the scene refers to each by bare file name, so the copies must keep their names.
    if (job.area != 0) {
        const std::map<int, QString> pictures = m_app.GetFloorPlanImages();
        if (!pictures.empty())
            madoriFlag = QStringLiteral("1");
        for (const auto& [floor, path] : pictures) {
            const QString name = QFileInfo(path).fileName();
            QFile::remove(QDir(stagingFolder).filePath(name));
            QFile::copy(path, QDir(stagingFolder).filePath(name));
            scene.AddFloorPicture({platform::text::toAnsi(name).toStdString(), floor});
        }
    }
    // Makes the box square in x and y, with sides 1.1 times the longer extent. A world of 10 by 6
    // gives half = 5.5, so 11 by 11 around the centre; the height is taken over unchanged.
    const float half = 0.55f * std::max(worldMax.x - worldMin.x, worldMax.y - worldMin.y);
    const float cx = (worldMin.x + worldMax.x) / 2, cy = (worldMin.y + worldMax.y) / 2;
    scene.SetBoundingBox(korvath::BoundingBox({cx - half, cy - half, worldMin.z}, {cx + half, cy + half, worldMax.z}));

    // A scene file or property file that cannot be written ends the run: nothing half made
    // is packed or sent.
    bool written = true;
    // The exception is caught here so that the engine is still shut down and the window still gets
    // its End.
    try {
        scene.WriteBinary(job.sceneFilePath, {1, 0, 0});
    } catch (const std::exception& e) {  // korvath::Exception, or memory running out
        window.Message(QString::fromUtf8(e.what()), QStringLiteral("ConvertError"), JobWindow::NoIcon, JobWindow::Ok,
                       false);
        written = false;
    }
    if (written &&
        !platform::paths::WriteFileReplacing(QDir(stagingFolder).filePath(QStringLiteral("property.txt")),
                                             QByteArray::number(job.background))) {
        window.Message(QStringLiteral("property.txtのファイル作成に失敗しました。"), QStringLiteral("property.txt IO Error"),
                       JobWindow::NoIcon, JobWindow::Ok, false);
        written = false;
    }
    shutdown();
    if (!written) {
        removeThumbnailFiles(job);
        return end();
    }

    // Local output ends here without packing or sending. The result folder lies beside the source
    // and drops only the last suffix: plan.v2.m3d gives the folder plan.v2.
    if (job.localOutput == 1) {
        const QFileInfo source(job.m3dPath);
        const QString result = source.absoluteDir().filePath(source.completeBaseName());
        copyFolderFiles(stagingFolder, result);
        DeleteFolderFiles(stagingFolder);
        window.Message(QStringLiteral("aerファイルを作成しました。\r\n%1").arg(result), job.title, JobWindow::Information,
                       JobWindow::Ok, true);
        removeThumbnailFiles(job);
        return end();
    }

    if (stopped())
        return end();
    window.SetStatusText(QStringLiteral("圧縮しています..."));
    bool packed = pack(stagingFolder, job.archivePath);
    if (!packed)
        warn(QStringLiteral("圧縮に失敗しました。"));
    // The staging folder is emptied whether packing worked or not. The archive is looked for only
    // afterwards, so its path must not lie among the files deleted here.
    DeleteFolderFiles(stagingFolder);
    bool ready = false;
    if (packed) {
        if (!FileExists(job.thumbnailPngPath))
            warn(QStringLiteral("サムネイルの作成に失敗しました。"));
        else if (!FileExists(job.archivePath))
            warn(QStringLiteral("ファイルの圧縮に失敗しました。"));
        else
            ready = true;
    }
    // Asked only for an archive that is ready. Declining removes the temporary files and ends the
    // run with code 0, like a stop.
    if (ready && QFileInfo(job.archivePath).size() > kLargeArchive &&
        !window.Message(QStringLiteral("5MB以上のデータは、機種によっては表示できない可能性があります。\r\n"
                                       "サーバーへ送信してもよろしいですか？\r\n\r\n"
                                       "※利用しているパーツを減らすとデータサイズを小さくできます。"),
                        job.title, JobWindow::Warning, JobWindow::OkCancel, true)) {
        removeThumbnailFiles(job);
        return end();
    }
    advance(1);
    if (!ready) {
        removeThumbnailFiles(job);
        return end();
    }

    // The last point where a stop counts. Cancel is disabled next, because nothing from there on
    // checks for it.
    if (stopped()) {
        removeThumbnailFiles(job);
        return end();
    }
    window.DisableCancel();
    window.SetStatusText(QStringLiteral("データをアップロードしています..."));
    advance(1);
    QString message;
    // An area outside 0 to 2 is not sent. It leaves the message empty, so the user gets the
    // general busy text below, as with a failure for which the uploader gives no reason.
    const bool sent = job.area >= 0 && job.area <= 2 && upload(job, madoriFlag, message);
    advance(1);
    // The archive goes as soon as the uploader returns, on success and on failure, so a further
    // attempt has to convert and pack again.
    removeThumbnailFiles(job);
    if (sent) {
        window.SetStatusText(QStringLiteral("完了"));
        window.SetProgress(100);
        if (m_app.applicationType != 2)
            window.Message(QStringLiteral("サーバーへの登録が完了しました。\r\n「エアリービューア」でご覧ください。"),
                           QStringLiteral("エアリーサーバーへの登録"), JobWindow::NoIcon, JobWindow::Ok, true);
        removeThumbnailFiles(job, true);
        return end();
    }
    window.Message(message.isEmpty() ? kUploadFailedBusy
                                     : QStringLiteral("アップロードに失敗しました。\r\n\r\n[") + message + QLatin1Char(']'),
                   QStringLiteral("サーバーへ送信する"), JobWindow::Error, JobWindow::Ok, true);
    return end(1);
}

int ConversionThreadProc(UploadJob& job, JobWindow& window, const Converter::Uploader& upload)
{
    // Created on the worker thread and declared before the converter, which keeps a reference to
    // it and so must be destroyed first.
    GlEngine engine;
    Converter converter(theApp(), engine);
    converter.Run(job, window, upload, PackFolder);
    // The result is not passed on here; the window has received it through End.
    return 0;
}

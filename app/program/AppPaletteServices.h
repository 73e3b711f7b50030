// What the palettes reach of the running program: the open document, the catalogue folders of
// the layers and the main frame, besides the plan view's modes (PlanPaletteServices).
#pragma once

#include "app/program/PlanPaletteServices.h"
#include "core/PartFileHost.h"

#include <map>
#include <memory>

class CCorbelApp;
class CPropWin;
class PlanWindows;

// It is also the part file helpers' host (the model library, the extraction folder and the layer
// switch of downloaded parts), installed with it.
class AppPaletteServices : public PlanPaletteServices, public IPartFileHost
{
public:
    AppPaletteServices(CCorbelApp& app, PlanWindows& windows);
    ~AppPaletteServices() override;

    CCorbelDoc* GetDocument() const override;
    QString GetLayerFolder(int layer) const override;
    QString GetTempWorkFolder() const override;
    int GetLayerVariant(int layer) const override;
    int GetLayerValue(int layer) const override;
    bool ShowsPropertyWindow() const override;
    bool IsPartsRealTimeTable() const override;
    bool GetLock(ElementLock lock) const override;
    void SetLock(ElementLock lock, bool on) override;
    bool GetWiringPen(WiringKind kind, WiringPen& pen) const override;
    bool SetWiringPen(WiringKind kind, const WiringPen& pen) override;
    QWidget* GetMainWindow() const override;
    void EnableMainWindow(bool enable) override;
    void ChangeLayer(int layer) override;
    void DeselectAll() override;
    skThumbnailPalette* GetPartsPalette() const override;
    void RefreshThumbnailPalettes(skThumbnailPalette* except) override;
    // The program's progress dialog.
    std::unique_ptr<IPaletteProgress> CreateProgress() override;
    void SetAssistStep(int step) override;
    // A wizard of the program folder by its name, or any other program by its path, started
    // with the file as its argument (none when empty).
    void LaunchWizard(const QString& wizard, const QString& file) override;
    void ShowPropertyWindow(const QString& path, int x, int y) override;
    void HidePropertyWindow() override;
    // The content edition registers parts; the others follow the setting PartRegistration of
    // the section Others (1 when missing).
    bool UsesPartRegistrationDialog() const override;
    bool DownloadToExtractFolder(const QString& url) override;
    int TakeExtractedParts(const QString& folder, QString& firstPath, QStringList& notMoved) override;
    int CopyToExtractFolder(const QStringList& files) override;
    // The receiving palette chosen by the part's kind (the layer switched when the palette of
    // the current step does not fit), the island palette's parts passed to the parts layer, and
    // where they were filed said once per run in the words of the way they came.
    QString FileExtractedParts(DropClassifier::PartArrival arrival) override;
    QString GetCurrentPartFile() const override { return m_currentPartFile; }
    void SetCurrentPartFile(const QString& path) override { m_currentPartFile = path; }
    // --- IPartFileHost ---
    CCWSDKApi& GetModelLibrary() override;
    // The application's extraction folder; empty before start-up made the temporary folders.
    QString GetExtractFolder() const override;
    void EndExtractWait() override { EnableMainWindow(true); }
    bool SetCurrentLayer(int layer, bool clearSelection) override;
    bool SelectLayerTab(int layer) override;
    IStepPalette* GetActiveStepPalette() override;
    // The part property window, made with its folders on first use.
    CPropWin& PropertyWindow();

private:
    CCorbelApp& m_app;
    PlanWindows& m_windows;
    // Locks and pens the document does not keep yet.
    std::map<ElementLock, bool> m_locks;
    std::unique_ptr<CPropWin> m_propWin;
    QString m_currentPartFile;
};

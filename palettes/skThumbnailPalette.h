// The palette through which a user picks furniture and other parts: one parts folder tree of the
// catalogue as up to three cascading folder lists, and the part files of the chosen folder as a
// grid of thumbnails. A click on a thumbnail starts placing that part on the plan, dragging it out
// does the same in drag mode, a right click opens the part context menu. The base of every
// thumbnail palette (parts, small items, doors and windows, wiring, element palettes).
#pragma once

#include "core/PartFileHost.h"
#include "palettes/IFramePalette.h"
#include "palettes/skPaletteBase.h"

#include <QSet>
#include <QStringList>

#include <memory>

class CCorbelDoc;
class CTitledPicsWnd;
class IPaletteProgress;
class IPaletteServices;
class QComboBox;
class QMenu;
class skBitmapButton;
class skFolder;
class skPrimitive;
class skPrimitiveList;

class skThumbnailPalette : public skPaletteBase, public IFramePalette, public IStepPalette
{
    Q_OBJECT
public:
    // Controls of the palette templates.
    static constexpr unsigned kFolderList1 = 1154, kFolderList2 = 1155, kFolderList3 = 1156;
    static constexpr unsigned kSearchButton = 1445;
    static constexpr unsigned kGridPlaceholder = 1277;
    static constexpr unsigned kGridControl = 1045;
    static constexpr unsigned kBackgroundPicture = 1637;
    // Customizer events.
    static constexpr int kThumbnailSizeEvent = 50;
    static constexpr int kContextMenuEvent = 51;
    static constexpr int kMenuUpdateEvent = 52;
    static constexpr int kCanLoadPartsEvent = 76;
    static constexpr int kGetResourceStringEvent = 10;
    // String numbers of the special folders' captions.
    static constexpr unsigned kSearchResultsString = 38092;

    explicit skThumbnailPalette(IPaletteHost& host);
    ~skThumbnailPalette() override;

    // --- virtual operations of the thumbnail palettes ---
    virtual CCorbelDoc* GetDocument() const;
    virtual void InitPalette();
    virtual void RedrawPalette() {}
    virtual void HidePropertyWindow();
    // Where the part property window of the picked thumbnail goes (the point its bottom left
    // corner is given): at the palette's right edge, 20 pixels above its bottom.
    QPoint PropertyWindowPoint() const;
    virtual bool AcceptsDownloads() const { return true; }
    // The root of the palette's parts folder tree; null without one.
    virtual skFolder* GetFolderTree();
    // Frees the folder tree; the next GetFolderTree reads the folders again.
    void ForgetFolderTree();
    virtual void FillFolderCombos();
    virtual void ShowSearchResults();
    virtual void FillPictures();
    virtual void Refresh();
    virtual bool SelectByPath(const QString& path);
    virtual bool CanEditItem() { return false; }
    virtual void EditItem() {}

    // Moves the part files of the extraction folder into the folder shown (keep-current-folder
    // set and no search results shown) or else the favourites, and selects the first (40020).
    virtual void TakeDownloadedParts();
    // Takes them with keep-current-folder set for the duration: into the folder shown.
    void TakeDownloadedPartsHere();
    // Grid notification 9: a dropped link's parts are in the extraction folder. The palette of
    // the current work step, or the one the part's kind calls for, takes them.
    void OnDownloadStored();

    // --- keyword search over the palette's whole folder tree ---
    // Search button 1445: asks for the keyword, then searches.
    void OnSearchButton();
    // Searches for the keyword as typed: the results become the grid's content, the first
    // folder list's search entry and the search folder's "SEARCH.TXT".
    void SearchParts(const QString& keyword);
    // Searches one folder (its path ending in a separator) and those below it, counting the part
    // files seen and the results; stops past 999 results or when the progress is cancelled.
    virtual bool SearchFolder(const QStringList& words, const QString& folder, int& scanned, int& found,
                              IPaletteProgress* progress);
    // The keyword form that comparisons use: full-width, hiragana and upper case, the ideographic
    // space turned into a space, trimmed.
    static QString NormalizeSearchText(const QString& text);
    // The words of a normalised text, split at spaces and tabs.
    static QStringList SplitSearchWords(const QString& normalized);
    // Whether the text, normalised, contains every word.
    static bool MatchSearchWords(const QString& text, const QStringList& words);
    // Whether the words match the part file's properties (or, without a properties block, what
    // its model says).
    static bool MatchPartProperties(const QStringList& words, const QString& path);
    // Writes the keyword, the count and the results into the search folder's "SEARCH.TXT".
    bool WriteSearchFile();
    const QString& GetLastKeyword() const { return m_lastKeyword; }

    void SelectFavoriteFolder();
    void RemoveSearchEntry();
    bool IsFolderComboVisible() const override;
    // --- IStepPalette ---
    Kind GetPaletteKind() const override { return Kind::Thumbnail; }
    // The folder of the current folder lists (file-system form).
    QString GetCurrentFolderPath();
    // The folder-level change of list 1 to 3.
    void OnFolderLevelChanged(int level);
    // A pick (click) or drag of the selected thumbnail.
    virtual void OnPick(bool drag);
    // The part context menu of the selected thumbnail (the caller owns it); OnPartCommand runs
    // the chosen command.
    virtual std::unique_ptr<QMenu> BuildContextMenu();
    virtual void OnPartCommand(unsigned id);
    // Whether a right click beside the thumbnails opens the menu too (its commands for no
    // thumbnail, such as registering the first one).
    virtual bool HasMenuWithoutSelection() const { return false; }
    // Whether the palette shows its folder lists and thumbnails: its layer holds parts.
    virtual bool ShowsCatalogue() const;

    CTitledPicsWnd* GetGrid() const { return m_grid; }
    const QStringList& GetItemPaths() const { return m_itemPaths; }
    const QStringList& GetSearchResults() const { return m_searchResults; }
    QString GetSelectedPath() const;
    QComboBox* GetFolderList(int level) const;
    int GetFolderIndex(int level) const { return m_folderIndex[level]; }
    int GetFolderDepth() const { return m_folderDepth; }
    bool IsBusy() const { return m_busy != 0; }
    bool IsSearchListShown() const;

    // --- IFramePalette ---
    void SetUpPalette() override { InitPalette(); }
    void RefreshPalette() override { RedrawPalette(); }
    void ReloadPalette() override { FillPictures(); }
    void RedrawPaletteButtons() override { RedrawPalette(); }

    int m_pictureWidth = 64, m_pictureHeight = 40, m_textBand = 42, m_titleMode = 0;
    double m_placementX = 0.0, m_placementY = 0.0;
    int m_placementKind = 0, m_placementFlag = 0;

protected:
    // The layer whose catalogue folder the palette shows (-1: none); the tree is built from the
    // application's folder of that layer the first time it is asked for.
    virtual int FolderTreeLayer() const { return -1; }
    // The size text format of the grid's title mode 1 (string number).
    virtual unsigned SizeTextFormat() const { return 36335; }
    // Places the controls (the default thumbnail palette layout); subclasses with other
    // templates replace it.
    virtual void LayoutControls();
    void resizeEvent(QResizeEvent* event) override;
    // The first showing with a document fills a grid that was never filled.
    void showEvent(QShowEvent* event) override;
    virtual void OnGridNotify(int code);
    // Every file of the entry that exists (a door and window pair gives two).
    virtual QStringList ExistingFilesOf(const QString& entryPath) const;
    // Fills the grid from a list of entry paths (clearing it first).
    void BeginFill();
    void EndFill(bool added);
    // The grid refill after a command that changed files.
    void RefillAfterChange();
    // The property change of an entry (33141); true when a file changed.
    virtual bool EditProperties(const QString& entry, const QStringList& files);
    // Replaces every selected placed object of the plan by the entry's model (33153).
    virtual void ReplaceSelected(const QString& entry);
    // Writes the entry's catalogue record as an XML file (40148; the file is asked for).
    virtual void ExportItem(const QString& entry);
    // Whether the context menu keeps the symbol output when the palette edits no items.
    virtual bool OffersSymbolOutput() const { return false; }
    // Whether the palette runs the property change of its part files (33141).
    virtual bool CanEditProperties() const { return true; }
    // The shapes selected on the plan registered as the part file's plan symbol or one of its
    // areas (the target block: 1, 106, 105 or 104), with a control point at the part's lower left.
    void ChangePartFileShape(int block);
    // The shapes selected on the plan registered as the part file's elevation symbol (33306).
    void ChangeElevationSymbol();
    // The part's outline drawn twice on the plan, front and back (33157).
    void ShowOutlineAsUnderlay(const QString& file);
    // Whether a polyline is selected on the plan (the opening shape's source); says so when not.
    bool SelectionHasPolyline();
    // Adds a new object to the plan in the current undo step, its bounds computed.
    static void AppendToPlan(skPrimitiveList& list, skPrimitive* object);
    // The opening shapes of a part file: shown on the plan (33158), removed from the files (33151).
    void ShowOpeningShapes(const QString& file);
    void DeleteOpeningShapes(const QString& entry, const QStringList& files);
    // Raises event 76: false when a plug-in refused the file.
    bool PlugInsAllow(const QString& path);
    // The text a plug-in gives for an event-10 key (the offered text when none answers).
    QString OfferText(const QString& text, int key) const;
    // Replaces a caption text of the template by a caption strip with the offered string.
    CTitleWnd* MakeCaption(unsigned ltext, unsigned string, int key, int style, int height, QPoint moveTo);
    // Puts a bitmap button in the place of a template button; null when the template has none.
    skBitmapButton* ReplaceWithBitmapButton(unsigned id);
    // The grid's class, and its settings beyond the palette's picture sizes.
    virtual CTitledPicsWnd* NewGrid();
    virtual void ConfigureGrid(CTitledPicsWnd& grid) { (void)grid; }
    // Creates the grid over the placeholder.
    void CreateGrid();
    void PlaceFolderControls(int x, int y0, int step, int width, int dropHeight, int searchY, int gridY);
    void ReadSearchFile();
    // The search's entry for a matching file (a door and window pair gives its pair path), the
    // picture of an entry and the title of a found file.
    virtual QString SearchEntryOf(const QString& file) const { return file; }
    virtual QString PicturePathOf(const QString& entry) const { return entry; }
    virtual QString SearchItemTitle(const QString& file) const;
    // Whether a path lies inside the palette's folder tree (links followed).
    bool IsInsideTree(const QString& path);
    QString SearchEntryText() const;

    // The guard of picks and part commands: nothing while the 3D scene is rebuilt or another
    // operation of this palette runs; the main window is disabled meanwhile.
    class BusyGuard
    {
    public:
        explicit BusyGuard(skThumbnailPalette& palette);
        ~BusyGuard();
        explicit operator bool() const { return m_entered; }

    private:
        skThumbnailPalette& m_palette;
        bool m_entered = false;
    };

    IPaletteServices& Services() const;

    CTitledPicsWnd* m_grid = nullptr;
    skBitmapButton* m_searchButton = nullptr;
    QStringList m_itemPaths;
    int m_folderIndex[3] = {0, 0, 0};
    int m_folderDepth = 3;
    bool m_propertyWindowShown = false;
    QString m_lastKeyword;
    QStringList m_searchResults;
    int m_progressTotal = 0;
    int m_busy = 0;
    bool m_keepCurrentFolder = false;
    bool m_downloadForwarded = false;
    bool m_filled = false;

private:
    // A found part shown at once in the grid (none when the file cannot be opened).
    void AddSearchItem(const QString& file, const QString& entry);
    // The routing of OnDownloadStored once the taking palette is known.
    void RouteDownload(skThumbnailPalette* target, bool switched);
    void FillCombosFrom(int firstLevel, const QString* previousTexts);
    void RunPartFileCommand(unsigned id);

    std::unique_ptr<skFolder> m_tree;
    bool m_treeBuilt = false;
    // While a search runs: the tree's folder and the folders searched (a link back up the tree
    // is searched once).
    QString m_searchRoot;
    QSet<QString> m_searchedFolders;
};

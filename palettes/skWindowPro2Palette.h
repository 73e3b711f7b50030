// The palette of the doors and windows: a thumbnail palette of the door and window model files
// whose pick places a door or window through a catalogue entry built from the file. A model that
// exists as a left-hand and a right-hand file (titles ending in L and R) shows as one picture
// whose entry path has "?" in place of the hand letter; every command acts on both files.
#pragma once

#include "palettes/skThumbnailPalette.h"

class skWindowPro2Palette : public skThumbnailPalette
{
    Q_OBJECT
public:
    enum Hand { HandNone = 0, HandLeft = 1, HandRight = 2, HandPair = 3 };

    explicit skWindowPro2Palette(IPaletteHost& host);

    // The hand of a file title by its last character.
    static Hand HandOf(const QString& title);
    // The partner test of a model file: 0 without a partner (pairPath = path), 2 when the file is
    // the left one of a pair, 1 when it is the right one.
    static int FindPartner(const QString& path, QString& pairPath);
    // The left, right and model base paths of an entry path (all three the path itself for a
    // plain entry).
    static QString LeftPath(const QString& entry);
    static QString RightPath(const QString& entry);
    static QString BasePath(const QString& entry);
    static bool IsPairPath(const QString& entry) { return entry.contains(QLatin1Char('?')); }

    Kind GetPaletteKind() const override { return Kind::WindowPro2; }
    void FillPictures() override;
    void ShowSearchResults() override;
    void OnPick(bool drag) override;
    std::unique_ptr<QMenu> BuildContextMenu() override;

protected:
    int FolderTreeLayer() const override { return 4; }
    unsigned SizeTextFormat() const override { return 36322; }
    // A found model of a pair stands for the pair, shown with the left file's picture.
    QString SearchEntryOf(const QString& file) const override;
    QString PicturePathOf(const QString& entry) const override { return LeftPath(entry); }
    void LayoutControls() override;
    QStringList ExistingFilesOf(const QString& entryPath) const override;
    // The fitting registration dialog on the entry's file, or on both files of a pair.
    bool EditProperties(const QString& entry, const QStringList& files) override;
    void ReplaceSelected(const QString& entry) override;
    void ExportItem(const QString& entry) override;
    bool OffersSymbolOutput() const override { return true; }
};

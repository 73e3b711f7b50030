// A registered island pattern: a named arrangement of parts (desks, chairs, side units) with the
// pitch of one repeated cell, the gaps, the boundary that separates the repeated parts from the
// edge parts, and a preview picture. Patterns live as ".QFL" files in the island pattern folders;
// placed patterns find theirs by index in the document's array of them.
#pragma once

#include "core/geometry/skPoint.h"
#include "platform/classlib/Object.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CArchive;
class CCompoundStorage;
class ILayoutRegistrationDialog;
class PartFileMaster;
class skPart;
class skPartMaster;
class skPartMasterArray;
class skPrimitiveList;

class skLayoutMaster : public CObject
{
    TESSARO_DECLARE_SERIAL(skLayoutMaster)
public:
    // Which cells of a placed pattern get a part, by where the part's centre lies against the
    // boundary.
    enum Place : std::int32_t {
        EveryCell = 0,
        TopLeft = 1, TopRow = 2, TopRight = 3,
        LeftColumn = 4, RightColumn = 5,
        BottomLeft = 6, BottomRow = 7, BottomRight = 8,
    };
    // The boundary's four values in their stored order.
    enum Bound { MinY = 0, MaxY = 1, MinX = 2, MaxX = 3 };
    static constexpr std::int32_t kFileVersion = 5;
    static constexpr qsizetype kPreviewHeaderSize = 14;

    skLayoutMaster();
    skLayoutMaster(const skLayoutMaster& other);
    skLayoutMaster& operator=(const skLayoutMaster&) = delete;

    // Slots in order after the run-time class query.
    ~skLayoutMaster() override;
    void Serialize(CArchive& ar) override;
    virtual void AssertValid() const;
    virtual void Dump(QDebug& dc) const;
    virtual skLayoutMaster* Clone() const;
    // Storage "LayoutMaster" (index -1) or "LayoutMaster.<index>"; a missing storage or stream
    // is skipped. Always 1.
    virtual int LoadSaveOle(CCompoundStorage& storage, bool save, int index);

    // Deletes the part masters, empties the per-part values and drops the preview.
    void Clear();
    // Every per-part array to n entries.
    void SetPartCount(qsizetype n);
    qsizetype GetPartCount() const { return qsizetype(m_partMasters.size()); }
    // Same spans, gaps, name, extensions, boundary and parts (the preview, the automatic-
    // thumbnail flag and the reserved value are not compared).
    bool IsEqual(const skLayoutMaster& other) const;

    // Reads a pattern file into the master: 0, or -1 when it cannot be opened or is not one.
    // nameOnly stops after the name (and the preview).
    static int LoadFile(skLayoutMaster& master, const QString& path, bool nameOnly);
    // Writes the pattern file with the picture file's bytes as its preview (a bare header when
    // the picture is not a readable BMP): 0, or -1 when it cannot be written.
    int SaveFile(const QString& path, const QString& picturePath) const;
    // The preview written into a new temporary ".BMP" file: 0 with its path, or -1.
    int WritePreviewBmp(QString& path) const;
    // The preview from a BMP file; none when it cannot be read.
    void LoadPreviewBmp(const QString& path);
    // The preview as a picture; null without one.
    QImage GetPreviewImage() const;

    QString GetName() const { return m_name; }
    // Texts of part i for the placing mode; empty outside the parts or without a master.
    QString GetPartMaker(qsizetype i) const;
    QString GetPartName(qsizetype i) const;
    QString GetPartColorText(qsizetype i) const;
    QString GetPartSpec(qsizetype i) const;
    QString GetPartPriceText(qsizetype i) const;
    QString GetWidthText() const;
    QString GetDepthText() const;
    // The boundary the spans give, centred on the origin (older formats).
    void SetBoundaryFromSpans();

    // The cells of a placed pattern whose outline is w wide and d deep (at least 1 each; a size
    // short of the two extensions by a whole span or more gives a negative count, which generates
    // nothing in that direction).
    void GetCellCounts(double w, double d, int& columns, int& rows) const;
    // The unturned outline of a placed pattern of columns x rows cells whose top-left cell is
    // centred on (x, y).
    void GetOutlineRect(int columns, int rows, double x, double y, double& left, double& bottom, double& right,
                        double& top) const;
    // A copy mirrored across the line through the cell centres along the pattern's x axis: the
    // parts mirrored, the top and bottom edge parts, extensions and gaps exchanged. Placed with
    // the mirrored turn and the bottom-left cell as its top-left one, it makes what a mirrored
    // placed pattern shows. The caller owns it.
    skLayoutMaster* MirroredCopy() const;
    // One copy of every part as the pattern keeps it, born in the list's last step.
    void AddPartsToList(skPrimitiveList* list) const;
    // Part i as the pattern keeps it (no ID, no group, on the furniture layer); the caller owns
    // it. Null outside the parts.
    skPart* BuildPart(qsizetype i) const;
    // The parts of a placed pattern of columns x rows cells whose top-left cell is centred on the
    // anchor, turned by the angle (radians) about it, appended to the list born in its last step
    // with the layer, group number and place codes. With the document's part masters each part
    // points at an equal master there (added when missing).
    void GenerateParts(skPrimitiveList& list, int columns, int rows, std::int32_t layer, std::int32_t group,
                       skPartMasterArray* documentMasters, const skPoint& anchor, double angle) const;

    // The pattern the registration dialog returned: its values, its preview picture from the
    // thumbnail file, and its part copies with their place codes, moved so that the boundary's
    // centre is the origin. Parts without a master are left out.
    void ApplyRegistrationDialog(ILayoutRegistrationDialog& dialog);
    // Edits a pattern file in the registration dialog and saves it (under another name when the
    // dialog's "save as" chose one): 0 saved, -1 not readable or not saved (told), -2 cancelled.
    int EditAndSave(const QString& path, ILayoutRegistrationDialog& dialog);

    double m_spanX = 0, m_spanY = 0;
    double m_gapLeft = 0, m_gapTop = 0, m_gapRight = 0, m_gapBottom = 0;
    double m_extTop = 0, m_extBottom = 0, m_extLeft = 0, m_extRight = 0;
    QString m_name;
    QByteArray m_preview; // the BMP file's bytes after its 14-byte header
    std::array<std::uint8_t, kPreviewHeaderSize> m_previewHeader{};
    std::int32_t m_autoThumbnail = 1;
    std::int32_t m_reserved = -1;
    std::vector<std::unique_ptr<skPartMaster>> m_partMasters; // an entry may be null
    std::vector<skPoint> m_partPositions; // relative to the boundary's centre
    std::vector<double> m_partAngles, m_partHeights;
    std::vector<double> m_partScaleX, m_partScaleY, m_partScaleZ;
    std::vector<std::int32_t> m_partPlaces, m_partReversed;
    std::array<double, 4> m_boundary{}; // min y, max y, min x, max x

private:
    // Removes the dialog's own thumbnail file after a run in automatic mode.
    static void DropAutomaticThumbnail(ILayoutRegistrationDialog& dialog);
    friend int RegisterIslandPattern(QString&, skLayoutMaster&, const QString&, bool, ILayoutRegistrationDialog&);

    const skPartMaster* PartMasterAt(qsizetype i) const;
    QString PartText(qsizetype i, QString PartFileMaster::*field) const;
    void ReadFileBody(CArchive& ar, std::int32_t version, bool nameOnly, bool& stoppedAtName);
};

// Registers the parts selected in the open document as a new pattern through the registration
// dialog, written into the folder: with uniqueName under a new unique file name (returned in
// fileName), else as fileName with the extension "QFL". 0 saved, -1 no document or not saved
// (told), -2 nothing selected (told) or cancelled.
int RegisterIslandPattern(QString& fileName, skLayoutMaster& master, const QString& folder, bool uniqueName,
                          ILayoutRegistrationDialog& dialog);

// The registration dialog's 3 x 3 example: copies of the preview's parts as a placed pattern of
// 3 x 3 cells repeats them, in a new step of the output list.
void BuildRepeatPreview(skPrimitiveList& output, const skPrimitiveList& preview, double spanX, double spanY);
// One copy of the part moved by (dx, dy) on layer 0, appended to the output list.
void AddRepeatPreviewCopy(double dx, double dy, skPart& part, skPrimitiveList& output);

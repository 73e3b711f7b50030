// The bath merge dialog of a part file: the part's picture and catalogue texts (read-only) and
// the pattern of each face an opening of the part shows (wall, ceiling, floor), each a picture
// file's bytes that its buttons choose or clear.
#pragma once

#include "parts/partfile/PartFileBlocks.h"
#include "platform/ui/Dialog.h"

class skBathMergeDialog : public CDialog
{
    Q_OBJECT
public:
    static constexpr unsigned IDD = 479;
    static constexpr unsigned IDC_MAKER = 1033, IDC_NAME = 1068, IDC_NUMBER = 1026, IDC_SPEC = 1880, IDC_PRICE = 1043;
    static constexpr unsigned IDC_PART_PICTURE = 1408;
    // Per face (wall, ceiling, floor): its picture, the choose and the clear button.
    static constexpr unsigned IDC_FACE_PICTURE[3] = {1390, 1406, 1407};
    static constexpr unsigned IDC_FACE_CHOOSE[3] = {1397, 1398, 1399};
    static constexpr unsigned IDC_FACE_CLEAR[3] = {1409, 1410, 1411};
    static constexpr qsizetype kLargestFace = 0xFFFF;

    explicit skBathMergeDialog(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    // A picture file chosen for the face; false (after a message) for a file that cannot be read
    // or is too large for the block.
    bool ChooseFace(int face, const QString& file);
    void ClearFace(int face);

    QString m_path;
    QString m_maker, m_name, m_number, m_spec, m_price;
    BathMergeSurfaces m_surfaces;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ShowFace(int face);
};

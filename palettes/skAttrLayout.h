// The island pattern registration dialog: the pattern's name, the span of one repeated cell, the
// gaps around the repeated parts and the thumbnail picture, with a preview of the pattern's parts
// and its four boundary lines (dragged with the mouse to say which parts repeat) and a preview
// of a 3 x 3 repetition. Registering a new pattern and editing a pattern file both run it.
#pragma once

#include "document/PartPreviewModel.h"
#include "parts/island/LayoutRegistration.h"
#include "palettes/skLayoutHelp.h"
#include "platform/ui/Dialog.h"

#include <QPointer>

class CCorbelPreView;

class skAttrLayout : public CDialog, public ILayoutRegistrationDialog
{
    Q_OBJECT
public:
    static constexpr unsigned IDD = 542;
    static constexpr unsigned IDC_NAME = 1460, IDC_SPAN_X = 1451, IDC_SPAN_Y = 1452;
    static constexpr unsigned IDC_GAP_LEFT = 1453, IDC_GAP_TOP = 1454, IDC_GAP_RIGHT = 1455, IDC_GAP_BOTTOM = 1456;
    static constexpr unsigned IDC_THUMBNAIL_PATH = 1461, IDC_FILE = 1462, IDC_AUTOMATIC = 1663, IDC_FROM_FILE = 1510;
    static constexpr unsigned IDC_EDIT_FRAME = 1513, IDC_REPEAT_FRAME = 1514;
    static constexpr unsigned IDC_EDIT_PREVIEW = 1105, IDC_REPEAT_PREVIEW = 40007;
    static constexpr unsigned IDC_HELP = 1160, IDC_SAVE_AS = 3;
    // The boundary lines' kinds.
    enum LineKind { UpperLine = 0, LeftLine = 1, LowerLine = 2, RightLine = 3 };
    static constexpr double kMinSpan = 0.01, kMaxSpan = 1000000.0;
    // The automatic thumbnail's size in pixels.
    static constexpr int kThumbnailSize = 84;

    explicit skAttrLayout(QWidget* parent = nullptr);
    ~skAttrLayout() override;

    // --- what the registration and editing flows use ---
    skAttrLayoutValues& Values() override { return m_values; }
    void AddPreviewPart(const skPart& part, int placeCode) override;
    void LinkPartMasters() override { m_editModel.LinkPartMasters(); }
    int DoModal() override { return CDialog::DoModal(); }
    skPrimitiveList& GetPreviewList() override { return m_editModel.List(); }

    // Deletes the boundary lines from the preview; the bounds of the parts of place code 0, or
    // the boundary's box when there is none.
    skRect GetPartsBounds();
    // Makes the boundary lines again (when asked) and fits the preview.
    void RebuildBoundaryLines(bool withLines);
    // The 3 x 3 example of the current parts and spans.
    void RebuildRepeatPreview();
    // A boundary line was dragged: new boundary, place codes and sizes, or the old ones back.
    void OnBoundaryDragged();
    // The place code of a point against the boundary (a point on a line counts as between).
    static int PlaceOf(const skPoint& centre, const std::array<double, 4>& boundary);
    // Whether an edit's text may not be read: a span must be digits and "." (not empty, not "."
    // alone), a gap digits, "+", "-" and ".".
    bool IsFieldTextInvalid(unsigned id) const;
    // A thumbnail file of the dialog's own (never a file the user chose); false without one.
    bool MakeTempThumbnailPath();

    CCorbelPreView* GetEditView() const { return m_editView; }
    CCorbelPreView* GetRepeatView() const { return m_repeatView; }
    skLayoutHelp* GetHelpWindow() const { return m_help; }
    PartPreviewModel& RepeatModel() { return m_repeatModel; }

    skAttrLayoutValues m_values;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;

private:
    // An edit lost the focus: check its text and carry the change over to the related sizes.
    void OnSizeEditLeft(unsigned id);
    // False when the value was refused (told, the old values kept).
    bool ApplySizeChange(unsigned id);
    // The first edit whose text is refused, with its message; false when all may be read.
    bool ValidateNumberFields();
    // Tells why the edit's value is refused (by default as its kind's message) and, when asked,
    // puts the focus back on it.
    void RefuseField(unsigned id, bool refocus, unsigned message = 0);
    void ShowSize(unsigned id, double value);
    void OnThumbnailMode(bool automatic);
    void OnChooseThumbnail();
    void OnSaveAs();
    void OnHelp();
    bool WriteThumbnail();
    unsigned ControlId(const QWidget* widget) const;
    int CountRepeatedParts();

    PartPreviewModel m_editModel;
    PartPreviewModel m_repeatModel; // its copies point at the edit model's masters
    CCorbelPreView* m_editView = nullptr;
    CCorbelPreView* m_repeatView = nullptr;
    QPointer<skLayoutHelp> m_help;
    bool m_cancelling = false;
    // Set while a refused edit gets the focus back, so the focus changes this makes are not
    // checked again.
    bool m_refocusing = false;
    // The thumbnail path names a file the user chose; the dialog's own file, if any, is kept.
    bool m_userThumbnail = false;
    QString m_ownThumbnail;
};

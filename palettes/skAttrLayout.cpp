/*
 * Edits a repeating layout of parts: four boundary lines, the spans between them and the gaps from
 * the lines to the parts. Dragging a line or leaving a size edit changes m_values, from which the
 * lines in the edit preview and the whole repeat preview are rebuilt. A part's place code says
 * where its centre lies relative to the lines, and OK needs at least one part whose code repeats.
 * Parts have to be added before the dialog is initialised, since that step builds both previews
 * from them.
 */
#include "palettes/skAttrLayout.h"

#include "palettes/skLayoutHelp.h"

#include "core/util/DibFunctions.h"
#include "core/skPrimitiveList.h"
#include "elements/polyline/skPolyline.h"
#include "parts/island/PlaceCode.h"
#include "parts/island/skLayoutMaster.h"
#include "parts/master/skPartMaster.h"
#include "parts/master/skPartMasterArray.h"
#include "parts/part/skPart.h"
#include "planview/CCorbelPreView.h"
#include "platform/gdi/Color.h"
#include "platform/image/DibFormat.h"
#include "platform/text/NumberFormat.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"
#include "uikit/CTSFileDialog.h"
#include "uikit/DataExchange.h"
#include "uikit/OwnerDrawButtons.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>

namespace {

using platform::ui::Notify;
using Bound = skLayoutMaster::Bound;

constexpr unsigned kSpanRefused = 38334, kGapRefused = 38335, kNameMissing = 38384;
constexpr unsigned kSwappedUpperLower = 38423, kSwappedLeftRight = 38422, kNothingRepeats = 38474;
constexpr unsigned kPropertyCaption = 38309, kBitmapFilter = 36810, kPatternFilter = 36811;
// Boundary lines reach this far beyond the two lines they cross.
constexpr double kLineOverhang = 1000.0;
const platform::gdi::COLORREF kLineColor = platform::gdi::RGB(128, 128, 255);

// Drives the focus notifications, the text check and the final take-in at OK, so a new size edit
// has to be listed here.
constexpr unsigned kSizeEdits[] = {skAttrLayout::IDC_SPAN_X,   skAttrLayout::IDC_SPAN_Y,
                                   skAttrLayout::IDC_GAP_LEFT, skAttrLayout::IDC_GAP_TOP,
                                   skAttrLayout::IDC_GAP_RIGHT, skAttrLayout::IDC_GAP_BOTTOM};

bool IsSpan(unsigned id)
{
    return id == skAttrLayout::IDC_SPAN_X || id == skAttrLayout::IDC_SPAN_Y;
}

// Place codes of the parts that repeat: inner, top and bottom rows, left and right columns.
bool IsRepeated(int place)
{
    return place == 0 || place == 2 || place == 4 || place == 5 || place == 7;
}

// A refused value: told under the program's name, as every message box of the program is.
void Tell(QWidget* owner, unsigned text)
{
    platform::ui::ShowMessageBox(owner, platform::ui::LoadString(text), platform::ui::messageBoxCaption(),
                                 platform::ui::MB_OK);
}

skRect BoundsOf(const skPrimitive& object)
{
    // Normalized, because the callers compare x1 and y1 as the low edges and x2 and y2 as the high
    // ones.
    skRect box;
    object.GetBoundsRect(box);
    box.Normalize();
    return box;
}

std::vector<skPart*> PartsOf(const skPrimitiveList& list)
{
    // The same list also holds the boundary lines, which the cast filters out. The pointers are
    // borrowed from the list.
    std::vector<skPart*> parts;
    for (skPrimitive* object : list.GetAliveMembers())
        if (auto* part = dynamic_cast<skPart*>(object))
            parts.push_back(part);
    return parts;
}

} // namespace

skAttrLayout::skAttrLayout(QWidget* parent) : CDialog(IDD, parent)
{
    for (unsigned id : kSizeEdits)
        MapNotify(id, Notify::KillFocus, [this, id] { OnSizeEditLeft(id); });
    MapNotify(IDC_AUTOMATIC, Notify::Clicked, [this] { OnThumbnailMode(true); });
    MapNotify(IDC_FROM_FILE, Notify::Clicked, [this] { OnThumbnailMode(false); });
    MapNotify(IDC_FILE, Notify::Clicked, [this] { OnChooseThumbnail(); });
    MapNotify(IDC_SAVE_AS, Notify::Clicked, [this] { OnSaveAs(); });
    MapNotify(IDC_HELP, Notify::Clicked, [this] { OnHelp(); });
}

skAttrLayout::~skAttrLayout()
{
    // The views draw the models' lists: they go first.
    delete m_editView;
    delete m_repeatView;
}

void skAttrLayout::AddPreviewPart(const skPart& part, int placeCode)
{
    // Without a master there is nothing to clone for the preview, so the part is left out.
    if (!part.m_pMaster)
        return;
    auto* copy = static_cast<skPart*>(part.Clone());
    // The copy gets its own clone of the master in the edit model. Index and pointer are both
    // redirected, so the preview does not lean on the caller's master.
    const int index = m_editModel.AddPartMaster(part.m_pMaster->Clone());
    copy->m_masterIndex = index;
    copy->m_pMaster = m_editModel.Masters().GetAt(index);
    // The given code stays in force until a line is dragged, when OnBoundaryDragged sorts the
    // parts anew.
    SetPlaceCode(*copy, placeCode);
    skPrimitiveList& list = m_editModel.List();
    list.NextStep();
    StoreBounds(*copy);
    copy->SetBornAtLast(list);
    list.AddTail(copy);
}

bool skAttrLayout::OnInitDialog()
{
    // The button belongs to the dialog only if the replacement succeeds; otherwise it is deleted
    // here.
    if (auto* file = new FolderButton(this); !ReplaceDlgItem(IDC_FILE, file))
        delete file;
    if (QWidget* saveAs = GetDlgItem(IDC_SAVE_AS); saveAs && m_values.registering)
        saveAs->hide();
    if (!m_values.registering)
        setWindowTitle(platform::ui::LoadString(kPropertyCaption));
    // A view takes the geometry of a frame control, or a 200 by 150 rectangle when the template
    // lacks it. It gets the address of the model's list, so the model must outlive the view.
    const auto makeView = [this](unsigned frame, unsigned id, PartPreviewModel& model) {
        auto* view = new CCorbelPreView(this);
        const QWidget* place = GetDlgItem(frame);
        view->Create(place ? place->geometry() : QRect(0, 0, 200, 150), id);
        view->SetList(&model.List());
        return view;
    };
    m_editView = makeView(IDC_EDIT_FRAME, IDC_EDIT_PREVIEW, m_editModel);
    m_editView->m_onLineDragged = [this] { OnBoundaryDragged(); };
    // Runs once m_editView is set: without a view the lines are still made, but nothing is zoomed
    // or redrawn.
    RebuildBoundaryLines(true);
    m_repeatView = makeView(IDC_REPEAT_FRAME, IDC_REPEAT_PREVIEW, m_repeatModel);
    RebuildRepeatPreview();
    CDialog::OnInitDialog();
    if (QWidget* file = GetDlgItem(IDC_FILE))
        file->setEnabled(!m_values.autoThumbnail);
    return true;
}

void skAttrLayout::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_NAME, m_values.name);
    DDX_TextScaled(IDC_SPAN_X, 1, pDX, m_values.spanX);
    DDV_MinMaxDouble(pDX, m_values.spanX, kMinSpan, kMaxSpan);
    DDX_TextScaled(IDC_SPAN_Y, 1, pDX, m_values.spanY);
    DDV_MinMaxDouble(pDX, m_values.spanY, kMinSpan, kMaxSpan);
    // A gap cannot reach beyond the largest span: numbers past it would throw the boundary lines
    // out of any drawable range.
    for (const auto& [id, gap] : {std::pair{IDC_GAP_LEFT, &m_values.gapLeft}, std::pair{IDC_GAP_TOP, &m_values.gapTop},
                                  std::pair{IDC_GAP_RIGHT, &m_values.gapRight},
                                  std::pair{IDC_GAP_BOTTOM, &m_values.gapBottom}}) {
        DDX_TextScaled(id, 1, pDX, *gap);
        // Negative gaps are allowed: the parts then stick out over the line.
        DDV_MinMaxDouble(pDX, *gap, -kMaxSpan, kMaxSpan);
    }
    DDX_Text(pDX, IDC_THUMBNAIL_PATH, m_values.thumbnailPath);
    // Two buttons stand for one flag. Reading asks only the automatic one, while writing sets both
    // so that exactly one is checked.
    if (pDX->m_bSaveAndValidate)
        m_values.autoThumbnail = IsDlgButtonChecked(IDC_AUTOMATIC) ? 1 : 0;
    else
    {
        CheckDlgButton(IDC_AUTOMATIC, m_values.autoThumbnail ? 1 : 0);
        CheckDlgButton(IDC_FROM_FILE, m_values.autoThumbnail ? 0 : 1);
    }
}

// --- the preview ---

int skAttrLayout::PlaceOf(const skPoint& centre, const std::array<double, 4>& b)
{
    // A centre exactly on a line counts as between the lines. With lines at 0 and 1000 both ways,
    // a centre at (1200, 500) is column 2, row 1 and gets code 5; one at (500, 1300) is column 1,
    // row 0 and gets code 2.
    const int column = centre.x < b[Bound::MinX] ? 0 : centre.x > b[Bound::MaxX] ? 2 : 1;
    const int row = centre.y > b[Bound::MaxY] ? 0 : centre.y < b[Bound::MinY] ? 2 : 1;
    static constexpr int kPlaces[3][3] = {{1, 2, 3}, {4, 0, 5}, {6, 7, 8}};
    return kPlaces[row][column];
}

// Returns the united box of the parts with place code 0, or the boundary box when there are none.
// It also strips the edit list down to its parts, which is how RebuildBoundaryLines gets rid of
// the old lines.
skRect skAttrLayout::GetPartsBounds()
{
    skPrimitiveList& list = m_editModel.List();
    std::vector<skData*> objects;
    for (POSITION position = list.GetObjects().GetHeadPosition(); position;)
        objects.push_back(list.GetObjects().GetNext(position));
    // The objects live on after the list lets go of them, so each one must be either added back or
    // deleted below.
    list.Detach();
    for (skData* object : objects) {
        if (dynamic_cast<skPart*>(object))
            list.AddTailObject(object);
        else
            delete object;
    }
    skRect united;
    bool any = false;
    for (const skPart* part : PartsOf(list)) {
        if (GetPlaceCode(*part) != 0)
            continue;
        const skRect box = BoundsOf(*part);
        // The first box is taken as it is, so the result does not depend on what a fresh skRect
        // holds.
        if (any)
            skRect::Union(united, box, united);
        else
            united = box;
        any = true;
    }
    const auto& b = m_values.boundary;
    return any ? united : skRect(b[Bound::MinX], b[Bound::MinY], b[Bound::MaxX], b[Bound::MaxY]);
}

void skAttrLayout::RebuildBoundaryLines(bool withLines)
{
    // Called for its clearing of the old lines; the box is not used. With withLines false the list
    // then holds parts only, as the thumbnail needs.
    GetPartsBounds();
    skPrimitiveList& list = m_editModel.List();
    if (withLines) {
        const auto& b = m_values.boundary;
        const double left = b[Bound::MinX], right = b[Bound::MaxX], lower = b[Bound::MinY], upper = b[Bound::MaxY];
        // With left 0, right 2000 and upper 1500 the upper line runs from (-1000, 1500) to (3000,
        // 1500). The kind is stored as the line's place code, by which OnBoundaryDragged later
        // knows the bound a line stands for.
        const std::pair<LineKind, std::vector<skPoint>> lines[] = {
            {UpperLine, {{left - kLineOverhang, upper}, {right + kLineOverhang, upper}}},
            {LeftLine, {{left, upper + kLineOverhang}, {left, lower - kLineOverhang}}},
            {LowerLine, {{left - kLineOverhang, lower}, {right + kLineOverhang, lower}}},
            {RightLine, {{right, upper + kLineOverhang}, {right, lower - kLineOverhang}}}};
        for (const auto& [kind, points] : lines) {
            auto* line = new skPolyline(0, 0, 0, kLineColor, points);
            SetPlaceCode(*line, kind);
            line->SetBorn(list);
            list.AddTail(line);
        }
    }
    if (m_editView) {
        m_editModel.ZoomToFit(*m_editView);
        m_editView->update();
    }
}

void skAttrLayout::RebuildRepeatPreview()
{
    skPrimitiveList& list = m_repeatModel.List();
    // The old content goes first, since the preview is built from scratch from the edit list and
    // the two spans.
    list.DeleteAll();
    BuildRepeatPreview(list, m_editModel.List(), m_values.spanX, m_values.spanY);
    if (m_repeatView) {
        m_repeatModel.ZoomToFit(*m_repeatView);
        m_repeatView->update();
    }
}

int skAttrLayout::CountRepeatedParts()
{
    // Relies on the stored place codes, which come from AddPreviewPart or from the last accepted
    // drag.
    const auto parts = PartsOf(m_editModel.List());
    return int(std::count_if(parts.begin(), parts.end(),
                             [](const skPart* part) { return IsRepeated(GetPlaceCode(*part)); }));
}

// Takes the line positions as new bounds, sorts the parts by them and derives the spans and gaps.
// Crossed lines, or a drag that leaves no repeating part, are reported and undone.
void skAttrLayout::OnBoundaryDragged()
{
    auto& b = m_values.boundary;
    // Kept for undoing, and for telling at the end which line moved and so which sizes to show
    // again.
    const std::array<double, 4> old = b;
    std::vector<std::pair<skPart*, int>> oldPlaces;
    for (skPart* part : PartsOf(m_editModel.List()))
        oldPlaces.emplace_back(part, GetPlaceCode(*part));
    for (skPrimitive* object : m_editModel.List().GetAliveMembers()) {
        const auto* line = dynamic_cast<const skPolyline*>(object);
        if (!line || line->Points().empty())
            continue;
        // One coordinate of the first point is enough, since the lines run straight across or
        // straight up and down.
        const skPoint first = line->Points().front();
        switch (GetPlaceCode(*line)) {
        case UpperLine: b[Bound::MaxY] = first.y; break;
        case LowerLine: b[Bound::MinY] = first.y; break;
        case LeftLine: b[Bound::MinX] = first.x; break;
        case RightLine: b[Bound::MaxX] = first.x; break;
        default: break;
        }
    }
    bool swapped = false;
    if (b[Bound::MinY] > b[Bound::MaxY]) {
        Tell(this, kSwappedUpperLower);
        swapped = true;
    }
    if (b[Bound::MinX] > b[Bound::MaxX]) {
        Tell(this, kSwappedLeftRight);
        swapped = true;
    }
    // One crossed pair puts all four bounds back. The run goes on, so the rebuild at the end also
    // moves the dragged line back.
    if (swapped)
        b = old;

    // The outermost part edges that lie between the lines.
    const double lower = b[Bound::MinY], upper = b[Bound::MaxY], left = b[Bound::MinX], right = b[Bound::MaxX];
    // Each search starts at the opposite line and a flag marks a hit, so that a side without any
    // edge between the lines can fall back to its own line.
    double bottom = upper, top = lower, leftmost = right, rightmost = left;
    bool hasBottom = false, hasTop = false, hasLeft = false, hasRight = false;
    const auto between = [](double v, double lo, double hi) { return v >= lo && v <= hi; };
    skRect inner;
    int inside = 0, repeated = 0;
    for (skPart* part : PartsOf(m_editModel.List())) {
        const skRect box = BoundsOf(*part);
        // Edges are tested one by one, so a part that crosses a line still counts with its other
        // edge. Between lines at 0 and 1000, a part from y -200 to 300 offers no bottom edge but a
        // top edge at 300.
        if (between(box.y1, lower, upper) && (!hasBottom || box.y1 < bottom))
            bottom = box.y1, hasBottom = true;
        if (between(box.y2, lower, upper) && (!hasTop || box.y2 > top))
            top = box.y2, hasTop = true;
        if (between(box.x1, left, right) && (!hasLeft || box.x1 < leftmost))
            leftmost = box.x1, hasLeft = true;
        if (between(box.x2, left, right) && (!hasRight || box.x2 > rightmost))
            rightmost = box.x2, hasRight = true;
        const int place = PlaceOf(box.Center(), b);
        // Codes change before it is known whether the drag is accepted, which is why oldPlaces was
        // filled beforehand.
        SetPlaceCode(*part, place);
        repeated += IsRepeated(place) ? 1 : 0;
        if (place == 0) {
            if (inside++ > 0)
                skRect::Union(inner, box, inner);
            else
                inner = box;
        }
    }
    // Two or more inner parts give their united box. With fewer, the box is made of the edges
    // found between the lines: for a lone part from x 100 to 1050 and lines at 0 and 1000, the
    // right edge lies outside, so the box ends at 1000 and the right gap is 0.
    if (inside < 2)
        inner = skRect(hasLeft ? leftmost : left, hasBottom ? bottom : lower, hasRight ? rightmost : right,
                       hasTop ? top : upper);
    if (repeated == 0) {
        // The lines and the parts' place codes go back to where they were.
        Tell(this, kNothingRepeats);
        b = old;
        for (const auto& [part, place] : oldPlaces)
            SetPlaceCode(*part, place);
        RebuildBoundaryLines(true);
        return;
    }
    // A part can be inside by its centre and still stick out, so the bounds widen to hold the
    // inner box. Two inner parts reaching together from x 100 to 1050 move a right line at 1000 to
    // 1050.
    if (inside > 0) {
        b[Bound::MaxY] = std::max(b[Bound::MaxY], inner.y2);
        b[Bound::MinY] = std::min(b[Bound::MinY], inner.y1);
        b[Bound::MinX] = std::min(b[Bound::MinX], inner.x1);
        b[Bound::MaxX] = std::max(b[Bound::MaxX], inner.x2);
    }
    auto& v = m_values;
    const auto spanX = [&] { ShowSize(IDC_SPAN_X, v.spanX = b[Bound::MaxX] - b[Bound::MinX]); };
    const auto spanY = [&] { ShowSize(IDC_SPAN_Y, v.spanY = b[Bound::MaxY] - b[Bound::MinY]); };
    const auto gapLeft = [&] { ShowSize(IDC_GAP_LEFT, v.gapLeft = inner.x1 - b[Bound::MinX]); };
    const auto gapRight = [&] { ShowSize(IDC_GAP_RIGHT, v.gapRight = b[Bound::MaxX] - inner.x2); };
    const auto gapTop = [&] { ShowSize(IDC_GAP_TOP, v.gapTop = b[Bound::MaxY] - inner.y2); };
    const auto gapBottom = [&] { ShowSize(IDC_GAP_BOTTOM, v.gapBottom = inner.y1 - b[Bound::MinY]); };
    // A moved line changes its own span and gap. The gaps of the other direction follow too,
    // because parts may have entered or left the inner box. Raising the upper line from 1000 to
    // 1200, with the lower at 0 and the inner top at 900, gives a span of 1200 and a top gap of
    // 300.
    if (b[Bound::MaxY] != old[Bound::MaxY])
        spanY(), gapTop(), gapLeft(), gapRight();
    if (b[Bound::MinY] != old[Bound::MinY])
        spanY(), gapBottom(), gapLeft(), gapRight();
    if (b[Bound::MinX] != old[Bound::MinX])
        spanX(), gapLeft(), gapTop(), gapBottom();
    if (b[Bound::MaxX] != old[Bound::MaxX])
        spanX(), gapRight(), gapTop(), gapBottom();
    RebuildBoundaryLines(true);
    RebuildRepeatPreview();
}

// --- the size edits ---

void skAttrLayout::ShowSize(unsigned id, double value)
{
    // The edit shows one decimal, so 1234.56 appears as 1234.6.
    SetDlgItemText(id, platform::text::format(u"%.1lf", value));
}

unsigned skAttrLayout::ControlId(const QWidget* widget) const
{
    // The focus may sit in a child widget of a control, so a match on an ancestor counts as well.
    for (const platform::ui::BuiltControl& control : Controls())
        if (control.widget == widget || (widget && control.widget && control.widget->isAncestorOf(widget)))
            return control.id;
    return 0;
}

bool skAttrLayout::IsFieldTextInvalid(unsigned id) const
{
    // Only the characters are checked here; the range is left to UpdateData. Signs are allowed in
    // gaps but not in spans, and an empty gap passes because all_of is true for an empty text.
    const QString text = GetDlgItemText(id);
    if (IsSpan(id)) {
        if (text.isEmpty() || text == QLatin1String("."))
            return true;
        return !std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() || c == u'.'; });
    }
    return !std::all_of(text.begin(), text.end(),
                        [](QChar c) { return c.isDigit() || c == u'+' || c == u'-' || c == u'.'; });
}

void skAttrLayout::RefuseField(unsigned id, bool refocus, unsigned message)
{
    // The message box and the return of the focus can both make an edit lose the focus again. The
    // flag lets OnSizeEditLeft ignore that, or the same field would be reported repeatedly.
    m_refocusing = true;
    Tell(this, message ? message : IsSpan(id) ? kSpanRefused : kGapRefused);
    if (refocus)
        if (QWidget* edit = GetDlgItem(id))
            GotoDlgCtrl(edit);
    m_refocusing = false;
}

void skAttrLayout::OnSizeEditLeft(unsigned id)
{
    // Null when the focus has left the application's widgets; the check then waits for a later
    // move or for OK.
    const QWidget* next = QApplication::focusWidget();
    const unsigned nextId = ControlId(next);
    // Leaving for Cancel needs no check: the dialog closes.
    if (!next || nextId == 0 || nextId == platform::ui::IDCANCEL || m_cancelling || m_refocusing)
        return;
    if (IsFieldTextInvalid(id)) {
        // An emptied span is reported but the focus may go on; any other bad text brings the user
        // back to the edit.
        RefuseField(id, !(IsSpan(id) && GetDlgItemText(id).isEmpty()));
        return;
    }
    ApplySizeChange(id);
}

// Reads all edits, then carries the change of the one named by id over to the sizes and bounds
// tied to it, so that a span stays the sum of its two gaps and the parts between. A refused value
// returns false with m_values as before.
bool skAttrLayout::ApplySizeChange(unsigned id)
{
    const skAttrLayoutValues old = m_values;
    m_refocusing = true; // a refused value moves the focus back by itself
    const bool read = UpdateData(true);
    m_refocusing = false;
    if (!read) {
        // The exchange may have stored some members before it failed, so the whole set is put
        // back.
        m_values = old;
        return false;
    }
    auto& v = m_values;
    auto& b = v.boundary;
    // A span changed by d: its two gaps change by d / 2 each and its boundary lines move apart by
    // d / 2 on each side.
    const auto spanChanged = [&](double d, double& gapA, double& gapB, unsigned idA, unsigned idB, Bound low,
                                 Bound high) {
        // Widening a span from 1000 to 1100 makes d 100: gaps of 50 and 70 become 100 and 120, and
        // bounds of 0 and 1000 become -50 and 1050.
        ShowSize(idA, gapA += d / 2);
        ShowSize(idB, gapB += d / 2);
        b[low] -= d / 2;
        b[high] += d / 2;
    };
    switch (id) {
    case IDC_SPAN_X:
        if (const double d = v.spanX - old.spanX; d != 0)
            spanChanged(d, v.gapLeft, v.gapRight, IDC_GAP_LEFT, IDC_GAP_RIGHT, Bound::MinX, Bound::MaxX);
        break;
    case IDC_SPAN_Y:
        if (const double d = v.spanY - old.spanY; d != 0)
            spanChanged(d, v.gapTop, v.gapBottom, IDC_GAP_TOP, IDC_GAP_BOTTOM, Bound::MinY, Bound::MaxY);
        break;
    default: {
        // Ids not named here end as the bottom gap, so callers pass only ids from kSizeEdits.
        double* gap = id == IDC_GAP_LEFT ? &v.gapLeft : id == IDC_GAP_RIGHT ? &v.gapRight
                    : id == IDC_GAP_TOP  ? &v.gapTop  : &v.gapBottom;
        const double* oldGap = id == IDC_GAP_LEFT ? &old.gapLeft : id == IDC_GAP_RIGHT ? &old.gapRight
                             : id == IDC_GAP_TOP  ? &old.gapTop  : &old.gapBottom;
        const double d = *gap - *oldGap;
        if (d == 0)
            break;
        const bool horizontal = id == IDC_GAP_LEFT || id == IDC_GAP_RIGHT;
        double& span = horizontal ? v.spanX : v.spanY;
        const double oldSpan = horizontal ? old.spanX : old.spanY;
        // The span the gap makes must still be a span: else the gap is refused as it was typed.
        if (!(oldSpan + d >= kMinSpan && oldSpan + d <= kMaxSpan)) {
            // Members and edit text go back before the message, so the user returns to the last
            // accepted number.
            m_values = old;
            ShowSize(id, *oldGap);
            RefuseField(id, true, kSpanRefused);
            return false;
        }
        // The parts stay where they are and only this gap's line moves outwards. A left gap raised
        // from 50 to 80 makes d 30: the span grows from 1000 to 1030 and the left bound goes from
        // 0 to -30.
        span = oldSpan + d;
        ShowSize(horizontal ? IDC_SPAN_X : IDC_SPAN_Y, span);
        if (id == IDC_GAP_LEFT)
            b[Bound::MinX] -= d;
        else if (id == IDC_GAP_RIGHT)
            b[Bound::MaxX] += d;
        else if (id == IDC_GAP_TOP)
            b[Bound::MaxY] += d;
        else
            b[Bound::MinY] -= d;
        break;
    }
    }
    RebuildBoundaryLines(true);
    RebuildRepeatPreview();
    return true;
}

bool skAttrLayout::ValidateNumberFields()
{
    // Stops at the first bad text, so a single message appears. Here even an empty span gets the
    // focus back.
    for (unsigned id : kSizeEdits)
        if (IsFieldTextInvalid(id)) {
            RefuseField(id, true);
            return false;
        }
    return true;
}

// --- thumbnail, save as, help ---

void skAttrLayout::OnThumbnailMode(bool automatic)
{
    m_values.autoThumbnail = automatic ? 1 : 0;
    if (automatic && m_userThumbnail) {
        // The user's picture is never captured over nor deleted: the dialog's own file comes back.
        m_values.thumbnailPath = m_ownThumbnail;
        m_userThumbnail = false;
        SetDlgItemText(IDC_THUMBNAIL_PATH, m_values.thumbnailPath);
    }
    if (QWidget* file = GetDlgItem(IDC_FILE))
        file->setEnabled(!automatic);
}

void skAttrLayout::OnChooseThumbnail()
{
    CTSFileDialog dialog(true, QStringLiteral("bmp"), QString(), platform::ui::LoadString(kBitmapFilter), this);
    dialog.m_request.overwritePrompt = true;
    if (!dialog.DoModal())
        return;
    // Only the first choice saves the dialog's own path; a second one would replace it with the
    // user's earlier picture.
    if (!m_userThumbnail)
        m_ownThumbnail = m_values.thumbnailPath;
    m_userThumbnail = true;
    m_values.thumbnailPath = dialog.GetPathName();
    SetDlgItemText(IDC_THUMBNAIL_PATH, m_values.thumbnailPath);
}

void skAttrLayout::OnSaveAs()
{
    CTSFileDialog dialog(false, QStringLiteral("QFL"), m_values.patternPath, platform::ui::LoadString(kPatternFilter),
                         this);
    dialog.m_request.overwritePrompt = true;
    dialog.m_request.startFolder = QFileInfo(m_values.patternPath).absolutePath();
    if (!dialog.DoModal())
        return;
    // The caller finds the new name here; the dialog itself writes no pattern file.
    m_values.patternPath = dialog.GetPathName();
    CDialog::OnOK();
}

void skAttrLayout::OnHelp()
{
    if (m_help)
        return;
    m_help = new skLayoutHelp(this);
    if (!m_help->Create(this)) {
        delete m_help;
        return;
    }
    // The flag turns the child into a window of its own, so move takes screen coordinates.
    // Changing a window flag hides a widget in Qt, so show has to follow.
    m_help->setWindowFlag(Qt::Window);
    m_help->show();
    m_help->move(frameGeometry().right() + 1, frameGeometry().top());
}

bool skAttrLayout::MakeTempThumbnailPath()
{
    // The dialog's own file is used again, but a picture chosen by the user is not captured over:
    // a new file is made instead.
    if (!m_values.thumbnailPath.isEmpty() && !m_userThumbnail)
        return true;
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("$CBXXXXXX.BMP")));
    // The file must outlive this object, as WriteThumbnail fills it later. Opening creates it and
    // settles its unique name, so the name is read only afterwards.
    file.setAutoRemove(false);
    if (!file.open())
        return false;
    m_values.thumbnailPath = file.fileName();
    m_userThumbnail = false;
    SetDlgItemText(IDC_THUMBNAIL_PATH, m_values.thumbnailPath);
    return true;
}

bool skAttrLayout::WriteThumbnail()
{
    if (!m_editView)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The boundary lines must not appear in the picture; they are taken out here and put back
    // after the capture.
    RebuildBoundaryLines(false);
    const QRect shown = m_editView->geometry();
    // The capture has the size of the widget, so the view itself is resized and fitted anew. Its
    // old geometry returns before the lines do, so that their rebuild zooms to the visible size.
    m_editView->resize(kThumbnailSize, kThumbnailSize);
    m_editModel.ZoomToFit(*m_editView);
    const QImage picture = m_editView->grab().toImage();
    m_editView->setGeometry(shown);
    RebuildBoundaryLines(true);
    QApplication::restoreOverrideCursor();

    QByteArray rows;
    platform::image::BITMAPINFOHEADER info;
    std::uint32_t size = 0;
    if (!GetDibBits24(rows, info, picture, size))
        return false;
    platform::image::BITMAPFILEHEADER header;
    header.bfType = 0x4D42; // "BM"
    // The pixel rows follow the 14-byte file header and the info header directly, as 24-bit
    // bitmaps need no colour table. With the standard 40-byte info header that is offset 54.
    header.bfOffBits = 14 + platform::image::kInfoHeaderSize;
    header.bfSize = header.bfOffBits + size;
    QByteArray bytes(14, '\0');
    header.Write(reinterpret_cast<std::uint8_t*>(bytes.data()));
    bytes += info.Bytes();
    // Cut to the size announced in the header, so that the file length agrees with bfSize.
    bytes += rows.left(qsizetype(size));
    QFile file(m_values.thumbnailPath);
    // A short write counts as a failure too.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

void skAttrLayout::OnOK()
{
    // Read directly instead of through UpdateData, so that a missing name is reported before any
    // number is checked.
    m_values.name = GetDlgItemText(IDC_NAME);
    if (m_values.name.isEmpty()) {
        Tell(this, kNameMissing);
        if (QWidget* name = GetDlgItem(IDC_NAME))
            GotoDlgCtrl(name);
        return;
    }
    if (!ValidateNumberFields())
        return;
    // The edit that held the focus is taken in as when the focus leaves it.
    if (const unsigned focused = ControlId(QApplication::focusWidget());
        std::find(std::begin(kSizeEdits), std::end(kSizeEdits), focused) != std::end(kSizeEdits)
        && !ApplySizeChange(focused))
        return;
    // The drag handler keeps this rule for its own changes, but the codes given by the caller may
    // hold no repeating part from the start.
    if (CountRepeatedParts() == 0) {
        Tell(this, kNothingRepeats);
        return;
    }
    // Comes after the checks, so a refusal above writes no picture and the capture shows the final
    // sizes.
    if (IsDlgButtonChecked(IDC_AUTOMATIC) && MakeTempThumbnailPath())
        WriteThumbnail();
    CDialog::OnOK();
}

void skAttrLayout::OnCancel()
{
    // Set before closing, which can take the focus from a size edit; its value is being dropped
    // and must not be checked.
    m_cancelling = true;
    CDialog::OnCancel();
}

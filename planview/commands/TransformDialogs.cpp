// The answers of the program: the modal dialogs of the resource library.
#include "planview/commands/TransformDialogs.h"

#include "core/ModelServices.h"
#include "core/skLayer.h"
#include "document/DocumentHost.h"
#include "planview/dialogs/CArcRadiusDialog.h"
#include "planview/dialogs/skExpandDialog.h"
#include "planview/dialogs/skOffsetDialogs.h"
#include "planview/dialogs/skRotateDialog.h"
#include "planview/dialogs/skSelectionChoiceDialogs.h"
#include "planview/modes/skMoveNumberDialog.h"

#include "platform/ui/MessageBox.h"

namespace {

// The application's layer table with the open document's layer names.
std::vector<LayerRow> LayerRows()
{
    // The rows follow the order of the application's table. The name stored in the open document
    // wins over the table's default, so a layer renamed in this layout is listed under its new
    // name.
    std::vector<LayerRow> rows;
    IModelDocument* document = ModelServices::Document();
    for (const LayerDefinition& definition : DocumentHost::Get().GetLayerTable()) {
        // An entry with a negative number gives no row, so a row's index can be smaller than the
        // index of its entry in the table.
        if (definition.number < 0)
            continue;
        const skLayer* layer = document ? document->GetLayer(definition.number) : nullptr;
        rows.push_back({definition.number, layer ? layer->m_name : definition.name});
    }
    return rows;
}

// Each question builds a new dialog, so nothing is remembered here between two questions and one
// shared instance can serve all callers. Where the members are copied by hand, the caller's values
// are written after IDOK and not before, which is what keeps them unchanged on Cancel.
class ResourceTransformDialogs : public ITransformDialogs
{
public:
    bool AskRotation(Rotation& values, bool copies) override
    {
        if (copies)
            return skRotateCopyDialog().Ask(values);
        return skRotateDialog().Ask(values);
    }

    bool AskMoveByValue(Offsets& values) override
    {
        // The counts of the offsets take no part in this question: they keep the caller's values
        // even after OK.
        skMoveNumberDialog dialog;
        dialog.m_dx = values.dx;
        dialog.m_dy = values.dy;
        if (dialog.DoModal() != platform::ui::IDOK)
            return false;
        values.dx = dialog.m_dx;
        values.dy = dialog.m_dy;
        return true;
    }

    bool AskCopyByValue(Offsets& values) override { return skCopyNumberDialog().Ask(values); }

    bool AskArrayCopy(ArrayKind kind, Offsets& values) override
    {
        // Any kind other than Matrix falls through to the spacing dialog, so a new ArrayKind needs
        // its own branch here.
        if (kind == ArrayKind::Matrix)
            return skCopyMatrixDialog().Ask(values);
        return skCopySpaceDialog().Ask(values);
    }

    bool AskParallelMove(double& distance) override
    {
        skParaMoveDialog dialog;
        dialog.m_distance = distance;
        if (dialog.DoModal() != platform::ui::IDOK)
            return false;
        distance = dialog.m_distance;
        return true;
    }

    bool AskParallelCopy(double& distance, int& count) override
    {
        skParaCopyDialog dialog;
        dialog.m_distance = distance;
        dialog.m_count = count;
        if (dialog.DoModal() != platform::ui::IDOK)
            return false;
        distance = dialog.m_distance;
        count = dialog.m_count;
        return true;
    }

    bool AskDistance(const QString& caption, double& distance) override
    {
        skMoveDirDialog dialog;
        return AskDirection(dialog, caption, distance);
    }

    bool AskInterval(const QString& caption, double& gap) override
    {
        skIntervalCopyDialog dialog;
        return AskDirection(dialog, caption, gap);
    }

    bool AskOffsetAdjust(Adjust& values) override
    {
        // Only the offset asked for comes back; the measured one stays exact.
        Adjust asked = values;
        // The dialog works on a copy because it may alter the measured fields too. With a measured
        // 1234.5678 shown in rounded form, the caller still computes its shift from 1234.5678.
        if (!skMoveAdjustDialog().Ask(asked))
            return false;
        values.afterX = asked.afterX;
        values.afterY = asked.afterY;
        return true;
    }

    bool AskScale(Scale& values) override
    {
        // Width and height go in and do not come back, the ratios go both ways, and the target
        // sizes only come out: what the caller had in sizeX and sizeY is not shown to the user.
        skExpandDialog dialog;
        dialog.m_width = values.width;
        dialog.m_height = values.height;
        dialog.m_ratioX = values.ratioX;
        dialog.m_ratioY = values.ratioY;
        if (dialog.DoModal() != platform::ui::IDOK)
            return false;
        values.ratioX = dialog.m_ratioX;
        values.ratioY = dialog.m_ratioY;
        values.sizeX = dialog.m_sizeX;
        values.sizeY = dialog.m_sizeY;
        return true;
    }

    bool AskArcRadius(double halfChord, double& radius) override
    {
        // The chord is given at construction and the radius is only an output: the caller's old
        // radius does not reach the dialog.
        CArcRadiusDialog dialog(halfChord);
        if (dialog.DoModal() != platform::ui::IDOK)
            return false;
        radius = dialog.GetRadius();
        return true;
    }

    bool AskArcVariant(double halfChord, ArcChoice& choice) override
    {
        CArcRadiusDialog_CSS dialog(halfChord);
        if (dialog.DoModal() != platform::ui::IDOK)
            return false;
        choice.radius = dialog.GetRadius();
        // The two fields exclude each other: m_circle 0 gives arc 1 and circle 0, and a set
        // m_circle gives arc 0. The caller's earlier choice is not passed in.
        choice.arc = dialog.m_circle ? 0 : 1;
        choice.circle = dialog.m_circle;
        choice.vertices = dialog.m_vertices;
        return true;
    }

    int AskMirrorAxis() override
    {
        // The raw ending code goes back instead of a yes or no, so the caller has to compare it
        // with the button numbers and must not test it as a bool.
        skReverseDialog dialog;
        return dialog.DoModal();
    }

    bool AskMoveToLayer(std::int32_t& layer) override
    {
        // The caller's layer is not preselected. OK can still deliver -1 when no layer was chosen,
        // so true alone does not prove a usable layer number.
        skMoveLayerDialog dialog(LayerRows());
        if (dialog.DoModal() != platform::ui::IDOK)
            return false;
        layer = dialog.m_layer;
        return true;
    }

    bool AskCopyToLayers(std::vector<std::int32_t>& flags) override
    {
        skCopyLayerDialog dialog(LayerRows());
        if (dialog.DoModal() != platform::ui::IDOK)
            return false;
        // The caller's vector is replaced as a whole, its size included; earlier flags are not
        // merged.
        flags = dialog.m_flags;
        return true;
    }

    bool AskArrangement(Arrangement& values) override
    {
        skArrangeDialog dialog;
        if (dialog.DoModal() != platform::ui::IDOK)
            return false;
        // The dialog starts from its own defaults, as the incoming arrangement is not handed over.
        // The order of the braces must match the order of the fields in Arrangement.
        values = {dialog.m_horizontal, dialog.m_vertical, dialog.m_sequence};
        return true;
    }

private:
    // Shared by the distance and the interval question: skIntervalCopyDialog is passed as its base
    // skMoveDirDialog, so both use the same caption and distance members and differ in the dialog
    // object alone.
    static bool AskDirection(skMoveDirDialog& dialog, const QString& caption, double& value)
    {
        dialog.m_caption = caption;
        dialog.m_distance = value;
        if (dialog.DoModal() != platform::ui::IDOK)
            return false;
        value = dialog.m_distance;
        return true;
    }
};

// Returns the pointer itself by reference so that Set can assign through it. The local static is
// initialised on first use, which makes a call during the start-up of other statics harmless.
ITransformDialogs*& Installed()
{
    static ITransformDialogs* installed = nullptr;
    return installed;
}

} // namespace

namespace TransformDialogs {

ITransformDialogs& Get()
{
    // The resource answers are created on the first call even when others are installed, and they
    // live until the program ends. Call Get for each question rather than keeping the reference,
    // since Set can change the answer in between.
    static ResourceTransformDialogs resources;
    return Installed() ? *Installed() : resources;
}

// Ownership stays with the caller: the object must outlive its installation, and passing null
// brings the resource dialogs back.
void Set(ITransformDialogs* dialogs) { Installed() = dialogs; }

} // namespace TransformDialogs

// What the tests of the property handlers share: the resource library for a
// fixture of the model's doubles, the next modal dialog answered as a user
// would (values typed, then OK or Cancel; a refused OK noted), and the
// defaults a confirmed dialog writes, recorded.
#pragma once

#include "elements/ResourceDialogTest.h"
#include "elements/selection/PropertyEdit.h"
#include "elements/selection/SelectionChanges.h"
#include "elements/zone/skZoneAttr.h"
#include "platform/ui/Dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include <functional>
#include <optional>
#include <tuple>

namespace elementtest {

class RecordedDefaults : public IPropertyDefaults
{
public:
    void SetWallColors(std::optional<std::int32_t> face, std::optional<std::int32_t> line) override
    {
        ++calls;
        faceColor = face;
        lineColor = line;
    }
    void SetShapeColors(Shape which, std::optional<std::int32_t> line, std::optional<std::uint8_t> hatch,
                        std::optional<std::int32_t> hatchColour) override
    {
        ++calls;
        shape = which;
        lineColor = line;
        hatchStyle = hatch;
        hatchColor = hatchColour;
    }
    void SetPolygonDefaults(const skPolygonChange& change) override
    {
        ++calls;
        polygon = change;
    }
    void SetEllipseDefaults(const skEllipseChange& change, bool keepNoLine) override
    {
        ++calls;
        ellipse = change;
        ellipseKeepsNoLine = keepNoLine;
    }
    void SetLineDefaults(int onLayer, const skLineChange& change, bool withEnds) override
    {
        ++calls;
        layer = onLayer;
        line = change;
        lineWithEnds = withEnds;
    }
    void SetTextDefaults(const skStringChange& change) override
    {
        ++calls;
        text = change;
    }
    void SetZoneDefaults(const skZoneAttr& attr, bool withLineStyle) override
    {
        ++calls;
        zoneLevel = attr.m_level.value;
        zoneLineStyle = withLineStyle;
    }
    void SetLeaderDefaults(const skLeaderChange& change) override
    {
        ++calls;
        leader = change;
    }
    void SetDimensionDefaults(const skDimensionChange& change) override
    {
        ++calls;
        dimension = change;
    }
    void SetTrackPen(std::uint8_t style, std::uint8_t width, std::int32_t color) override
    {
        ++calls;
        trackPen = {style, width, color};
    }
    int calls = 0;
    std::optional<std::tuple<std::uint8_t, std::uint8_t, std::int32_t>> trackPen;
    std::optional<skLeaderChange> leader;
    std::optional<skDimensionChange> dimension;
    int zoneLevel = -1;
    bool zoneLineStyle = false;
    std::optional<skStringChange> text;
    int layer = -1;
    std::optional<skLineChange> line;
    bool lineWithEnds = false;
    std::optional<skPolygonChange> polygon;
    std::optional<skEllipseChange> ellipse;
    bool ellipseKeepsNoLine = false;
    std::optional<Shape> shape;
    std::optional<std::int32_t> faceColor;
    std::optional<std::int32_t> lineColor;
    std::optional<std::uint8_t> hatchStyle;
    std::optional<std::int32_t> hatchColor;
};

// The resource library and the recorded message boxes, for fixtures built on other doubles.
struct ResourceDialogs : ResourceDialogTest
{
    using ResourceDialogTest::messages;
    using ResourceDialogTest::source;
    void TestBody() override {}
    void Load() { SetUp(); }
    void Unload() { TearDown(); }
};

class DialogAnswers
{
public:
    // Answers the next modal dialog of class Dialog: fill, then OK (or Cancel). A refused OK
    // leaves the dialog open: then refused is set and the dialog cancelled.
    template <class Dialog>
    void Answer(std::function<void(Dialog&)> fill, bool ok = true)
    {
        refused = answered = false;
        QTimer::singleShot(0, [this, fill, ok] {
            auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            answered = true;
            fill(*dialog);
            if (!ok) {
                dialog->OnCancel();
                return;
            }
            dialog->OnOK();
            if (dialog->isVisible()) {
                refused = true;
                dialog->OnCancel();
            }
        });
    }
    // Text typed by the user (the edit's own notification follows).
    static void Type(CDialog& dialog, unsigned id, const QString& text)
    {
        auto* edit = dialog.GetDlgItemAs<QLineEdit>(id);
        edit->setText(text);
        emit edit->textEdited(text);
    }
    // An entry chosen by the user.
    static void Choose(CDialog& dialog, unsigned id, int index)
    {
        auto* combo = dialog.GetDlgItemAs<QComboBox>(id);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    bool refused = false;
    bool answered = false; // the answer met a dialog of its class
};

} // namespace elementtest

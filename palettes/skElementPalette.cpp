/*
 * Replaces placeholder controls of a dialog template with tool buttons, lock boxes and captions,
 * and keeps them in step with the document. SetUpTools and SetUpCaptions fill the lists that the
 * getters, click handlers and redraw search, so they have to run first. A click is passed to the
 * services, and the controls then read the resulting state back instead of keeping their own.
 */
#include "palettes/skElementPalette.h"

#include "palettes/CTitledPicsWnd.h"
#include "palettes/PaletteHost.h"
#include "palettes/skModeButton.h"

#include "platform/ui/Strings.h"

#include <QCheckBox>
#include <QComboBox>

void skElementPalette::SetUpTools(std::span<const ToolButtonSpec> buttons, std::span<const LockSpec> locks)
{
    for (const ToolButtonSpec& spec : buttons) {
        QWidget* old = GetDlgItem(spec.id);
        if (!old)
            continue;
        auto* button = new skModeButton(this);
        // The text is taken over before the swap, the last point at which the old control is used.
        button->setText(old->property("text").toString());
        // A button that could not be swapped in is deleted and stays out of m_tools, so
        // GetToolButton returns null for its id.
        if (!ReplaceDlgItem(spec.id, button)) {
            delete button;
            continue;
        }
        button->LoadBitmapSet(spec.bitmaps[0], spec.bitmaps[1], 0, spec.bitmaps[2], spec.bitmaps[3]);
        const ElementInput input = spec.input;
        // The input is captured by value because spec refers to the caller's span, which need not
        // live as long as the button.
        button->SetPressedWhile([input] { return PaletteServices::Get().IsElementInputCurrent(input); });
        MapNotify(spec.id, platform::ui::Notify::Clicked, [this, id = spec.id] { OnToolButton(id); });
        m_tools.emplace_back(spec, button);
    }
    for (const LockSpec& spec : locks)
        if (auto* box = qobject_cast<QCheckBox*>(GetDlgItem(spec.id))) {
            MapNotify(spec.id, platform::ui::Notify::Clicked, [this, id = spec.id, box] { OnLockBox(id, box->isChecked()); });
            // Painted on the palette's own face.
            box->setAutoFillBackground(true);
            QPalette colours = box->palette();
            colours.setColor(QPalette::Window, QColor(225, 223, 221));
            box->setPalette(colours);
            m_locks.emplace_back(spec, box);
        }
    UpdateLockBoxes();
}

void skElementPalette::SetUpCaptions(std::span<const CaptionSpec> captions)
{
    for (const CaptionSpec& spec : captions)
        if (CTitleWnd* caption = MakeCaption(spec.ltext, spec.string, spec.eventKey, spec.style, spec.height, spec.moveTo))
            m_captions.emplace_back(spec.ltext, caption);
}

skModeButton* skElementPalette::GetToolButton(unsigned id) const
{
    for (const auto& [spec, button] : m_tools)
        if (spec.id == id)
            return button;
    return nullptr;
}

QCheckBox* skElementPalette::GetLockBox(unsigned id) const
{
    for (const auto& [spec, box] : m_locks)
        if (spec.id == id)
            return box;
    return nullptr;
}

CTitleWnd* skElementPalette::GetCaption(unsigned ltext) const
{
    for (const auto& [id, caption] : m_captions)
        if (id == ltext)
            return caption;
    return nullptr;
}

void skElementPalette::OnToolButton(unsigned id)
{
    if (!GetDocument())
        return;
    for (const auto& [spec, button] : m_tools)
        if (spec.id == id) {
            Services().StartElementInput(spec.input);
            break;
        }
    // All buttons are redrawn, not just the clicked one, since the mode that ran before has to
    // lose its pressed mark.
    RedrawPalette();
    m_host.FocusMainWindow();
}

void skElementPalette::OnLockBox(unsigned id, bool checked)
{
    for (const auto& [spec, box] : m_locks)
        if (spec.id == id)
            Services().SetLock(spec.lock, checked);
    // The boxes are set from GetLock again, so they show what the document holds, whatever SetLock
    // made of the click.
    UpdateLockBoxes();
}

void skElementPalette::UpdateLockBoxes()
{
    const bool document = GetDocument() != nullptr;
    for (const auto& [spec, box] : m_locks) {
        box->setEnabled(true);
        // Without a document the box is unchecked but stays enabled, and GetLock is not called.
        box->setChecked(document && Services().GetLock(spec.lock));
    }
}

void skElementPalette::RedrawPalette()
{
    update();
    for (const auto& [spec, button] : m_tools)
        button->update();
    UpdateLockBoxes();
}

void skElementPalette::ResetPaletteButtons()
{
    RedrawPalette();
}

void skElementPalette::Place(unsigned id, int x, int y, int w, int h)
{
    QWidget* control = GetDlgItem(id);
    if (!control)
        return;
    // A negative width or height keeps the present one, so Place(id, 10, 20) only moves the
    // control.
    control->setGeometry(x, y, w < 0 ? control->width() : w, h < 0 ? control->height() : h);
}

void skElementPalette::HideControls(std::initializer_list<unsigned> ids)
{
    for (unsigned id : ids) {
        if (QWidget* control = GetDlgItem(id))
            control->hide();
        if (CTitleWnd* caption = GetCaption(id))
            caption->hide();
    }
}

void skElementPalette::PlaceThumbnailControls(unsigned headerBitmap, int listTop, int lists, bool search)
{
    const QWidget* header = GetDlgItem(headerBitmap);
    const int width = (header ? header->width() : 249) - 22;
    const int dropHeight = (header ? header->height() : 0) + 300;
    // With listTop 100 and three lists the search button goes to 175 and the grid to 205, or to
    // 175 when there is no search button.
    const int searchTop = listTop + lists * 25;
    PlaceFolderControls(11, listTop, 25, width, dropHeight, searchTop, search ? searchTop + 30 : searchTop);
}

// The document's current mode and how a mode is installed: the old mode is
// ended, the new one started, and only a mode that accepts its start becomes
// current. Modes of later kinds (selection, text, door re-placement) register
// how they are made; without one the plain mode stands in.
#pragma once

#include "planview/skMode.h"

#include <functional>
#include <memory>

class CCorbelView;

class PlanModes
{
public:
    using ModeFactory = std::function<std::unique_ptr<skMode>()>;
    using TextModeFactory = std::function<std::unique_ptr<skMode>(const QString& initialText)>;
    // Codes 5 and 9: whether the current mode reported a door; dragging is code 9's variant.
    using DoorReplacer = std::function<bool(PlanModes& modes, skMode& current, bool dragging)>;

    PlanModes();
    ~PlanModes();
    PlanModes(const PlanModes&) = delete;
    PlanModes& operator=(const PlanModes&) = delete;

    skMode* Current() const { return m_current.get(); }
    // The view that modes are ended and started with (the document's first view); may be null.
    void SetFirstView(CCorbelView* view) { m_firstView = view; }
    CCorbelView* FirstView() const { return m_firstView; }

    // Ends the current mode and starts the new one. A mode that refuses its start is deleted and
    // the old mode is begun again; when that one refuses too the select mode is installed.
    // Answers whether the new mode became current.
    bool StartMode(std::unique_ptr<skMode> mode);
    // The plain mode, installed without a start check.
    void SetPlainMode();
    void SetSelectMode();
    void StartTextMode(const QString& initialText);
    bool ReplaceDoor(bool dragging);
    // A new select mode from the registered factory (the plain mode without one).
    std::unique_ptr<skMode> MakeSelectMode() const;
    // Makes current a mode whose own start variant already accepted (the old mode was ended).
    void InstallStarted(std::unique_ptr<skMode> mode) { SetMode(std::move(mode)); }

    static void SetSelectModeFactory(ModeFactory factory);
    static void SetTextModeFactory(TextModeFactory factory);
    static void SetDoorReplacer(DoorReplacer replacer);

private:
    // Makes the mode current and refreshes the status bar.
    void SetMode(std::unique_ptr<skMode> mode);

    std::unique_ptr<skMode> m_current;
    CCorbelView* m_firstView = nullptr;
};

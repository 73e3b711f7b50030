// The palette services that speak to the plan view: the modes a pick or a tool button starts go
// through the input-mode commands of the document's plan modes, and the pressed look of the tool
// buttons follows the current mode. The program's services derive from it and add what the
// application knows (folders, settings, the main frame).
#pragma once

#include "palettes/PaletteServices.h"

class PlanModes;

class PlanPaletteServices : public IPaletteServices
{
public:
    explicit PlanPaletteServices(PlanModes& modes) : m_modes(modes) {}

    void SetSelectMode() override;
    void AnnounceSelectMode() override;
    // The master goes with the call to the placing mode (which keeps or deletes it); without a
    // placing mode the palette's master is dropped and false answered.
    bool StartPartInput(std::unique_ptr<skPartMaster> master, const PartPlacement& placement) override;
    bool StartDoorInput(std::unique_ptr<skDoorMaster> master, bool drag) override;
    // The pattern goes with the call to the placing mode, which keeps or deletes it.
    bool StartLayoutInput(std::unique_ptr<skLayoutMaster> master, bool drag) override;
    bool StartElementInput(ElementInput input) override;
    bool IsElementInputCurrent(ElementInput input) const override;
    bool StartWireInput(int wireKind, const WiringPen& pen) override;
    bool IsWireInputCurrent(int inputKind) const override;
    // A line or wire being drawn takes the palette's pen at once.
    void SetInputModePen(const WiringPen& pen) override;
    void UpdateAllViews() override;
    void ZoomAll() override;
    bool ImportDxfUnderlay(const QString& path) override;
    // The calibration modes of the underlay (angle, tilt and size, size, position).
    void RunUnderlayAction(UnderlayAction action) override;
    bool IsUnderlayActionCurrent(UnderlayAction action) const override;
    bool HasUnderlay() const override;
    // The tilt-and-size correction's answer, read from the mode while it is current.
    bool WasUnderlaySizeCorrected() const override;

protected:
    PlanModes& m_modes;

private:
    // The current unfinished mode when it is of the class; its input kind (-1 for none).
    bool CurrentModeIs(const char* className, int inputKind) const;

    mutable int m_sizeCorrected = 0;
    QString m_lastUnderlayFolder;
};

// The small model that the island pattern dialog previews: a private list of
// parts with its own part masters, linked as the document links its own
// after loading, and fitted into the preview view.
#pragma once

#include "core/geometry/skRect.h"

#include <memory>

class skPartMaster;
class skPartMasterArray;
class skPrimitiveList;

// The preview view as the model fits itself into it.
class IPreviewView
{
public:
    virtual ~IPreviewView() = default;
    // Centres the model rectangle in the client area, grown by the margin factor.
    virtual void ZoomToRect(double margin, const skRect& target) = 0;
    // Redraws the view.
    virtual void Update() = 0;
};

class PartPreviewModel
{
public:
    static constexpr double kFitMargin = 1.05;

    PartPreviewModel();
    ~PartPreviewModel();
    PartPreviewModel(const PartPreviewModel&) = delete;
    PartPreviewModel& operator=(const PartPreviewModel&) = delete;

    // The model takes the master over; an equal one already there is kept and
    // the given one deleted. The index the master is found under.
    int AddPartMaster(skPartMaster* master);
    // Every live part points at the model's master its index names (none out of range).
    void LinkPartMasters();
    // The view shows all of the model; a model without objects leaves it as it is.
    void ZoomToFit(IPreviewView& view) const;

    skPrimitiveList& List() { return *m_list; }
    skPartMasterArray& Masters() { return *m_masters; }

private:
    std::unique_ptr<skPrimitiveList> m_list;
    std::unique_ptr<skPartMasterArray> m_masters;
};

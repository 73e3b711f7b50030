// The open document and application as placed parts see them, and a fixture
// that installs them with a desk master to place.
#pragma once

#include "core/ModelTestDoubles.h"
#include "core/RepairInterfaces.h"
#include "PartMasters.h"
#include "parts/part/PartServices.h"
#include "parts/part/skPart.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace parttest {

// Stands in for the open document: each answer comes straight from a public field, so a test
// changes what parts see by assigning to the field before the call. PartTest hooks it into the
// application, and parts reach it from there.
class PartDocument : public modeltest::TestDocument, public IPartDocument, public IPartAreaSwitches
{
public:
    skPartMaster* GetPartMasterAt(std::int32_t index) const override
    {
        // Both ends are checked before the cast to an unsigned type, so -1 and an index equal to
        // the size give null. With PartTest's single desk, 0 answers the desk and 1 answers null.
        return index >= 0 && index < std::int32_t(masters.size()) ? masters[std::size_t(index)] : nullptr;
    }
    bool IsTableNumberDisplayOn() const override { return tableNumbers; }
    bool IsWorkAreaShown() const override { return workAreas; }
    bool IsMovableAreaShown() const override { return movableAreas; }
    // Shares its switch with IsMovableAreaShown, so a test cannot turn the two on separately.
    bool IsMovableRangeShown() const override { return movableAreas; }
    bool IsSolidAreaShown() const override { return solidAreas; }
    bool GetPartOption1() const override { return workSnaps; }
    bool GetPartOption2() const override { return movableSnaps; }
    void RaiseTableNumbersChanged() override { ++tableEvents; }
    void GetSettleMonthDay(std::int32_t& month, std::int32_t& day) const override
    {
        month = settleMonth;
        day = settleDay;
    }

    // Plain pointers that this class never deletes; whoever fills the list keeps the masters
    // alive.
    std::vector<skPartMaster*> masters;
    bool tableNumbers = true;
    bool workAreas = false, movableAreas = false, solidAreas = false;
    bool workSnaps = false, movableSnaps = false;
    int tableEvents = 0;
    std::int32_t settleMonth = 3, settleDay = 31;
};

class PartApplication : public modeltest::TestApplication, public IPartApplication
{
public:
    bool GetDispPartsString() const override { return dispPartsString; }
    bool GetDispPartsStringNoTurn() const override { return noTurn; }
    bool GetNoDispPartsStringAllLayer() const override { return noTextsOnAnyLayer; }
    std::int32_t GetEditionType() const override { return editionType; }
    bool GetCreateShowOnBaseHeightParts() const override { return footprintsAtBaseHeight; }
    void SetDefaultPartsFontName(const QString& name) override { defaultFont = name; }
    QImage GetPinIcon(const QString&) const override { return {}; }
    QImage GetDefaultPinIcon() const override { return pin; }
    void WriteLog(const QString& line) override { log.push_back(line); }
    bool AskPartHeight(double& height) override
    {
        ++asked;
        // The height is written only when a test has set an answer. Otherwise the caller's value
        // stays as it was and the result is false, while the question is counted in both cases.
        if (answer)
            height = *answer;
        return answer.has_value();
    }

    bool dispPartsString = false, noTurn = false, noTextsOnAnyLayer = false;
    std::int32_t editionType = 0;
    bool footprintsAtBaseHeight = false;
    QString defaultFont;
    QImage pin;
    QStringList log;
    int asked = 0;
    std::optional<double> answer;
};

// The document, the application and the document's list, installed for one test.
class PartTest : public ::testing::Test
{
protected:
    // The members declared below are already built when this body runs, so the desk exists by the
    // time its pointer is stored in the document.
    PartTest()
    {
        application.document = &document;
        document.list = &list;
        list.m_notify = 1;
        ModelServices::SetApplication(&application);
        document.masters.push_back(desk.get());
    }
    // The body runs before the members are destroyed, so the services are reset while the
    // application handed to them still exists.
    ~PartTest() override { ModelServices::Reset(); }

    // A desk placed at a point and angle, with its bounds (and transform) computed.
    std::unique_ptr<skPart> Place(double x, double y, double angle = 0.0, skPartMaster* master = nullptr)
    {
        auto part = std::make_unique<skPart>(master ? master : desk.get(), 0, 3, nullptr, angle, 0.0);
        // The index is 0 even when another master is passed, and the document still answers the
        // desk for 0. A test that looks masters up by index has to put its own master into the
        // document's list.
        part->m_masterIndex = 0;
        part->m_position = skPoint(x, y);
        skRect bounds;
        part->CalcBounds(bounds, nullptr);
        part->SetBounds(bounds);
        // The part is not added to the document's list; the caller owns it and it goes with the
        // returned pointer.
        return part;
    }

    PartDocument document;
    PartApplication application;
    skPrimitiveList list;
    std::unique_ptr<skPartMaster> desk = MakeDesk();
};

} // namespace parttest

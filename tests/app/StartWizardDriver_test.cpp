// The start wizard's driver over a real document, with the user's answers scripted: the menu and
// a plug-in's answer, the pages going back and forth, the remembered answers, and what each
// outcome leaves in the document.
#include "app/startmenu/StartMenuButtons.h"
#include "app/startmenu/StartWizardDriver.h"
#include "app/startmenu/skWizardPages.h"

#include "document/DocumentFixture.h"
#include "elements/wall/skWall.h"

#include <deque>

namespace {

using namespace WizardPage;

struct ScriptedUi : IStartWizardUi
{
    std::deque<int> menu;
    std::deque<int> openResults;
    // Each page answers the front of its queue; a page that answers next may change the values.
    std::deque<std::function<int(int&, int&)>> shapePage;
    std::deque<std::function<int(std::array<double, 6>&, int&)>> sizePage;
    std::deque<std::function<int(double&, double&)>> environmentPage;
    std::deque<int> confirmPage, underlayPage;
    std::vector<std::string> calls;
    std::vector<std::array<double, 6>> sizesShown;
    std::vector<std::pair<double, double>> environmentShown;

    template <class Q>
    static auto Take(Q& queue)
    {
        EXPECT_FALSE(queue.empty()) << "the driver asked for more than the script answers";
        if (queue.empty())
            return typename Q::value_type{};
        auto front = queue.front();
        queue.pop_front();
        return front;
    }
    int ShowMenu(bool) override
    {
        calls.push_back("menu");
        return menu.empty() ? StartMenu::kClosedResult : Take(menu);
    }
    int ShowShapePage(int& shape, int& orientation) override
    {
        calls.push_back("shape");
        return Take(shapePage)(shape, orientation);
    }
    int ShowSizePage(int, int, std::array<double, 6>& sizes, int& inner) override
    {
        calls.push_back("sizes");
        sizesShown.push_back(sizes);
        return Take(sizePage)(sizes, inner);
    }
    int ShowEnvironmentPage(double& ceiling, double& grid) override
    {
        calls.push_back("environment");
        environmentShown.emplace_back(ceiling, grid);
        return Take(environmentPage)(ceiling, grid);
    }
    int ShowConfirmPage() override
    {
        calls.push_back("confirm");
        return Take(confirmPage);
    }
    int ShowUnderlayNotice() override
    {
        calls.push_back("underlay");
        return Take(underlayPage);
    }
    bool OpenFile(bool sample) override
    {
        calls.push_back(sample ? "sample" : "open");
        return Take(openResults) != 0;
    }
};

auto Answer(int result) { return [result](auto&...) { return result; }; }

class RecordingCustomizer : public ICustomEventSink
{
public:
    void RaiseEvent(tagCUSTOMEVENT& record, int eventNumber) override
    {
        events.push_back(eventNumber);
        EXPECT_EQ(record.Result, 1);
        EXPECT_EQ(record.Param7, -1);
        if (answer >= 0) {
            record.Result = 0;
            record.Param7 = answer;
        }
    }
    std::vector<int> events;
    int answer = -1;
};

class StartWizardDriverTest : public doctest::DocumentTest
{
protected:
    int Run(bool plain = false) { return driver.RunStartWizard(*document, ui, &customizer, plain); }
    int WallCount()
    {
        int n = 0;
        for (skPrimitive* object : list().GetAliveMembers())
            n += dynamic_cast<skWall*>(object) != nullptr;
        return n;
    }

    StartWizardDriver driver;
    ScriptedUi ui;
    RecordingCustomizer customizer;
};

TEST_F(StartWizardDriverTest, FinishedWizardBuildsTheFloorAndItsWalls)
{
    ui.menu = {StartMenu::kWizard};
    ui.shapePage = {[](int& shape, int& orientation) {
        shape = StartWizardAnswers::LShape;
        orientation = StartWizardAnswers::Right;
        return kNext;
    }};
    ui.sizePage = {Answer(kNext)};
    ui.environmentPage = {[](double& ceiling, double& grid) {
        ceiling = 2750;
        grid = 600;
        return kNext;
    }};
    ui.confirmPage = {kNext};
    document->GetPaper().m_shown = 1;

    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(WallCount(), 6);
    EXPECT_EQ(ui.sizesShown[0], skWizardDialog3::DefaultSizes(StartWizardAnswers::LShape));
    EXPECT_EQ(document->Defaults().m_dGridSpan, 600);
    EXPECT_EQ(document->Defaults().m_WallSettings.ceilingHeight, 2750);
    EXPECT_EQ(document->GetCurrentLayer(), 2);
    EXPECT_EQ(document->GetPaper().m_shown, 0);
    EXPECT_EQ(driver.GetMemory().shape, StartWizardAnswers::LShape);
    EXPECT_EQ(driver.GetMemory().orientation, StartWizardAnswers::Right);
    EXPECT_EQ(customizer.events, std::vector<int>{29});
}

TEST_F(StartWizardDriverTest, ASecondRunOffersTheSizesOfTheFirst)
{
    auto finish = [&](std::function<int(std::array<double, 6>&, int&)> sizes) {
        ui.menu = {StartMenu::kWizard};
        ui.shapePage = {[](int& shape, int&) {
            shape = StartWizardAnswers::Rectangle;
            return kNext;
        }};
        ui.sizePage = {std::move(sizes)};
        ui.environmentPage = {Answer(kNext)};
        ui.confirmPage = {kNext};
        EXPECT_EQ(Run(), 1);
    };
    finish([](std::array<double, 6>& sizes, int& inner) {
        sizes = {9000, 6000};
        inner = 1;
        return kNext;
    });
    ui.sizesShown.clear();
    finish(Answer(kNext));
    ASSERT_EQ(ui.sizesShown.size(), 1u);
    EXPECT_EQ(ui.sizesShown[0], (std::array<double, 6>{9000, 6000}));
}

TEST_F(StartWizardDriverTest, PagesGoBackAndForth)
{
    ui.menu = {StartMenu::kWizard, StartMenu::kWizard};
    ui.shapePage = {
        Answer(kBack), // back to the menu: event 29 again
        [](int& shape, int&) {
            shape = StartWizardAnswers::UShape;
            return kNext;
        },
        // Back from the sizes to the shape page, then on with a changed orientation.
        [](int&, int& orientation) {
            orientation = StartWizardAnswers::Down;
            return kNext;
        },
    };
    ui.sizePage = {[](std::array<double, 6>& sizes, int&) {
                       sizes[0] = 1234; // typed, then back
                       return kBack;
                   },
                   Answer(kNext)};
    ui.environmentPage = {[](double& ceiling, double&) {
                              ceiling = 9999; // typed, then on; page 4 back drops it
                              return kNext;
                          },
                          Answer(kCancel)};
    ui.confirmPage = {kBack};
    const double documentCeiling = document->Defaults().m_WallSettings.ceilingHeight;

    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"menu", "shape", "menu", "shape", "sizes", "shape", "sizes",
                                                  "environment", "confirm", "environment"}));
    EXPECT_EQ(customizer.events, (std::vector<int>{29, 29}));
    // A changed orientation gives the shape's default sizes again.
    EXPECT_EQ(ui.sizesShown[1], skWizardDialog3::DefaultSizes(StartWizardAnswers::UShape));
    EXPECT_EQ(ui.environmentShown[1].first, documentCeiling);
    EXPECT_EQ(WallCount(), 0) << "cancel gives a blank plan";
    EXPECT_EQ(document->GetCurrentLayer(), 2);
}

TEST_F(StartWizardDriverTest, APlugInSendsTheUserStraightToTheUnderlayNotice)
{
    customizer.answer = 2;
    ui.underlayPage = {kNext};
    document->Defaults().m_dGridSpan = 250;
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(ui.calls, std::vector<std::string>{"underlay"});
    EXPECT_EQ(document->GetCurrentLayer(), 0);
    EXPECT_EQ(document->Defaults().m_dGridSpan, 1000);
    EXPECT_EQ(document->State().m_bShowGrid, 1);
}

TEST_F(StartWizardDriverTest, OpeningReturnsToTheMenuUntilAFileIsOpened)
{
    ui.menu = {StartMenu::kOpen, StartMenu::kSample};
    ui.openResults = {0, 1};
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"menu", "open", "menu", "sample"}));
    EXPECT_EQ(document->GetCurrentLayer(), 5);
}

TEST_F(StartWizardDriverTest, MenuOutcomes)
{
    // Closing the menu gives the blank plan with its display switches; a menu that cannot be
    // shown ends the driver with 0.
    document->State().m_bShowGrid = 0;
    document->State().m_bPartOption1 = 1;
    document->Defaults().m_nSnapMode = 3;
    ui.menu = {StartMenu::kClosedResult};
    EXPECT_EQ(Run(true), 1);
    EXPECT_EQ(document->State().m_bShowGrid, 1);
    EXPECT_EQ(document->State().m_bPartOption1, 0);
    EXPECT_EQ(document->Defaults().m_nSnapMode, 0);
    EXPECT_EQ(WallCount(), 0);

    ui.menu = {-1};
    EXPECT_EQ(Run(), 0);
}

} // namespace

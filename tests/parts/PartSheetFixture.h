// Part property sheets opened over a list of placed desks: the resource
// library, recorded message boxes, and the next modal sheet answered as a
// user would (pages visited, values typed, then OK or Cancel).
#pragma once

#include "PartFixture.h"
#include "elements/ResourceDialogTest.h"
#include "parts/sheets/PartSheetContext.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/PropertySheet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>

namespace parttest {

struct SheetResources : elementtest::ResourceDialogTest
{
    using ResourceDialogTest::messages;
    using ResourceDialogTest::source;
    void TestBody() override {}
    void Load() { SetUp(); }
    void Unload() { TearDown(); }
};

class PartSheetTest : public PartTest
{
protected:
    void SetUp() override
    {
        resources.Load();
        if (!resources.source)
            GTEST_SKIP() << "libRes.so is not built in this tree";
    }
    void TearDown() override { resources.Unload(); }

    // A desk in the list, in a step of its own.
    skPart* AddDesk(double x, double y, bool select = true)
    {
        list.NextStep();
        skPart* part = Place(x, y).release();
        part->SetBornAtLast(list);
        list.AddTail(part);
        if (select)
            part->Select();
        return part;
    }
    PartSheetContext Context() { return PartSheetContext(list, nullptr, settings); }

    // Answers the next modal sheet: fill, then OK (or Cancel). A refused OK
    // leaves the sheet open: then refused is set and the sheet cancelled.
    void Answer(std::function<void(CPropertySheet&)> fill, bool ok = true)
    {
        refused = answered = false;
        QTimer::singleShot(0, [this, fill, ok] {
            auto* sheet = qobject_cast<CPropertySheet*>(QApplication::activeModalWidget());
            ASSERT_NE(sheet, nullptr);
            answered = true;
            fill(*sheet);
            sheet->PressButton(ok ? platform::ui::IDOK : platform::ui::IDCANCEL);
            if (sheet->isVisible()) {
                refused = true;
                sheet->PressButton(platform::ui::IDCANCEL);
            }
        });
    }
    // The page, made active (and so built).
    template <class Page>
    static Page& Open(CPropertySheet& sheet, int index)
    {
        sheet.SetActivePage(index);
        return *dynamic_cast<Page*>(sheet.GetPage(index));
    }
    static void Type(CDialog& page, unsigned id, const QString& text)
    {
        auto* edit = page.GetDlgItemAs<QLineEdit>(id);
        edit->setText(text);
        emit edit->textEdited(text);
    }
    static void Choose(CDialog& page, unsigned id, int index)
    {
        auto* combo = page.GetDlgItemAs<QComboBox>(id);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    static void Click(CDialog& page, unsigned id)
    {
        if (auto* button = qobject_cast<QAbstractButton*>(page.GetDlgItem(id)))
            QTest::mouseClick(button, Qt::LeftButton);
    }
    template <class T>
    std::vector<T*> Live()
    {
        std::vector<T*> found;
        list.ForEach([&](skPrimitive* object) {
            if (auto* typed = dynamic_cast<T*>(object); typed && list.IsLive(object))
                found.push_back(typed);
        });
        return found;
    }

    SheetResources resources;
    PartSheetSettings settings;
    bool refused = false;
    bool answered = false;
};

} // namespace parttest

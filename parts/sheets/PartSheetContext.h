// What the opener of the part property sheets hands to them: the document's
// list, the sheet to fill (the program's own class, so that plug-ins may add
// pages to it), what the pages show of the application, and the hooks of the
// plug-in pages, the refresh after OK and the storage-contents window. The
// document builds it for every opener (PartSheetContextFor).
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

class CPropertyPage;
class CPropertySheet;
class QWidget;
class skPart;
class skPrimitiveList;

struct PartSheetSettings
{
    // 3: storage in litres, the basic pages hide power and current storage.
    std::int32_t editionType = 0;
    // The user pages are shown and applied.
    bool enableUserProperty = false;
    // The label of display kind 99 on the one-part display page.
    QString tableTitle;
    // The ceiling height of parts that hang from it (mm).
    double ceilingHeight = 2400.0;
};

struct PartSheetContext
{
    explicit PartSheetContext(skPrimitiveList& partList, QWidget* parentWindow = nullptr,
                              PartSheetSettings sheetSettings = {})
        : list(partList), parent(parentWindow), settings(std::move(sheetSettings))
    {
    }

    skPrimitiveList& list;
    QWidget* parent = nullptr;
    PartSheetSettings settings;
    // The sheet with the caption string; a plain property sheet when empty.
    std::function<std::unique_ptr<CPropertySheet>(unsigned caption, QWidget* parent)> createSheet;
    // The extended-information page of one part, which the document's side makes (may be empty).
    std::function<std::unique_ptr<CPropertyPage>(const skPart& part)> makeExtendedInfoPage;
    // The plug-ins add their pages while the one-part sheet is built (may be empty).
    std::function<void(CPropertySheet& sheet)> addPlugInPages;
    // The sheet's values reached the list in a new step (after OK): the document shows them (may be empty).
    std::function<void()> changed;
    // The storage-contents button: true when the sheet may close for the
    // storage-contents window (empty: always).
    std::function<bool()> confirmStorageContents;
    // Opens the part's storage-contents window once the sheet has closed (may be empty). The part
    // is the one the sheet was opened on: after OK its edited copy under the same ID is the live one.
    std::function<void(const skPart& part)> openStorageContents;
};

// The sheet of the context, or a plain one.
std::unique_ptr<CPropertySheet> CreatePartSheet(const PartSheetContext& context, unsigned caption);

// The found-parts dialog: one row per search hit (management ID, name, field, value, where it was
// found), each with a tick; after OK the caller's hits keep only the ticked parts. A double click
// opens the part's property sheet as the Properties command opens it; a part the sheet replaced by
// its edited copy goes on in the rows and the hits as that copy.
#pragma once

#include "document/contents/CSearchResult.h"
#include "platform/ui/Dialog.h"

#include <vector>

class CCorbelDoc;
class QTreeWidget;
class skPart;

class CDlgSelectSearchParts : public CDialog
{
public:
    static constexpr unsigned IDD = 154;
    static constexpr unsigned IDC_PARTS = 1162;
    static constexpr unsigned IDC_CHECK_ALL = 1166;
    static constexpr unsigned IDC_UNCHECK_ALL = 1167;

    // The hits to show (kept until OK changes them) and the document their parts live in (for the
    // property sheet; none: a double click does nothing).
    CDlgSelectSearchParts(std::vector<CSearchResult>& results, CCorbelDoc* document, QWidget* parent = nullptr);

    QTreeWidget* List() const;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void setAllChecked(bool checked);
    void editPart(int row);
    // Every row and hit of `part` goes on with `copy`.
    void replacePart(const skPart* part, skPart* copy);

    std::vector<CSearchResult>& m_results;
    CCorbelDoc* m_document;
};

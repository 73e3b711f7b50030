// The host API's operations on plug-in tables, the grid of the table window and the 3D window.

#include "app/hostapi/CKVTSApi.h"

#include "app/hostapi/HostApiText.h"

using HostApiText::FromPlugin;

// --- tables and the grid (slots 38 to 47, 77, 78) ---

void* CKVTSApi::CreateTable(std::int32_t columns, std::int32_t rows)
{
    // Only negative sizes are refused; a table of 0 columns or 0 rows still goes on to the
    // services.
    if (columns < 0 || rows < 0)
        return nullptr;
    return m_services->CreateTable(columns, rows);
}

void CKVTSApi::FreeTable(void* table)
{
    if (table)
        m_services->FreeTable(table);
}

std::int32_t CKVTSApi::ShowTable(void* table, const char16_t* title)
{
    // Without a document the call ends here with 0, before the title is converted or a window is
    // asked for.
    if (!Document())
        return 0;
    return m_services->ShowTable(table, FromPlugin(title)) ? 1 : 0;
}

void CKVTSApi::SetGridText(void* grid, std::int32_t row, std::int32_t column, const char16_t* text)
{
    if (grid)
        m_services->SetGridText(grid, row, column, FromPlugin(text));
}

void CKVTSApi::GetGridText(void* grid, std::int32_t row, std::int32_t column, char16_t* buffer, std::int32_t length)
{
    // A null grid leaves the caller's buffer exactly as it was, whereas an empty cell text fills
    // all length characters with zeros.
    if (grid)
        HostApiText::CopyToBuffer(m_services->GetGridText(grid, row, column), buffer, length);
}

void CKVTSApi::SetGridFlag(void* grid, std::int32_t index, std::int32_t flag)
{
    // Any non-zero flag counts as true, so 2 and -1 both arrive as true.
    if (grid)
        m_services->SetGridFlag(grid, index, flag != 0);
}

void CKVTSApi::SetGridFlagAgain(void* grid, std::int32_t index, std::int32_t flag)
{
    // Goes through SetGridFlag so that both slots keep the same null check and flag conversion.
    SetGridFlag(grid, index, flag);
}

void CKVTSApi::SetGridInt(void* grid, std::int32_t value)
{
    if (grid)
        m_services->SetGridInt(grid, value);
}

void CKVTSApi::SetGridCellPicture(void* grid, std::int32_t row, std::int32_t column, std::int32_t kind)
{
    // -1 empties the cell's picture, 0 to 2 are the three marks; other kinds leave the cell.
    if (grid && kind >= -1 && kind <= 2)
        m_services->SetGridCellPicture(grid, row, column, kind);
}

void CKVTSApi::RefreshTable(void* table)
{
    if (table)
        m_services->RefreshTable(table);
}

void CKVTSApi::SetTableTitle(const char16_t* text)
{
    // A null text stores an empty title. The buffer that GetTableTitle handed out earlier is not
    // touched here.
    m_tableTitle = FromPlugin(text);
}

const char16_t* CKVTSApi::GetTableTitle()
{
    // The title is copied into a member because the returned pointer must outlive this call. The
    // next GetTableTitle rewrites that member, so a pointer from an earlier call may then dangle
    // or show the new title.
    m_tableTitleText.assign(reinterpret_cast<const char16_t*>(m_tableTitle.utf16()), std::size_t(m_tableTitle.size()));
    return m_tableTitleText.c_str();
}

// --- the 3D window (slots 62 to 71, 89 to 91) ---

std::int32_t CKVTSApi::PostCommandTo3DFrame(std::uint64_t wParam, std::int64_t lParam)
{
    // The window check comes first, so nothing is posted without a 3D window; the two conditions
    // together become 1 or 0.
    return m_services->Has3DWindow() && m_services->PostCommandTo3DFrame(wParam, lParam) ? 1 : 0;
}

void CKVTSApi::Redraw3D(std::int32_t)
{
    if (m_services->Has3DWindow())
        m_services->Redraw3D();
}

std::int32_t CKVTSApi::Renew3DView(std::int32_t)
{
    // The services' own result passes through unchanged, so 0 is not proof that the window is
    // missing.
    return m_services->Has3DWindow() ? m_services->Renew3DView() : 0;
}

std::int32_t CKVTSApi::GetPicked3DObject(std::int32_t)
{
    // Without a 3D window the answer is -2, not the 0 or -1 that neighbouring operations give.
    return m_services->Has3DWindow() ? m_services->GetPicked3DObject() : -2;
}

void CKVTSApi::SetPicked3DObject(std::int32_t, std::int32_t object)
{
    // The unnamed first argument is ignored: the services are given only the object number.
    if (m_services->Has3DWindow())
        m_services->SetPicked3DObject(object);
}

void CKVTSApi::Show3DObject(std::int32_t, std::int32_t object, std::int32_t)
{
    if (m_services->Has3DWindow())
        m_services->Show3DObject(object);
}

void CKVTSApi::Set3DObjectTranslucent(std::int32_t, std::int32_t object, std::int32_t flag)
{
    if (m_services->Has3DWindow())
        m_services->Set3DObjectTranslucent(object, flag != 0);
}

void CKVTSApi::Set3DObjectTransparent(std::int32_t, std::int32_t object, std::int32_t flag)
{
    if (m_services->Has3DWindow())
        m_services->Set3DObjectTransparent(object, flag != 0);
}

void CKVTSApi::Hide3DObject(std::int32_t, std::int32_t object, std::int32_t)
{
    if (m_services->Has3DWindow())
        m_services->Hide3DObject(object);
}

void CKVTSApi::ShowAll3DObjects(std::int32_t)
{
    if (m_services->Has3DWindow())
        m_services->ShowAll3DObjects();
}

std::int32_t CKVTSApi::IsWalkThroughBarVisible()
{
    return m_services->Has3DWindow() && m_services->IsWalkThroughBarVisible() ? 1 : 0;
}

std::int32_t CKVTSApi::Save3DImage(const char16_t* path, std::int32_t width, std::int32_t height)
{
    // A width or height of -1 is passed on and means the view's client size, while a returned -1
    // means failure.
    return m_services->Has3DWindow() ? m_services->Save3DImage(FromPlugin(path), width, height) : -1;
}

std::int32_t CKVTSApi::SaveM3D(const char16_t* path)
{
    return m_services->Has3DWindow() && m_services->SaveM3D(FromPlugin(path)) ? 1 : 0;
}

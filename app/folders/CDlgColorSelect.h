// 色・模様 (template 886): the 3D appearance of an element chosen as a colour
// sample (.cwc files of the colour folder) or a texture (.bmp pictures and .mtb
// material tables of the texture folder), one sub-folder per tab. It takes a
// colour-table index and gives back the index of the chosen entry, adding the
// entry to the table when it is not there yet. The element dialogs' 3D colour
// buttons open it.
#pragma once

#include "app/folders/FolderTabs.h"
#include "platform/ui/Dialog.h"

#include <cstdint>
#include <vector>

class CTitledPicsWnd;

class CDlgColorSelect : public CDialog
{
public:
    static constexpr unsigned IDD = 886;
    static constexpr unsigned IDC_TEXTURE_MODE = 1805;
    static constexpr unsigned IDC_COLOR_MODE = 1806;
    static constexpr unsigned IDC_TABS = 1148;
    static constexpr unsigned IDC_PICTURES = 1045;
    static constexpr unsigned IDC_PLACEHOLDER = 1277;
    enum Mode { TextureMode = 0, ColorMode = 1 };

    // Starts in the mode of the last OK.
    explicit CDlgColorSelect(QWidget* parent = nullptr);

    // The entry shown first, -1 for none; after OK the chosen one (unchanged when no picture was
    // chosen or the chosen sample could not be read).
    std::int32_t m_colorIndex = -1;
    int m_mode = TextureMode;

    CTitledPicsWnd* Pictures() const { return m_pictures; }
    // The mode and tab of the last OK, back to their start (tests).
    static void ForgetLastChoice();
    // Opens the dialog on the index; false when cancelled. The chooser of the 3D colour buttons.
    static bool Choose(std::int32_t& index, QWidget* parent);

    // OK, and a double click on a picture: the mode and tab remembered, the chosen entry taken.
    void OnOK() override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void FillTabs(int tab);
    // The pictures of the current tab; the file of that name (any case) is selected, else the first.
    void FillPictures(const QString& preselect);
    const FolderTabs& Tabs() const { return m_mode == ColorMode ? m_colorTabs : m_textureTabs; }
    int CurrentTab() const;
    // The chosen picture's entry of the colour table; -1 when none is chosen or it cannot be read.
    int TakeChosenEntry() const;

    FolderTabs m_colorTabs, m_textureTabs;
    CTitledPicsWnd* m_pictures = nullptr;
    std::vector<int> m_kinds; // the colour-table kind of each picture
};

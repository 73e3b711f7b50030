// Fills an item tool bar from its table: each button's four pictures are files in the bar's
// picture folder, named by a base name and a digit per state. A button whose pictures do not all
// load is left out with its tip and its command entry (on Windows 9x the items kept only their
// file names and loaded them when drawn).
#pragma once

#include <QString>

#include <vector>

class CBar3DHW;

class ToolBarFiller
{
public:
    // Digits of normal, pressed, disabled and hot.
    enum Pattern { PatternA, PatternB };

    ToolBarFiller(CBar3DHW& bar, std::vector<int>& commandIds, const QString& folder, bool onDemandFiles);

    // Each answers the new item's index, or -1 when the item was left out.
    int Button(unsigned id, Pattern pattern, const char* base, const QString& tip, bool modeButton);
    // The digits of a check's pictures by its flags (bit 0 checked, bit 1 disabled); -1: no picture.
    struct CheckDigits
    {
        int unchecked, checked, disabledUnchecked, disabledChecked;
    };
    // The main and edit bars: unchecked 2, checked 0, disabled checked 3, no disabled unchecked.
    static constexpr CheckDigits kMainBarChecks{2, 0, -1, 3};

    // A check from its pictures; `alsoRequired` is the digit of one more picture of the set that
    // must load (-1: none).
    int Check(unsigned id, const char* base, const QString& tip, int alsoRequired = -1);
    int Check(unsigned id, const char* base, const QString& tip, const CheckDigits& digits, int alsoRequired = -1);
    // The drop-down combo with the three arrow pictures; `evenWithoutPictures` adds it without them.
    int Combo(unsigned id, int width, bool editable, const QString& tip, bool evenWithoutPictures);
    void Separator();
    void Spacer();

    // The picture's path: its file name from the string table (ToolBarPictureName).
    QString PictureFile(const char* base, int digit) const;
    // Whether all four pictures of a button load.
    bool CanLoad(Pattern pattern, const char* base) const;
    bool OnDemandFiles() const { return m_onDemand; }

private:
    int Added(unsigned id, const QString& tip);

    CBar3DHW& m_bar;
    std::vector<int>& m_commandIds;
    QString m_folder;
    bool m_onDemand;
};

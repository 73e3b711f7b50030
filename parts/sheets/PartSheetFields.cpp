/*
 * Converts between what the part pages show and what a part stores: lengths, label sizes, display
 * kinds, style bits and colours. Each exchange function works in both directions, with
 * m_bSaveAndValidate choosing between reading the control and writing it. Lengths and label sizes
 * are compared as text first, so that rounding for display does not alter an untouched value.
 * InitLabelControls must run before ExchangeLabel, which needs the filled combos and the picker it
 * returns.
 */
#include "parts/sheets/PartSheetFields.h"

#include "core/util/NumberText.h"
#include "core/skAttrDisp.h"
#include "platform/text/NumberFormat.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "uikit/ColorPicker.h"
#include "uikit/ComboFillers.h"

#include <QComboBox>
#include <QVariant>

#include <array>
#include <cmath>

namespace {

// Two labels occur twice under different codes (23 and 29, 28 and 41), so a kind is identified by
// its code and not by its label.
struct DisplayKind
{
    const char16_t* label;
    std::int32_t code;
};

// Read column by column, as the combos list them.
constexpr std::array<DisplayKind, 43> kDisplayKinds{{
    {u"（表示しない）", 0}, {u"管理ID", 21},   {u"メーカー", 15},   {u"品名", 16},       {u"品番", 17},
    {u"諸仕様", 12},       {u"備考1", 19},    {u"備考2", 20},      {u"その他", 7},      {u"価格", 14},
    {u"消費電力", 13},     {u"現状収納量", 22}, {u"許容収納量", 18}, {u"取得価額", 23},   {u"取得年月日", 24},
    {u"償却法", 25},       {u"耐用年数", 26},  {u"残存割合", 27},   {u"残存価額", 28},   {u"取得価額", 29},
    {u"契約年月日", 30},   {u"リース計算法", 31}, {u"リース期間", 32}, {u"リース料率", 33}, {u"リース月額", 34},
    {u"リース総額", 35},   {u"残リース期間", 36}, {u"未経過リース料", 37}, {u"減価償却累計額", 38},
    {u"リース資産", 39},   {u"リース負債", 40}, {u"残存価額", 41},   {u"部名", 1},        {u"課名", 2},
    {u"肩書", 3},          {u"個人名", 4},     {u"フリガナ", 5},    {u"IPアドレス", 8},  {u"メールアドレス", 9},
    {u"社員番号", 10},     {u"内線番号", 11},  {u"管理者", 6},      {u"注釈", 42},
}};
constexpr std::int32_t kTableTitleCode = 99;

// Gives a combo's current text, another control's text property, or an empty string for a null
// control.
QString controlText(QWidget* control)
{
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->currentText();
    return control ? control->property("text").toString() : QString();
}

// The typed number, refused with the number message when the text is none.
double readNumber(CDataExchange* pDX, unsigned nIDC)
{
    double value = 0.0;
    DDX_Text(pDX, nIDC, value);
    return value;
}

} // namespace

QString FormatSheetNumber(double value)
{
    if (std::fabs(std::round(value) - value) < 1e-6)
        return platform::text::format(u"%.0lf", value);
    if (std::fabs(std::round(value * 10.0) / 10.0 - value) < 1e-6)
        return platform::text::format(u"%.1lf", value);
    return platform::text::format(u"%.2lf", value);
}

void DDX_SheetLength(CDataExchange* pDX, unsigned nIDC, SheetLength& field)
{
    QWidget* control = pDX->PrepareEditCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        field.shown = FormatSheetNumber(field.value);
        control->setProperty("text", field.shown);
        return;
    }
    const QString text = controlText(control);
    // A value of 1234.567 is shown as "1234.57"; while that text stands, the field keeps 1234.567
    // instead of taking the rounded number.
    if (text == field.shown)
        return;
    field.value = readNumber(pDX, nIDC);
    // Remembering the text just read makes a second read of the same text leave the value alone.
    field.shown = text;
}

void FillDisplayKindCombo(QComboBox* combo, const QString& title)
{
    combo->clear();
    // The code travels as item data, because the list order does not follow the codes.
    for (const DisplayKind& kind : kDisplayKinds)
        combo->addItem(QString::fromUtf16(kind.label), kind.code);
    combo->addItem(title, kTableTitleCode);
}

void DDX_DisplayKind(CDataExchange* pDX, unsigned nIDC, std::int32_t& code)
{
    auto* combo = qobject_cast<QComboBox*>(pDX->PrepareCtrl(nIDC));
    if (!combo)
        pDX->Fail();
    if (pDX->m_bSaveAndValidate) {
        code = combo->currentIndex() >= 0 ? combo->currentData().toInt() : 0;
        return;
    }
    const int index = combo->findData(code);
    // A code that no entry has selects the first entry, whose code is 0, so reading the page back
    // then gives 0.
    combo->setCurrentIndex(index >= 0 ? index : 0);
}

void DDX_LabelSize(CDataExchange* pDX, unsigned nIDC, double& stored)
{
    // The same text serves for showing and for the comparison when reading: a stored 250 gives
    // "2.5", and a typed 3 is stored as 300.
    const QString written = platform::text::format(u"%.15g", stored / 100.0);
    if (!pDX->m_bSaveAndValidate) {
        if (auto* combo = qobject_cast<QComboBox*>(pDX->PrepareCtrl(nIDC)))
            combo->setEditText(written);
        return;
    }
    QWidget* control = pDX->PrepareEditCtrl(nIDC);
    // An untouched size keeps its exact value.
    if (controlText(control) == written)
        return;
    double shown = 0.0;
    if (!ParseDoubleText(controlText(control), shown)) {
        // The class library's own number message, as for any number field.
        readNumber(pDX, nIDC);
        // Keeps a refused text from reaching the assignment below, even if readNumber accepted it.
        pDX->Fail();
    }
    stored = shown * 100.0;
}

void DDX_LabelStyle(CDataExchange* pDX, std::uint8_t& style)
{
    constexpr std::array<std::pair<unsigned, std::uint8_t>, 3> kBoxes{{{1012, 1}, {1008, 2}, {1013, 4}}};
    // Each pass changes just its own bit. Style 5 with boxes 1012 and 1008 on and 1013 off stays
    // 5, becomes 7, then ends as 3; bits above 4 are kept.
    for (const auto& [box, bit] : kBoxes) {
        int on = (style & bit) ? 1 : 0;
        DDX_Check(pDX, box, on);
        if (pDX->m_bSaveAndValidate)
            style = std::uint8_t(on ? (style | bit) : (style & ~bit));
    }
}

CColorPicker* InitLabelControls(CDialog& page, const QString& title)
{
    // A page may lack any of these controls; those it does not have are skipped.
    for (unsigned id : {1252u, 1253u})
        if (auto* combo = page.GetDlgItemAs<QComboBox>(id))
            FillDisplayKindCombo(combo, title);
    if (auto* fonts = page.GetDlgItemAs<QComboBox>(1017))
        FillFontCombo(fonts);
    if (auto* sizes = page.GetDlgItemAs<QComboBox>(1005))
        FillRatioCombo(sizes);
    return InstallColorPicker(page, 1006);
}

void ExchangeLabel(CDataExchange* pDX, skAttrDisp& label, CColorPicker* picker)
{
    DDX_DisplayKind(pDX, 1252, label.m_display1);
    DDX_DisplayKind(pDX, 1253, label.m_display2);
    DDX_CBStringExact(pDX, 1017, label.m_fontName);
    DDX_LabelSize(pDX, 1005, label.m_size);
    // The picker works on an unsigned colour, so the signed member goes through a local. Unlike
    // DDX_PlanColor, nothing is translated here between -1 and the automatic entry.
    std::uint32_t color = std::uint32_t(label.m_color);
    DDX_ColorPicker(pDX, picker, color);
    label.m_color = std::int32_t(color);
    DDX_LabelStyle(pDX, label.m_style);
    int mode = label.m_display2Mode;
    DDX_Radio(pDX, 1257, mode);
    int position = label.m_position;
    DDX_Radio(pDX, 1010, position);
    // A radio group with no button on reads as -1, which is stored as 0.
    if (pDX->m_bSaveAndValidate) {
        label.m_display2Mode = mode < 0 ? 0 : mode;
        label.m_position = position < 0 ? 0 : position;
    }
}

void DDX_PlanColor(CDataExchange* pDX, CColorPicker* picker, std::int32_t& color)
{
    // Every negative colour is shown as automatic, but reading always stores that entry as -1.
    std::uint32_t shown = color < 0 ? CColorPicker::kAutomatic : std::uint32_t(color);
    DDX_ColorPicker(pDX, picker, shown);
    if (pDX->m_bSaveAndValidate)
        color = shown == CColorPicker::kAutomatic ? -1 : std::int32_t(shown);
}

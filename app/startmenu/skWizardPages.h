// The new-document wizard's pages: shape and orientation (2), sizes (3), ceiling height and grid
// width (35), confirmation (4) and the underlay notice (15). Each ends with 1170 (back), 1169
// (next or finish, after its values were taken) or 2 (cancel).
#pragma once

#include "app/startmenu/StartWizardAnswers.h"
#include "platform/ui/Dialog.h"

namespace WizardPage {
enum : int { kBack = 1170, kNext = 1169, kCancel = 2 };
constexpr unsigned kPicture = 1185;
}

class skWizardPage : public CDialog
{
    Q_OBJECT
public:
    explicit skWizardPage(unsigned templateId, QWidget* parent = nullptr);
};

// A page of the wizard built on its template.
template <unsigned TemplateId>
class skWizardTemplatePage : public skWizardPage
{
public:
    static constexpr unsigned kTemplate = TemplateId;
    explicit skWizardTemplatePage(QWidget* parent = nullptr) : skWizardPage(TemplateId, parent) {}
};

// A page that shows the picture of the chosen shape and orientation.
template <unsigned TemplateId>
class skWizardShapePage : public skWizardTemplatePage<TemplateId>
{
public:
    using skWizardTemplatePage<TemplateId>::skWizardTemplatePage;

    int m_shape = 0;
    int m_orientation = 0;
};

class skWizardDialog2 : public skWizardShapePage<208>
{
public:
    static constexpr unsigned kOrientationGroup = 1199;
    static constexpr unsigned kShapeControls[5] = {1162, 1164, 1166, 1163, 1165};
    static constexpr unsigned kOrientationControls[4] = {1014, 1016, 1009, 1011};

    explicit skWizardDialog2(QWidget* parent = nullptr);
    bool OnInitDialog() override;
    // The picture of a shape and orientation.
    static unsigned PictureOf(int shape, int orientation);
    // Shows the picture of the checked buttons and enables the orientations for turned shapes.
    void UpdateShapeControls();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class skWizardDialog3 : public skWizardShapePage<210>
{
public:
    static constexpr unsigned kFirstEdit = 1054;
    static constexpr unsigned kFirstLabel = 1060;
    static constexpr unsigned kInnerCheck = 1146;

    using skWizardShapePage::skWizardShapePage;
    bool OnInitDialog() override;
    // The sizes a shape starts with (unused ones 0).
    static std::array<double, 6> DefaultSizes(int shape);
    void SetDefaultSizes(int shape) { m_sizes = DefaultSizes(shape); }
    static unsigned PictureOf(int shape, int orientation);

    std::array<double, 6> m_sizes{};
    int m_inner = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// Ceiling height and grid width.
class skWizardDialog35 : public skWizardTemplatePage<1561>
{
public:
    static constexpr unsigned kCeilingEdit = 1234;
    static constexpr unsigned kGridEdit = 1075;

    using skWizardTemplatePage::skWizardTemplatePage;

    double m_ceilingHeight = 2600.0;
    double m_gridWidth = 1000.0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// The confirmation with its text.
class skWizardDialog4 : public skWizardTemplatePage<212>
{
public:
    static constexpr unsigned kText = 1233;
    static constexpr unsigned kTextString = 33323;

    using skWizardTemplatePage::skWizardTemplatePage;
    bool OnInitDialog() override;
};

// The underlay notice.
using skWizardDialog15 = skWizardTemplatePage<1592>;

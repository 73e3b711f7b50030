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

class skWizardDialog2 : public skWizardPage
{
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 208;
    static constexpr unsigned kOrientationGroup = 1199;
    static constexpr unsigned kShapeControls[5] = {1162, 1164, 1166, 1163, 1165};
    static constexpr unsigned kOrientationControls[4] = {1014, 1016, 1009, 1011};

    explicit skWizardDialog2(QWidget* parent = nullptr);
    bool OnInitDialog() override;
    // The picture of a shape and orientation.
    static unsigned PictureOf(int shape, int orientation);
    // Shows the picture of the checked buttons and enables the orientations for turned shapes.
    void UpdateShapeControls();

    int m_shape = 0;
    int m_orientation = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class skWizardDialog3 : public skWizardPage
{
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 210;
    static constexpr unsigned kFirstEdit = 1054;
    static constexpr unsigned kFirstLabel = 1060;
    static constexpr unsigned kInnerCheck = 1146;

    explicit skWizardDialog3(QWidget* parent = nullptr);
    bool OnInitDialog() override;
    // The sizes a shape starts with (unused ones 0).
    static std::array<double, 6> DefaultSizes(int shape);
    void SetDefaultSizes(int shape) { m_sizes = DefaultSizes(shape); }
    static unsigned PictureOf(int shape, int orientation);

    int m_shape = 0;
    int m_orientation = 0;
    std::array<double, 6> m_sizes{};
    int m_inner = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class skWizardDialog35 : public skWizardPage
{
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 1561;
    static constexpr unsigned kCeilingEdit = 1234;
    static constexpr unsigned kGridEdit = 1075;

    explicit skWizardDialog35(QWidget* parent = nullptr);

    double m_ceilingHeight = 2600.0;
    double m_gridWidth = 1000.0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class skWizardDialog4 : public skWizardPage
{
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 212;
    static constexpr unsigned kText = 1233;
    static constexpr unsigned kTextString = 33323;

    explicit skWizardDialog4(QWidget* parent = nullptr);
    bool OnInitDialog() override;
};

class skWizardDialog15 : public skWizardPage
{
    Q_OBJECT
public:
    static constexpr unsigned kTemplate = 1592;
    explicit skWizardDialog15(QWidget* parent = nullptr);
};

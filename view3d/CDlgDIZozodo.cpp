/*
 * Shows the graphics settings in two dialogs and writes them back to the registry on OK. Stored()
 * fills m_values when a dialog object is made, OnInitDialog copies them to the controls, and OnOK
 * collects them again and passes them to writeValues, closing the dialog if that succeeds. In the
 * larger dialog a click on a library, shadow or shading control runs Read and then Enable, so that
 * m_directX and the greyed groups follow the controls. The OpenGL dialog shares the control
 * numbers and helpers but handles just two values.
 */
#include "view3d/CDlgDIZozodo.h"

#include "platform/registry/ApplicationKey.h"
#include "platform/ui/MessageBox.h"
#include "view3d/VideoMemory.h"

#include <QAbstractSlider>
#include <QGuiApplication>
#include <QStringList>

namespace {

constexpr unsigned kDirectXGroup[] = {1008, 1010, 1011, 1012, 1013, 1014};
// These need both the DirectX choice and the shadow box, so they stay out of kDirectXGroup: for an
// id in both lists, the later loop in Enable would win.
constexpr unsigned kShadowOptions[] = {1809, 1810, 1811, 1808, 1146, 1147};
constexpr unsigned kOpenGLGroup[] = {1004, 1006, 1005, 1007};

// Writes the values into Environment; false, after saying so, when they cannot be written.
bool writeValues(std::initializer_list<std::pair<const char16_t*, int>> values)
{
    const auto key = platform::registry::createUserSection(u"Environment");
    // Once a write fails, the && below skips the remaining ones; values written before it stay in
    // the registry.
    bool written = key.has_value();
    for (const auto& [name, value] : values)
        written = written && key->setDword(name, quint32(value));
    if (!written)
        AfxMessageBox(QStringLiteral("グラフィックスの設定を保存できませんでした。"), platform::ui::MB_ICONEXCLAMATION);
    return written;
}

void showVideoMemory(CDialog& dialog)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    dialog.SetDlgItemText(CDlgDIZozodo::IDC_MEMORY, VideoMemoryText(VideoMemoryMegabytes()));
    QGuiApplication::restoreOverrideCursor();
}

} // namespace

// Starts from zeros and overwrites what the registry holds, so a missing section or value reads as
// 0.
GraphicsEnvironment GraphicsEnvironment::Stored()
{
    GraphicsEnvironment values;
    if (const auto key = platform::registry::openApplicationSection(u"Environment")) {
        const auto read = [&key](const char16_t* name, int& value) {
            if (const auto stored = key->readDword(name))
                value = int(*stored);
        };
        read(u"GraphicLibrary", values.graphicLibrary);
        read(u"PerspectiveViewAntialiasLv", values.antialias);
        read(u"ShadowMapResolutionLv", values.shadowMap);
        read(u"ShadingMethod", values.shading);
        read(u"ReusePixelFormat", values.reusePixelFormat);
        read(u"ForceRGBColor", values.forceRGB);
        read(u"ShadowInvisibleParts", values.shadowInvisibleParts);
        read(u"ShadowFactor", values.shadowFactor);
        read(u"DragShadow", values.dragShadow);
    }
    return values;
}

bool CDlgDIZozodo::OnInitDialog()
{
    CDialog::OnInitDialog();
    const GraphicsEnvironment& v = m_values;
    // Just 1 means OpenGL; 0 (nothing stored), 2 and 3 show DirectX.
    m_directX = v.graphicLibrary != 1;
    CheckDlgButton(IDC_ANTIALIAS, v.antialias != 0);
    CheckDlgButton(IDC_SHADOWS, v.shadowMap != 0);
    CheckDlgButton(IDC_PHONG, v.shading != 0);
    // The box is the inverse of the value: reusePixelFormat 0 shows it checked.
    CheckDlgButton(IDC_ACCELERATION, v.reusePixelFormat == 0);
    CheckDlgButton(IDC_RGB, v.forceRGB != 0);
    CheckDlgButton(IDC_SHADOW_HIDDEN, v.shadowInvisibleParts != 0);
    CheckDlgButton(IDC_DRAG_SHADOW, v.dragShadow != 0);
    if (auto* slider = GetDlgItemAs<QAbstractSlider>(IDC_SHADOW_FACTOR)) {
        // The range comes first because a slider clamps its value to the current range: with Qt's
        // default of 0 to 99, a stored 200 would become 99.
        slider->setRange(0, 255);
        slider->setValue(v.shadowFactor);
    }
    CheckRadioButton(IDC_DIRECTX, IDC_OPENGL, m_directX ? IDC_DIRECTX : IDC_OPENGL);
    // Enable reads the shadow box, so the boxes must be set before it runs.
    Enable();
    for (const unsigned id : {IDC_DIRECTX, IDC_OPENGL, IDC_SHADOWS, IDC_PHONG})
        MapNotify(id, platform::ui::Notify::Clicked, [this] {
            Read();
            Enable();
        });
    showVideoMemory(*this);
    return true;
}

void CDlgDIZozodo::Read()
{
    m_directX = IsDlgButtonChecked(IDC_OPENGL) == 0;
    GraphicsEnvironment& v = m_values;
    v.antialias = IsDlgButtonChecked(IDC_ANTIALIAS) ? 1 : 0;
    // The box knows only on and off: a stored level of 1 shows as checked and becomes 3 here.
    v.shadowMap = IsDlgButtonChecked(IDC_SHADOWS) ? 3 : 0;
    v.shading = IsDlgButtonChecked(IDC_PHONG) ? 1 : 0;
    v.reusePixelFormat = IsDlgButtonChecked(IDC_ACCELERATION) ? 0 : 1;
    v.forceRGB = IsDlgButtonChecked(IDC_RGB) ? 1 : 0;
    v.shadowInvisibleParts = IsDlgButtonChecked(IDC_SHADOW_HIDDEN);
    v.dragShadow = IsDlgButtonChecked(IDC_DRAG_SHADOW);
    if (const auto* slider = GetDlgItemAs<QAbstractSlider>(IDC_SHADOW_FACTOR))
        v.shadowFactor = slider->value();
    // Uses the shadowMap and shading set above, so it must come after them. OpenGL gives 1;
    // DirectX gives 3 with shadows or shading on, and 2 with both off.
    v.graphicLibrary = !m_directX ? 1 : (v.shadowMap || v.shading) ? 3 : 2;
}

void CDlgDIZozodo::Enable()
{
    const auto enable = [this](unsigned id, bool on) {
        if (QWidget* control = GetDlgItem(id))
            control->setEnabled(on);
    };
    const bool shadows = IsDlgButtonChecked(IDC_SHADOWS) != 0;
    for (const unsigned id : kDirectXGroup)
        enable(id, m_directX);
    for (const unsigned id : kShadowOptions)
        enable(id, m_directX && shadows);
    for (const unsigned id : kOpenGLGroup)
        enable(id, !m_directX);
}

void CDlgDIZozodo::OnOK()
{
    Read();
    const GraphicsEnvironment& v = m_values;
    if (writeValues({{u"GraphicLibrary", v.graphicLibrary}, {u"PerspectiveViewAntialiasLv", v.antialias},
                     {u"ShadowMapResolutionLv", v.shadowMap}, {u"ShadingMethod", v.shading},
                     {u"ReusePixelFormat", v.reusePixelFormat}, {u"ForceRGBColor", v.forceRGB},
                     {u"ShadowInvisibleParts", v.shadowInvisibleParts}, {u"ShadowFactor", v.shadowFactor},
                     {u"DragShadow", v.dragShadow}}))
        EndDialog(platform::ui::IDOK);
}

bool CDlgDIZozodoOpenGL::OnInitDialog()
{
    CDialog::OnInitDialog();
    CheckDlgButton(CDlgDIZozodo::IDC_ACCELERATION, m_values.reusePixelFormat == 0);
    CheckDlgButton(CDlgDIZozodo::IDC_RGB, m_values.forceRGB != 0);
    showVideoMemory(*this);
    return true;
}

void CDlgDIZozodoOpenGL::OnOK()
{
    m_values.reusePixelFormat = IsDlgButtonChecked(CDlgDIZozodo::IDC_ACCELERATION) ? 0 : 1;
    m_values.forceRGB = IsDlgButtonChecked(CDlgDIZozodo::IDC_RGB) ? 1 : 0;
    // Writes its two values alone, so the stored library and shadow settings stay as they are.
    if (writeValues({{u"ReusePixelFormat", m_values.reusePixelFormat}, {u"ForceRGBColor", m_values.forceRGB}}))
        EndDialog(platform::ui::IDOK);
}

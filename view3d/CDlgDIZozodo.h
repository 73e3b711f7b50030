// The graphics settings of the 3D display (registry section Environment), read at the next
// graphics start of a 3D view: CDlgDIZozodo (template 890) chooses the library and its quality
// options, CDlgDIZozodoOpenGL (template 1784) only the OpenGL options. Both show the video
// memory. OK that cannot write the settings says so and keeps the dialog open.
#pragma once

#include "platform/ui/Dialog.h"

#include <optional>

namespace platform::registry {
class Key;
}

// The stored values, as the dialogs read and write them.
struct GraphicsEnvironment
{
    int graphicLibrary = 0, antialias = 0, shadowMap = 0, shading = 0, reusePixelFormat = 0, forceRGB = 0;
    int shadowInvisibleParts = 0, shadowFactor = 0, dragShadow = 0;

    static GraphicsEnvironment Stored();
};

class CDlgDIZozodo : public CDialog
{
    Q_OBJECT
public:
    static constexpr unsigned IDD = 890;
    enum Control : unsigned {
        IDC_DIRECTX = 1630, IDC_OPENGL = 1631, IDC_ANTIALIAS = 1008, IDC_SHADOWS = 1011, IDC_PHONG = 1013,
        IDC_ACCELERATION = 1004, IDC_RGB = 1005, IDC_SHADOW_HIDDEN = 1146, IDC_DRAG_SHADOW = 1147,
        IDC_SHADOW_FACTOR = 1808, IDC_MEMORY = 1002,
    };
    explicit CDlgDIZozodo(QWidget* parent = nullptr) : CDialog(IDD, parent) {}

    GraphicsEnvironment m_values = GraphicsEnvironment::Stored();
    void OnOK() override;

protected:
    bool OnInitDialog() override;

private:
    void Read();
    void Enable();
    bool m_directX = true;
};

class CDlgDIZozodoOpenGL : public CDialog
{
    Q_OBJECT
public:
    static constexpr unsigned IDD = 1784;
    explicit CDlgDIZozodoOpenGL(QWidget* parent = nullptr) : CDialog(IDD, parent) {}

    GraphicsEnvironment m_values = GraphicsEnvironment::Stored();
    void OnOK() override;

protected:
    bool OnInitDialog() override;
};

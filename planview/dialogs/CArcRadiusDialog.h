// The radius of an arc over a chord (template 443): typed as the radius, at least half the chord,
// or as the bulge of the arc over the chord, from which the radius follows. Each field follows
// the other while the user types; only the chosen one is read. The variant (template 1613) also
// chooses between that arc and the full circle over the chord, and the number of vertices.
#pragma once

#include "platform/ui/Dialog.h"

class CArcRadiusDialog : public CDialog
{
public:
    static constexpr unsigned IDD = 443;
    static constexpr unsigned IDC_BY_RADIUS = 1106;
    static constexpr unsigned IDC_BY_BULGE = 1107;
    static constexpr unsigned IDC_RADIUS = 1323;
    static constexpr unsigned IDC_BULGE = 1324;
    static constexpr unsigned IDC_NOTE = 1345;
    static constexpr double kMaxRadius = 1000000.0;
    static constexpr double kMinBulge = 0.01;

    explicit CArcRadiusDialog(double halfChord, QWidget* parent = nullptr);

    // After OK: the radius typed, or the one the bulge gives.
    double GetRadius() const;

    // The radius of the arc of that bulge over a chord of twice halfChord, and the other way round.
    static double RadiusOfBulge(double halfChord, double bulge);
    static double BulgeOfRadius(double halfChord, double radius);

    double m_radius;
    double m_bulge;
    int m_byBulge = 0;

protected:
    CArcRadiusDialog(unsigned templateId, unsigned noteString, double halfChord, QWidget* parent);
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Enables the edit of the chosen way and moves the focus into it.
    void ApplyMode();

private:
    void OnRadiusChange();
    void OnBulgeChange();

    double m_halfChord;
    unsigned m_noteString;
    QString m_minText;
    double m_minValue;
    bool m_initialising = true;
};

class CArcRadiusDialog_CSS : public CArcRadiusDialog
{
public:
    static constexpr unsigned IDD = 1613;
    static constexpr unsigned IDC_VERTICES = 1439;
    static constexpr unsigned IDC_ARC = 1440;
    static constexpr unsigned IDC_CIRCLE = 1441;
    static constexpr int kMinVertices = 3;
    static constexpr int kMaxVertices = 62;

    explicit CArcRadiusDialog_CSS(double halfChord, QWidget* parent = nullptr);

    int m_circle = 0; // 0 the arc, 1 the full circle
    int m_vertices = kMaxVertices;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The circle takes neither a radius nor a bulge: both ways are off while it is chosen.
    void ApplyShape();
};

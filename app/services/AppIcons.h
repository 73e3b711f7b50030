// The application's small pictures that other subsystems draw: the search pins shown over parts
// (the program's Icon\Pin folder, by lower-case file title, and the default pin of the resource
// library) and the marker palette of the storage contents (ten icons with their colours).
#pragma once

#include <QHash>
#include <QImage>
#include <QString>

#include <vector>

class AppIcons
{
public:
    struct Marker
    {
        QImage icon;
        unsigned colour = 0; // 0x00BBGGRR
    };

    // Every "*.ico" of <program>/Icon/Pin that loads, under its lower-case file title.
    void LoadPinIcons(const QString& programFolder);
    // The pin stored under exactly that name; a null image when there is none.
    QImage GetPinIcon(const QString& name) const { return m_pins.value(name); }
    int PinCount() const { return int(m_pins.size()); }

    // Icon 894 of the resource library at 36 x 36 pixels.
    void LoadDefaultPin();
    const QImage& DefaultPin() const { return m_defaultPin; }

    // Appends the ten markers (icons 155, 895-903 with red, green, yellow, blue, magenta, teal,
    // navy, olive, dark green and maroon).
    void BuildMarkerPalette();
    const std::vector<Marker>& MarkerPalette() const { return m_markers; }

    // Icon `id` of the current resource module; null when it has none.
    static QImage LoadResourceIcon(unsigned id);

private:
    QHash<QString, QImage> m_pins;
    QImage m_defaultPin;
    std::vector<Marker> m_markers;
};

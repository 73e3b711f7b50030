// The scanner as the picture classes drive it: load the source manager, open
// it for a parent window, acquire one page (the user picks the source and uses
// its own dialog) and close it again. The scanner support installs a factory
// at start-up; without one no source manager can be loaded.
#pragma once

#include <QByteArray>

#include <functional>
#include <memory>

class QWidget;

class CTwain
{
public:
    using Factory = std::function<std::unique_ptr<CTwain>()>;

    // Destroying the object closes the source manager when it is open.
    virtual ~CTwain() = default;
    virtual bool LoadSourceManager() = 0;
    virtual bool OpenSourceManager(QWidget* parent) = 0;
    // Acquires a page and leaves its packed DIB in m_transfer (empty when none came).
    virtual bool Acquire() = 0;
    virtual void CloseSourceManager() = 0;

    // A new scanner object, or null when no scanner support is installed.
    static std::unique_ptr<CTwain> Create();
    // Installs the factory (an empty one removes it) and returns the previous one.
    static Factory SetFactory(Factory factory);

    QByteArray m_transfer;
};

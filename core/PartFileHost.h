// What the part file helpers need of the application, the open document and
// the main frame's palettes beyond ModelServices::Application(). The application installs its host at start-up
// (ModelServices::SetPartFileHost); tests install doubles. Without a host the
// helpers read nothing and leave the palette as it is.
#pragma once

#include <QString>

class CCWSDKApi;

// A palette of the main frame's work steps, as the part file helpers see it.
class IStepPalette
{
public:
    enum class Kind {
        WindowPro2, // the door and window palette
        Thumbnail,  // a thumbnail palette of parts
        Other,
    };
    virtual ~IStepPalette() = default;
    virtual Kind GetPaletteKind() const = 0;
    // A thumbnail palette's folder combo box is shown.
    virtual bool IsFolderComboVisible() const = 0;
};

class IPartFileHost
{
public:
    virtual ~IPartFileHost() = default;
    // The application's instance of the part model file library.
    virtual CCWSDKApi& GetModelLibrary() = 0;
    // The folder part files are unpacked into.
    virtual QString GetExtractFolder() const = 0;
    // Enables the main window again and ends the wait cursor of an unpacking.
    virtual void EndExtractWait() = 0;

    // The open document's current layer; false when it could not be made current.
    virtual bool SetCurrentLayer(int layer, bool clearSelection) = 0;
    // Selects the layer's tab; false when there is none.
    virtual bool SelectLayerTab(int layer) = 0;
    // The palette of the main frame's current work step.
    virtual IStepPalette* GetActiveStepPalette() = 0;
};

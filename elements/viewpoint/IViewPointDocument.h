// What the 3D window asks of the open document about its 3D side: the view points and
// lights it owns, its 3D display switches and its saved camera. The document implements it
// beside IModelDocument; the 3D window finds it through ModelServices::Document(). Without
// it the 3D window keeps default lights of its own and shows no stored view point.
#pragma once

class sk3DLightArray;
class sk3DViewPoint;
class sk3DViewPointArray;

class IViewPointDocument
{
public:
    virtual ~IViewPointDocument() = default;

    virtual sk3DViewPointArray& GetViewPoints() = 0;
    virtual sk3DLightArray& GetLights() = 0;

    // The camera the 3D window had when it closed (named "現在の視点"); false when none is saved.
    virtual bool GetSavedCamera(sk3DViewPoint& camera) const { (void)camera; return false; }
    virtual void SetSavedCamera(const sk3DViewPoint& camera) { (void)camera; }
    // The interior view of the drawing (preset "内観"); false when the document makes none.
    virtual bool MakeInteriorViewPoint(sk3DViewPoint& camera) const { (void)camera; return false; }

    // The 3D display switches the 3D window's commands flip.
    virtual bool GetShadowSwitch() const { return false; }
    virtual void SetShadowSwitch(bool on) { (void)on; }
    virtual bool GetOutlineSwitch() const { return false; }
    virtual void SetOutlineSwitch(bool on) { (void)on; }
    virtual bool GetLineDrawingSwitch() const { return false; }
    virtual void SetLineDrawingSwitch(bool on) { (void)on; }
    // Either of the two ceiling display flags.
    virtual bool IsCeilingShown() const { return true; }
    virtual void SetCeilingShown(bool on) { (void)on; }
    // The room height the preset views aim at (mm).
    virtual double GetRoomHeight() const { return 0.0; }
    // The centre of the paper's drawing area in plan millimetres (false without a paper).
    virtual bool GetPaperCentre(double& x, double& y) const { (void)x, (void)y; return false; }
};

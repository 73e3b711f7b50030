// What one layout holds: the model, the paper and the per-document settings.
// The document keeps its state in one of these, so that an open reads into a
// fresh state and takes it only when the whole file was read: a file that
// fails leaves the open document as it was.
#pragma once

#include "core/ModelServices.h"
#include "core/skLayer.h"
#include "core/skPrimitiveIDCreator.h"
#include "core/skPrimitiveList.h"
#include "document/CDxfLayerData.h"
#include "document/DocumentSettings.h"
#include "document/contents/CContentsSetManager.h"
#include "document/skPaper.h"
#include "elements/door/skDoorMasterArray.h"
#include "elements/raster/skRaster.h"
#include "elements/track/skTrack.h"
#include "elements/viewpoint/sk3DLight.h"
#include "elements/viewpoint/sk3DViewPoint.h"
#include "parts/island/skLayoutMasterArray.h"
#include "parts/master/skPartMasterArray.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>

// The settings that new objects take and the options of printing and
// exchange: read from the registry, carried from one layout to the next.
struct DocumentDefaults
{
    LineSettings m_LineSettings;
    HatchSettings m_HatchSettings;
    TextSettings m_TextSettings;
    WallSettings m_WallSettings;
    FloorSettings m_FloorSettings;
    RoomSettings m_RoomSettings;
    CeilingSettings m_CeilingSettings;
    BeamSettings m_BeamSettings;
    EllipseSettings m_EllipseSettings;
    PillarSettings m_PillarSettings;
    WiringSettings m_WiringSettings;
    DimensionSettings m_DimensionSettings;
    LeaderSettings m_LeaderSettings;
    ZoneKinds m_ZoneKinds;
    Print3DSettings m_3DPrint;
    DxfSettings m_DxfSettings;
    RectSizes m_RectSizes;
    QString m_strCSVHeaderFile;
    std::int32_t m_nCSVHeader = 1;
    double m_dGridSpan = 1000.0;
    std::int32_t m_nSnapMode = 0;
    std::int32_t m_nSnapModeBar = 0;
    std::int32_t m_nSettleMonth = 3;
    std::int32_t m_nSettleDay = 31;
    // The paper as the registry gives it (type, orientation, margins and size).
    std::int32_t m_paperType = 9;
    std::int32_t m_paperPortrait = 0;
    std::array<double, 4> m_paperMargins{10.0, 10.0, 10.0, 10.0};
    double m_paperWidth = 297.0;
    double m_paperHeight = 210.0;
};

struct CCorbelDocState
{
    static constexpr int kFilePropertyCount = 18;

    CCorbelDocState();
    ~CCorbelDocState();
    CCorbelDocState(const CCorbelDocState&) = delete;
    CCorbelDocState& operator=(const CCorbelDocState&) = delete;

    DocumentDefaults defaults;

    std::unique_ptr<skPrimitiveList> m_pPrimitiveList;
    std::unique_ptr<skPartMasterArray> m_PartMasters;
    // The island patterns placed in the layout (their placed instances name them by index).
    std::unique_ptr<skLayoutMasterArray> m_LayoutMasters;
    skDoorMasterArray m_DoorMasters;
    std::array<std::unique_ptr<skLayer>, skLayer::kLayerCount> m_pLayers;
    std::unique_ptr<skRaster> m_pRaster;
    skPrimitiveIDCreator m_IDCreator;
    DisplayCategories m_Categories;
    skPaper m_Paper;
    // The 3D side of the layout: registered view points, lights and the walk-through track list.
    sk3DViewPointArray m_ViewPoints;
    sk3DLightArray m_Lights;
    skTrackIDArray m_Tracks;
    // The storage contents and extended information of the parts.
    CContentsSetManager m_ContentsSets;
    // The application's colour table as this layout stored it (the table itself is the application's).
    bool m_bColorTableDamaged = false;
    // The plan view's transform as the file being read stored it: the view takes it only once the
    // whole file was read.
    std::optional<ViewTransform> m_firstView;

    std::int32_t m_nCurrentLayer = 5;
    double m_dScale = 100.0;
    std::int32_t m_bNoDrawingFrame = 0;
    std::int32_t m_bDimOtherLayers = 1;
    double m_dGridOriginX = 0.0;
    double m_dGridOriginY = 0.0;
    std::int32_t m_bShowGrid = 1;
    std::int32_t m_nGridStyle = 2;
    std::int32_t m_nGridColor = 0;
    std::int32_t m_bDocSwitch2 = 1;
    std::int32_t m_bNoPickFloor = 0;
    std::int32_t m_bNoPickRoom = 0;
    std::int32_t m_bNoPickPillar = 0;
    std::int32_t m_bNoPickWall = 0;
    std::int32_t m_bNoPickCeiling = 0;
    std::int32_t m_bNoPickBeam = 0;
    std::array<std::uint8_t, 32> m_OldBytes{};
    std::array<std::int32_t, 32> m_OldInts{};
    std::array<double, 32> m_OldDoubles{};
    std::array<QString, kFilePropertyCount> m_strFileProperty;
    std::int32_t m_bShowAuxLines = 1;
    std::int32_t m_bShowTexts = 1;
    std::int32_t m_bShowDimensions = 1;
    std::int32_t m_bShowLeaders = 1;
    std::int32_t m_bPartOption1 = 0;
    std::int32_t m_bPartOption2 = 0;
    std::int32_t m_nDocOption3 = 0;
    std::int32_t m_bShowTracks = 1;
    std::int32_t m_nDocOption4 = 0;
    // The process-wide counters this layout carries.
    std::int32_t m_nNextFloor = 1;
    std::int32_t m_nNextGroup = 1;
    std::int32_t m_nNextWire = 1;
};

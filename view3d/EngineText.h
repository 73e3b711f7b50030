// Engine calls that take or return text. The engine keeps names as narrow text in the ANSI
// code page; the program keeps UTF-16. Characters the code page cannot hold become "?".
#pragma once

#include "platform/engine3d/IEngine3D.h"

#include <QString>

#include <functional>
#include <string>

class ICustomEventSink;

std::string NarrowText(const QString& text);
QString WideText(const std::string& text);

void SetEngineSearchPath(platform::engine3d::IEngine3D& engine, const QString& path);       // 2303
int GetEngineObjectName(platform::engine3d::IEngine3D& engine, platform::engine3d::Handle group,
                        QString& name);                                                      // 1500
void SetEngineObjectName(platform::engine3d::IEngine3D& engine, const QString& name,
                         platform::engine3d::Handle group);                                  // 1501
void SetEngineMaterial(platform::engine3d::IEngine3D& engine, const QString& name,
                       platform::engine3d::Handle material, const platform::engine3d::MaterialRecord& record); // 1604
void SetEngineLight(platform::engine3d::IEngine3D& engine, const QString& name, int light,
                    const platform::engine3d::LightRecord& record);                           // 1904
void SetEngineCamera(platform::engine3d::IEngine3D& engine, const QString& name,
                     const platform::engine3d::CameraView& view);                             // 1706
platform::engine3d::Handle LoadEngineFile(platform::engine3d::IEngine3D& engine, platform::engine3d::Handle parent,
                                          const QString& path, QString& name);                // 2301
int SaveEngineImageFile(platform::engine3d::IEngine3D& engine, const QString& path, int width, int height); // 2319
int BeginEngineAvi(platform::engine3d::IEngine3D& engine, const QString& caption, const QString& path, int width,
                   int height, int framesPerSecond, int& handle, QWindow* window);           // 2917
int LoadBackgroundImage(platform::engine3d::IEngine3D& engine, const QString& path);         // 2200
void SetBackgroundImage(platform::engine3d::IEngine3D& engine, int flag, const QString& path); // 2203

// 2300: the whole scene written as a part model file. Customizer event 59 is raised before
// (phase 0) and after (phase 1), also when the save fails. A path the code page cannot hold,
// or an empty one, is written through a temporary file "$CB…" in the target's folder that is
// then renamed over the target; a failed rename is reported (kWriteFailed) and the temporary
// file removed. 0 on success.
int SaveEngineFile(platform::engine3d::IEngine3D& engine, const QString& name, const QString& path, int mode,
                   ICustomEventSink* customizer);

// Small window helpers the dialogs share.
#pragma once

#include <QString>

class QLabel;
class QWidget;

// Makes the scene's thumbnail picture and shows it centred in the frame; the frame stays
// blank when the picture cannot be made.
void DrawSceneThumbnail(QLabel* frame, const QString& scene, const QString& picture);
// A header static on a white band.
void PaintOnWhite(QWidget* control);
// The folder whose quillet/html/ holds the list templates: the host application's installation
// folder as its settings name it, else the installation above Quillet's own folder.
QString ListTemplateFolder();

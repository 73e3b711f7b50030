// Small window helpers the dialogs share.
#pragma once

#include <QString>

class CDialog;
class QLabel;

// Makes the scene's thumbnail picture and shows it centred in the frame; the frame stays
// blank when the picture cannot be made.
void DrawSceneThumbnail(QLabel* frame, const QString& scene, const QString& picture);
// A header static of the dialog on a white band. A band that starts at the dialog's left edge keeps
// its text the dialog's margin from both ends, as the controls under it are.
void PaintOnWhite(const CDialog& dialog, unsigned id);
// Opens the help page of the topic (HelpPages.h); when no browser shows it, the user is told,
// in the main program's words.
void ShowHelpPage(int topic);
// The folder whose quillet/html/ holds the list templates: the host application's installation
// folder as its settings name it, else the installation above Quillet's own folder.
QString ListTemplateFolder();

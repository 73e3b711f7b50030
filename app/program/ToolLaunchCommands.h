// Two commands of the document that only the running program can carry out: registering the
// selected parts as a new island pattern (33199, the island pattern palette's own registration)
// and starting the texture creation wizard (33195), an outside program that may not be installed.
#pragma once

#include <QString>
#include <QStringList>

class CCorbelApp;
class PlanWindows;

// Adds the commands for the running program's objects; null for both when it ends.
void SetToolLaunchProgram(CCorbelApp* app, PlanWindows* windows);

// The wizard's program and arguments: the program folder's "Wizard/ZAREZO.EXE", the switch
// "-texture" and "-R:" the registry path, "-K:" the product code, "-N:" the product name.
struct TextureWizardLaunch
{
    QString program;
    QStringList arguments;
};
TextureWizardLaunch TextureWizardCommand(const QString& programFolder, const QString& registryPath,
                                         const QString& productCode, const QString& productName);

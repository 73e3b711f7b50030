#pragma once
// Block 101 and then the update of block 0, as one change of the file: the height-setting code
// (the mode's code with update, else 2), with update the reference placement height, and for a
// file whose definition information could not be read its boundary in the model's unit.

#include <QByteArray>
#include <QString>

// A writer's result: 1 when block 0 is missing or unreadable, 2 when it could not be written.
int WritePropertiesAndDefinition(const QString& path, const QByteArray& properties, bool update, int mode,
                                 double height);

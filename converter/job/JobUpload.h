// The run's upload through the service: the free area, or a member area with its flags.
#pragma once

#include "converter/job/Converter.h"

// Sends the job's archive and thumbnail for its area; false with the service's message.
bool UploadJobFiles(UploadJob& job, const QString& madoriFlag, QString& message);

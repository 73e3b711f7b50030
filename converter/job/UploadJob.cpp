/*
 * Derives a run's paths from its work folder without creating anything; each suffix begins with a
 * slash, so `work` should not end in one.
 */
#include "converter/job/UploadJob.h"

void UploadJob::SetWorkFolder(const QString& work)
{
    sceneFilePath = work + QStringLiteral("/300_iphonetemp/house.aer");
    thumbnailPath = work + QStringLiteral("/thumbnail.bmp");
    thumbnailWorkPath = work + QStringLiteral("/thumbnailpngtemp.bmp");
    thumbnailPngPath = work + QStringLiteral("/thumbnail.png");
    archivePath = work + QStringLiteral("/300_iphonetemp.zip");
    tempFolder = work;
}

/*
 * Picks the service call by the job's area and counts only a result of exactly 1 as success. An
 * area outside 0 to 2 fails without sending anything.
 */
#include "converter/job/JobUpload.h"

#include "converter/service/ServiceClient.h"

bool UploadJobFiles(UploadJob& job, const QString& madoriFlag, QString& message)
{
    ServiceClient client(theApp().registryKey);
    switch (job.area) {
    case 0:
        // Only this application type passes the job's file id and access code for the call to
        // fill; the others pass null.
        if (theApp().applicationType == 2)
            return client.Upload(message, job.registrant, job.dataName, job.archivePath, job.thumbnailPngPath,
                                 &job.fileId, &job.accessCode) == 1;
        return client.Upload(message, job.registrant, job.dataName, job.archivePath, job.thumbnailPngPath, nullptr,
                             nullptr) == 1;
    case 1:
    case 2:
        // The flag tells the two member areas apart: "1" for area 1, "0" for area 2.
        return client.UploadPro(job.userNumber, job.accessCode, message, job.registrant, job.dataName, job.memo,
                                job.webPageUrl, job.archivePath, job.thumbnailPngPath,
                                job.area == 1 ? QStringLiteral("1") : QStringLiteral("0"), madoriFlag) == 1;
    default:
        return false;
    }
}

// The parameters of one conversion and upload run, owned by the dialog that runs the progress
// window; the job writes back the service's file id and access code and its stop flag.
#pragma once

#include <QString>

#include <atomic>

// The job's stop request: set by the window, tested by the job; once set it stays set until
// the next run starts.
class StopFlag {
public:
    void Set() { m_set.store(true); }
    void Reset() { m_set.store(false); }
    bool IsSet() const { return m_set.load(); }

private:
    std::atomic<bool> m_set{false};
};

struct UploadJob {
    int area = 0;  // 0 free area, 1 and 2 member areas
    QString m3dPath;
    QString sceneFilePath;      // <work>/300_iphonetemp/house.aer
    QString thumbnailPath;      // <work>/thumbnail.bmp
    QString thumbnailWorkPath;  // <work>/thumbnailpngtemp.bmp
    QString thumbnailPngPath;   // <work>/thumbnail.png
    QString archivePath;        // <work>/300_iphonetemp.zip
    QString title;
    QString tempFolder;         // the run's private folder, where the engine's work goes
    int localOutput = 0;        // 1: convert only
    QString userNumber;
    QString accessCode;
    QString fileId;
    QString registrant;
    QString dataName;
    QString memo;
    QString webPageUrl;
    int background = 0;  // 0..3
    StopFlag stop;  // reset by the job when it starts, set by the window's cancel

    // The paths of a run whose work folder is `work` (a private folder of this run).
    void SetWorkFolder(const QString& work);
};


/*
 * Packs the files directly inside a folder into a zip archive through libzip; subfolders are not
 * entered. Any failing step ends in zip_discard, which drops the pending changes.
 */
#include "converter/job/UploadArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

namespace {
constexpr zip_uint32_t kDeflateLevel = 6;
}  // namespace

bool PackFolder(const QString& folder, const QString& archive)
{
    const QDir dir(folder);
    if (!dir.exists())
        return false;
    // The old archive goes first, so that a later failure does not leave it behind as if it were
    // new.
    QFile::remove(archive);
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        return false;
    // For "work/300_iphonetemp" the prefix is "300_iphonetemp/". The folder must come without a
    // trailing slash, as fileName() would then be empty.
    const QString prefix = QFileInfo(folder).fileName() + QLatin1Char('/');
    bool ok = zip_dir_add(zip, prefix.toUtf8().constData(), ZIP_FL_ENC_UTF_8) >= 0;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (!ok)
            break;
        // The file's content is read when the archive is closed, so the file must stay in place
        // until then.
        zip_source_t* source = zip_source_file(zip, QFile::encodeName(dir.filePath(name)).constData(), 0, -1);
        if (!source) {
            ok = false;
            break;
        }
        const zip_int64_t index =
            zip_file_add(zip, (prefix + name).toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        // libzip takes over the source only when adding succeeds; after a failure it must be freed
        // here.
        if (index < 0) {
            zip_source_free(source);
            ok = false;
            break;
        }
        // Level 6, zip's own default: libzip's default is the slowest level, 9.
        ok = zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, kDeflateLevel) == 0;
    }
    if (!ok) {
        zip_discard(zip);
        return false;
    }
    // The archive is written to a temporary file that replaces the target when complete.
    if (zip_close(zip) != 0) {
        // A failed zip_close leaves the handle open, so it still has to be discarded.
        zip_discard(zip);
        return false;
    }
    return true;
}

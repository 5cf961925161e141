/*
 * Looks for the media module in its candidate places, loads the first file that exists and calls
 * its entry point for the table of functions. The outcome, good or bad, is worked out once and
 * kept, so later callers get the same pointer and error text.
 */
#include "platform/services/mediabackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace platform {

QStringList mediaBackendCandidates(const QString &programDir)
{
    const QDir dir(programDir);
    return {dir.filePath(QLatin1String(kMediaBackendFile)),
            QDir::cleanPath(dir.filePath(QStringLiteral(KT_INSTALLED_MODULE_DIR "/") + QLatin1String(kMediaBackendFile)))};
}

namespace {

struct Loaded {
    const MediaBackend *backend = nullptr;
    QString error;
};

Loaded load()
{
    QStringList tried;
    for (const QString &file : mediaBackendCandidates(QCoreApplication::applicationDirPath())) {
        if (!QFileInfo::exists(file)) {
            tried << file;
            continue;
        }
        // Stays loaded for the rest of the run: devices and their classes live in it.
        QLibrary library(file);
        // Resolving everything at load makes a missing symbol fail here with an error text, not in
        // the middle of a later call.
        library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        const auto entry = reinterpret_cast<MediaBackendEntry>(library.resolve(kMediaBackendEntry));
        // A file that exists but cannot be loaded ends the search; the next candidate is not
        // tried.
        if (!entry)
            return {nullptr, library.errorString()};
        return {entry(), {}};
    }
    return {nullptr, QStringLiteral("The media back end %1 is not installed (looked for %2)")
                         .arg(QLatin1String(kMediaBackendFile), tried.join(QStringLiteral(", ")))};
}

} // namespace

const MediaBackend *mediaBackend(QString *error)
{
    static const Loaded loaded = load();
    if (error)
        *error = loaded.error;
    return loaded.backend;
}

} // namespace platform

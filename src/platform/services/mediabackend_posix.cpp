#include "platform/services/mediabackend.h"

#include "platform/base/programstart.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QLibraryInfo>

#include <algorithm>

namespace platform {

QStringList mediaBackendCandidates(const QString &programDir)
{
    const QDir dir(programDir);
    return {
        dir.filePath(QLatin1String(kMediaBackendFile)),
        QDir::cleanPath(dir.filePath(QStringLiteral(KT_INSTALLED_MODULE_DIR "/") + QLatin1String(kMediaBackendFile)))};
}

QString findMediaBackend(const QString &programDir)
{
    const QStringList candidates = mediaBackendCandidates(programDir);
    const auto found =
        std::find_if(candidates.begin(), candidates.end(), [](const QString &f) { return QFileInfo::exists(f); });
    return found == candidates.end() ? QString() : *found;
}

namespace {

struct Loaded {
    const MediaBackend *backend = nullptr;
    QString error;
};

Loaded load()
{
    const QString programDir = QFileInfo(ownProgramPath()).absolutePath();
    const QString file = findMediaBackend(programDir);
    if (file.isEmpty())
        return {nullptr, QStringLiteral("The media back end %1 is not installed (looked for %2)")
                             .arg(QLatin1String(kMediaBackendFile),
                                  mediaBackendCandidates(programDir).join(QStringLiteral(", ")))};
    // Stays loaded for the rest of the run: devices and their classes live in it.
    QLibrary library(file);
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    const auto entry = reinterpret_cast<MediaBackendEntry>(library.resolve(kMediaBackendEntry));
    if (!entry)
        return {nullptr, library.errorString()};
    return {entry(), {}};
}

} // namespace

const MediaBackend *mediaBackend(QString *error)
{
    static const Loaded loaded = load();
    if (error)
        *error = loaded.error;
    return loaded.backend;
}

// Qt aborts the program when no media back end of its own can be loaded, so its plugin folder
// is looked at before the back end is touched; once, since the folder does not change while the
// program runs.
const MediaBackend *probedMediaBackend()
{
    static const bool qtBackendPresent = [] {
        const QDir plugins(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/multimedia"));
        return !plugins.entryList({QStringLiteral("*.so")}, QDir::Files).isEmpty();
    }();
    return qtBackendPresent ? mediaBackend() : nullptr;
}

} // namespace platform

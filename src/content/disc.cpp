/*
 * Finds and reads files below one content folder. The reading calls resolve a relative path twice,
 * once into the path to open and once into the form shown in an error. The object holds just the
 * folder's string and keeps no file data.
 */
#include "content/disc.h"

#include "content/logopicture.h"
#include "platform/base/contentfile.h"
#include "platform/base/contentpath.h"

#include <QFileInfo>

namespace content {

Disc Disc::ofFolder(const QString &folder) { return Disc(platform::appDirFrom(QFileInfo(folder).absoluteFilePath())); }

QString Disc::path(const QString &relPath) const { return platform::resolveContentPath(m_appDir, relPath); }

QString Disc::displayPath(const QString &relPath) const { return platform::displayPath(m_appDir, relPath); }

QString Disc::pathAtVolumeRoot(const QString &relPath) const
{
    // An empty folder means the file system's root, so it is spelled "/" for volumeRoot;
    // appDirFrom then brings the answer back to the stored form.
    const QString root = platform::volumeRoot(m_appDir.isEmpty() ? QStringLiteral("/") : m_appDir);
    return platform::resolveContentPath(platform::appDirFrom(root), relPath);
}

QByteArray Disc::read(const QString &relPath) const { return platform::readFile(path(relPath), displayPath(relPath)); }

QImage Disc::picture(const QString &relPath) const
{
    return platform::loadPicture(path(relPath), displayPath(relPath));
}

QImage Disc::logo(const QString &logoName) const { return loadLogo(m_appDir, logoName); }

} // namespace content

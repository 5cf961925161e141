/*
 * Builds fontconfig's cache of the disc's fonts in a scratch tree below workDir and returns the
 * cache files as contents for the image. makeFontCache stages the fonts, stamps their folder with
 * a time, runs fc-cache under the configuration from fontCacheConfig and reads back what it made.
 * The order matters: the time is set once the folder has its entries and before fc-cache records
 * it. Failures are gathered as problems, and one found before fc-cache starts keeps it from
 * running.
 */
#include "fontcache.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <fcntl.h>
#include <sys/stat.h>

namespace disctool {

namespace {

// Sets a folder's time, to the second (the image keeps no finer time).
bool setFolderTime(const QString &folder, qint64 seconds)
{
    // utimensat takes the access time and then the modification time; both get the whole second
    // with zero nanoseconds.
    const timespec times[2] = {{time_t(seconds), 0}, {time_t(seconds), 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0) == 0;
}

} // namespace

QByteArray fontCacheConfig(const QString &cacheDir, const QString &fontsConf)
{
    // Both paths are escaped, so that a folder name with an ampersand still gives well-formed XML.
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n  <cachedir>"
           + cacheDir.toHtmlEscaped().toUtf8() + "</cachedir>\n  <include>" + fontsConf.toHtmlEscaped().toUtf8()
           + "</include>\n</fontconfig>\n";
}

FontCache makeFontCache(const QList<ProgramFile> &files, const QString &workDir)
{
    FontCache cache;
    // The fonts' folder as the image will hold it: the fonts (links to them) and their
    // configuration, made the cache of by fc-cache into a folder of its own.
    const QString top = QDir(workDir).filePath(QStringLiteral("fontcache"));
    const QString fonts = top + QStringLiteral("/fonts"), out = top + QStringLiteral("/cache");
    // Links left by an earlier run would make QFile::link fail, and old caches would be collected
    // with the new ones.
    QDir(top).removeRecursively();
    QDir().mkpath(fonts);
    QDir().mkpath(out);
    for (const ProgramFile &file : files) {
        // Takes only files directly in fonts: "fonts/a.ttf" has one slash and passes,
        // "fonts/x/a.ttf" has two and is skipped.
        if (!file.target.startsWith(QLatin1String("fonts/")) || file.target.count(QLatin1Char('/')) != 1)
            continue;
        const QString staged = QDir(top).filePath(file.target);
        const bool ok = file.source.isEmpty() ? [&] {
            QFile f(staged);
            return f.open(QIODevice::WriteOnly) && f.write(file.content) == file.content.size();
        }() : QFile::link(file.source, staged);
        if (!ok)
            cache.problems << QStringLiteral("could not prepare %1 for the font cache").arg(staged);
    }
    QFile conf(top + QStringLiteral("/fonts-cache.conf"));
    if (!conf.open(QIODevice::WriteOnly) || conf.write(fontCacheConfig(out, fonts + QStringLiteral("/fonts.conf"))) < 0)
        cache.problems << QStringLiteral("could not write %1").arg(conf.fileName());
    conf.close();
    // Adding an entry to a folder changes its time, so this follows the last link; the
    // configuration and the cache lie outside fonts and leave its time alone.
    cache.folderTime = QDateTime::currentSecsSinceEpoch();
    if (!setFolderTime(fonts, cache.folderTime))
        cache.problems << QStringLiteral("could not set the time of %1").arg(fonts);
    if (!cache.problems.isEmpty())
        return cache;

    QProcess fcCache;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FONTCONFIG_FILE"), conf.fileName());
    env.insert(QStringLiteral("XDG_CACHE_HOME"), top + QStringLiteral("/xdg"));
    fcCache.setProcessEnvironment(env);
    fcCache.start(QStringLiteral("fc-cache"), {QStringLiteral("--really-force")});
    // waitForFinished is also false when fc-cache cannot be started or runs longer than 120
    // seconds.
    if (!fcCache.waitForFinished(120000) || fcCache.exitStatus() != QProcess::NormalExit || fcCache.exitCode() != 0) {
        cache.problems << QStringLiteral("fc-cache could not make the cache of the disc's fonts: %1")
                              .arg(QString::fromLocal8Bit(fcCache.readAllStandardError()).trimmed());
        return cache;
    }
    // The pattern leaves out other files fontconfig puts there, such as CACHEDIR.TAG.
    for (const QFileInfo &made : QDir(out).entryInfoList({QStringLiteral("*.cache-*")}, QDir::Files)) {
        QFile f(made.filePath());
        if (f.open(QIODevice::ReadOnly))
            cache.files << ProgramFile{QLatin1String(kFontCacheFolder) + QLatin1Char('/') + made.fileName(),
                                       {},
                                       f.readAll(),
                                       false,
                                       QLatin1String(kOwnPackage)};
    }
    if (cache.files.isEmpty())
        cache.problems << QStringLiteral("fc-cache made no cache of the disc's fonts");
    return cache;
}

} // namespace disctool

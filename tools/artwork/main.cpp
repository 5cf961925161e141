// kt_artwork FOLDER: draws the pictures the catalogue carries inside it, the splash picture and
// every frame of the title screen's two language pictures, into FOLDER as stored pictures
// (their pixels, see shell/artwork.h) under the names the catalogue looks for them. The build
// compiles them into the program, which so shows its first pictures without loading the font
// database or an image plugin first.
#include "shell/artwork.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

namespace {

bool save(const QImage &picture, const QDir &folder, const QString &name)
{
    const QByteArray stored = shell::toStoredPicture(picture);
    QFile file(folder.filePath(name));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(stored) == stored.size() && file.flush())
        return true;
    std::fprintf(stderr, "kt_artwork: cannot write %s\n", qPrintable(folder.filePath(name)));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    // Pixmaps and text need a GUI application; the tool opens no window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: kt_artwork FOLDER\n");
        return 2;
    }
    const QDir folder(app.arguments().at(1));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "kt_artwork: cannot make %s\n", qPrintable(folder.path()));
        return 1;
    }
    bool ok = save(shell::drawnSplashPicture(), folder, QLatin1String(shell::kStoredSplashName));
    for (const shell::Lang lang : {shell::Lang::Rus, shell::Lang::Eng})
        for (int i = 0; i < shell::languageFrameCount(lang); ++i)
            ok = save(shell::drawnLanguageFrame(lang, i).toImage(), folder, shell::storedLanguageFrameName(lang, i))
                 && ok;
    return ok ? 0 : 1;
}

// Feeds arbitrary bytes to the catalogue's logo loading: a file in "\logos\" under each name
// form the catalogue page accepts (.bmp, .ico, .wmf, .emf, no extension) and one it refuses.
// Damaged pictures may only raise a Failure: no crash, out-of-bounds read or unbounded
// allocation.
#include "content/logopicture.h"
#include "platform/base/failure.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {
const char *const kNames[] = {"logo.bmp", "logo.ico", "logo.wmf", "logo.emf", "logo", "LOGO.BMP", "logo.gif"};
QTemporaryDir *g_disc = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv); // metafiles are drawn with fonts
    g_disc = new QTemporaryDir;
    QDir(g_disc->path()).mkpath(QStringLiteral("logos"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QString name = QString::fromLatin1(kNames[data[0] % (sizeof kNames / sizeof *kNames)]);
    QFile file(g_disc->path() + QStringLiteral("/logos/") + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char *>(data + 1), qint64(size - 1));
    file.close();
    try {
        const QImage logo = content::loadLogo(g_disc->path(), name);
        if (logo.isNull())
            std::abort(); // a loaded logo is a picture; failures are raised, not returned
    } catch (const platform::Failure &) {
    }
    QFile::remove(file.fileName());
    return 0;
}

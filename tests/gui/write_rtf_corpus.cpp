// write_rtf_corpus [FOLDER]: writes the corpus documents that hold metafile pictures
// (rtf_corpus_pictures.h) into FOLDER, by default the tree's tests/gui/rtf_corpus.
#include "gui/rtf_corpus_pictures.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString folder =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(KT_SOURCE_DIR "/tests/gui/rtf_corpus");
    for (const corpuspictures::Document &document : corpuspictures::documents()) {
        QFile file(folder + QLatin1Char('/') + QLatin1String(document.name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(document.bytes) != document.bytes.size()) {
            std::fprintf(stderr, "write_rtf_corpus: cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
        std::printf("%s\n", qPrintable(file.fileName()));
    }
    return 0;
}

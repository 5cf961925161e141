#pragma once
// The parts of the demo disc and what their writers share. Each part has its own writer;
// writeDemoDisc (demodisc.cpp) runs them in order.
#include "content/pagefiles.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVector>

namespace demodisc {

enum class Lang { Rus, Eng };
inline constexpr Lang kLangs[] = {Lang::Rus, Lang::Eng};

// The language as the tables of the pages' files name it (content/pagefiles.h), whose paths
// the writers take, so that the disc holds each file the pages open under the name they open.
inline content::Lang pageLang(Lang lang) { return lang == Lang::Rus ? content::Lang::Rus : content::Lang::Eng; }

// Picks the text of the disc's language from a Russian/English pair.
inline QString tr2(Lang lang, const char *rus, const char *eng)
{
    return QString::fromUtf8(lang == Lang::Rus ? rus : eng);
}

// Files below the demo folder, named as the pages name them ("\Images\Title.bmp") or with
// forward slashes ("logos/a.bmp"), found as the catalogue finds them: a folder that is there in
// another letter case takes the file. Folders are created as needed; a failure throws
// platform::Failure naming the file.
void writeFile(const QString &disc, const QString &relPath, const QByteArray &bytes);
void writeBmp(const QString &disc, const QString &relPath, const QImage &image); // 24-bit BMP
QByteArray bmpBytes(const QImage &image);

// Mono 16-bit PCM at kSampleRate.
inline constexpr int kSampleRate = 22050;
QVector<qint16> musicLoop(); // the title screen's loop: ends where it begins
QVector<qint16> introFanfare(int samples);
QByteArray wavBytes(const QVector<qint16> &samples);

void writePictures(const QString &disc);
void writeDocuments(const QString &disc);
void writeFairgroundTexts(const QString &disc);
void writeSound(const QString &disc);
void writeVideo(const QString &disc);
void writeCatalogues(const QString &disc);

} // namespace demodisc

#pragma once
// A small disc written by a test: pictures, documents and record files below a temporary folder
// that goes away with the fixture. A file that cannot be written fails the running test.
#include "content/recordwriter.h"

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

namespace testing {

// A picture of one colour.
inline QImage filledPicture(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A picture with a red top-left pixel, a blue bottom-right pixel and green elsewhere, so that
// where it lands and where it is cut can be seen.
inline QImage markedPicture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(0, 160, 0));
    image.setPixelColor(0, 0, Qt::red);
    image.setPixelColor(w - 1, h - 1, Qt::blue);
    return image;
}

// A document as the pages read it: RTF in Arial 10 pt holding body (RTF text, "\par" between
// paragraphs) and a closing paragraph break.
inline QByteArray rtfDocument(const QByteArray &body)
{
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 " + body + "\\par}";
}

// Writes bytes to a file, making its folders; an existing file is replaced.
inline void writeFile(const QString &file, const QByteArray &bytes)
{
    QVERIFY2(QDir().mkpath(QFileInfo(file).path()), qPrintable(file));
    QFile f(file);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(file));
    QVERIFY2(f.write(bytes) == bytes.size(), qPrintable(file));
}

class TestDisc {
public:
    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    // The file at rel below the disc ("Images/a.bmp" or "/Images/a.bmp").
    QString filePath(const QString &rel) const
    {
        return rel.startsWith(QLatin1Char('/')) ? m_dir.path() + rel : m_dir.filePath(rel);
    }

    void write(const QString &rel, const QByteArray &bytes) const { writeFile(filePath(rel), bytes); }
    void writePicture(const QString &rel, const QImage &image, const char *format = "BMP") const
    {
        const QString file = filePath(rel);
        QVERIFY2(QDir().mkpath(QFileInfo(file).path()), qPrintable(file));
        QVERIFY2(image.save(file, format), qPrintable(file));
    }
    void writePicture(const QString &rel, QSize size, QColor colour, const char *format = "BMP") const
    {
        writePicture(rel, filledPicture(size, colour), format);
    }
    void writeDocument(const QString &rel, const QByteArray &body) const { write(rel, rtfDocument(body)); }
    // A language's record files in Dat, written by the disc tool's own record writer.
    void writeRecords(catdata::Set set, const catdata::CatalogueTable &table) const
    {
        catdata::writeCatalogue(path(), set, table);
    }
    // Empties the disc, for a test that writes it afresh before every case.
    void clear() const
    {
        QDir(path()).removeRecursively();
        QDir().mkpath(path());
    }

private:
    QTemporaryDir m_dir;
};

} // namespace testing

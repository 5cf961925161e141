/*
 * Loads bytes into a QTextDocument, turns a document back into bytes or a file, and flattens it to
 * plain text. Loading chooses by the leading bytes: an RTF header sends the data through readRtf
 * and then keepPicturesSharp, while other data is decoded as text. The flattening walks the frame
 * tree, with frameLines and cellText calling each other so that tables within cells are covered
 * too. The load check runs the same reader on a temporary document and reports the outcome as a
 * message.
 */
#include "rtf/rtf.h"

#include "platform/base/codepage.h"
#include "platform/base/failure.h"
#include "rtf/codepages.h"
#include "rtf/reader.h"
#include "rtf/writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

namespace rtf {

bool looksLikeRtf(const QByteArray &data)
{
    qsizetype i = 0;
    while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    // mid() returns fewer bytes near the end, so short or empty data simply compares unequal.
    // Whatever follows the five bytes is not looked at: "{\rtf1" matches.
    return data.mid(i, 5) == "{\\rtf";
}

static void readPlain(const QByteArray &data, QTextDocument *doc, const ReadOptions &options)
{
    QString text;
    // A UTF-8 byte order mark outranks the default code page; its three bytes are skipped so they
    // don't show up as text.
    if (data.startsWith("\xEF\xBB\xBF")) {
        text = QString::fromUtf8(data.mid(3));
    } else {
        platform::CodePageDecoder decoder(options.defaultCodec.constData());
        if (!decoder.isValid())
            decoder = platform::CodePageDecoder("windows-1252");
        text = decoder.decode(data);
    }
    // Line ends are exempt from the filter because setPlainText needs them to split the text into
    // paragraphs.
    text.removeIf([](QChar c) { return c != QLatin1Char('\n') && c != QLatin1Char('\r') && isNonText(c); });
    doc->setPlainText(text);
}

void read(const QByteArray &data, QTextDocument *doc, const ReadOptions &options)
{
    if (looksLikeRtf(data)) {
        readRtf(data, doc, options);
        keepPicturesSharp(doc);
    } else {
        readPlain(data, doc, options);
    }
}

QByteArray write(const QTextDocument *doc) { return writeRtf(doc); }

void saveToFile(const QTextDocument *doc, const QString &path)
{
    const QByteArray rtf = write(doc);
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw platform::Failure::cannotCreate(shown);
    // A short write skips commit(), and a QSaveFile destroyed without a commit drops its temporary
    // file, so the old target stays as it was.
    if (file.write(rtf) != rtf.size() || !file.commit())
        throw platform::Failure(QStringLiteral("Failed to Save Stream"));
}

namespace {

// The text of one block as the view shows it: list marker, capitals, line breaks.
QString blockText(const QTextBlock &block)
{
    QString text;
    if (QTextList *list = block.textList()) {
        const QTextListFormat::Style style = list->format().style();
        const bool bullet = style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle
                            || style == QTextListFormat::ListSquare;
        text += (bullet ? QString(QChar(0x2022)) : list->itemText(block)) + QLatin1Char(' ');
    }
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.charFormat().isImageFormat())
            continue;
        QString part = fragment.text();
        // Capitals are only a format here; the fragment keeps its typed case, so the text has to
        // be converted to match the view.
        if (fragment.charFormat().fontCapitalization() == QFont::AllUppercase)
            part = part.toUpper();
        text += part;
    }
    // A soft break stays inside its block, so one block can yield several lines.
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.remove(QChar::ObjectReplacementCharacter);
    return text;
}

void frameLines(QTextFrame::iterator it, const QTextFrame::iterator &end, QStringList &lines);

QString cellText(const QTextTableCell &cell)
{
    QStringList lines;
    frameLines(cell.begin(), cell.end(), lines);
    // Empty paragraphs go first, or the join would leave double blanks: "a", "", "b" becomes "a
    // b". Tabs and newlines are then flattened because they separate cells and rows in the
    // caller's output.
    lines.removeAll(QString());
    return lines.join(QLatin1Char(' '))
        .replace(QLatin1Char('\t'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
}

void frameLines(QTextFrame::iterator it, const QTextFrame::iterator &end, QStringList &lines)
{
    for (; !(it == end) && !it.atEnd(); ++it) {
        QTextFrame *frame = it.currentFrame();
        // The iterator stands on either a child frame or a block; no frame means a block.
        if (!frame) {
            lines.append(blockText(it.currentBlock()));
        } else if (auto *table = qobject_cast<QTextTable *>(frame)) {
            for (int r = 0; r < table->rows(); ++r) {
                QStringList cells;
                for (int c = 0; c < table->columns(); ++c) {
                    const QTextTableCell cell = table->cellAt(r, c);
                    // cellAt() gives the same merged cell for every position it covers, so its
                    // text is written only at its top left corner. A cell "x" spanning two columns
                    // before "y" gives "x", an empty field and "y", which keeps the columns
                    // aligned.
                    cells.append(cell.row() == r && cell.column() == c ? cellText(cell) : QString());
                }
                lines.append(cells.join(QLatin1Char('\t')));
            }
        } else {
            frameLines(frame->begin(), frame->end(), lines);
        }
    }
}

} // namespace

QString plainText(const QTextDocument *doc)
{
    QStringList lines;
    frameLines(doc->rootFrame()->begin(), doc->rootFrame()->end(), lines);
    return lines.join(QLatin1Char('\n'));
}

QString loadProblem(const QString &path, const ReadOptions &options)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return platform::Failure::cannotOpen(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())).message();
    const QByteArray data = file.readAll();
    if (!looksLikeRtf(data))
        return QStringLiteral("not rich text (shown as plain text)");
    QTextDocument doc;
    try {
        const ReadReport report = readRtf(data, &doc, options);
        // Unclosed groups do not make the reader throw, so they are taken from its report.
        if (report.unclosedGroups > 0)
            return QStringLiteral("broken rich text: %1 group(s) not closed").arg(report.unclosedGroups);
    } catch (const platform::Failure &failure) {
        return failure.message();
    }
    return {};
}

} // namespace rtf

// disctool check DISC: every problem of a content folder, one a line, with the file (as it is
// on the disc, or as the page writes it when missing) and, in record files, the byte offset.
#include "commands.h"
#include "content/manifest.h"

#include "content/disc.h"
#include "content/logopicture.h"
#include "content/recordformat.h"
#include "platform/base/codepage.h"
#include "platform/base/failure.h"
#include "platform/widgets/documentview.h"
#include "rtf/rtf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>
#include <QStringDecoder>
#include <QTextDocument>
#include <QtEndian>

#include <memory>

namespace disctool {

namespace {

// Collects findings in the order the checks make them; nothing is sorted or merged, so the order
// of the calls in discProblems() is the order of the printed lines.
class Report {
public:
    void add(const QString &file, const QString &problem) { m_lines << file + QStringLiteral(": ") + problem; }
    // For record files: the offset counts from 0 at the start of the file, so a finding at 120 in
    // Dat/a_r.dat begins "Dat/a_r.dat at byte 120: ".
    void add(const QString &file, qint64 offset, const QString &problem)
    {
        m_lines << QStringLiteral("%1 at byte %2: %3").arg(file).arg(offset).arg(problem);
    }
    const QStringList &lines() const { return m_lines; }

private:
    QStringList m_lines;
};

// The content folder being checked, reached as the catalogue reaches it.
class Disc {
public:
    explicit Disc(const QString &dir) : m_disc(content::Disc::ofFolder(dir)) {}
    QString resolve(const QString &relPath) const { return m_disc.path(relPath); }
    QString resolveAtVolumeRoot(const QString &relPath) const { return m_disc.pathAtVolumeRoot(relPath); }
    // A path below the disc as the report names it: relative, with the disc's letter case.
    QString shown(const QString &path) const
    {
        // An empty root would make QDir measure from the working directory, so "/" stands in for
        // it.
        const QString &root = m_disc.appDir();
        const QString rel = QDir(root.isEmpty() ? QStringLiteral("/") : root).relativeFilePath(path);
        // With root /media/disc, /media/disc/Dat/a_r.dat becomes Dat/a_r.dat. A file outside the
        // root, such as a clip found above the folder, would become ../film.avi; its full path is
        // shown instead.
        return rel.startsWith(QLatin1String("..")) ? path : rel;
    }

private:
    content::Disc m_disc;
};

// A file that cannot be opened and an empty file both give empty bytes. Where the difference
// matters the caller must find out first, as DataFile does with its present flag.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString sizeText(QSize size) { return QStringLiteral("%1x%2").arg(size.width()).arg(size.height()); }

// A metafile the player drew only as far as its bounds allow, and why.
QString partlyDrawn(const QStringList &shortfalls)
{
    // Each shortfall is a phrase that follows "it": two of them, A and B, read "is drawn only in
    // part: it A; it B". Callers pass a list that is not empty.
    return QStringLiteral("is drawn only in part: it ") + shortfalls.join(QStringLiteral("; it "));
}

// ----- files that the pages name -----

void checkPictureSize(const Disc &disc, const QString &path, QSize size, const content::ManifestEntry &entry,
                      Report &report)
{
    // Exact wants both sides equal, while AtMost lets the picture be smaller. Under AtMost 640x480
    // a picture of 641x400 is reported for its width alone. An entry with another rule gets no
    // size check.
    if (entry.sizeRule == content::SizeRule::Exact && size != entry.size)
        report.add(disc.shown(path),
                   QStringLiteral("is %1 pixels, not %2 (%3)").arg(sizeText(size), sizeText(entry.size), entry.usedBy));
    if (entry.sizeRule == content::SizeRule::AtMost
        && (size.width() > entry.size.width() || size.height() > entry.size.height()))
        report.add(disc.shown(path), QStringLiteral("is %1 pixels, more than the %2 that the %3 shows")
                                         .arg(sizeText(size), sizeText(entry.size), entry.usedBy));
}

// Qt decodes a cut bitmap into a picture with a blank lower part; a disc copy that lost its
// tail must be reported all the same. Only uncompressed bitmaps have a size to compare with.
QString bitmapCutShort(const QString &path)
{
    // An empty result means no complaint, which covers files that cannot be opened, other formats
    // and compressed bitmaps as well as whole ones.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // 54 bytes are the 14-byte file header and the 40-byte info header that follows it; the fields
    // read below lie inside them.
    const QByteArray head = file.read(54);
    if (head.size() < 54 || !head.startsWith("BM"))
        return QString();
    const char *p = head.constData();
    const qint64 dataAt = qFromLittleEndian<quint32>(p + 10);
    const qint64 width = qAbs(qFromLittleEndian<qint32>(p + 18));
    // A negative height marks a bitmap stored top row first. It holds as much data as the other
    // kind, so only the magnitude counts.
    const qint64 height = qAbs(qFromLittleEndian<qint32>(p + 22));
    const qint64 bits = qFromLittleEndian<quint16>(p + 28);
    const quint32 compression = qFromLittleEndian<quint32>(p + 30);
    // 0 is plain pixels and 3 is plain pixels with colour masks. With other values the data size
    // does not follow from width and height.
    if (compression != 0 && compression != 3)
        return QString();
    // Rows are padded to whole 32-bit words. A 24-bit bitmap 10 pixels wide has 240 bits a row:
    // (240 + 31) / 32 = 8 words, or 32 bytes. With 5 rows and data starting at byte 54 it needs 54
    // + 160 = 214 bytes.
    const qint64 needed = dataAt + (width * bits + 31) / 32 * 4 * height;
    // Extra bytes after the pixels are no fault; only a shorter file is reported.
    if (file.size() >= needed)
        return QString();
    return QStringLiteral("is cut short: %1 of its %2 bytes").arg(file.size()).arg(needed);
}

// Returns true only for a picture that decodes and is complete. Otherwise it has added one line to
// the report and left size untouched, so the caller must not use size after false.
bool checkImage(const Disc &disc, const QString &path, Report &report, QSize *size = nullptr)
{
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) {
        report.add(disc.shown(path), QStringLiteral("does not decode as a picture (%1)").arg(reader.errorString()));
        return false;
    }
    // This comes after the decoding because it catches what the decoder lets through; a bitmap
    // that fails to decode has its own message already.
    if (const QString cut = bitmapCutShort(path); !cut.isEmpty()) {
        report.add(disc.shown(path), cut);
        return false;
    }
    if (size)
        *size = image.size();
    return true;
}

void checkDocument(const Disc &disc, const QString &path, const content::ManifestEntry &entry, Report &report)
{
    rtf::ReadOptions options;
    // The same options go to loadProblem() and to read() below, so both interpret the text alike.
    // English entries get windows-1250, those of other languages windows-1251.
    options.defaultCodec = entry.lang == content::Lang::Eng ? "windows-1250" : "windows-1251";
    const QString problem = rtf::loadProblem(path, options);
    // A document that does not load is reported once and not measured.
    if (!problem.isEmpty()) {
        report.add(disc.shown(path), QStringLiteral("%1 (%2)").arg(problem, entry.usedBy));
        return;
    }
    // Read as the pages' own view reads it, so that its width below is measured as they show it.
    auto doc = std::make_unique<QTextDocument>();
    doc->setDefaultFont(platform::DocumentView::defaultFont());
    rtf::read(readAll(path), doc.get(), options);
    // The shortfalls must be asked for before the width is measured, because doc.release() there
    // gives the document away and leaves doc null. A partly drawn picture does not end the check:
    // the width is still looked at.
    if (const QStringList shortfalls = rtf::pictureShortfalls(doc.get()); !shortfalls.isEmpty())
        report.add(disc.shown(path),
                   QStringLiteral("has a metafile picture that %1 (%2)").arg(partlyDrawn(shortfalls), entry.usedBy));
    // An entry without a valid size gives no view to measure against, so the check ends here.
    if (!entry.size.isValid())
        return;
    // A table or picture wider than the view is cut at its right edge: the views have no
    // horizontal scroll bar. Measured on the pages' own view at the page's size.
    const platform::DocumentView::Fit fit = platform::DocumentView::measureFit(doc.release(), entry.size);
    if (fit.needed > fit.room)
        report.add(disc.shown(path),
                   QStringLiteral("its tables or pictures are %1 pixels wide; the view of the %2 has room for %3")
                       .arg(fit.needed)
                       .arg(entry.usedBy)
                       .arg(fit.room));
}

void checkPlainText(const Disc &disc, const QString &path, Report &report)
{
    // The plan page reads the description in the Windows ANSI code page; a file saved as
    // UTF-8 would show as letter salad.
    const QByteArray bytes = readAll(path);
    // Pure ASCII bytes mean the same in UTF-8 and in the Windows code pages, so a file without a
    // byte of 0x80 or above is not reported.
    bool nonAscii = false;
    for (const char c : bytes)
        nonAscii = nonAscii || (static_cast<unsigned char>(c) & 0x80);
    QStringDecoder utf8(QStringDecoder::Utf8);
    // decode() returns a lazy object, and the conversion to QString is what runs it. hasError()
    // therefore says something only after this line.
    const QString decoded = utf8.decode(bytes); // the decoder sees the bytes only here
    // Text in a Windows code page seldom forms valid UTF-8. The windows-1251 bytes CF F0 fail, for
    // instance: CF opens a two-byte sequence, but F0 cannot continue it, so the file passes as
    // ANSI.
    if (nonAscii && !decoded.isEmpty() && !utf8.hasError())
        report.add(disc.shown(path), QStringLiteral("is UTF-8; the plan page reads it as Windows ANSI text"));
}

// A RIFF file starts with "RIFF", a 4-byte length and a 4-byte form type, which is why form must
// have four characters, the space in "AVI " included. The length is not compared with the file. A
// file that is too short or cannot be opened gets the same message.
void checkRiff(const Disc &disc, const QString &path, const QByteArray &form, Report &report)
{
    QFile file(path);
    const QByteArray head = file.open(QIODevice::ReadOnly) ? file.read(12) : QByteArray();
    if (!head.startsWith("RIFF") || head.mid(8, 4) != form)
        report.add(disc.shown(path), QStringLiteral("is not a RIFF %1 file").arg(QString::fromLatin1(form.trimmed())));
}

QString findVideo(const Disc &disc, const content::ManifestEntry &entry)
{
    // The folder stands for its volume's root (the demo disc); on a mounted disc the clip is
    // at the volume's own root.
    const QString here = disc.resolve(entry.relPath);
    if (QFileInfo::exists(here))
        return here;
    const QString atRoot = disc.resolveAtVolumeRoot(entry.relPath);
    // An empty path tells the callers that the clip is in neither place.
    return QFileInfo::exists(atRoot) ? atRoot : QString();
}

void checkManifest(const Disc &disc, Report &report)
{
    for (const content::ManifestEntry &entry : content::distinctFiles()) {
        const QString path =
            entry.base == content::Base::VolumeRoot ? findVideo(disc, entry) : disc.resolve(entry.relPath);
        // The empty path that findVideo() returns is caught first. A folder that bears the file's
        // name counts as missing too.
        if (path.isEmpty() || !QFileInfo(path).isFile()) {
            // A missing file has no spelling on the disc, so the page's own is shown, without its
            // leading backslash: "\Dat\a_r.dat" becomes "Dat/a_r.dat".
            const QString written = entry.relPath.mid(1).replace(QLatin1Char('\\'), QLatin1Char('/'));
            report.add(written,
                       QStringLiteral("missing (opened by the %1 as \"%2\")").arg(entry.usedBy, entry.relPath));
            continue;
        }
        switch (entry.kind) {
        case content::FileKind::Picture: {
            QSize size;
            // The size is compared only after a successful decode; before that it is still the
            // invalid default.
            if (checkImage(disc, path, report, &size))
                checkPictureSize(disc, path, size, entry, report);
            break;
        }
        case content::FileKind::Document: checkDocument(disc, path, entry, report); break;
        case content::FileKind::PlainText: checkPlainText(disc, path, report); break;
        case content::FileKind::Sound: checkRiff(disc, path, "WAVE", report); break;
        case content::FileKind::Video: checkRiff(disc, path, "AVI ", report); break;
        }
    }
}

// ----- logos -----

// The catalogue page's own decoder decides; the check only words its answer for organisers.
QString logoProblem(const QString &path, const QString &name)
{
    // An empty result means that the logo is fine. The name is judged before the file is read, and
    // a refused extension is the whole answer.
    try {
        content::requireLogoExtension(name);
    } catch (const platform::Failure &failure) {
        return failure.message();
    }
    // The name as the record writes it decides the kind, not the resolved path. Letter case does
    // not matter: LOGO.WMF is a metafile.
    const QString ext = QFileInfo(name).suffix().toLower();
    const bool metafile =
        name.contains(QLatin1Char('.')) && (ext == QLatin1String("wmf") || ext == QLatin1String("emf"));
    QString complaint;
    try {
        content::MetafileReport drawn;
        if (!content::decodeLogo(name, readAll(path), &drawn).isNull()) {
            // A metafile can decode and still lack parts, which is reported. Logos of other kinds
            // are then tested for a lost tail, since a cut bitmap decodes as well.
            if (!drawn.whole())
                return partlyDrawn(drawn.shortfalls);
            return metafile ? QString() : bitmapCutShort(path);
        }
    } catch (const platform::Failure &failure) {
        // The message is kept rather than returned, because for metafiles the fixed sentence below
        // takes its place. If decodeLogo() returned a null picture without throwing, the complaint
        // stays empty and the short wording is used.
        complaint = failure.message();
    }
    if (metafile)
        return QStringLiteral("is not a Windows metafile");
    return complaint.isEmpty() ? QStringLiteral("does not decode")
                               : QStringLiteral("does not decode (%1)").arg(complaint);
}

// ----- record files -----

// One record file of a set, read whole: the checks look at every field.
struct DataFile {
    QString rel;   // "\Dat\a_r.dat"
    QString shown; // as the report names it
    QByteArray bytes;
    // Tells a missing file from an empty one, as bytes is empty for both.
    bool present = false;
};

// Checks the record files of one language set. The firm names are loaded first and serve
// afterwards both to word the messages and as the limit for firm numbers. It keeps references to
// the disc, the report and the set of seen logos, so these must outlive it.
class SetCheck {
public:
    // logosSeen: logos already checked, by path; both sets often share a logo.
    SetCheck(const Disc &disc, catdata::Set set, Report &report, QSet<QString> &logosSeen)
        : m_disc(disc), m_set(set), m_report(report), m_decoder(catdata::codecName(set)), m_logosSeen(logosSeen)
    {
    }

    void run()
    {
        // All three files are opened before any is examined, so that one run reports each that is
        // missing.
        const DataFile names = open(QStringLiteral("\\Dat\\a"));
        const DataFile index = open(QStringLiteral("\\Dat\\exhead"));
        const DataFile records = open(QStringLiteral("\\Dat\\ex"));
        // checkFirms() and checkPlaceEntries() take their limits from this list, so it must be
        // filled before they run.
        m_firmNames = names.present ? nameList(names, catdata::kNameRecord) : QStringList();
        // A record can be followed only from name to index entry to record, so this part needs all
        // three files. The place files below are checked in either case.
        if (names.present && index.present && records.present)
            checkFirms(index, records);
        checkPlaces(QStringLiteral("c"), QStringLiteral("country"));
        checkPlaces(QStringLiteral("p"), QStringLiteral("group"));
    }

private:
    // Builds the file's name from the stem and the set's suffix, and reports a missing file
    // itself. Callers only look at present and must not report it again.
    DataFile open(const QString &stem)
    {
        DataFile file;
        file.rel = stem + catdata::setSuffix(m_set) + QStringLiteral(".dat");
        const QString path = m_disc.resolve(file.rel);
        QFile f(path);
        file.present = f.open(QIODevice::ReadOnly);
        file.shown = file.present ? m_disc.shown(path) : file.rel.mid(1).replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (file.present)
            file.bytes = f.readAll();
        else
            m_report.add(file.shown, QStringLiteral("missing"));
        return file;
    }

    // A field that starts past the end reads as empty, and one that the end cuts through reads as
    // the bytes that are left. Callers may therefore ask for positions they have not checked.
    QString text(const DataFile &file, qint64 pos, qsizetype width)
    {
        const QByteArray field = pos < file.bytes.size() ? file.bytes.mid(pos, width) : QByteArray();
        return catdata::decodeField(m_decoder, field);
    }

    // The number at pos, or nullopt after reporting it.
    std::optional<int> number(const DataFile &file, qint64 pos, qsizetype width, const QString &what)
    {
        const QString t = text(file, pos, width);
        int value = 0;
        if (!catdata::isNumber(t, &value)) {
            // A field past the end also reads as no number, so the two cases are told apart by
            // position. In a file of 100 bytes, position 100 lies past the end, while a field at
            // 98 is judged by the two bytes left.
            const QString message =
                pos >= file.bytes.size()
                    ? QStringLiteral("%1 lies past the end of the file (%2 bytes)").arg(what).arg(file.bytes.size())
                    : QStringLiteral("%1: %2").arg(what, platform::Failure::notInteger(t).message());
            m_report.add(file.shown, pos, message);
            return std::nullopt;
        }
        return value;
    }

    // unit is the size of a whole entry, and the name is its first kNameRecord bytes. In place
    // files the entry goes on after the name, so unit is larger there.
    QStringList nameList(const DataFile &file, qsizetype unit)
    {
        const qsizetype count = file.bytes.size() / unit;
        // A remainder is reported at the place where it starts, and the whole entries before it
        // are still used. With a unit of 100, a file of 250 bytes gives 2 names and a report of 50
        // bytes at byte 200.
        if (file.bytes.size() % unit)
            m_report.add(
                file.shown, count * unit,
                QStringLiteral("%1 bytes after the last whole entry of %2").arg(file.bytes.size() % unit).arg(unit));
        QStringList names;
        for (qsizetype i = 0; i < count; ++i)
            names << text(file, i * unit, catdata::kNameRecord);
        return names;
    }

    // A firm number beyond the name list gets an empty name instead of an access out of range. The
    // number must not be negative.
    QString firmText(int firm) const
    {
        return QStringLiteral("firm %1 \"%2\"")
            .arg(firm)
            .arg(firm < m_firmNames.size() ? m_firmNames[firm] : QString());
    }

    void checkFirms(const DataFile &index, const DataFile &records)
    {
        // A wrong size is reported once for the whole index, and the entries are then read all the
        // same.
        const qsizetype entries = index.bytes.size() / catdata::kIndexEntry;
        if (entries != m_firmNames.size() || index.bytes.size() % catdata::kIndexEntry)
            m_report.add(index.shown, QStringLiteral("%1 bytes hold %2 whole index entries for %3 firms")
                                          .arg(index.bytes.size())
                                          .arg(entries)
                                          .arg(m_firmNames.size()));
        // The name list sets the count, not the index. When the index is too short, number()
        // reports each firm whose entry is missing.
        for (int firm = 0; firm < m_firmNames.size(); ++firm) {
            // Widened before the multiplication, so that the product is not computed in int.
            const qint64 at = qint64(firm) * catdata::kIndexEntry;
            const auto offset =
                number(index, at, catdata::kOffsetWidth, QStringLiteral("record offset of ") + firmText(firm));
            // number() has already reported an offset that it could not read.
            if (!offset)
                continue;
            // The offset must name a byte inside the file: with 5000 bytes, 4999 is the last one
            // allowed and 5000 is reported.
            if (*offset < 0 || *offset >= records.bytes.size()) {
                m_report.add(index.shown, at,
                             QStringLiteral("record offset %1 of %2 is outside %3 (%4 bytes)")
                                 .arg(*offset)
                                 .arg(firmText(firm), records.shown)
                                 .arg(records.bytes.size()));
                continue;
            }
            checkRecord(records, *offset, firm);
        }
    }

    // The caller has made sure that at lies inside the file; the fields after it may still run
    // past the end. Length and logo are checked independently, so a bad length does not hide a bad
    // logo.
    void checkRecord(const DataFile &records, qint64 at, int firm)
    {
        const auto length = number(records, at + catdata::kLengthPos, catdata::kLengthWidth,
                                   QStringLiteral("description length of ") + firmText(firm));
        // The limits come first, so that the end of the record is worked out only from a sensible
        // length. A record may end exactly at the end of the file.
        if (length && (*length < 0 || *length > catdata::kMaxDescription))
            m_report.add(
                records.shown, at + catdata::kLengthPos,
                QStringLiteral("description length %1 of %2 is outside 0..15000").arg(*length).arg(firmText(firm)));
        else if (length && at + catdata::kRecordHead + *length > records.bytes.size())
            m_report.add(records.shown, at,
                         QStringLiteral("the record of %1 runs past the end of the file").arg(firmText(firm)));
        // An empty field means a firm without a logo, which is no problem.
        const QString logo = text(records, at + catdata::kLogoPos, catdata::kLogoWidth);
        if (logo.isEmpty())
            return;
        const QString rel = QStringLiteral("\\logos\\") + logo;
        const QString path = m_disc.resolve(rel);
        // Names the firm and the byte of the logo field, so that the record behind a bad logo can
        // be found.
        const QString where = QStringLiteral(" (logo of %1, %2 at byte %3)")
                                  .arg(firmText(firm), records.shown)
                                  .arg(at + catdata::kLogoPos);
        // This stands before the test for logos already seen, so each record that names a missing
        // logo gets a line of its own.
        if (!QFileInfo(path).isFile()) {
            m_report.add(rel.mid(1).replace(QLatin1Char('\\'), QLatin1Char('/')), QStringLiteral("missing") + where);
            return;
        }
        // A logo that exists is decoded once for both sets. A problem with it is therefore
        // reported only for the first firm that uses it.
        if (m_logosSeen.contains(path))
            return;
        m_logosSeen.insert(path);
        const QString problem = logoProblem(path, logo);
        if (!problem.isEmpty())
            m_report.add(m_disc.shown(path), problem + where);
    }

    // kind is the letter in the file names and what is the word in the messages. The list file
    // names the places, and each place has a file of its own with its firms.
    void checkPlaces(const QString &kind, const QString &what)
    {
        const DataFile list = open(QStringLiteral("\\Dat\\") + kind);
        if (!list.present)
            return;
        const QStringList names = nameList(list, catdata::kNameRecord);
        for (int k = 0; k < names.size(); ++k) {
            // Place files are numbered from 0 in list order: with kind "c" and the suffix "_r",
            // the third country has "\dat\2_c_r.dat".
            const QString rel =
                QStringLiteral("\\dat\\%1_%2").arg(k).arg(kind) + catdata::setSuffix(m_set) + QStringLiteral(".dat");
            const QString path = m_disc.resolve(rel);
            QFile f(path);
            // Opened here rather than through open(), so that the message can name the place. The
            // remaining places are still checked.
            if (!f.open(QIODevice::ReadOnly)) {
                m_report.add(rel.mid(1).replace(QLatin1Char('\\'), QLatin1Char('/')),
                             QStringLiteral("missing (firms of %1 %2 \"%3\")").arg(what).arg(k).arg(names[k]));
                continue;
            }
            const DataFile place{rel, m_disc.shown(path), f.readAll(), true};
            checkPlaceEntries(place);
        }
    }

    void checkPlaceEntries(const DataFile &place)
    {
        const QStringList entries = nameList(place, catdata::kPlaceEntry);
        for (int j = 0; j < entries.size(); ++j) {
            // The firm number follows the name inside the entry, hence the step of kNameRecord
            // past the entry's start.
            const qint64 at = qint64(j) * catdata::kPlaceEntry + catdata::kNameRecord;
            const auto firm = number(place, at, catdata::kFirmNumberWidth,
                                     QStringLiteral("firm number of entry %1 \"%2\"").arg(j).arg(entries[j]));
            // Firm numbers count from 0, so with 40 firms 39 is the last valid one. A number that
            // could not be read has been reported already.
            if (firm && (*firm < 0 || *firm >= m_firmNames.size()))
                m_report.add(place.shown, at,
                             QStringLiteral("firm number %1 of entry %2 \"%3\" is outside the firm list (%4 firms)")
                                 .arg(*firm)
                                 .arg(j)
                                 .arg(entries[j])
                                 .arg(m_firmNames.size()));
        }
    }

    const Disc &m_disc;
    catdata::Set m_set;
    Report &m_report;
    platform::CodePageDecoder m_decoder;
    // Indexed by firm number.
    QStringList m_firmNames;
    QSet<QString> &m_logosSeen;
};

} // namespace

// The exit status is 2 for wrong arguments or a path that is no folder, 1 when problems were found
// and 0 when there were none. The lines are printed only after the whole check has finished.
int runCheck(const QStringList &arguments)
{
    if (arguments.size() != 1) {
        err() << "usage: disctool check DISC\n";
        return 2;
    }
    if (!QFileInfo(arguments[0]).isDir()) {
        err() << "disctool check: " << arguments[0] << " is not a folder\n";
        return 2;
    }
    const QStringList problems = discProblems(arguments[0]);
    for (const QString &line : problems)
        out() << line << "\n";
    if (problems.isEmpty())
        out() << "no problems found\n";
    else
        out() << problems.size() << (problems.size() == 1 ? " problem\n" : " problems\n");
    return problems.isEmpty() ? 0 : 1;
}

// Looks files up the same way as checkManifest(), but leaves out missing ones silently instead of
// reporting them.
QStringList discMediaFiles(const QString &dir)
{
    const Disc disc(dir);
    QStringList files;
    for (const content::ManifestEntry &entry : content::distinctFiles()) {
        if (entry.kind != content::FileKind::Sound && entry.kind != content::FileKind::Video)
            continue;
        const QString path =
            entry.base == content::Base::VolumeRoot ? findVideo(disc, entry) : disc.resolve(entry.relPath);
        // Two entries can lead to the same file, which is listed once, at its first place.
        if (!path.isEmpty() && QFileInfo(path).isFile() && !files.contains(path))
            files << path;
    }
    return files;
}

// The files the pages name come first, then the Rus record files, then the Eng ones. An empty list
// means that nothing was found.
QStringList discProblems(const QString &dir)
{
    const Disc disc(dir);
    Report report;
    checkManifest(disc, report);
    // Declared outside the loop so that the second set knows which logos the first has dealt with.
    QSet<QString> logosSeen;
    for (const catdata::Set set : {catdata::Set::Rus, catdata::Set::Eng})
        SetCheck(disc, set, report, logosSeen).run();
    return report.lines();
}

} // namespace disctool

/*
 * Turns a table of firms, countries and groups into the record files of one language and puts them
 * in the disc's data folder. The work runs in two stages: encodeSet checks and encodes the whole
 * table into a SetFiles in memory, then writeCatalogue writes those bytes to a temporary folder,
 * renames the files into place and removes place files beyond the new lists. Texts pass through
 * FieldEncoder, whose refusals are thrown before the disc is touched. The position of a firm or
 * place in its list, counted from 0, is its number in the files, so list order is part of the
 * data.
 */
#include "content/recordwriter.h"

#include "content/recordformat.h"
#include "platform/base/codepage.h"
#include "platform/base/contentpath.h"
#include "platform/base/failure.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <filesystem>
#include <limits>

namespace catdata {

namespace {

// Encodes texts of one set and refuses, with "<where>, field <field>: ...", anything that
// would not read back as written.
class FieldEncoder {
public:
    explicit FieldEncoder(Set set) : m_set(set) {}

    // Gives the field's bytes without padding; the caller pads them. A text of blanks alone gives
    // an empty result, not a refusal, so a caller that needs a value checks for that itself.
    QByteArray line(const QString &where, const QString &field, const QString &text, qsizetype width,
                    const QByteArray &prefix = {}) const
    {
        const QString trimmed = trimControls(text);
        // The ends are trimmed already, so this finds control characters inside the text. A NUL is
        // refused even at an end, since trimControls leaves it there.
        for (const QChar c : trimmed) {
            if (c.unicode() < 0x20)
                throw refusal(where, field, QStringLiteral("holds a line break or control character"));
        }
        // Returns before the prefix is added, so a firm without an address gets an empty field and
        // not a bare "e-mail:".
        if (trimmed.isEmpty())
            return {};
        const QByteArray bytes = prefix + encode(where, field, trimmed);
        // The width counts encoded bytes with the prefix, so a mail address has 7 bytes less than
        // the field. A text of exactly the width fits and leaves no NUL after it.
        if (bytes.size() > width)
            throw refusal(where, field, QStringLiteral("%1 bytes, wider than its %2").arg(bytes.size()).arg(width));
        return bytes;
    }

    QByteArray description(const QString &where, const QString &text) const
    {
        const QString field = QStringLiteral("description");
        // The reader ends a description at its first NUL, so the text after one would be lost.
        if (text.contains(QChar(0)))
            throw refusal(where, field, QStringLiteral("holds a NUL character"));
        // Going to LF first keeps an existing CR LF from gaining a second CR: "a\r\nb\nc" becomes
        // "a\r\nb\r\nc". A CR that stands alone stays as it is.
        QString crlf = text;
        crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        const QByteArray bytes = encode(where, field, crlf);
        // Measured after the line ends are widened, so a bare "\n" in the table counts as two
        // bytes.
        if (bytes.size() > kMaxDescription)
            throw refusal(where, field,
                          QStringLiteral("%1 bytes, more than %2").arg(bytes.size()).arg(kMaxDescription));
        return bytes;
    }

    static platform::Failure refusal(const QString &where, const QString &field, const QString &what)
    {
        return platform::Failure(QStringLiteral("%1, field %2: %3").arg(where, field, what));
    }

private:
    static QString trimControls(const QString &text)
    {
        qsizetype begin = 0;
        qsizetype end = text.size();
        while (begin < end && text[begin].unicode() >= 1 && text[begin].unicode() <= 0x20)
            ++begin;
        while (end > begin && text[end - 1].unicode() >= 1 && text[end - 1].unicode() <= 0x20)
            --end;
        return text.sliced(begin, end - begin);
    }

    QByteArray encode(const QString &where, const QString &field, const QString &text) const
    {
        platform::CodePageEncoder encoder(codecName(m_set));
        const QByteArray bytes = encoder.encode(text);
        // The code page holds the text only if it decodes back to the same characters.
        if (encoder.hasError() || platform::CodePageDecoder(codecName(m_set)).decode(bytes) != text) {
            // The text as a whole has failed; trying its characters one by one finds the first
            // culprit for the message. A new encoder for each keeps one result apart from the
            // next.
            for (const QChar c : text) {
                platform::CodePageEncoder single(codecName(m_set));
                const QByteArray one = single.encode(QString(c));
                if (single.hasError() || platform::CodePageDecoder(codecName(m_set)).decode(one) != QString(c))
                    throw refusal(
                        where, field,
                        QStringLiteral("the character '%1' (U+%2) is not in %3")
                            .arg(c)
                            .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')))
                            .arg(QLatin1String(codecName(m_set))));
            }
            // Reached when each character passes alone but the text together does not.
            throw refusal(where, field, QStringLiteral("cannot be written in %1").arg(QLatin1String(codecName(m_set))));
        }
        return bytes;
    }

    Set m_set;
};

// Text fields are padded with NUL bytes, number fields with blanks (readable in a dump).
QByteArray padded(const QByteArray &bytes, qsizetype width, char pad = '\0')
{
    // The bytes must not be longer than width: a negative count pads nothing, and the longer field
    // would shift all that follows it in the file.
    return bytes + QByteArray(width - bytes.size(), pad);
}

// Digits first, then blanks: 42 in a width of 6 is "42" and four blanks. The value is not measured
// here, so it must fit its width.
QByteArray numberField(qint64 value, qsizetype width) { return padded(QByteArray::number(value), width, ' '); }

// The bytes of every file of one set, by file name, built before anything touches the disc.
struct SetFiles {
    QList<std::pair<QString, QByteArray>> files;
    // The lengths of the two lists; a place file numbered at or above its list's length is stale.
    int countries = 0;
    int groups = 0;
};

QByteArray nameList(const FieldEncoder &enc, const QString &what, const QStringList &names)
{
    QByteArray bytes;
    for (qsizetype k = 0; k < names.size(); ++k) {
        // Messages count places from 1, while the place files count from 0.
        const QString where = QStringLiteral("%1 %2").arg(what).arg(k + 1);
        const QByteArray name = enc.line(where, QStringLiteral("name"), names[k], kNameRecord);
        if (name.isEmpty())
            throw FieldEncoder::refusal(where, QStringLiteral("name"), QStringLiteral("is empty"));
        bytes += padded(name, kNameRecord);
    }
    return bytes;
}

// Place of every name of a list, refusing a firm's reference to a name the list lacks.
QList<int> places(const QString &where, const QString &field, const QStringList &refs, const QStringList &list)
{
    QList<int> result;
    for (const QString &ref : refs) {
        // The match is exact, with case and blanks at the ends counting. Where the list holds a
        // name twice, the first place gets the firm.
        const qsizetype k = list.indexOf(ref);
        if (k < 0)
            throw FieldEncoder::refusal(where, field, QStringLiteral("'%1' is not in the list").arg(ref));
        // A firm that names a place twice is entered there once.
        if (!result.contains(int(k)))
            result << int(k);
    }
    return result;
}

SetFiles encodeSet(Set set, const CatalogueTable &table)
{
    const FieldEncoder enc(set);
    const QString sfx = setSuffix(set) + QStringLiteral(".dat");
    QByteArray names, index, records;
    // One buffer per place, even for a place no firm names: its file is then written empty,
    // because the reader fails on a missing file but reads an empty one as no entries.
    QList<QByteArray> countryFiles(table.countries.size()), groupFiles(table.groups.size());
    for (qsizetype i = 0; i < table.firms.size(); ++i) {
        const FirmRow &firm = table.firms[i];
        const QString where = QStringLiteral("row %1").arg(firm.row > 0 ? firm.row : i + 1);
        const QByteArray name = enc.line(where, QStringLiteral("name"), firm.name, kNameRecord);
        if (name.isEmpty())
            throw FieldEncoder::refusal(where, QStringLiteral("name"), QStringLiteral("is empty"));
        const QByteArray mail = enc.line(where, QStringLiteral("mail"), firm.mail, kAddressWidth, kMailPrefix);
        const QByteArray web = enc.line(where, QStringLiteral("web"), firm.web, kAddressWidth, kWebPrefix);
        const QByteArray logo = enc.line(where, QStringLiteral("logo"), firm.logo, kLogoWidth);
        const QByteArray description = enc.description(where, firm.description);
        // The bytes are dropped; the call is made for its checks, so a bad name is reported with
        // the firm's row.
        for (const QString &country : firm.countries)
            enc.line(where, QStringLiteral("countries"), country, kNameRecord);
        for (const QString &group : firm.groups)
            enc.line(where, QStringLiteral("groups"), group, kNameRecord);
        // The same entry goes into each of the firm's place files. The reader takes the firm
        // number from straight after the name.
        const QByteArray entry = padded(name, kNameRecord) + numberField(i, kFirmNumberWidth);
        for (const int k : places(where, QStringLiteral("countries"), firm.countries, table.countries))
            countryFiles[k] += entry;
        for (const int k : places(where, QStringLiteral("groups"), firm.groups, table.groups))
            groupFiles[k] += entry;

        // The reader decodes an offset into an int, so the records must stay within that range.
        // Subtracting from the limit avoids a sum that could pass it.
        const qint64 recordLength = kRecordHead + description.size();
        if (records.size() > std::numeric_limits<int>::max() - recordLength)
            throw FieldEncoder::refusal(where, QStringLiteral("description"),
                                        QStringLiteral("the firm records grow past 2147483647 bytes"));
        names += padded(name, kNameRecord);
        // Must come before the record is appended, as the size so far is the record's offset. With
        // a 538-byte head and a first description of 100 bytes, the first entry holds 0 and 638,
        // and the second record starts at 638.
        index += numberField(records.size(), kOffsetWidth) + numberField(recordLength, kSecondNumberWidth);
        records += padded(mail, kAddressWidth) + padded(web, kAddressWidth) + padded(logo, kLogoWidth)
                   + numberField(description.size(), kLengthWidth) + description;
    }
    SetFiles out;
    out.files = {{QStringLiteral("a") + sfx, names},
                 {QStringLiteral("exhead") + sfx, index},
                 {QStringLiteral("ex") + sfx, records},
                 {QStringLiteral("c") + sfx, nameList(enc, QStringLiteral("country"), table.countries)},
                 {QStringLiteral("p") + sfx, nameList(enc, QStringLiteral("group"), table.groups)}};
    // Numbered from 0 in list order: the first country of the Russian set goes to "0_c_r.dat".
    for (qsizetype k = 0; k < countryFiles.size(); ++k)
        out.files.append({QStringLiteral("%1_c").arg(k) + sfx, countryFiles[k]});
    for (qsizetype k = 0; k < groupFiles.size(); ++k)
        out.files.append({QStringLiteral("%1_p").arg(k) + sfx, groupFiles[k]});
    out.countries = int(table.countries.size());
    out.groups = int(table.groups.size());
    return out;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw platform::Failure::cannotCreate(QDir::toNativeSeparators(path));
    // The flush brings out an error of the buffered bytes, such as a full disc, while it can still
    // be reported; closing in the destructor would lose it.
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw platform::Failure(QStringLiteral("Cannot write file %1").arg(QDir::toNativeSeparators(path)));
}

// The data folder of the disc in whatever letter case it has, created when missing.
QString dataFolder(const QString &discDir)
{
    const QString dir = platform::resolveContentPath(QDir::cleanPath(discDir), QStringLiteral("\\Dat"));
    // Also succeeds when the folder is there already.
    if (!QDir().mkpath(dir))
        throw platform::Failure::cannotCreate(QDir::toNativeSeparators(dir));
    return dir;
}

// The existing file of that name in any letter case, so that a rebuilt disc keeps one file.
QString targetIn(const QString &folder, const QString &name)
{
    return platform::resolveContentPath(folder, QStringLiteral("\\") + name);
}

// After a list shrinks from five countries to three, files 3 and 4 go, while 0 to 2 have just been
// replaced.
void removeStalePlaceFiles(const QString &folder, Set set, const SetFiles &files)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d+)_([cp])(_[re])\\.dat$"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (const QString &name : QDir(folder).entryList(QDir::Files)) {
        // The pattern matches both languages, so the suffix is compared as well; the other set's
        // files in the same folder must stay.
        const auto m = pattern.match(name);
        if (!m.hasMatch() || m.captured(3).compare(setSuffix(set), Qt::CaseInsensitive) != 0)
            continue;
        const int count =
            m.captured(2).compare(QLatin1String("c"), Qt::CaseInsensitive) == 0 ? files.countries : files.groups;
        if (m.captured(1).toLongLong() >= count)
            QFile::remove(folder + QLatin1Char('/') + name);
    }
}

} // namespace

void writeCatalogue(const QString &discDir, Set set, const CatalogueTable &table)
{
    const SetFiles files = encodeSet(set, table); // every refusal happens here
    if (!QDir().mkpath(discDir))
        throw platform::Failure::cannotCreate(QDir::toNativeSeparators(discDir));
    const QString folder = dataFolder(discDir);
    // Written next to the data folder on the same file system, then renamed into it: a
    // failure leaves the old files as they were.
    QTemporaryDir staging(QDir(discDir).filePath(QStringLiteral(".dat-XXXXXX")));
    // The temporary folder deletes itself with its contents when this function returns or throws.
    if (!staging.isValid())
        throw platform::Failure::cannotCreate(QDir::toNativeSeparators(QDir(discDir).filePath(QStringLiteral(".dat"))));
    // All files are written before the first rename, so a write that fails has replaced none of
    // the old ones.
    for (const auto &[name, bytes] : files.files)
        writeFile(staging.filePath(name), bytes);
    for (const auto &[name, bytes] : files.files) {
        const QString target = targetIn(folder, name);
        std::error_code error;
        // This rename replaces an existing target, which QFile::rename refuses to do. The error
        // code keeps a failure from being thrown as a standard library exception.
        std::filesystem::rename(QFile::encodeName(staging.filePath(name)).toStdString(),
                                QFile::encodeName(target).toStdString(), error);
        if (error)
            throw platform::Failure::cannotCreate(QDir::toNativeSeparators(target));
    }
    // Comes last, so the longer list's files are kept if a rename fails.
    removeStalePlaceFiles(folder, set, files);
}

} // namespace catdata

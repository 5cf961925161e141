#include "content/records.h"

#include "content/recordformat.h"
#include "platform/base/codepage.h"
#include "platform/base/contentpath.h"
#include "platform/base/failure.h"

#include <QFile>

#include <algorithm>

namespace catdata {

namespace {

// One open file of a read; closed when the read returns (or throws).
class RecordFile {
public:
    RecordFile(const QString &appDir, const QString &relPath) : m_file(platform::resolveContentPath(appDir, relPath))
    {
        if (!m_file.open(QIODevice::ReadOnly))
            throw platform::Failure::cannotOpen(platform::displayPath(appDir, relPath));
        m_size = m_file.size();
    }

    qint64 size() const { return m_size; }

    // For a read that visits much of the file: fields then come from memory instead of one
    // seek and read each. Where the file cannot be mapped they are read as before.
    void mapWhole()
    {
        if (m_size > 0)
            m_map = m_file.map(0, m_size);
    }

    bool isMapped() const { return m_map != nullptr; }

    // The bytes of the field at [pos, pos + width) that lie inside the file, valid until the
    // next call.
    QByteArrayView field(qint64 pos, qint64 width)
    {
        if (pos < 0 || pos >= m_size || width <= 0)
            return {};
        const qint64 length = qMin(width, m_size - pos);
        if (m_map)
            return QByteArrayView(m_map + pos, length);
        if (!m_file.seek(pos))
            return {};
        m_read = m_file.read(length);
        return m_read;
    }

    // The bytes of every whole record of a list file, in one piece.
    QByteArray wholeRecords(qint64 width) { return m_file.read(m_size / width * width); }

private:
    QFile m_file;
    qint64 m_size = 0;
    const uchar *m_map = nullptr; // unmapped when m_file closes
    QByteArray m_read;            // the last field read without a mapping
};

// Calls take with the name field of every whole record of a list file, mapped or read in one
// piece, so that a list of a hundred thousand names leaves no hundred thousand buffers behind.
void forEachNameField(RecordFile &file, qsizetype recordWidth, const std::function<void(int, QByteArrayView)> &take)
{
    file.mapWhole();
    if (file.isMapped()) {
        int i = 0;
        for (qint64 at = 0; at + recordWidth <= file.size(); at += recordWidth)
            take(i++, file.field(at, kNameRecord));
        return;
    }
    const QByteArray records = file.wholeRecords(recordWidth);
    int i = 0;
    for (qsizetype at = 0; at + recordWidth <= records.size(); at += recordWidth)
        take(i++, QByteArrayView(records).sliced(at, kNameRecord));
}

QStringList decodeNames(RecordFile &file, Set set, qsizetype recordWidth)
{
    platform::CodePageDecoder decoder(codecName(set));
    QStringList names;
    names.reserve(file.size() / recordWidth);
    forEachNameField(file, recordWidth, [&](int, QByteArrayView field) { names << decodeField(decoder, field); });
    return names;
}

} // namespace

RecordFiles::RecordFiles(QString appDir, Set set) : m_appDir(std::move(appDir)), m_set(set) {}

QString RecordFiles::relPath(const QString &stem) const
{
    return QStringLiteral("\\Dat\\") + stem + setSuffix(m_set) + QStringLiteral(".dat");
}

static QString placeFile(int k, QChar kind, Set set)
{
    // The page names these files below "\dat\"; letter case does not matter on the disc.
    return QStringLiteral("\\dat\\%1_%2").arg(k).arg(kind) + setSuffix(set) + QStringLiteral(".dat");
}

QStringList RecordFiles::firmNames() const
{
    RecordFile file(m_appDir, relPath(QStringLiteral("a")));
    return decodeNames(file, m_set, kNameRecord);
}

QStringList RecordFiles::countryNames() const
{
    RecordFile file(m_appDir, relPath(QStringLiteral("c")));
    return decodeNames(file, m_set, kNameRecord);
}

QStringList RecordFiles::productNames() const
{
    RecordFile file(m_appDir, relPath(QStringLiteral("p")));
    return decodeNames(file, m_set, kNameRecord);
}

QStringList RecordFiles::countryFirmNames(int k) const
{
    RecordFile file(m_appDir, placeFile(k, QLatin1Char('c'), m_set));
    return decodeNames(file, m_set, kPlaceEntry);
}

QStringList RecordFiles::productFirmNames(int k) const
{
    RecordFile file(m_appDir, placeFile(k, QLatin1Char('p'), m_set));
    return decodeNames(file, m_set, kPlaceEntry);
}

// A number field's text. Digits and signs are ASCII, the same in both code pages, so a field of
// ASCII bytes is taken as it is; any other goes through the decoder as every text field does.
static QString numberText(platform::CodePageDecoder &decoder, QByteArrayView field)
{
    const QByteArrayView bytes = textFieldView(field);
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
    return ascii ? QString::fromLatin1(bytes) : decoder.decode(bytes);
}

static int firmNumberIn(platform::CodePageDecoder &decoder, QByteArrayView bytes)
{
    const QString text = numberText(decoder, bytes);
    const int firm = decodeNumber(text);
    if (firm < 0)
        throw invalidFirmNumber(text);
    return firm;
}

static int firmNumberAt(const QString &appDir, const QString &relPath, int j, Set set)
{
    if (j < 0)
        throw invalidFirmNumber(QString::number(j));
    RecordFile file(appDir, relPath);
    platform::CodePageDecoder decoder(codecName(set));
    return firmNumberIn(decoder, file.field(qint64(j) * kPlaceEntry + kNameRecord, kFirmNumberWidth));
}

static QList<int> firmNumbersOf(const QString &appDir, const QString &relPath, Set set)
{
    RecordFile file(appDir, relPath);
    platform::CodePageDecoder decoder(codecName(set));
    const QByteArray entries = file.wholeRecords(kPlaceEntry);
    QList<int> numbers;
    numbers.reserve(entries.size() / kPlaceEntry);
    for (qsizetype at = 0; at + kPlaceEntry <= entries.size(); at += kPlaceEntry)
        numbers << firmNumberIn(decoder, QByteArrayView(entries).sliced(at + kNameRecord, kFirmNumberWidth));
    return numbers;
}

int RecordFiles::countryFirmNumber(int k, int j) const
{
    return firmNumberAt(m_appDir, placeFile(k, QLatin1Char('c'), m_set), j, m_set);
}

int RecordFiles::productFirmNumber(int k, int j) const
{
    return firmNumberAt(m_appDir, placeFile(k, QLatin1Char('p'), m_set), j, m_set);
}

QList<int> RecordFiles::countryFirmNumbers(int k) const
{
    return firmNumbersOf(m_appDir, placeFile(k, QLatin1Char('c'), m_set), m_set);
}

QList<int> RecordFiles::productFirmNumbers(int k) const
{
    return firmNumbersOf(m_appDir, placeFile(k, QLatin1Char('p'), m_set), m_set);
}

static qint64 offsetIn(RecordFile &file, platform::CodePageDecoder &decoder, int firm)
{
    const QString text = numberText(decoder, file.field(qint64(firm) * kIndexEntry, kOffsetWidth));
    const int offset = decodeNumber(text);
    if (offset < 0)
        throw invalidRecordOffset(text);
    return offset;
}

qint64 RecordFiles::recordOffset(int firm) const
{
    if (firm < 0)
        throw invalidFirmNumber(QString::number(firm));
    RecordFile file(m_appDir, relPath(QStringLiteral("exhead")));
    platform::CodePageDecoder decoder(codecName(m_set));
    return offsetIn(file, decoder, firm);
}

QList<qint64> RecordFiles::recordOffsets(int count) const
{
    RecordFile file(m_appDir, relPath(QStringLiteral("exhead")));
    file.mapWhole();
    platform::CodePageDecoder decoder(codecName(m_set));
    QList<qint64> offsets;
    offsets.reserve(qMax(0, count));
    for (int firm = 0; firm < count; ++firm)
        offsets << offsetIn(file, decoder, firm);
    return offsets;
}

// The part [pos, pos + width) of bytes that lies inside them.
static QByteArrayView part(QByteArrayView bytes, qsizetype pos, qsizetype width)
{
    if (pos >= bytes.size())
        return {};
    return bytes.sliced(pos, qMin(width, bytes.size() - pos));
}

// The description of the record whose head is given, up to its first NUL. Its length is read
// before the description, which may reuse the head's bytes, and must lie within bounds, so a
// damaged length never makes us allocate or read more.
static QByteArrayView descriptionOf(RecordFile &file, platform::CodePageDecoder &decoder, qint64 offset,
                                    QByteArrayView head)
{
    const QString lengthText = numberText(decoder, part(head, kLengthPos, kLengthWidth));
    const int length = decodeNumber(lengthText);
    if (length < 0 || length > kMaxDescription)
        throw invalidDescriptionLength(lengthText);
    QByteArrayView description = file.field(offset + kRecordHead, length);
    const qsizetype nul = description.indexOf('\0');
    return nul >= 0 ? description.first(nul) : description;
}

// The fixed part of the record at offset, read in one piece.
static QByteArrayView headOf(RecordFile &file, qint64 offset)
{
    if (offset < 0)
        throw invalidRecordOffset(QString::number(offset));
    return file.field(offset, kRecordHead);
}

static FirmRecord readRecord(RecordFile &file, platform::CodePageDecoder &decoder, qint64 offset)
{
    // The head is decoded before the description is read, which may reuse its bytes.
    const QByteArrayView head = headOf(file, offset);
    FirmRecord record;
    record.mailField = decodeField(decoder, part(head, kMailPos, kAddressWidth));
    record.webField = decodeField(decoder, part(head, kWebPos, kAddressWidth));
    record.logo = decodeField(decoder, part(head, kLogoPos, kLogoWidth));
    record.description = decoder.decode(descriptionOf(file, decoder, offset, head));
    return record;
}

FirmRecord RecordFiles::recordAt(qint64 offset) const
{
    // Checked before the file is opened, as the other reads check their numbers, so that a bad
    // offset is reported as one even where the file is missing. readRecord checks again for
    // readRecords, which opens the file once before all its offsets.
    if (offset < 0)
        throw invalidRecordOffset(QString::number(offset));
    RecordFile file(m_appDir, relPath(QStringLiteral("ex")));
    platform::CodePageDecoder decoder(codecName(m_set));
    return readRecord(file, decoder, offset);
}

void RecordFiles::readRecords(const QList<qint64> &offsets,
                              const std::function<void(int, const FirmRecord &)> &take) const
{
    RecordFile file(m_appDir, relPath(QStringLiteral("ex")));
    file.mapWhole();
    platform::CodePageDecoder decoder(codecName(m_set));
    for (int i = 0; i < offsets.size(); ++i)
        take(i, readRecord(file, decoder, offsets[i]));
}

void RecordFiles::readFirmNameBytes(const std::function<void(int, QByteArrayView)> &take) const
{
    RecordFile file(m_appDir, relPath(QStringLiteral("a")));
    forEachNameField(file, kNameRecord, [&](int i, QByteArrayView field) { take(i, textFieldView(field)); });
}

void RecordFiles::readDescriptionBytes(const QList<qint64> &offsets,
                                       const std::function<void(int, QByteArrayView)> &take) const
{
    RecordFile file(m_appDir, relPath(QStringLiteral("ex")));
    file.mapWhole();
    platform::CodePageDecoder decoder(codecName(m_set));
    for (int i = 0; i < offsets.size(); ++i)
        take(i, descriptionOf(file, decoder, offsets[i], headOf(file, offsets[i])));
}

QString mailAddress(const QString &mailField) { return mailField.mid(kMailPrefixLength); }

QString webAddress(const QString &webField) { return webField.mid(kWebPrefixLength); }

} // namespace catdata

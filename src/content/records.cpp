#include "content/records.h"

#include "content/recordformat.h"
#include "platform/base/contentpath.h"
#include "platform/base/failure.h"

#include <QFile>
#include <QStringDecoder>

namespace catdata {

namespace {

// One open file of a read; closed when the read returns (or throws).
class RecordFile {
public:
    RecordFile(const QString &appDir, const QString &relPath)
        : m_file(platform::resolveContentPath(appDir, relPath))
    {
        if (!m_file.open(QIODevice::ReadOnly))
            throw platform::Failure::cannotOpen(platform::displayPath(appDir, relPath));
        m_size = m_file.size();
    }

    qint64 size() const { return m_size; }

    // The bytes of the field at [pos, pos + width) that lie inside the file.
    QByteArray field(qint64 pos, qint64 width)
    {
        if (pos < 0 || pos >= m_size || width <= 0)
            return {};
        if (!m_file.seek(pos))
            return {};
        return m_file.read(qMin(width, m_size - pos));
    }

    // Every whole record of a list file, in file order.
    QList<QByteArray> records(qint64 width)
    {
        QList<QByteArray> list;
        const qint64 count = m_size / width;
        list.reserve(count);
        for (qint64 i = 0; i < count; ++i) {
            QByteArray record = m_file.read(width);
            if (record.size() != width)
                break;   // the file shrank under us: what was read is the list
            list << record;
        }
        return list;
    }

private:
    QFile m_file;
    qint64 m_size = 0;
};

QStringList decodeNames(const QList<QByteArray> &records, Set set, qsizetype width)
{
    QStringDecoder decoder(codecName(set));
    QStringList names;
    names.reserve(records.size());
    for (const QByteArray &record : records)
        names << decodeField(decoder, QByteArrayView(record).first(width));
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
    return decodeNames(file.records(kNameRecord), m_set, kNameRecord);
}

QStringList RecordFiles::countryNames() const
{
    RecordFile file(m_appDir, relPath(QStringLiteral("c")));
    return decodeNames(file.records(kNameRecord), m_set, kNameRecord);
}

QStringList RecordFiles::productNames() const
{
    RecordFile file(m_appDir, relPath(QStringLiteral("p")));
    return decodeNames(file.records(kNameRecord), m_set, kNameRecord);
}

QStringList RecordFiles::countryFirmNames(int k) const
{
    RecordFile file(m_appDir, placeFile(k, QLatin1Char('c'), m_set));
    return decodeNames(file.records(kPlaceEntry), m_set, kNameRecord);
}

QStringList RecordFiles::productFirmNames(int k) const
{
    RecordFile file(m_appDir, placeFile(k, QLatin1Char('p'), m_set));
    return decodeNames(file.records(kPlaceEntry), m_set, kNameRecord);
}

static int firmNumberAt(const QString &appDir, const QString &relPath, int j, Set set)
{
    if (j < 0)
        throw invalidFirmNumber(QString::number(j));
    RecordFile file(appDir, relPath);
    const QByteArray bytes = file.field(qint64(j) * kPlaceEntry + kNameRecord, kFirmNumberWidth);
    QStringDecoder decoder(codecName(set));
    const QString text = decodeField(decoder, bytes);
    const int firm = decodeNumber(text);
    if (firm < 0)
        throw invalidFirmNumber(text);
    return firm;
}

int RecordFiles::countryFirmNumber(int k, int j) const
{
    return firmNumberAt(m_appDir, placeFile(k, QLatin1Char('c'), m_set), j, m_set);
}

int RecordFiles::productFirmNumber(int k, int j) const
{
    return firmNumberAt(m_appDir, placeFile(k, QLatin1Char('p'), m_set), j, m_set);
}

qint64 RecordFiles::recordOffset(int firm) const
{
    if (firm < 0)
        throw invalidFirmNumber(QString::number(firm));
    RecordFile file(m_appDir, relPath(QStringLiteral("exhead")));
    const QByteArray bytes = file.field(qint64(firm) * kIndexEntry, kOffsetWidth);
    QStringDecoder decoder(codecName(m_set));
    const QString text = decodeField(decoder, bytes);
    const int offset = decodeNumber(text);
    if (offset < 0)
        throw invalidRecordOffset(text);
    return offset;
}

FirmRecord RecordFiles::recordAt(qint64 offset) const
{
    if (offset < 0)
        throw invalidRecordOffset(QString::number(offset));
    RecordFile file(m_appDir, relPath(QStringLiteral("ex")));
    QStringDecoder decoder(codecName(m_set));
    // The fixed part is read in one piece; the description only once its length is known
    // to be within bounds, so a damaged length never makes us allocate or read more.
    const QByteArray head = file.field(offset, kRecordHead);
    auto text = [&](qsizetype pos, qsizetype width) {
        const QByteArray bytes = head.mid(pos, width);   // short or empty past the end
        return decodeField(decoder, bytes);
    };
    FirmRecord record;
    record.mailField = text(kMailPos, kAddressWidth);
    record.webField = text(kWebPos, kAddressWidth);
    record.logo = text(kLogoPos, kLogoWidth);
    const QString lengthText = text(kLengthPos, kLengthWidth);
    const int length = decodeNumber(lengthText);
    if (length < 0 || length > kMaxDescription)
        throw invalidDescriptionLength(lengthText);
    QByteArray description = file.field(offset + kRecordHead, length);
    const qsizetype nul = description.indexOf('\0');
    if (nul >= 0)
        description.truncate(nul);
    record.description = decoder.decode(QByteArrayView(description));
    return record;
}

QString mailAddress(const QString &mailField)
{
    return mailField.mid(kMailPrefixLength);
}

QString webAddress(const QString &webField)
{
    return webField.mid(kWebPrefixLength);
}

} // namespace catdata

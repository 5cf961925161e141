// The codecs of a disc's clip and music, read from their RIFF headers: an AVI's stream headers
// (the picture format's compression code, the sound format's tag) and a WAVE file's format
// chunk.
#include "mediacodecs.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace disctool {

namespace {

struct Codec {
    QString name;
    QString plugin;
};

// Picture codecs by their compression code (the four characters, or 0 for uncompressed).
Codec pictureCodec(const QByteArray &code)
{
    const QByteArray upper = code.toUpper();
    if (upper == "CRAM" || upper == "MSVC" || upper == "WHAM")
        return {QStringLiteral("MS Video 1"), {}};
    if (code == QByteArray(4, '\0') || upper == "DIB " || upper == "RAW ")
        return {QStringLiteral("uncompressed pictures"), {}};
    QString shown;
    for (const char c : code)
        shown += (c >= 32 && c < 127) ? QLatin1Char(c) : QLatin1Char('?');
    return {QStringLiteral("\"%1\"").arg(shown), QLatin1String(kGeneralCodecPlugin)};
}

// Sound codecs by their WAVE format tag.
Codec soundCodec(quint16 tag)
{
    switch (tag) {
    case 0x0001: return {QStringLiteral("PCM"), {}};
    case 0x0003: return {QStringLiteral("PCM (floating point)"), {}};
    case 0x0006: return {QStringLiteral("A-law"), QStringLiteral("alaw")};
    case 0x0007: return {QStringLiteral("mu-law"), QStringLiteral("mulaw")};
    case 0x0055: return {QStringLiteral("MP3"), QStringLiteral("mpg123")};
    case 0xFFFE: return {QStringLiteral("WAVE extensible"), QLatin1String(kGeneralCodecPlugin)};
    default:
        return {QStringLiteral("format 0x%1").arg(tag, 4, 16, QLatin1Char('0')), QLatin1String(kGeneralCodecPlugin)};
    }
}

// Walks the chunks of a RIFF list body; calls visit(id, body) for each, and descends into
// LIST chunks.
template <typename Visit> bool walk(const QByteArray &data, qsizetype from, qsizetype to, Visit &&visit)
{
    qsizetype at = from;
    while (at + 8 <= to) {
        const QByteArray id = data.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(data.constData() + at + 4);
        const qsizetype body = at + 8;
        if (size > quint32(to - body))
            return false; // cut off: what came before still counts
        if (id == "LIST") {
            if (size >= 4 && data.mid(body, 4) != "movi" && !walk(data, body + 4, body + size, visit))
                return false;
        } else {
            visit(id, data.mid(body, size));
        }
        at = body + size + (size & 1);
    }
    return true;
}

void readAvi(const QString &file, const QByteArray &data, MediaNeeds &needs)
{
    QByteArray type; // of the stream whose format comes next
    walk(data, 12, data.size(), [&](const QByteArray &id, const QByteArray &body) {
        if (id == "strh" && body.size() >= 8) {
            type = body.left(4);
        } else if (id == "strf" && type == "vids" && body.size() >= 20) {
            const Codec codec = pictureCodec(body.mid(16, 4));
            needs.streams << MediaStream{file, QStringLiteral("pictures"), codec.name, codec.plugin};
        } else if (id == "strf" && type == "auds" && body.size() >= 2) {
            const Codec codec = soundCodec(qFromLittleEndian<quint16>(body.constData()));
            needs.streams << MediaStream{file, QStringLiteral("sound"), codec.name, codec.plugin};
        }
    });
}

void readWave(const QString &file, const QByteArray &data, MediaNeeds &needs)
{
    bool found = false;
    walk(data, 12, data.size(), [&](const QByteArray &id, const QByteArray &body) {
        if (id == "fmt " && body.size() >= 2 && !found) {
            found = true;
            const Codec codec = soundCodec(qFromLittleEndian<quint16>(body.constData()));
            needs.streams << MediaStream{file, QStringLiteral("sound"), codec.name, codec.plugin};
        }
    });
    if (!found)
        needs.problems << QStringLiteral("%1: a WAVE file without a format chunk").arg(file);
}

} // namespace

MediaNeeds mediaNeeds(const QStringList &files)
{
    MediaNeeds needs;
    for (const QString &file : files) {
        QFile f(file);
        // The headers lie before the pictures and samples; an AVI's index (idx1) after them is
        // not needed, so a large clip is read only up to its "movi" list.
        const QByteArray data = f.open(QIODevice::ReadOnly) ? f.read(4 * 1024 * 1024) : QByteArray();
        if (data.startsWith("RIFF") && data.mid(8, 4) == "AVI ")
            readAvi(file, data, needs);
        else if (data.startsWith("RIFF") && data.mid(8, 4) == "WAVE")
            readWave(file, data, needs);
        else
            needs.problems << QStringLiteral("%1: neither an AVI nor a WAVE file").arg(file);
    }
    for (const MediaStream &stream : std::as_const(needs.streams))
        if (!stream.plugin.isEmpty() && !needs.plugins.contains(stream.plugin))
            needs.plugins << stream.plugin;
    return needs;
}

} // namespace disctool

// The wave file around synthesised sound: a plain RIFF header and the samples, little-endian.
#include "demo.h"

#include <QtEndian>
#include <cstring>

namespace demodisc {

// Puts mono 16-bit PCM samples behind a fixed 44-byte header, writing each number little-endian
// whatever the host's byte order; empty input gives a header with a data size of zero.
QByteArray wavBytes(const QVector<qint16> &samples)
{
    const quint32 dataSize = quint32(samples.size()) * 2;
    QByteArray out(44 + int(dataSize), '\0');
    uchar *p = reinterpret_cast<uchar *>(out.data());
    memcpy(p, "RIFF", 4);
    // The RIFF size leaves out the first eight bytes of the file: three samples make 6 data bytes,
    // 42 here and 50 in all.
    qToLittleEndian<quint32>(36 + dataSize, p + 4);
    memcpy(p + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, p + 16);
    qToLittleEndian<quint16>(1, p + 20); // PCM
    qToLittleEndian<quint16>(1, p + 22); // mono
    qToLittleEndian<quint32>(kSampleRate, p + 24);
    qToLittleEndian<quint32>(kSampleRate * 2, p + 28);
    qToLittleEndian<quint16>(2, p + 32);
    qToLittleEndian<quint16>(16, p + 34);
    memcpy(p + 36, "data", 4);
    qToLittleEndian<quint32>(dataSize, p + 40);
    for (int i = 0; i < samples.size(); ++i)
        qToLittleEndian<qint16>(samples[i], p + 44 + 2 * i);
    return out;
}

} // namespace demodisc

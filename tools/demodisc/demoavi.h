#pragma once
// A small writer of Video for Windows files: MS Video 1 ("CRAM", 16-bit) pictures and PCM
// sound, interleaved frame by frame in a RIFF AVI with its idx1 index.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QVector>

namespace demodisc {

// MS Video 1 in its 16-bit form: 4x4 blocks, bottom-up, each block one colour, two colours
// or two colours per quarter; unchanged blocks of a later frame are skipped. The encoder
// keeps the picture the decoder will have, so that skipping never lets errors pile up.
class MsVideo1Encoder {
public:
    MsVideo1Encoder(int width, int height);
    QByteArray encode(const QImage &frame, bool keyFrame);

private:
    int m_width;
    int m_height;
    QVector<quint16> m_shown; // what a decoder shows after the last frame, RGB555, top-down
};

struct AviClip {
    int width = 0;
    int height = 0;
    int framesPerSecond = 15;
    QList<QByteArray> frames; // encoded pictures, one a frame
    QList<bool> keyFrames;
    QVector<qint16> sound; // mono 16-bit PCM
    int sampleRate = 22050;
};

QByteArray aviBytes(const AviClip &clip);

} // namespace demodisc

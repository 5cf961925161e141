#include "demoavi.h"

#include <QtEndian>
#include <algorithm>
#include <array>

namespace demodisc {

namespace {

using Block = std::array<quint16, 16>; // pixel order of the bitstream: bottom row first

int red(quint16 c) { return (c >> 10) & 31; }
int green(quint16 c) { return (c >> 5) & 31; }
int blue(quint16 c) { return c & 31; }
int luma(quint16 c) { return 2 * red(c) + 4 * green(c) + blue(c); }

int distance(quint16 a, quint16 b)
{
    const int dr = red(a) - red(b), dg = green(a) - green(b), db = blue(a) - blue(b);
    return dr * dr + dg * dg + db * db;
}

quint16 rgb555(QRgb c) { return quint16(((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3)); }

quint16 average(const QVector<quint16> &colours)
{
    if (colours.isEmpty())
        return 0;
    int r = 0, g = 0, b = 0;
    for (quint16 c : colours) {
        r += red(c);
        g += green(c);
        b += blue(c);
    }
    const int n = int(colours.size());
    return quint16((((r + n / 2) / n) << 10) | (((g + n / 2) / n) << 5) | ((b + n / 2) / n));
}

// Splits some pixels into a light and a dark group around their mean brightness; bit i of
// the mask is set for the light pixels. Returns the two group colours and the error.
struct Split {
    quint16 light = 0, dark = 0;
    quint16 mask = 0;
    int error = 0;
};

Split splitPixels(const Block &px, const QVector<int> &which)
{
    int mean = 0;
    for (int i : which)
        mean += luma(px[i]);
    mean /= int(which.size());
    QVector<quint16> light, dark;
    Split s;
    for (int i : which) {
        if (luma(px[i]) > mean) {
            light.append(px[i]);
            s.mask |= quint16(1u << i);
        } else {
            dark.append(px[i]);
        }
    }
    s.light = light.isEmpty() ? average(dark) : average(light);
    s.dark = average(dark);
    for (int i : which)
        s.error += distance(px[i], (s.mask >> i) & 1 ? s.light : s.dark);
    return s;
}

void put16(QByteArray &out, quint16 v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

// One coded block; also returns what the decoder will show for it.
Block codeBlock(const Block &px, QByteArray &out)
{
    Block shown;
    const bool flat = std::all_of(px.begin(), px.end(), [&](quint16 c) { return c == px[0]; });
    // A one-colour code is the colour with its top bit set; colours whose code would read as
    // a skip code (0x84xx to 0x87xx) go as a two-colour block with every pixel dark.
    if (flat && ((0x8000 | px[0]) >> 8 & 0xFC) != 0x84) {
        put16(out, quint16(0x8000 | px[0]));
        shown.fill(px[0]);
        return shown;
    }
    QVector<int> all(16);
    for (int i = 0; i < 16; ++i)
        all[i] = i;
    Split whole = splitPixels(px, all);
    if (flat)
        whole = Split{px[0], px[0], 0, 0};
    // Quarters: pixel i lies in row y = i / 4 (from the bottom) and column x = i % 4.
    std::array<Split, 4> quarter;
    int quarterError = 0;
    for (int q = 0; q < 4; ++q) {
        QVector<int> which;
        for (int i = 0; i < 16; ++i)
            if (((i / 4) & 2) * 2 + ((i % 4) & 2) == q * 2)
                which.append(i);
        quarter[q] = splitPixels(px, which);
        quarterError += quarter[q].error;
    }
    if (whole.error <= 48 || whole.error <= quarterError * 2) {
        // Two colours: a set bit shows colour A, a clear one colour B; the top bit of the
        // flags must stay clear, so the mask is inverted when it is set.
        quint16 mask = whole.mask, a = whole.light, b = whole.dark;
        if (mask & 0x8000) {
            mask = quint16(~mask);
            std::swap(a, b);
        }
        put16(out, mask);
        put16(out, a);
        put16(out, b);
        for (int i = 0; i < 16; ++i)
            shown[i] = (mask >> i) & 1 ? a : b;
        return shown;
    }
    // Eight colours: two per quarter; the first colour carries the top bit as the marker.
    std::array<quint16, 8> colours;
    quint16 mask = 0;
    for (int q = 0; q < 4; ++q) {
        colours[2 * q] = quarter[q].light;
        colours[2 * q + 1] = quarter[q].dark;
        mask |= quarter[q].mask;
    }
    if (mask & 0x8000) { // the last pixel belongs to quarter 3: swap its pair
        std::swap(colours[6], colours[7]);
        for (int i = 0; i < 16; ++i)
            if ((i / 4) >= 2 && (i % 4) >= 2)
                mask ^= quint16(1u << i);
    }
    put16(out, mask);
    for (int k = 0; k < 8; ++k)
        put16(out, k == 0 ? quint16(colours[0] | 0x8000) : colours[k]);
    for (int i = 0; i < 16; ++i) {
        const int q = ((i / 4) & 2) * 2 + ((i % 4) & 2);
        shown[i] = colours[q + (((mask >> i) & 1) ^ 1)];
    }
    return shown;
}

void flushSkips(QByteArray &out, int &skips)
{
    while (skips > 0) {
        const int n = std::min(skips, 0x3FF);
        put16(out, quint16(0x8400 + n));
        skips -= n;
    }
}

} // namespace

MsVideo1Encoder::MsVideo1Encoder(int width, int height) : m_width(width), m_height(height), m_shown(width * height, 0)
{
}

QByteArray MsVideo1Encoder::encode(const QImage &frame, bool keyFrame)
{
    const QImage img = frame.convertToFormat(QImage::Format_RGB32);
    QByteArray out;
    int skips = 0;
    for (int by = m_height / 4 - 1; by >= 0; --by) {
        for (int bx = 0; bx < m_width / 4; ++bx) {
            Block px;
            int change = 0;
            for (int i = 0; i < 16; ++i) {
                const int x = bx * 4 + i % 4, y = by * 4 + 3 - i / 4;
                px[i] = rgb555(reinterpret_cast<const QRgb *>(img.constScanLine(y))[x]);
                change += distance(px[i], m_shown[y * m_width + x]);
            }
            if (!keyFrame && change <= 6) {
                ++skips;
                continue;
            }
            flushSkips(out, skips);
            const Block shown = codeBlock(px, out);
            for (int i = 0; i < 16; ++i)
                m_shown[(by * 4 + 3 - i / 4) * m_width + bx * 4 + i % 4] = shown[i];
        }
    }
    flushSkips(out, skips);
    put16(out, 0); // end of frame
    return out;
}

namespace {

// Chunks are written with a size placeholder that close() fills in; odd sizes get a pad byte.
class Riff {
public:
    QByteArray data;
    int open(const char *id, const char *listType = nullptr)
    {
        data.append(id, 4);
        const int at = int(data.size());
        put32(0);
        if (listType)
            data.append(listType, 4);
        return at;
    }
    void close(int at)
    {
        const quint32 size = quint32(data.size() - at - 4);
        qToLittleEndian<quint32>(size, data.data() + at);
        if (size & 1)
            data.append('\0');
    }
    void put32(quint32 v)
    {
        char b[4];
        qToLittleEndian<quint32>(v, b);
        data.append(b, 4);
    }
    void put16(quint16 v)
    {
        char b[2];
        qToLittleEndian<quint16>(v, b);
        data.append(b, 2);
    }
    void fourcc(const char *id) { data.append(id, 4); }
    void chunk(const char *id, const QByteArray &bytes)
    {
        const int at = open(id);
        data.append(bytes);
        close(at);
    }
};

struct IndexEntry {
    QByteArray id;
    quint32 flags;
    quint32 offset;
    quint32 size;
};

} // namespace

QByteArray aviBytes(const AviClip &clip)
{
    const int frames = int(clip.frames.size());
    const int samplesPerFrame = clip.sampleRate / clip.framesPerSecond;
    int largest = 0;
    for (const QByteArray &f : clip.frames)
        largest = std::max(largest, int(f.size()));
    largest = std::max(largest, samplesPerFrame * 2) + 8;

    Riff r;
    const int riff = r.open("RIFF", "AVI ");
    const int hdrl = r.open("LIST", "hdrl");
    const int avih = r.open("avih");
    r.put32(quint32(1000000 / clip.framesPerSecond));
    r.put32(quint32(largest * clip.framesPerSecond));
    r.put32(0);
    r.put32(0x10 | 0x100); // has an index, interleaved
    r.put32(quint32(frames));
    r.put32(0);
    r.put32(2);
    r.put32(quint32(largest));
    r.put32(quint32(clip.width));
    r.put32(quint32(clip.height));
    for (int i = 0; i < 4; ++i)
        r.put32(0);
    r.close(avih);

    const int vstrl = r.open("LIST", "strl");
    const int vstrh = r.open("strh");
    r.fourcc("vids");
    r.fourcc("CRAM");
    r.put32(0);
    r.put32(0); // priority, language
    r.put32(0); // initial frames
    r.put32(1);
    r.put32(quint32(clip.framesPerSecond));
    r.put32(0);
    r.put32(quint32(frames));
    r.put32(quint32(largest));
    r.put32(0xFFFFFFFF); // default quality
    r.put32(0);
    r.put16(0);
    r.put16(0);
    r.put16(quint16(clip.width));
    r.put16(quint16(clip.height));
    r.close(vstrh);
    const int vstrf = r.open("strf");
    r.put32(40);
    r.put32(quint32(clip.width));
    r.put32(quint32(clip.height));
    r.put16(1);
    r.put16(16);
    r.fourcc("CRAM");
    r.put32(quint32(clip.width * clip.height * 2));
    r.put32(0);
    r.put32(0);
    r.put32(0);
    r.put32(0);
    r.close(vstrf);
    r.close(vstrl);

    const int astrl = r.open("LIST", "strl");
    const int astrh = r.open("strh");
    r.fourcc("auds");
    r.put32(0);
    r.put32(0);
    r.put32(0);
    r.put32(0);
    r.put32(2);                            // scale: one block of 2 bytes ...
    r.put32(quint32(clip.sampleRate * 2)); // ... at this many bytes a second
    r.put32(0);
    r.put32(quint32(clip.sound.size()));
    r.put32(quint32(samplesPerFrame * 2));
    r.put32(0xFFFFFFFF);
    r.put32(2);
    r.put16(0);
    r.put16(0);
    r.put16(0);
    r.put16(0);
    r.close(astrh);
    const int astrf = r.open("strf");
    r.put16(1); // PCM
    r.put16(1);
    r.put32(quint32(clip.sampleRate));
    r.put32(quint32(clip.sampleRate * 2));
    r.put16(2);
    r.put16(16);
    r.put16(0);
    r.close(astrf);
    r.close(astrl);
    r.close(hdrl);

    QList<IndexEntry> index;
    const int movi = r.open("LIST", "movi");
    const int moviBase = movi + 4; // idx1 offsets count from the "movi" list type
    auto add = [&](const char *id, const QByteArray &bytes, quint32 flags) {
        index.append({QByteArray(id, 4), flags, quint32(r.data.size() - moviBase), quint32(bytes.size())});
        r.chunk(id, bytes);
    };
    for (int f = 0; f < frames; ++f) {
        add("00dc", clip.frames[f], clip.keyFrames[f] ? 0x10 : 0);
        const int first = f * samplesPerFrame;
        const int count = f == frames - 1 ? int(clip.sound.size()) - first
                                          : std::min(samplesPerFrame, int(clip.sound.size()) - first);
        if (count > 0) {
            QByteArray pcm(count * 2, '\0');
            for (int i = 0; i < count; ++i)
                qToLittleEndian<qint16>(clip.sound[first + i], pcm.data() + 2 * i);
            add("01wb", pcm, 0x10);
        }
    }
    r.close(movi);

    const int idx1 = r.open("idx1");
    for (const IndexEntry &e : index) {
        r.data.append(e.id);
        r.put32(e.flags);
        r.put32(e.offset);
        r.put32(e.size);
    }
    r.close(idx1);
    r.close(riff);
    return r.data;
}

} // namespace demodisc

// The disc's sounds: the title screen's music loop (Sounds/Cat.wav) and the clip's fanfare.
// Both are synthesised from a few soft additive voices; the loop wraps its note tails round
// to its beginning, so that playing it again and again has no seam.
#include "demo.h"

#include <cmath>
#include <numbers>

namespace demodisc {

namespace {

struct Voice {
    QVector<double> harmonics; // amplitude of partial 1, 2, 3, ...
    double attack;             // seconds
    double decay;              // exponential decay per second after the attack (0 = none)
    double release;            // seconds of fade at the note's end
};

const Voice kBell{{1.0, 0.35, 0.12, 0.06}, 0.005, 2.2, 0.05};
const Voice kPad{{1.0, 0.25, 0.1}, 0.35, 0.0, 0.4};
const Voice kBass{{1.0, 0.5, 0.2}, 0.02, 0.8, 0.08};
const Voice kBrass{{1.0, 0.7, 0.5, 0.35, 0.22, 0.12}, 0.06, 0.3, 0.15};

double midiFrequency(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Adds one note to buffer; with wrap set, samples past the end continue at the beginning.
void addNote(QVector<double> &buffer, double startSec, double lengthSec, int note, double amp, const Voice &voice,
             bool wrap)
{
    const int start = int(startSec * kSampleRate);
    const int length = int(lengthSec * kSampleRate);
    const double freq = midiFrequency(note);
    const int size = int(buffer.size());
    for (int i = 0; i < length; ++i) {
        const double t = double(i) / kSampleRate;
        double env = t < voice.attack ? t / voice.attack : std::exp(-voice.decay * (t - voice.attack));
        const double left = lengthSec - t;
        if (left < voice.release)
            env *= left / voice.release;
        double s = 0;
        for (int h = 0; h < voice.harmonics.size(); ++h)
            s += voice.harmonics[h] * std::sin(2 * std::numbers::pi * freq * (h + 1) * t);
        int at = start + i;
        if (at >= size) {
            if (!wrap)
                break;
            at %= size;
        }
        buffer[at] += amp * env * s;
    }
}

// Scales the mix to a comfortable level with a little headroom.
QVector<qint16> toPcm(const QVector<double> &mix, double peakLevel)
{
    double peak = 1e-9;
    for (double v : mix)
        peak = std::max(peak, std::abs(v));
    QVector<qint16> out(mix.size());
    for (int i = 0; i < mix.size(); ++i)
        out[i] = qint16(std::lround(mix[i] / peak * peakLevel * 32767.0));
    return out;
}

struct Chord {
    int root;     // bass note
    int tones[3]; // chord tones for pad and arpeggio
};

} // namespace

QVector<qint16> musicLoop()
{
    // Four bars of four beats at 100 beats a minute: C, A minor, F, G, with a bell arpeggio
    // over a soft pad and a walking bass.
    const double beat = 0.6;
    const Chord chords[] = {{48, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {59, 62, 67}}};
    const int arpeggio[] = {0, 1, 2, 1, 2, 0, 1, 2};
    QVector<double> mix(int(16 * beat * kSampleRate), 0.0);
    for (int bar = 0; bar < 4; ++bar) {
        const Chord &c = chords[bar];
        const double t0 = bar * 4 * beat;
        for (int tone : c.tones)
            addNote(mix, t0, 4 * beat + 0.3, tone, 0.10, kPad, true);
        addNote(mix, t0, 2 * beat, c.root, 0.35, kBass, true);
        addNote(mix, t0 + 2 * beat, 2 * beat, c.root + 7, 0.28, kBass, true);
        for (int step = 0; step < 8; ++step) {
            const int note = c.tones[arpeggio[step]] + 12;
            addNote(mix, t0 + step * beat / 2, beat * 1.5, note, step % 2 ? 0.16 : 0.22, kBell, true);
        }
    }
    return toPcm(mix, 0.7);
}

QVector<qint16> introFanfare(int samples)
{
    // A rising fanfare: three brass chords, a held tonic and a bell flourish that dies away
    // before the clip ends.
    QVector<double> mix(samples, 0.0);
    const double total = double(samples) / kSampleRate;
    const Chord chords[] = {{43, {55, 59, 62}}, {45, {57, 60, 64}}, {47, {59, 62, 67}}, {48, {60, 64, 67}}};
    const double starts[] = {0.3, 1.1, 1.9, 2.7};
    const double lengths[] = {0.7, 0.7, 0.7, std::max(1.0, total - 4.0)};
    for (int i = 0; i < 4; ++i) {
        for (int tone : chords[i].tones)
            addNote(mix, starts[i], lengths[i], tone, 0.12, kBrass, false);
        addNote(mix, starts[i], lengths[i], chords[i].root, 0.25, kBass, false);
    }
    const int flourish[] = {72, 76, 79, 84, 79, 84, 88};
    for (int i = 0; i < 7; ++i)
        addNote(mix, 3.0 + i * 0.18, 1.6, flourish[i], 0.14, kBell, false);
    return toPcm(mix, 0.6);
}

void writeSound(const QString &disc) { writeFile(disc, content::titleMusic(), wavBytes(musicLoop())); }

} // namespace demodisc

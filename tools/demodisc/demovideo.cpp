// video/Intro.avi: eight seconds of title animation with a fanfare, in MS Video 1 and PCM,
// the kind of clip a catalogue disc carried in 2002.
#include "demo.h"
#include "demoavi.h"
#include "demostyle.h"

#include <QPainter>
#include <QtMath>

namespace demodisc {

namespace {

// Draws a title animation picture by picture and packs it with a fanfare into one clip file. Each
// picture depends only on its frame number: frame() turns the number into seconds, and overlapping
// eased time windows decide how far the sun, skyline, captions and closing fade have come.
// writeVideo() passes the frames in order through one encoder, then adds the sound and writes the
// file.
constexpr int kWidth = 256;
constexpr int kHeight = 192;
constexpr int kFps = 15;
constexpr int kFrames = 8 * kFps;

// Input outside 0 to 1 is held at the ends, so callers may pass times before or after their window
// and alphas scaled by the result stay within 0 to 255; 0.25 gives about 0.16.
double ease(double t) { return t <= 0 ? 0 : t >= 1 ? 1 : t * t * (3 - 2 * t); }

// The fairground's outline: pavilions rising one after another from the ground line.
void drawSkyline(QPainter &p, double progress)
{
    struct Hall {
        double x, w, h;
    };
    const Hall halls[] = {{14, 40, 38}, {58, 62, 56}, {124, 30, 30}, {158, 48, 70}, {210, 34, 44}};
    const double ground = 150;
    for (int i = 0; i < 5; ++i) {
        // Hall i starts at progress 0.16 * i and takes 0.2 to reach full height, so neighbours
        // overlap and the last one is complete at 0.84.
        const double grow = ease(progress * 5 - i * 0.8);
        if (grow <= 0)
            continue;
        const Hall &h = halls[i];
        const QRectF box(h.x, ground - h.h * grow, h.w, h.h * grow);
        style::verticalGradient(p, box, style::kLilac, style::kViolet);
        p.setPen(QPen(style::kPurpleDeep, 1));
        p.drawRect(box);
        p.setPen(QColor(255, 240, 180));
        // Rows are spaced from the roof down, so the lights rise with it and new rows appear at
        // the ground.
        for (double wy = box.top() + 6; wy < ground - 6; wy += 9)
            for (double wx = box.left() + 5; wx < box.right() - 5; wx += 8)
                p.drawPoint(QPointF(wx, wy));
    }
    p.fillRect(QRectF(0, ground, kWidth, 3), style::kGold);
}

QImage frame(int n)
{
    const double t = double(n) / kFps;
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    style::verticalGradient(p, img.rect(), style::kPurpleDeep, style::kPurple);

    // A golden sun climbs behind the grounds during the first seconds.
    const double rise = ease(t / 2.5);
    const QPointF sun(kWidth / 2.0, 150 - 48 * rise);
    QRadialGradient glow(sun, 46);
    glow.setColorAt(0, QColor(255, 230, 140));
    glow.setColorAt(0.45, style::kGold);
    glow.setColorAt(1, QColor(246, 196, 72, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(sun, 46, 46);
    // Has to follow the sun, whose centre starts on the ground line at 150 and ends at 102: this
    // hides the part below the line.
    p.fillRect(QRectF(0, 150, kWidth, kHeight - 150), style::kPurpleDeep);

    drawSkyline(p, std::clamp((t - 1.0) / 3.0, 0.0, 1.0));

    const double titleIn = ease((t - 2.6) / 1.2);
    if (titleIn > 0) {
        p.setFont(style::serif(26, true));
        const QColor c(255, 255, 255, int(255 * titleIn));
        style::shadowText(p, QRectF(0, 8 + 10 * (1 - titleIn), kWidth, 34), Qt::AlignCenter,
                          QStringLiteral("KAVOR TARNIVEL"), c, QColor(0, 0, 0, int(140 * titleIn)));
    }
    const double yearIn = ease((t - 4.0) / 1.0);
    if (yearIn > 0) {
        p.setFont(style::serif(int(20 + 10 * yearIn), true));
        style::shadowText(p, QRectF(0, 38, kWidth, 40), Qt::AlignCenter, QStringLiteral("2002"),
                          QColor(246, 196, 72, int(255 * yearIn)));
    }
    const double venueIn = ease((t - 5.2) / 1.0);
    if (venueIn > 0) {
        p.setFont(style::sans(12, true));
        p.setPen(QColor(214, 196, 236, int(255 * venueIn)));
        p.drawText(QRectF(0, 158, kWidth, 16), Qt::AlignCenter,
                   QString::fromUtf8("Vorsalind \u00b7 \u0412\u043e\u0440\u0441\u0430\u043b\u0438\u043d\u0434"));
        p.setFont(style::sans(10));
        p.drawText(QRectF(0, 174, kWidth, 14), Qt::AlignCenter, QStringLiteral("International exhibition"));
    }
    // The last half second fades to the purple ground, so the player closes on a calm frame.
    const double out = ease((t - 7.4) / 0.6);
    // The last frame, 119, falls at 7.93 seconds, where the alpha is 246, so a trace of the
    // picture remains.
    if (out > 0)
        p.fillRect(img.rect(), QColor(44, 16, 78, int(255 * out)));
    return img;
}

} // namespace

void writeVideo(const QString &disc)
{
    AviClip clip;
    clip.width = kWidth;
    clip.height = kHeight;
    clip.framesPerSecond = kFps;
    clip.sampleRate = kSampleRate;
    MsVideo1Encoder encoder(kWidth, kHeight);
    for (int n = 0; n < kFrames; ++n) {
        // One key frame a second, beginning with frame 0; the encoder and the clip's list get the
        // same flag.
        const bool key = n % kFps == 0;
        clip.frames.append(encoder.encode(frame(n), key));
        clip.keyFrames.append(key);
    }
    // Whole samples per frame times the frame count: the sound lasts exactly as long as the
    // pictures when kSampleRate is a multiple of kFps.
    clip.sound = introFanfare(kFrames * (kSampleRate / kFps));
    writeFile(disc, content::introClip(), aviBytes(clip));
}

} // namespace demodisc

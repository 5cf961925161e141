// Start-up and dissolve figures of the catalogue, measured on a real display:
//   bench_startup startup CATALOGUE DISC  time from process start to the title window's first
//                                         paint ("-ns"), against a bare Qt window of the same
//                                         size started the same way; one run each, and the ratio
//   bench_startup dissolve                frames per second of the page frame's dissolve
//   bench_startup bare                    (internal) the bare window
#include "platform/widgets/pageframe.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <cstdio>

namespace {

// The bare window writes the time of its first paint where the catalogue writes its own.
class BareWindow : public QWidget {
public:
    BareWindow() : QWidget(nullptr, Qt::FramelessWindowHint) { setFixedSize(528, 499); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), Qt::darkMagenta);
        if (m_done)
            return;
        m_done = true;
        QFile out(qEnvironmentVariable("KT_FIRST_PAINT_FILE"));
        if (out.open(QIODevice::WriteOnly))
            out.write(QByteArray::number(QDateTime::currentMSecsSinceEpoch()));
    }

private:
    bool m_done = false;
};

// Starts program, returns milliseconds from the start to the first paint it reports.
qint64 timeToFirstPaint(const QString &program, const QStringList &args, const QString &workDir)
{
    QTemporaryDir tmp;
    const QString mark = tmp.filePath(QStringLiteral("painted"));
    QProcess p;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KT_FIRST_PAINT_FILE"), mark);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workDir);
    const qint64 t0 = QDateTime::currentMSecsSinceEpoch();
    p.start(program, args);
    if (!p.waitForStarted(10000))
        return -1;
    qint64 painted = -1;
    for (int i = 0; i < 3000 && painted < 0; ++i) {
        QFile f(mark);
        if (f.open(QIODevice::ReadOnly) && f.size() > 0)
            painted = f.readAll().toLongLong();
        else
            QThread::msleep(2);
    }
    p.kill();
    p.waitForFinished(5000);
    return painted < 0 ? -1 : painted - t0;
}

int startup(const QString &catalogue, const QString &disc, const QString &self)
{
    const qint64 cat = timeToFirstPaint(catalogue, {QStringLiteral("-ns")}, disc);
    const qint64 bare = timeToFirstPaint(self, {QStringLiteral("bare")}, disc);
    std::printf("catalogue -ns to first paint of the title window: %lld ms\n", (long long)cat);
    std::printf("bare Qt window 528x499 to first paint:           %lld ms\n", (long long)bare);
    if (cat > 0 && bare > 0)
        std::printf("ratio: %.2f\n", double(cat) / double(bare));
    return cat > 0 && bare > 0 ? 0 : 1;
}

int dissolve()
{
    platform::PageFrame frame;
    frame.setFixedSize(690, 499);
    const QColor colors[2] = {QColor(0, 90, 0), QColor(0, 0, 120)};
    for (int i = 0; i < 2; ++i) {
        QWidget *page = frame.addPage(QStringLiteral("page%1").arg(i));
        page->setAutoFillBackground(true);
        QPalette pal = page->palette();
        pal.setColor(QPalette::Window, colors[i]);
        page->setPalette(pal);
    }
    frame.show();
    QApplication::processEvents();
    int frames = 0;
    qint64 ms = 0;
    for (int i = 0; i < 10; ++i) {
        frame.setActivePage(QStringLiteral("page%1").arg((i + 1) % 2));
        frames += frame.lastDissolve().frames;
        ms += frame.lastDissolve().elapsedMs;
    }
    std::printf("dissolve: %d frames in %lld ms over 10 page changes: %.1f frames/s\n", frames, (long long)ms,
                ms > 0 ? 1000.0 * frames / double(ms) : 0.0);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    const QString mode = a.value(1);
    if (mode == QLatin1String("bare")) {
        BareWindow w;
        w.show();
        return app.exec();
    }
    if (mode == QLatin1String("startup") && a.size() >= 4)
        return startup(a.at(2), a.at(3), app.applicationFilePath());
    if (mode == QLatin1String("dissolve"))
        return dissolve();
    std::fprintf(stderr, "usage: bench_startup startup CATALOGUE DISC | dissolve\n");
    return 2;
}

// bench_pages DISC: for each menu key and each document key of both menus, the time from the
// click to the new page painted on a real display, the dissolve excluded (the menus' page
// frames change pages at once). Each key is clicked on the first visit of its page, which
// creates the page's form, and again on a second round.
// bench_pages DISC --document FILE: the steps of loading one document into a view.
#include "catalogue/registration.h"
#include "fairground/registration.h"
#include "pages/registration.h"
#include "platform/base/contentpath.h"
#include "platform/services/dialogs.h"
#include "platform/widgets/documentview.h"
#include "platform/widgets/pagebuttons.h"
#include "platform/widgets/pageframe.h"
#include "programme/registration.h"
#include "rtf/rtf.h"
#include "shell/appstate.h"
#include "shell/container.h"
#include "shell/menupanel.h"
#include "shell/registration.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPrinter>
#include <QFile>
#include <QTextDocument>
#include <QTest>
#include <QWindow>
#include <cstdio>
#include <functional>

namespace {

// Errors are counted, not shown: a message box would stop the run.
class QuietDialogs : public platform::Dialogs {
public:
    QStringList errors;
    void error(QWidget *, const QString &text) override { errors << text; }
    void information(QWidget *, const QString &, const QString &) override {}
    bool printerSetup(QWidget *, QPrinter &) override { return false; }
    bool print(QWidget *, QPrinter &, const platform::PrintRequest &) override { return false; }
    QString saveFile(QWidget *, const platform::SaveRequest &) override { return {}; }
};

// Notes when the watched window has finished painting itself onto the screen.
class BenchApp : public QApplication {
public:
    using QApplication::QApplication;
    QWindow *watched = nullptr;
    QElapsedTimer clock;
    qint64 lastPaintDone = -1;
    int paints = 0;

    bool notify(QObject *receiver, QEvent *event) override
    {
        const bool paint = receiver == watched && watched
                           && (event->type() == QEvent::UpdateRequest || event->type() == QEvent::Expose);
        const bool r = QApplication::notify(receiver, event);
        if (paint) {
            lastPaintDone = clock.elapsed();
            ++paints;
        }
        return r;
    }
};

BenchApp *bench() { return static_cast<BenchApp *>(qApp); }

void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Milliseconds from before click() to the end of the first paint of the window after it.
double timeToPaint(const std::function<void()> &click)
{
    settle(50);
    BenchApp *app = bench();
    const qint64 t0 = app->clock.elapsed();
    click();
    const int before = app->paints;
    const qint64 returned = app->clock.elapsed();
    QElapsedTimer wait;
    wait.start();
    while (app->paints == before && wait.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return double((app->paints == before ? returned : app->lastPaintDone) - t0);
}

QList<QPushButton *> documentKeys(QWidget *form)
{
    QList<QPushButton *> keys;
    if (!form)
        return keys;
    for (auto *b : form->findChildren<platform::PageButton *>())
        if (b->kind() == platform::PageButton::Kind::Document && b->isVisible())
            keys << b;
    std::sort(keys.begin(), keys.end(), [](QPushButton *a, QPushButton *b) { return a->y() < b->y(); });
    return keys;
}

void runMenu(shell::TfmContainer *menu, int round)
{
    bench()->watched = menu->windowHandle();
    platform::PageFrame *frame = menu->aniFrm;
    for (int k = 0; k < shell::kKeyCount; ++k) {
        const QString page = menu->keyPage(k);
        if (page.isEmpty())
            continue;
        const double keyMs = timeToPaint([&] { QTest::mouseClick(menu->keys[k], Qt::LeftButton); });
        std::printf("%d  %-22s menu key %d             %7.1f ms\n", round, qPrintable(page), k + 1, keyMs);
        std::fflush(stdout);
        for (QPushButton *button : documentKeys(frame->form(page))) {
            const QString caption = button->text().simplified().left(24);
            const double ms = timeToPaint([button] { button->click(); });
            std::printf("%d  %-22s %-24s %7.1f ms%s\n", round, qPrintable(page), qPrintable(caption), ms,
                        frame->activePage() != page ? "  (page jump)" : "");
            std::fflush(stdout);
            if (frame->activePage() != page)
                frame->setActivePage(page);
        }
        frame->setActivePage(QStringLiteral("abcPage1"));
    }
}

// Where the time of one document load goes: reading the RTF, giving it to a view of the
// pages' size, and painting the view. False when there was nothing to measure.
bool documentSteps(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(file));
        return false;
    }
    const QByteArray data = f.readAll();
    platform::DocumentView view;
    view.setFixedSize(520, 380);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) {
        std::fprintf(stderr, "the document view did not show\n");
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        auto *doc = new QTextDocument;
        rtf::ReadOptions options;
        options.defaultCodec = "windows-1251";
        rtf::read(data, doc, options);
        const qint64 read = t.elapsed();
        view.replaceDocument(doc);
        const qint64 replaced = t.elapsed();
        view.repaint();
        std::printf("%s: read %lld ms, into the view %lld ms, painted %lld ms\n", qPrintable(file), (long long)read,
                    (long long)(replaced - read), (long long)(t.elapsed() - replaced));
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    BenchApp app(argc, argv);
    app.clock.start();
    if (argc < 2 || !QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "usage: bench_pages DISC\n");
        return 2;
    }
    if (argc > 3 && QByteArray(argv[2]) == "--document") {
        return documentSteps(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
    }
    QuietDialogs dialogs;
    platform::setDialogs(&dialogs);
    shell::registerForms();
    pages::registerPages();
    catalogue::registerPages();
    programme::registerPages();
    fairground::registerPages();
    shell::appState().AppDir = platform::appDirFrom(QDir::currentPath());
    shell::TfmContainerRus rus;
    shell::TfmContainerEng eng;
    std::printf("round page                   key                      click to painted\n");
    for (int round = 1; round <= 2; ++round)
        for (shell::TfmContainer *menu :
             {static_cast<shell::TfmContainer *>(&rus), static_cast<shell::TfmContainer *>(&eng)}) {
            menu->aniFrm->setTransitionMs(0);
            menu->show();
            if (!QTest::qWaitForWindowExposed(menu))
                return 1;
            QElapsedTimer t;
            t.start();
            while (!menu->keysDrawn() && t.elapsed() < 5000)
                QApplication::processEvents(QEventLoop::AllEvents, 10);
            runMenu(menu, round);
            menu->hide();
        }
    for (const QString &e : dialogs.errors)
        std::printf("error box: %s\n", qPrintable(e));
    return dialogs.errors.isEmpty() ? 0 : 1;
}

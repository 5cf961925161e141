// The plan pages, the picture viewer and the printed plan hosted on their own: show order and
// failures, the description's scrolling across showings, the pavilion regions and their hints,
// the viewer's size and corner, and the report's page drawn into an image and a PDF file, with
// scripted dialogs and a content folder made here.
#include "fairground/registration.h"
#include "common/hosted_page.h"
#include "common/scripted_dialogs.h"
#include "common/test_disc.h"
#include "fairground/fairgroundreport.h"
#include "fairground/imageshower.h"
#include "fairground/planpage.h"
#include "platform/widgets/bevelpanel.h"
#include "platform/base/failure.h"
#include "platform/widgets/formregistry.h"
#include "platform/services/guard.h"
#include "platform/widgets/mouseregion.h"
#include "platform/widgets/picturebox.h"
#include "platform/services/reportprinter.h"
#include "platform/widgets/scrollingtext.h"
#include "platform/widgets/shapedhint.h"
#include "shell/appstate.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QStringEncoder>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

using shell::Lang;

namespace {

using testing::markedPicture;
using testing::ScriptedDialogs;

struct RegionCase {
    const char *name;
    const char *picture;
    QRect rus, eng;
};

const RegionCase kRegions[] = {
    {"mr1", "1.bmp", QRect(208, 136, 113, 97), QRect(200, 136, 113, 97)},
    {"mr2", "2.bmp", QRect(168, 296, 249, 65), QRect(160, 296, 249, 65)},
    {"mr3", "3.bmp", QRect(424, 296, 73, 65), QRect(432, 296, 73, 65)},
    {"mf4", "4.bmp", QRect(456, 136, 25, 57), QRect(456, 144, 25, 57)},
    {"mr5", "5.bmp", QRect(176, 80, 153, 41), QRect(168, 80, 153, 41)},
    {"mr6", "6.bmp", QRect(328, 376, 89, 40), QRect(328, 376, 89, 40)},
    {"mrForum", "forum.bmp", QRect(352, 136, 89, 81), QRect(352, 136, 89, 81)},
    {"mrCongress", "congress.bmp", QRect(416, 72, 41, 49), QRect(424, 72, 41, 49)},
};

// The bounding box of the pixels of one colour in an image.
QRect boundsOf(const QImage &image, const std::function<bool(QColor)> &match)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (match(QColor::fromRgb(line[x])))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// A click as the pointer makes it: through the window, onto whatever lies at the widget's centre.
void clickThroughWindow(QWidget *widget)
{
    QWidget *top = widget->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, widget->rect().center()));
}

bool isGreen(QColor c) { return c.green() > 120 && c.red() < 80 && c.blue() < 80; }
bool isRed(QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; }
bool isDark(QColor c) { return c.red() < 100 && c.green() < 100 && c.blue() < 100; }

// As the menu's page frame shows a page: FormShow inside the error guard.
void showPage(pages::TfmAllView &page)
{
    page.show();
    platform::runGuarded(&page, [&page] { page.FormShow(); });
}

} // namespace

class TestFairground : public QObject {
    Q_OBJECT

    testing::TestDisc m_disc;
    ScriptedDialogs m_dialogs;
    QStringList m_switches;
    testing::ServicesScope m_services;

    QString disc(const QString &rel) const { return m_disc.filePath(rel); }

    std::unique_ptr<fairground::TfmLayout> makePage(Lang lang)
    {
        const QString cls = lang == Lang::Rus ? QStringLiteral("TfmLayoutRus") : QStringLiteral("TfmLayoutEng");
        QWidget *w = platform::createForm(cls, nullptr);
        auto *page = qobject_cast<fairground::TfmLayout *>(w);
        if (!page)
            delete w;
        return std::unique_ptr<fairground::TfmLayout>(page);
    }

    // Runs check while the viewer is open modally after action, then closes it by its picture.
    void whileViewerOpen(const std::function<void()> &action,
                         const std::function<void(fairground::TfmImageShower &)> &check)
    {
        bool seen = false;
        bool closedByClick = false;
        QTimer::singleShot(0, this, [&] {
            auto *viewer = fairground::TfmImageShower::instance();
            seen = viewer->isVisible() && viewer->isModal();
            check(*viewer);
            // Through the window, as the pointer would: the click lands on what lies under it.
            QTest::mouseClick(viewer->windowHandle(), Qt::LeftButton, {}, viewer->Image1->mapTo(viewer, QPoint(1, 1)));
            closedByClick = !viewer->isVisible();
            if (!closedByClick)
                viewer->reject(); // so that a failing case ends instead of waiting forever
        });
        action();
        QVERIFY(seen);
        QVERIFY(closedByClick);
        QVERIFY(!fairground::TfmImageShower::instance()->isVisible());
    }

private slots:
    void initTestCase()
    {
        fairground::registerPages();
        QVERIFY(m_disc.isValid());
        m_disc.writePicture(QStringLiteral("Images/02rus_bg.bmp"), {690, 499}, QColor(20, 40, 60));
        m_disc.writePicture(QStringLiteral("Images/02eng_bg.bmp"), {690, 499}, QColor(20, 40, 60));
        m_disc.writePicture(QStringLiteral("Images/fg_rus_scr.bmp"), markedPicture(200, 300));
        m_disc.writePicture(QStringLiteral("Images/fg_eng_scr.bmp"), markedPicture(200, 300));
        for (const RegionCase &r : kRegions)
            m_disc.writePicture(QStringLiteral("Images/") + QLatin1String(r.picture), markedPicture(300, 200));
        m_disc.writePicture(QStringLiteral("Images/fg_rus.bmp"), markedPicture(400, 500));
        m_disc.writePicture(QStringLiteral("Images/fg_eng.bmp"), markedPicture(400, 500));
        QStringEncoder cp1251("windows-1251");
        m_disc.write(QStringLiteral("Texts/FairgroundRus.txt"),
                     cp1251(QStringLiteral("Выставочный центр\r\n\r\nВорсалинд\r\n")));
        m_disc.write(QStringLiteral("Texts/FairgroundEng.txt"), "Exhibition centre\r\n\r\nVorsalind\r\n");
        m_services.useDialogs(&m_dialogs);
        testing::recordPageSwitches(m_services, &m_switches);
    }

    void init()
    {
        shell::resetAppState();
        shell::appState().AppDir = m_disc.path();
        m_dialogs = ScriptedDialogs();
        m_dialogs.confirmPrint = true;
        m_switches.clear();
    }

    void showLoadsPicturesAndDescription_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QString>("lastLine");
        QTest::addColumn<int>("placement");
        QTest::newRow("Rus") << int(Lang::Rus) << QStringLiteral("Выставочный центр") << QStringLiteral("Ворсалинд")
                             << int(platform::PictureBox::Placement::Stretch);
        QTest::newRow("Eng") << int(Lang::Eng) << QStringLiteral("Exhibition centre") << QStringLiteral("Vorsalind")
                             << int(platform::PictureBox::Placement::TopLeft);
    }
    void showLoadsPicturesAndDescription()
    {
        QFETCH(int, lang);
        QFETCH(QString, firstLine);
        QFETCH(QString, lastLine);
        QFETCH(int, placement);
        auto page = makePage(Lang(lang));
        QVERIFY(page);
        showPage(*page);
        QVERIFY2(m_dialogs.errors.isEmpty(), qPrintable(m_dialogs.errors.join(QLatin1Char('\n'))));
        QCOMPARE(page->Image2->geometry(), QRect(166, 8, 355, 481));
        QCOMPARE(int(page->Image2->placement()), placement);
        // Stretched to the box on the Russian page; own size from the corner on the English.
        const QRect expected =
            placement == int(platform::PictureBox::Placement::Stretch) ? QRect(0, 0, 355, 481) : QRect(0, 0, 200, 300);
        QCOMPARE(page->Image2->pictureRect(), expected);
        QVERIFY(page->Image1->hasPicture());
        QCOMPARE(page->st->geometry(), QRect(520, 8, 161, 481));
        QCOMPARE(page->st->lines(), (QStringList{firstLine, QString(), lastLine}));
        QVERIFY(page->st->isScrolling());
        QCOMPARE(page->btPrint->geometry(), QRect(18, 112, 121, 32));
        QCOMPARE(page->btBack->geometry(), QRect(18, 452, 121, 32));
        QTest::mouseClick(page->btBack, Qt::LeftButton);
        QCOMPARE(m_switches, QStringList{Lang(lang) == Lang::Rus ? QStringLiteral("pagVorsalindRus")
                                                                 : QStringLiteral("pagVorsalindEng")});
        // The pavilions' hints take the plan page's look: MS Sans Serif 11 px, raised letters;
        // a hint elsewhere keeps the program's look.
        const platform::HintLook look = platform::ShapedHint::instance()->lookFor(page->mr5);
        QCOMPARE(look.font.pixelSize(), 11);
        QCOMPARE(look.font.family(), QFont(QStringLiteral("MS Sans Serif")).family());
        QVERIFY(look.raised);
        QWidget elsewhere;
        QVERIFY(!platform::ShapedHint::instance()->lookFor(&elsewhere).raised);
        QCOMPARE(platform::ShapedHint::instance()->lookFor(&elsewhere).font,
                 platform::ShapedHint::instance()->look().font);
    }

    // Leaving and showing again reloads the lines; the pass goes on where it was.
    void reloadKeepsScrollPosition()
    {
        auto page = makePage(Lang::Eng);
        showPage(*page);
        for (int i = 0; i < 40; ++i)
            page->st->advance();
        const int step = page->st->step();
        QCOMPARE(step, 40);
        page->hide();
        m_disc.write(QStringLiteral("Texts/FairgroundEng.txt"), "Changed description\n");
        showPage(*page);
        m_disc.write(QStringLiteral("Texts/FairgroundEng.txt"), "Exhibition centre\r\n\r\nVorsalind\r\n");
        QCOMPARE(page->st->lines(), QStringList{QStringLiteral("Changed description")});
        QCOMPARE(page->st->step(), step);
        QVERIFY(page->st->isScrolling());
    }

    // One pass: from just below the lower edge to just above the upper edge, then again.
    void scrollingPass()
    {
        platform::ScrollingText st;
        st.resize(161, 481);
        st.setLines({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        QCOMPARE(platform::ScrollingText::StepsPerPass, 1500);
        QCOMPARE(platform::ScrollingText::StepMs, 50);
        QCOMPARE(st.textTop(), 481);
        QVERIFY(st.blockHeight() > 0);
        for (int i = 0; i < 1499; ++i)
            st.advance();
        QVERIFY(st.textTop() <= -st.blockHeight() + 1);
        QVERIFY(st.textTop() > -st.blockHeight() - 2);
        st.advance();
        QCOMPARE(st.step(), 0);
        QCOMPARE(st.textTop(), 481);
        st.setScrolling(true);
        QTRY_VERIFY_WITH_TIMEOUT(st.step() >= 2, 2000);
        st.setScrolling(false);
        const int stopped = st.step();
        QTest::qWait(150); // proves that a stopped text does not move on
        QCOMPARE(st.step(), stopped);
    }

    void scrollingBackgroundBlended()
    {
        QWidget under;
        under.resize(50, 50);
        under.setAutoFillBackground(true);
        QPalette pal = under.palette();
        pal.setColor(QPalette::Window, Qt::black);
        under.setPalette(pal);
        platform::ScrollingText st(&under);
        st.setGeometry(0, 0, 50, 50);
        st.setBlendedBackground(QColor(128, 255, 255), 0.6);
        const QColor c = under.grab().toImage().pixelColor(25, 25);
        // 0.6 of the tint over black.
        QVERIFY(qAbs(c.red() - 77) <= 2);
        QVERIFY(qAbs(c.green() - 153) <= 2);
        QVERIFY(qAbs(c.blue() - 153) <= 2);
    }

    void regionsAndHints_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<int>("row");
        for (int l : {int(Lang::Rus), int(Lang::Eng)}) {
            for (int r = 0; r < 8; ++r)
                QTest::addRow("%s-%s", l == int(Lang::Rus) ? "Rus" : "Eng", kRegions[r].name) << l << r;
        }
    }
    void regionsAndHints()
    {
        QFETCH(int, lang);
        QFETCH(int, row);
        const RegionCase &c = kRegions[row];
        auto page = makePage(Lang(lang));
        auto *region = page->findChild<platform::MouseRegion *>(QLatin1String(c.name));
        QVERIFY(region);
        QCOMPARE(region->geometry(), Lang(lang) == Lang::Rus ? c.rus : c.eng);
        QCOMPARE(region->cursor().shape(), Qt::PointingHandCursor);
        const QString hint = region->toolTip();
        if (QLatin1String(c.name) == QLatin1String("mrCongress")) {
            QVERIFY(hint.isEmpty());
        } else {
            QVERIFY(hint.endsWith(QLatin1Char('\n')));
            QVERIFY(hint.contains(Lang(lang) == Lang::Rus ? QStringLiteral("Краткая характеристика")
                                                          : QStringLiteral("Brief characteristics")));
        }
        showPage(*page);
        whileViewerOpen([&] { clickThroughWindow(region); },
                        [&](fairground::TfmImageShower &viewer) {
                            QCOMPARE(shell::appState().ImageShowerFile, QLatin1String(c.picture));
                            // A task list names the viewer after the plan, in the page's language.
                            QCOMPARE(viewer.windowTitle(), Lang(lang) == Lang::Rus ? QStringLiteral("План выставки")
                                                                                   : QStringLiteral("Fairground plan"));
                            QCOMPARE(viewer.objectName(), QStringLiteral("fmImageShower"));
                        });
        QCOMPARE(shell::appState().ImageShowerFile, QLatin1String(c.picture));
    }

    void englishHintOfPavilionFive()
    {
        auto page = makePage(Lang::Eng);
        QCOMPARE(page->mr5->toolTip(),
                 QStringLiteral("Brief characteristics\n\nUltimate floor load - 3.0 ton/m2 \n"
                                "Hall's height-4.8m \nHall dimensions - 140 x 18 m \nPavilion's area - 2700 m2\n"));
        // One block per floor, one per hall with its number first.
        QCOMPARE(page->mr1->toolTip().count(QStringLiteral("Brief characteristics")), 2);
        QVERIFY(page->mr2->toolTip().startsWith(QStringLiteral("Hall No. 1\n")));
        QCOMPARE(page->mr2->toolTip().count(QStringLiteral("Hall No. ")), 3);
    }

    // A 300 x 200 picture: client 308 x 208, every pixel inside the 4-pixel frame; the first
    // opening is centred, later ones keep that corner whatever the size; the frame does not
    // close, the picture does.
    void viewerSizeAndCorner()
    {
        auto page = makePage(Lang::Rus);
        showPage(*page);
        QPoint corner;
        whileViewerOpen([&] { clickThroughWindow(page->mr3); },
                        [&](fairground::TfmImageShower &v) {
                            QCOMPARE(v.size(), QSize(308, 208));
                            QCOMPARE(v.Image1->geometry(), QRect(4, 4, 300, 200));
                            QCOMPARE(v.Image1->pictureRect(), QRect(0, 0, 300, 200));
                            QCOMPARE(v.LMDSimplePanel1->lightColour(), QColor(Qt::white));
                            QCOMPARE(v.LMDSimplePanel1->frameWidth(), 4);
                            QVERIFY(v.windowFlags() & Qt::FramelessWindowHint);
                            const QRect screen = QGuiApplication::primaryScreen()->geometry();
                            const int wantX = qMax(screen.left(), screen.left() + (screen.width() - 308) / 2);
                            const int wantY = qMax(screen.top(), screen.top() + (screen.height() - 208) / 2);
                            corner = v.pos();
                            if (corner == QPoint(wantX, wantY)) {
                                // the frame takes no clicks
                                QTest::mouseClick(v.windowHandle(), Qt::LeftButton, {}, QPoint(1, 1));
                                QVERIFY(v.isVisible());
                            }
                            QCOMPARE(corner, QPoint(wantX, wantY));
                        });
        m_disc.writePicture(QStringLiteral("Images/6.bmp"), markedPicture(120, 90));
        whileViewerOpen([&] { clickThroughWindow(page->mr6); },
                        [&](fairground::TfmImageShower &v) {
                            QCOMPARE(v.size(), QSize(128, 98));
                            QCOMPARE(v.pos(), corner);
                        });
        m_disc.writePicture(QStringLiteral("Images/6.bmp"), markedPicture(300, 200));
        QVERIFY(m_dialogs.errors.isEmpty());
    }

    // The viewer is a modal window of the window of the page that opened it (the menu of its
    // language), so a window manager keeps it above that window and out of the task list.
    void viewerBelongsToTheOpeningWindow()
    {
        auto rus = makePage(Lang::Rus);
        auto eng = makePage(Lang::Eng);
        showPage(*rus);
        showPage(*eng);
        for (fairground::TfmLayout *page : {rus.get(), eng.get(), rus.get()}) {
            whileViewerOpen([&] { clickThroughWindow(page->mr3); },
                            [&](fairground::TfmImageShower &v) {
                                QVERIFY(v.isWindow());
                                QVERIFY(v.windowFlags() & Qt::FramelessWindowHint);
                                QCOMPARE(v.windowModality(), Qt::ApplicationModal);
                                QVERIFY(v.windowHandle());
                                QCOMPARE(v.windowHandle()->transientParent(), page->windowHandle());
                            });
        }
        QVERIFY(m_dialogs.errors.isEmpty());
    }

    // A missing pavilion picture: the error box, and the viewer opens with its previous
    // picture and size.
    void viewerMissingPicture()
    {
        auto page = makePage(Lang::Eng);
        showPage(*page);
        m_disc.writePicture(QStringLiteral("Images/4.bmp"), markedPicture(60, 40));
        whileViewerOpen([&] { clickThroughWindow(page->mf4); },
                        [&](fairground::TfmImageShower &v) { QCOMPARE(v.size(), QSize(68, 48)); });
        const QString forum = disc(QStringLiteral("Images/forum.bmp"));
        QVERIFY(QFile::rename(forum, forum + QStringLiteral(".away")));
        whileViewerOpen([&] { clickThroughWindow(page->mrForum); },
                        [&](fairground::TfmImageShower &v) {
                            QCOMPARE(v.size(), QSize(68, 48));
                            QCOMPARE(v.Image1->picture().size(), QSize(60, 40));
                        });
        QVERIFY(QFile::rename(forum + QStringLiteral(".away"), forum));
        m_disc.writePicture(QStringLiteral("Images/4.bmp"), markedPicture(300, 200));
        const QString expected = QStringLiteral("Cannot open file ")
                                 + shell::disc().displayPath(QStringLiteral("\\images\\forum.bmp"))
                                 + QStringLiteral(".");
        QCOMPARE(m_dialogs.errors, QStringList{expected});
    }

    // The show steps stop at a missing file: the plan picture first, the description third.
    void showFailures()
    {
        const QString plan = disc(QStringLiteral("Images/fg_eng_scr.bmp"));
        const QString text = disc(QStringLiteral("Texts/FairgroundEng.txt"));
        {
            auto page = makePage(Lang::Eng);
            QVERIFY(QFile::rename(plan, plan + QStringLiteral(".away")));
            showPage(*page);
            QVERIFY(QFile::rename(plan + QStringLiteral(".away"), plan));
            QCOMPARE(m_dialogs.errors.size(), 1);
            QCOMPARE(m_dialogs.errors.first(),
                     QStringLiteral("Cannot open file ")
                         + shell::disc().displayPath(QStringLiteral("\\Images\\fg_eng_scr.bmp")) + QStringLiteral("."));
            QVERIFY(!page->Image1->hasPicture());
            QVERIFY(!page->st->isScrolling());
        }
        m_dialogs.errors.clear();
        {
            auto page = makePage(Lang::Eng);
            QVERIFY(QFile::rename(text, text + QStringLiteral(".away")));
            showPage(*page);
            QVERIFY(QFile::rename(text + QStringLiteral(".away"), text));
            QCOMPARE(m_dialogs.errors.size(), 1);
            QCOMPARE(m_dialogs.errors.first(),
                     QStringLiteral("Cannot open file ")
                         + shell::disc().displayPath(QStringLiteral("\\Texts\\FairgroundEng.txt"))
                         + QStringLiteral("."));
            QVERIFY(page->Image1->hasPicture());
            QVERIFY(page->st->lines().isEmpty());
            QVERIFY(!page->st->isScrolling());
        }
    }

    // The page drawn into an image of A4 at 150 dpi: the title centred in its box, the
    // picture's corner at the band's offset, the picture at natural size and cut at the box.
    void reportGeometry_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QSize>("picture");
        QTest::newRow("Eng small") << int(Lang::Eng) << QSize(400, 500);
        QTest::newRow("Rus larger than the box") << int(Lang::Rus) << QSize(900, 1200);
    }
    void reportGeometry()
    {
        QFETCH(int, lang);
        QFETCH(QSize, picture);
        auto *report = fairground::fairgroundReport(Lang(lang));
        m_disc.writePicture(Lang(lang) == Lang::Rus ? QStringLiteral("Images/fg_rus.bmp")
                                                    : QStringLiteral("Images/fg_eng.bmp"),
                            markedPicture(picture.width(), picture.height()));
        report->QuickRepBeforePrint();

        const double dpi = 150;
        const double dpm = dpi / 25.4;
        QImage page(qRound(210 * dpm), qRound(297 * dpm), QImage::Format_RGB32);
        page.setDotsPerMeterX(qRound(dpi / 0.0254));
        page.setDotsPerMeterY(qRound(dpi / 0.0254));
        page.fill(Qt::white);
        report->renderPage(page);

        const double ppi = platform::screenPixelsPerInch();
        const QPointF cornerMm(10 + 6.35, 10 + 10.58 + 2.12);
        const QRect red = boundsOf(page, isRed);
        QVERIFY(!red.isEmpty());
        QVERIFY(qAbs(red.left() - cornerMm.x() * dpm) <= 1.5);
        QVERIFY(qAbs(red.top() - cornerMm.y() * dpm) <= 1.5);
        const QRect green = boundsOf(page, isGreen);
        const QSizeF natural(picture.width() * dpi / ppi, picture.height() * dpi / ppi);
        const QSizeF box(175.95 * dpm, 236.80 * dpm);
        const double wantRight = cornerMm.x() * dpm + qMin(natural.width(), box.width());
        const double wantBottom = cornerMm.y() * dpm + qMin(natural.height(), box.height());
        QVERIFY2(qAbs(green.right() + 1 - wantRight) <= 2, qPrintable(QString::number(green.right())));
        QVERIFY2(qAbs(green.bottom() + 1 - wantBottom) <= 2, qPrintable(QString::number(green.bottom())));
        // A picture within the box shows its last pixel; a larger one is cut before it.
        const bool cut = natural.width() > box.width();
        QCOMPARE(boundsOf(page, [](QColor c) { return c.blue() > 200 && c.red() < 80 && c.green() < 80; }).isEmpty(),
                 cut);

        // The title: dark letters inside the label's box, centred in it.
        const QRectF label((10 + 4.23) * dpm, (10 + 2.12) * dpm, 182.30 * dpm, 6.09 * dpm);
        const QRect ink = boundsOf(page.copy(QRect(0, 0, page.width(), qRound((10 + 10.58) * dpm))), isDark);
        QVERIFY(!ink.isEmpty());
        QVERIFY(label.adjusted(-1, -1, 1, 1).contains(QRectF(ink)));
        QVERIFY(qAbs(QRectF(ink).center().x() - label.center().x()) <= 2 * dpm);
        // 14 pt capitals are about 3.5 mm tall.
        QVERIFY(ink.height() > 2.5 * dpm && ink.height() < 5.5 * dpm);
    }

    // Print through the scripted dialog into a PDF file: the request offers no print to file
    // and no selection; cancelling prints nothing and keeps the settings; confirmed settings
    // are the next print's; the picture is loaded afresh for each print.
    void reportPrintFlow()
    {
        auto *report = fairground::fairgroundReport(Lang::Eng);
        QCOMPARE(report->titleText(), QStringLiteral("FAIRGROUND"));
        QCOMPARE(fairground::fairgroundReport(Lang::Rus)->titleText(), QStringLiteral("ПЛАН ZEDERIDUDA"));
        QCOMPARE(report->report().printer().pageLayout().pageSize().id(), QPageSize::A4);
        QCOMPARE(report->report().printer().pageLayout().orientation(), QPageLayout::Portrait);
        const QString pdf = disc(QStringLiteral("plan.pdf"));
        QFile::remove(pdf);
        report->report().printer().setOutputFileName(pdf);

        m_dialogs.confirmPrint = false;
        m_dialogs.copiesToChoose = 3;
        QVERIFY(!report->print(nullptr));
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(report->report().printer().copyCount(), 1);
        QCOMPARE(m_dialogs.printRequests.size(), 1);
        QVERIFY(!m_dialogs.printRequests.first().allowPrintToFile);
        QVERIFY(!m_dialogs.printRequests.first().allowSelection);
        QVERIFY(m_dialogs.printRequests.first().allowPageRange);

        m_dialogs.confirmPrint = true;
        m_dialogs.copiesToChoose = 2;
        m_disc.writePicture(QStringLiteral("Images/fg_eng.bmp"), markedPicture(111, 222));
        QVERIFY(report->print(nullptr));
        QVERIFY(QFileInfo(pdf).size() > 0);
        QCOMPARE(report->QRImage1().size(), QSize(111, 222));
        m_dialogs.copiesToChoose = 0;
        m_disc.writePicture(QStringLiteral("Images/fg_eng.bmp"), markedPicture(333, 44));
        QVERIFY(report->print(nullptr));
        QCOMPARE(m_dialogs.copiesSeen, (QList<int>{1, 1, 2}));
        QCOMPARE(report->QRImage1().size(), QSize(333, 44));
    }

    // A page range that leaves out the one page prints nothing; a range with it prints it.
    void reportPageRange()
    {
        platform::Report report(QStringLiteral("range"));
        bool drawn = false;
        report.addBand({10, [&](QPainter &, const platform::PageUnits &, const QRectF &) { drawn = true; }});
        const QString pdf = disc(QStringLiteral("range.pdf"));
        QFile::remove(pdf);
        report.printer().setOutputFileName(pdf);
        m_dialogs.fromPage = 2;
        m_dialogs.toPage = 3;
        QVERIFY(!report.print(nullptr));
        QVERIFY(!drawn);
        QVERIFY(!QFile::exists(pdf));
        m_dialogs.fromPage = 1;
        QVERIFY(report.print(nullptr));
        QVERIFY(drawn);
        QVERIFY(QFileInfo(pdf).size() > 0);
    }

    // Without any printer the report says so before its dialog opens.
    void reportWithoutPrinter()
    {
        platform::Report report(QStringLiteral("none"));
        if (!report.printer().printerName().isEmpty())
            QSKIP("this machine has a default printer");
        try {
            report.print(nullptr);
            QFAIL("printed without a printer");
        } catch (const platform::Failure &failure) {
            QCOMPARE(failure.message(), QStringLiteral("There is no default printer currently selected"));
        }
        QVERIFY(m_dialogs.printRequests.isEmpty());
    }

    // A missing print picture: "Cannot open file %s" and nothing printed, through the page's key.
    void reportMissingPicture()
    {
        auto page = makePage(Lang::Rus);
        auto *report = fairground::fairgroundReport(Lang::Rus);
        const QString pdf = disc(QStringLiteral("plan-rus.pdf"));
        QFile::remove(pdf);
        report->report().printer().setOutputFileName(pdf);
        const QString picture = disc(QStringLiteral("Images/fg_rus.bmp"));
        QVERIFY(QFile::rename(picture, picture + QStringLiteral(".away")));
        QTest::mouseClick(page->btPrint, Qt::LeftButton);
        QVERIFY(QFile::rename(picture + QStringLiteral(".away"), picture));
        const QString expected = QStringLiteral("Cannot open file ")
                                 + shell::disc().displayPath(QStringLiteral("\\Images\\fg_rus.bmp"))
                                 + QStringLiteral(".");
        QCOMPARE(m_dialogs.errors, QStringList{expected});
        QVERIFY(!QFile::exists(pdf));
        // With the picture back the same key prints.
        QTest::mouseClick(page->btPrint, Qt::LeftButton);
        QCOMPARE(m_dialogs.errors.size(), 1);
        QVERIFY(QFileInfo(pdf).size() > 0);
    }

    // The progress window's Cancel key stops the page: nothing reaches the file.
    void reportProgressCancel()
    {
        auto *report = fairground::fairgroundReport(Lang::Eng);
        const QString pdf = disc(QStringLiteral("cancelled.pdf"));
        QFile::remove(pdf);
        report->report().printer().setOutputFileName(pdf);
        bool sawProgress = false;
        QTimer::singleShot(0, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *progress = qobject_cast<QProgressDialog *>(w); progress && progress->isVisible()) {
                    sawProgress = true;
                    progress->cancel();
                }
            }
        });
        QVERIFY(!report->print(nullptr));
        QVERIFY(sawProgress);
        QVERIFY(!QFile::exists(pdf) || QFileInfo(pdf).size() == 0);
    }
};

QTEST_MAIN(TestFairground)
#include "tst_fairground.moc"

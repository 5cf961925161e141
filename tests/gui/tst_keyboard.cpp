// The catalogue without a mouse: the real title screen, menus and pages on the demo disc,
// driven by key presses through the windows as the visitor's keyboard sends them. Tab and the
// arrows reach every key and show the focus mark, Enter and Space press, Escape is the page's
// Back key and the menu's exit key, the firm box works as a combo box, the picture viewer
// closes from the keyboard; screen readers find the keys by name in the page's language and
// press them; the mouse finds everything as before.
#include "../common/demo_start.h"
#include "../common/scripted_dialogs.h"
#include "../common/services_scope.h"
#include "../common/title_and_menus.h"
#include "catalogue/cataloguepage.h"
#include "catalogue/registration.h"
#include "fairground/imageshower.h"
#include "fairground/planpage.h"
#include "fairground/registration.h"
#include "pages/registration.h"
#include "platform/widgets/animatedpicture.h"
#include "platform/widgets/bevelframe.h"
#include "platform/widgets/documentview.h"
#include "platform/widgets/keyboard.h"
#include "platform/widgets/mouseregion.h"
#include "platform/widgets/pageframe.h"
#include "platform/widgets/typeaheadbox.h"
#include "programme/registration.h"
#include "shell/appstate.h"
#include "shell/container.h"
#include "shell/menupanel.h"
#include "shell/registration.h"
#include "shell/titlewindow.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

using shell::Lang;
using shell::TfmContainer;

namespace {

// A key press as the keyboard sends it: to the window that has the keyboard focus.
void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWindow *window = QGuiApplication::focusWindow();
    QVERIFY(window);
    QTest::keyClick(window, k, modifiers);
}

QWidget *focus() { return QApplication::focusWidget(); }

// The offscreen platform has no window manager to give the focus back to the window below a
// closed one; this does what the window manager does.
void reactivate(QWidget *window)
{
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// Presses Tab until w has the focus; false after a full round without it.
bool tabTo(QWidget *w)
{
    for (int i = 0; i < 60 && focus() != w; ++i)
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Tab);
    return focus() == w;
}

QString suffix(Lang lang) { return lang == Lang::Rus ? QStringLiteral("Rus") : QStringLiteral("Eng"); }

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT

    QTemporaryDir m_work;
    QString m_disc;
    testing::ScriptedDialogs m_dialogs;
    testing::ServicesScope m_services;
    testing::ScriptedMediaDevice *m_device = nullptr;
    testing::TitleAndMenus m_windows;

    // Start-up as the program does it, on the demo disc, until the title window has the focus.
    void startUp()
    {
        QVERIFY(QDir::setCurrent(m_disc));
        shell::resetAppState();
        m_dialogs.errors.clear();
        m_device = new testing::ScriptedMediaDevice;
        m_windows.make(testing::scriptedTitleEnvironment(m_device));
        for (Lang lang : {Lang::Rus, Lang::Eng})
            m_windows.menu(lang)->aniFrm->setTransitionMs(30);
        m_windows.title->show();
        m_windows.title->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_windows.title.get()));
    }

    // Runs body once modal is the active modal window; a body that fails closes it, so that
    // the test goes on to report the failure.
    static void whenModal(QWidget *modal, std::function<void()> body)
    {
        auto *poll = new QTimer(modal);
        poll->setInterval(20);
        QObject::connect(poll, &QTimer::timeout, modal, [poll, modal, body] {
            if (QApplication::activeModalWidget() != modal || !modal->isActiveWindow())
                return;
            poll->stop();
            poll->deleteLater();
            body();
            if (QTest::currentTestFailed() && modal->isVisible())
                modal->close();
        });
        poll->start();
    }

    // Chooses the language picture by keyboard and runs body while that language's menu is up.
    void inMenu(Lang lang, std::function<void(TfmContainer *)> body)
    {
        QCOMPARE(focus(), m_windows.title->aniRus);
        if (lang == Lang::Eng)
            key(Qt::Key_Down);
        QCOMPARE(focus(),
                 lang == Lang::Rus ? m_windows.title->aniRus : static_cast<QWidget *>(m_windows.title->aniEng));
        TfmContainer *m = m_windows.menu(lang);
        whenModal(m, [m, body] { body(m); });
        key(Qt::Key_Return);
        QVERIFY(!m->isVisible());
        reactivate(m_windows.title.get());
    }

private slots:
    void initTestCase()
    {
        m_services.useDialogs(&m_dialogs);
        shell::registerForms();
        pages::registerPages();
        catalogue::registerPages();
        programme::registerPages();
        fairground::registerPages();
        QVERIFY(m_work.isValid());
        m_disc = m_work.path() + QStringLiteral("/demo");
        QVERIFY(testing::writeDemoDisc(m_disc));
    }

    void cleanup() { m_windows.reset(); }

    void languages_data()
    {
        QTest::addColumn<Lang>("lang");
        QTest::newRow("Russian") << Lang::Rus;
        QTest::newRow("English") << Lang::Eng;
    }

    // The title screen's keys in their order, the focus mark only once the keyboard is used;
    // the arrows go to the key in their direction, and nowhere where none lies that way.
    void titleKeysInOrder()
    {
        startUp();
        QCOMPARE(focus(), m_windows.title->aniRus);
        QCOMPARE(platform::focusMarkTarget(), nullptr);
        const QList<QWidget *> order{m_windows.title->aniEng, m_windows.title->abcPicSpeedBtn1,
                                     m_windows.title->aniRus};
        for (QWidget *next : order) {
            key(Qt::Key_Tab);
            QCOMPARE(focus(), next);
            QCOMPARE(platform::focusMarkTarget(), next);
        }
        key(Qt::Key_Right);
        QCOMPARE(focus(), m_windows.title->aniRus);
        key(Qt::Key_Down);
        QCOMPARE(focus(), m_windows.title->aniEng);
        key(Qt::Key_Up);
        QCOMPARE(focus(), m_windows.title->aniRus);
        key(Qt::Key_Up);
        QCOMPARE(focus(), m_windows.title->abcPicSpeedBtn1);
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focus(), m_windows.title->aniEng);
        // The mark is drawn in the window's own colour around the key.
        QWidget *mark = m_windows.title->findChild<QWidget *>(QStringLiteral("focusMark"));
        QVERIFY(mark);
        QCOMPARE(mark->geometry(), m_windows.title->aniEng->geometry());
        const QImage shot = m_windows.title->grab().toImage();
        QCOMPARE(shot.pixelColor(mark->geometry().topLeft() + QPoint(1, 1)),
                 platform::focusMarkColour(m_windows.title.get()));
        // Escape does not end the program; the exit dot pressed from the keyboard does.
        QSignalSpy closed(m_windows.title.get(), &shell::TfmTitle::closed);
        key(Qt::Key_Escape);
        QCOMPARE(closed.count(), 0);
        key(Qt::Key_Tab);
        QCOMPARE(focus(), m_windows.title->abcPicSpeedBtn1);
        key(Qt::Key_Space);
        QCOMPARE(closed.count(), 1);
    }

    // A visitor without a mouse: a language, a menu key, the page's keys and its firm box, back
    // by Escape to the key that opened the page, and out of the menu by Escape.
    void menuPageAndBack_data() { languages_data(); }
    void menuPageAndBack()
    {
        QFETCH(Lang, lang);
        startUp();
        const QString catalogue = QStringLiteral("pagCatalogue") + suffix(lang);
        QStringList pages;
        inMenu(lang, [&](TfmContainer *m) {
            pages << m->aniFrm->activePage();
            QCOMPARE(focus(), m->keys[0]);
            key(Qt::Key_Right);
            key(Qt::Key_Right);
            QCOMPARE(focus(), m->keys[2]);
            QCOMPARE(platform::focusMarkTarget(), m->keys[2]);
            key(Qt::Key_Return);
            pages << m->aniFrm->activePage();
            auto *page = qobject_cast<catalogue::TfmCatalogue *>(m->aniFrm->form(catalogue));
            QVERIFY(page);

            // The firm box as a combo box: the arrows pick the next firm, Alt+Down opens the
            // list, Return takes its entry.
            QVERIFY(tabTo(page->cbFirms));
            QVERIFY(page->cbFirms->entryCount() >= 3);
            const QString firstFirm = page->view()->toPlainText();
            key(Qt::Key_Down);
            key(Qt::Key_Down);
            QCOMPARE(page->cbFirms->chosen(), 1);
            QCOMPARE(page->cbFirms->text(), page->cbFirms->entries().at(1));
            QVERIFY(page->view()->toPlainText() != firstFirm);
            key(Qt::Key_Down, Qt::AltModifier);
            QTRY_VERIFY(page->cbFirms->view()->isVisible());
            key(Qt::Key_Down);
            key(Qt::Key_Return);
            QTRY_VERIFY(!page->cbFirms->view()->isVisible());
            QCOMPARE(page->cbFirms->chosen(), 2);

            // A page key pressed by Space.
            QVERIFY(tabTo(page->btCountries));
            QCOMPARE(platform::focusMarkTarget(), page->btCountries);
            key(Qt::Key_Space);
            QCOMPARE(page->searchMode(), catalogue::SearchMode::Countries);
            QVERIFY(page->cbCriteria->isVisible());

            key(Qt::Key_Escape);
            pages << m->aniFrm->activePage();
            QCOMPARE(focus(), m->keys[2]);
            QCOMPARE(platform::focusMarkTarget(), m->keys[2]);
            key(Qt::Key_Escape);
            QVERIFY(m->Timer2.isActive());
            QTRY_VERIFY_WITH_TIMEOUT(!m->isVisible(), 3000);
        });
        QCOMPARE(pages, (QStringList{QStringLiteral("abcPage1"), catalogue, QStringLiteral("abcPage1")}));
        QVERIFY(m_windows.title->isVisible());
        QCOMPARE(focus(),
                 lang == Lang::Rus ? m_windows.title->aniRus : static_cast<QWidget *>(m_windows.title->aniEng));
        QVERIFY(m_device->isPlaying());
        QVERIFY(m_dialogs.errors.isEmpty());
    }

    // On the menu the arrows go to the key that lies in their direction, not to the next in
    // Tab's order; a page opened from the keyboard starts on its first key, and Tab around it
    // meets only controls with a name.
    void arrowsFollowTheMenusLayout_data() { languages_data(); }
    void arrowsFollowTheMenusLayout()
    {
        QFETCH(Lang, lang);
        startUp();
        inMenu(lang, [&](TfmContainer *m) {
            QCOMPARE(focus(), m->keys[0]);
            // Key numbers as the menu lays them out: 0 1 2 in the upper row, 3 4 7 below, the
            // sound key 5 in the lower left corner.
            const struct {
                Qt::Key arrow;
                int to;
            } moves[] = {{Qt::Key_Right, 1}, {Qt::Key_Right, 2}, {Qt::Key_Down, 7},  {Qt::Key_Left, 4},
                         {Qt::Key_Up, 1},    {Qt::Key_Left, 0},  {Qt::Key_Down, 3},  {Qt::Key_Down, 5},
                         {Qt::Key_Up, 3},    {Qt::Key_Up, 0},    {Qt::Key_Right, 1}, {Qt::Key_Right, 2}};
            for (const auto &move : moves) {
                key(move.arrow);
                QCOMPARE(focus(), m->keys[move.to]);
            }
            key(Qt::Key_Return);
            QWidget *page = m->aniFrm->form(QStringLiteral("pagCatalogue") + suffix(lang));
            QVERIFY(page);
            QVERIFY(page->isAncestorOf(focus()));
            QWidget *first = focus();
            for (int i = 0; i < 40; ++i) {
                QAccessibleInterface *face = QAccessible::queryAccessibleInterface(focus());
                QVERIFY(face);
                QVERIFY2(!face->text(QAccessible::Name).isEmpty(),
                         qPrintable(QStringLiteral("a nameless stop: ")
                                    + QString::fromLatin1(focus()->metaObject()->className())));
                key(Qt::Key_Tab);
                if (focus() == first)
                    break;
            }
            QCOMPARE(focus(), first);
            key(Qt::Key_Escape);
            key(Qt::Key_Escape);
            QTRY_VERIFY_WITH_TIMEOUT(!m->isVisible(), 3000);
        });
    }

    // The pavilions of the plan are keys; Escape, Enter or Space close the viewer a key opened.
    void viewerClosesFromTheKeyboard_data()
    {
        QTest::addColumn<Lang>("lang");
        QTest::addColumn<Qt::Key>("closeKey");
        QTest::newRow("Russian, Escape") << Lang::Rus << Qt::Key_Escape;
        QTest::newRow("English, Enter") << Lang::Eng << Qt::Key_Return;
        QTest::newRow("English, Space") << Lang::Eng << Qt::Key_Space;
    }
    void viewerClosesFromTheKeyboard()
    {
        QFETCH(Lang, lang);
        QFETCH(Qt::Key, closeKey);
        startUp();
        bool viewerWasUp = false;
        inMenu(lang, [&](TfmContainer *m) {
            const QString planPage = QStringLiteral("pagFairground") + suffix(lang);
            shell::setActivePage(lang, planPage);
            auto *plan = qobject_cast<fairground::TfmLayout *>(m->aniFrm->form(planPage));
            QVERIFY(plan);
            QVERIFY(tabTo(plan->mr5));
            QCOMPARE(plan->mr5->accessibleName(),
                     lang == Lang::Rus ? QStringLiteral("Павильон 5") : QStringLiteral("Pavilion 5"));
            fairground::TfmImageShower *viewer = fairground::TfmImageShower::instance();
            whenModal(viewer, [&viewerWasUp, viewer, closeKey] {
                viewerWasUp = viewer->isVisible();
                key(closeKey);
            });
            key(Qt::Key_Return);
            QVERIFY(!viewer->isVisible());
            reactivate(m);
            QCOMPARE(focus(), plan->mr5);
            // The plan's Back key leads to the venue page, as its click does.
            key(Qt::Key_Escape);
            QCOMPARE(m->aniFrm->activePage(), QStringLiteral("pagVorsalind") + suffix(lang));
            m->close();
        });
        QVERIFY(viewerWasUp);
        QVERIFY(m_dialogs.errors.isEmpty());
    }

    // A click neither moves the focus nor shows the mark; a mouse press hides a shown one.
    void mouseStaysAsItWas()
    {
        startUp();
        inMenu(Lang::Eng, [&](TfmContainer *m) {
            key(Qt::Key_Right);
            QCOMPARE(platform::focusMarkTarget(), m->keys[1]);
            QTest::mouseClick(m->keys[4], Qt::LeftButton);
            QCOMPARE(platform::focusMarkTarget(), nullptr);
            QCOMPARE(m->aniFrm->activePage(), QStringLiteral("pagInfoEng"));
            QWidget *page = m->aniFrm->form(QStringLiteral("pagInfoEng"));
            auto *print = page->findChild<QPushButton *>(QStringLiteral("btPrint"));
            QVERIFY(print);
            QWidget *before = focus();
            QTest::mouseClick(print, Qt::LeftButton);
            QCOMPARE(focus(), before);
            QCOMPARE(platform::focusMarkTarget(), nullptr);
            m->close();
        });
    }

    // Screen readers: every menu key a push button named in the menu's language, pressed by
    // the press action; the page's controls named in its language, the view's text readable.
    void screenReaderNamesAndPress_data() { languages_data(); }
    void screenReaderNamesAndPress()
    {
        QFETCH(Lang, lang);
        const bool rus = lang == Lang::Rus;
        startUp();
        QAccessibleInterface *exitDot = QAccessible::queryAccessibleInterface(m_windows.title->abcPicSpeedBtn1);
        QCOMPARE(exitDot->role(), QAccessible::Button);
        QCOMPARE(exitDot->text(QAccessible::Name), QStringLiteral("Выход / Exit"));
        QAccessibleInterface *language = QAccessible::queryAccessibleInterface(
            rus ? static_cast<QWidget *>(m_windows.title->aniRus) : m_windows.title->aniEng);
        QCOMPARE(language->role(), QAccessible::Button);
        QCOMPARE(language->text(QAccessible::Name), rus ? QStringLiteral("Русский") : QStringLiteral("English"));

        inMenu(lang, [&](TfmContainer *m) {
            const QStringList expected = rus ? QStringList{"Ворсалинд",  "Выставки", "Каталог", "Презентации",
                                                           "Информация", "Звук",     "Выход",   "Разработчик"}
                                             : QStringList{"Vorsalind",   "Exhibitions", "Catalogue", "Presentations",
                                                           "Information", "Sound",       "Exit",      "Producer"};
            for (int k = 0; k < shell::kKeyCount; ++k) {
                QAccessibleInterface *a = QAccessible::queryAccessibleInterface(m->keys[k]);
                QVERIFY(a);
                QCOMPARE(a->role(), QAccessible::Button);
                QCOMPARE(a->text(QAccessible::Name), expected.at(k));
                QVERIFY(a->actionInterface());
                QVERIFY(a->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
            }
            QAccessible::queryAccessibleInterface(m->keys[2])
                ->actionInterface()
                ->doAction(QAccessibleActionInterface::pressAction());
            const QString pageName = QStringLiteral("pagCatalogue") + suffix(lang);
            QTRY_COMPARE(m->aniFrm->activePage(), pageName);
            auto *page = qobject_cast<catalogue::TfmCatalogue *>(m->aniFrm->form(pageName));
            QVERIFY(page);
            // A box gives its text as its name on Linux; its own name is for the other readers.
            QCOMPARE(page->cbFirms->accessibleName(), rus ? QStringLiteral("Фирмы") : QStringLiteral("Firms"));
            QCOMPARE(QAccessible::queryAccessibleInterface(page->cbFirms)->role(), QAccessible::ComboBox);
            QCOMPARE(QAccessible::queryAccessibleInterface(page->btCountries)->text(QAccessible::Name),
                     page->btCountries->text());
            QCOMPARE(QAccessible::queryAccessibleInterface(page->lbCaption)->text(QAccessible::Name),
                     page->lbCaption->text());
            // The document view gives its text to the reader.
            QAccessibleInterface *view = QAccessible::queryAccessibleInterface(page->view());
            QCOMPARE(view->text(QAccessible::Name), page->lbCaption->text());
            QAccessibleTextInterface *text = view->textInterface();
            QVERIFY(text);
            const QString shown = page->view()->toPlainText();
            QVERIFY(!shown.isEmpty());
            QCOMPARE(text->text(0, text->characterCount()), shown);

            m->close();
        });
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"

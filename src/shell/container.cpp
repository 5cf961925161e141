/*
 * Runs the main menu of either language from one class and a table of differences. The constructor
 * builds the menu page and the section pages in one page frame, then sets up the timers and the
 * page switcher and reads the key pictures. A show by the program goes through FormShow, which
 * returns to the menu page and clears m_keysDrawn, so that the next tick of Timer1 paints the keys
 * onto Panel1. Clicks land on labels lying over those pictures and change the page of aniFrm,
 * whose signal then updates the window title and the focus.
 */
#include "shell/container.h"

#include "platform/base/fonts.h"
#include "platform/base/trace.h"
#include "platform/widgets/animatedpicture.h"
#include "platform/widgets/gradientlabel.h"
#include "platform/widgets/keyboard.h"
#include "platform/services/guard.h"
#include "platform/widgets/pageframe.h"
#include "shell/artwork.h"
#include "shell/menupanel.h"
#include "content/menukeys.h"
#include "content/pagefiles.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace shell {

TfmContainer *fmContainerRus = nullptr;
TfmContainer *fmContainerEng = nullptr;

namespace {

// The names in pageTitles must be spelled as the frame knows the pages: kMenuPage, the names made
// by sectionPages and makerPage. A name that matches no page sets no title.
const MenuDifferences kRussian{
    .lang = Lang::Rus,
    .banners = {{.text = QStringLiteral("МЕЖДУНАРОДНАЯ ВЫСТАВКА"), .place = QRect(288, 10, 387, 31)},
                {.text = QStringLiteral("КАВОР - ТАРНИВЕЛ 2002"), .place = QRect(290, 48, 328, 31)}},
    .logoTransparent = false,
    .makerPage = QStringLiteral("pagMorviRus"),
    .makerForm = QStringLiteral("fmMorvRus"),
    .backgroundFirst = false,
    .pageTitles = {{QStringLiteral("abcPage1"), QStringLiteral("Главное меню")},
                   {QStringLiteral("pagVorsalindRus"), QStringLiteral("Всё о Ворсалинде")},
                   {QStringLiteral("pagExhibitionsRus"), QStringLiteral("Выставки")},
                   {QStringLiteral("pagCatalogueRus"), QStringLiteral("Каталог")},
                   {QStringLiteral("pagPresentRus"), QStringLiteral("Презентации")},
                   {QStringLiteral("pagInfoRus"), QStringLiteral("Информация")},
                   {QStringLiteral("pagMorviRus"), QStringLiteral("О разработчике")},
                   {QStringLiteral("pagDivisionsRus"), QStringLiteral("Основные подразделения")},
                   {QStringLiteral("pagFairgroundRus"), QStringLiteral("План выставки")}},
};

// makerPage starts with a capital P here and is repeated that way in pageTitles, because page
// names are compared case-sensitively.
const MenuDifferences kEnglish{
    .lang = Lang::Eng,
    .banners = {{.text = QStringLiteral("INTERNATIONAL EXHIBITION"), .place = QRect(272, 10, 357, 31)},
                {.text = QStringLiteral("KAVOR - TARNIVEL 2002"), .place = QRect(274, 48, 298, 31)}},
    .logoTransparent = true,
    .makerPage = QStringLiteral("PagMorviEng"),
    .makerForm = QStringLiteral("fmMorviEng"),
    .backgroundFirst = true,
    .pageTitles = {{QStringLiteral("abcPage1"), QStringLiteral("Main menu")},
                   {QStringLiteral("pagVorsalindEng"), QStringLiteral("All about Vorsalind")},
                   {QStringLiteral("pagExhibitionsEng"), QStringLiteral("Exhibitions")},
                   {QStringLiteral("pagCatalogueEng"), QStringLiteral("Catalogue")},
                   {QStringLiteral("pagPresentEng"), QStringLiteral("Presentations")},
                   {QStringLiteral("pagInfoEng"), QStringLiteral("Information")},
                   {QStringLiteral("PagMorviEng"), QStringLiteral("About the producer")},
                   {QStringLiteral("pagDivisionsEng"), QStringLiteral("Main divisions")},
                   {QStringLiteral("pagFairgroundEng"), QStringLiteral("Fairground plan")}},
};

QString suffix(Lang lang) { return lang == Lang::Rus ? QStringLiteral("Rus") : QStringLiteral("Eng"); }

} // namespace

const MenuDifferences &menuDifferences(Lang lang) { return lang == Lang::Rus ? kRussian : kEnglish; }

QRect TfmContainer::keyPlace(int key) { return content::kMenuKeys[key].place; }

QString TfmContainer::keyPage(int key) const
{
    // The maker's names do not fit the pattern of base name plus suffix (fmMorvRus against
    // fmMorviEng), so they come from the table of differences.
    if (key == content::kMakerKey)
        return m_diff.makerPage;
    // An entry without a page gives an empty string. Otherwise the language is appended: a base
    // name pagInfo becomes pagInfoRus in the Russian menu.
    const char *page = content::kMenuKeys[key].page;
    return page ? QString::fromLatin1(page) + suffix(m_diff.lang) : QString();
}

QString TfmContainer::keyName(int key) const
{
    const content::MenuKey &entry = content::kMenuKeys[key];
    return QString::fromUtf8(m_diff.lang == Lang::Rus ? entry.rus : entry.eng);
}

const QImage &TfmContainer::keyPicture(int key, bool mouseOver) const { return m_pictures[key][mouseOver ? 1 : 0]; }

TfmContainer::TfmContainer(const MenuDifferences &differences, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_diff(differences)
{
    const QString formName = QStringLiteral("fmContainer") + suffix(m_diff.lang);
    setObjectName(formName);
    setModal(true);
    setFont(platform::pixelFont(QStringLiteral("MS Sans Serif"), 11));
    setFixedSize(kSize);
    // Needs the fixed size set above, since rect() supplies the half size. On a 1920 x 1080 screen
    // at the origin the centre is (959, 539), that of the window (344, 249), so the window goes to
    // (615, 290).
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());

    aniFrm = new platform::PageFrame(this);
    aniFrm->setObjectName(QStringLiteral("aniFrm"));
    aniFrm->setTransitionMs(250);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(aniFrm);
    buildMenuPage();
    buildSectionPages();
    // The keys' focus mark in the sky blue of the banners.
    platform::enableKeyboard(this, QColor(135, 206, 235));
    connect(aniFrm, &platform::PageFrame::activePageChanged, this, [this](const QString &page) {
        showPageTitle(page);
        // Back on the menu page, the key that opened the section keeps the keyboard's place.
        if (page == QLatin1String(kMenuPage) && m_lastSectionKey >= 0)
            keys[m_lastSectionKey]->setFocus(Qt::OtherFocusReason);
    });
    // The signal is connected only after the pages are built, so the first title has to be set
    // directly.
    showPageTitle(QLatin1String(kMenuPage));

    Timer1.setInterval(1000);
    connect(&Timer1, &platform::ClockTimer::timeout, this, platform::guarded(this, [this] { Timer1Timer(); }));
    Timer2.setInterval(1000);
    Timer2.setTimerType(Qt::PreciseTimer); // the menu closes a full second after the exit key
    connect(&Timer2, &QTimer::timeout, this, platform::guarded(this, [this] { Timer2Timer(); }));
    // The timer starts here rather than in FormShow and keeps ticking, so the keys are drawn at
    // the next tick after a show, not a full interval later.
    Timer1.start();

    // The switcher keeps a function that uses this object, so the destructor has to take it back.
    installPageSwitcher(m_diff.lang, [this](const QString &page) { aniFrm->setActivePage(page); });
    (m_diff.lang == Lang::Rus ? fmContainerRus : fmContainerEng) = this;
    platform::runGuarded(nullptr, [this] { FormCreate(); });
}

TfmContainer::~TfmContainer()
{
    // FormDestroy: the key pictures go with the form.
    TfmContainer *&reference = m_diff.lang == Lang::Rus ? fmContainerRus : fmContainerEng;
    // If another menu of the same language has been made in the meantime, the reference and the
    // switcher belong to that one and must stay as they are.
    if (reference == this) {
        reference = nullptr;
        installPageSwitcher(m_diff.lang, {});
    }
}

void TfmContainer::buildMenuPage()
{
    QWidget *page = aniFrm->addPage(QLatin1String(kMenuPage));
    Panel1 = new MenuPanel(page);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel1);

    aniLogo = new platform::AnimatedPicture(Panel1);
    aniLogo->setObjectName(QStringLiteral("aniLogo"));
    aniLogo->setGeometry(3, 3, 48, 51);
    aniLogo->setFrames(logoFrames(m_diff.lang));
    aniLogo->setInterval(150);
    aniLogo->setTransparent(m_diff.logoTransparent);
    aniLogo->setBackdrop(QColor(16, 40, 96));

    const QFont banner = platform::pixelFont(QStringLiteral("Times New Roman"), 24, QFont::Bold);
    // The addresses of the two members, so that the loop can fill them by the same index as the
    // banner table.
    platform::GradientLabel **labels[2] = {&LMDLabelFill1, &LMDLabelFill2};
    for (int i = 0; i < 2; ++i) {
        auto *label = new platform::GradientLabel(m_diff.banners[i].text, Panel1);
        label->setObjectName(QStringLiteral("LMDLabelFill%1").arg(i + 1));
        label->setGeometry(m_diff.banners[i].place);
        label->setFont(banner);
        label->setColors(Qt::white, QColor(135, 206, 235));
        label->setShadow(3, 2);
        *labels[i] = label;
    }

    for (int k = 0; k < content::kMenuKeyCount; ++k) {
        // The label only receives the mouse and the keyboard; the picture is painted on Panel1.
        // Both take their place from the same table entry, which keeps the click area over the
        // picture.
        auto *key = new KeyLabel(Panel1);
        const content::MenuKey &spec = content::kMenuKeys[k];
        key->setObjectName(spec.label ? QString::fromLatin1(spec.label) + suffix(m_diff.lang)
                                      : QStringLiteral("lbMorvi"));
        key->setGeometry(spec.place);
        key->setCursor(Qt::PointingHandCursor);
        platform::makeKey(key, keyName(k));
        connect(key, &KeyLabel::mouseEntered, this, platform::guarded(this, [this, k] { keyMouseEnter(k); }));
        connect(key, &KeyLabel::mouseLeft, this, platform::guarded(this, [this, k] { keyMouseLeave(k); }));
        keys[k] = key;
    }
    // These keys open a page and share one handler, told apart by the captured index. The sound
    // and exit keys open none and are connected separately.
    for (int k : {0, 1, 2, 3, 4, content::kMakerKey})
        connect(keys[k], &KeyLabel::clicked, this, platform::guarded(this, [this, k] { sectionKeyClick(k); }));
    connect(keys[content::kSoundKey], &KeyLabel::clicked, this, platform::guarded(this, [this] { lbSoundClick(); }));
    connect(keys[content::kExitKey], &KeyLabel::clicked, this, platform::guarded(this, [this] { lbExitClick(); }));
}

// The menu's form pages: page name and form name.
static QList<std::pair<QString, QString>> sectionPages(const MenuDifferences &diff)
{
    const QString sfx = suffix(diff.lang);
    QList<std::pair<QString, QString>> pages;
    for (const content::MenuKey &key : content::kMenuKeys)
        if (key.page)
            pages.append(
                {QString::fromLatin1(key.page) + sfx, QStringLiteral("fm") + QString::fromLatin1(key.form) + sfx});
    pages.append({diff.makerPage, diff.makerForm});
    pages.append({QStringLiteral("pagDivisions") + sfx, QStringLiteral("fmDivisions") + sfx});
    // The form is called fmLayout although its page is pagFairground, so a form name cannot be
    // derived from its page name.
    pages.append({QStringLiteral("pagFairground") + sfx, QStringLiteral("fmLayout") + sfx});
    return pages;
}

// Takes the names from the same list that buildSectionPages uses, so the two cannot drift apart.
// For Russian, fmDivisionsRus gives the class TfmDivisionsRus.
QStringList TfmContainer::formClasses(Lang lang)
{
    QStringList classes;
    for (const auto &page : sectionPages(menuDifferences(lang)))
        classes << QLatin1Char('T') + page.second;
    return classes;
}

void TfmContainer::buildSectionPages()
{
    for (const auto &page : sectionPages(m_diff))
        aniFrm->addFormPage(page.first, page.second);
}

// A page that is not in the table leaves the previous title standing.
void TfmContainer::showPageTitle(const QString &page)
{
    for (const auto &[name, title] : m_diff.pageTitles)
        if (name == page)
            setWindowTitle(title);
}

void TfmContainer::FormCreate()
{
    // Keys 1 to 7 normal then mouse-over; key 8 the other way round. The first failure stops
    // the loading, and the pictures after it stay empty.
    for (int k = 0; k < content::kMenuKeyCount; ++k) {
        const bool overFirst = k == content::kMakerKey;
        // Only the order of reading changes: false then true for the other keys, true then false
        // for the maker's key. The slot follows the value of over, so slot 0 holds the normal
        // picture in both cases.
        for (bool over : {overFirst, !overFirst}) {
            m_pictures[k][over ? 1 : 0] =
                disc().picture(content::menuKeyPicture(contentLang(m_diff.lang), k + 1, over));
        }
    }
}

void TfmContainer::startLogo() { aniLogo->start(); }

void TfmContainer::loadBackground()
{
    // Read again at each show, unlike the key pictures, which are read once in FormCreate.
    Panel1->setBackground(disc().picture(content::menuBackground(contentLang(m_diff.lang))));
}

void TfmContainer::FormShow()
{
    // The order matters when reading the background throws: the statements after it are skipped,
    // so the Russian logo is already running by then while the English one has not been started.
    if (m_diff.backgroundFirst) {
        loadBackground();
        startLogo();
    } else {
        startLogo();
        loadBackground();
    }
    // Makes Timer1 paint the keys again for this show. The page is set as well because the menu
    // may have been closed on a section page.
    m_keysDrawn = false;
    aniFrm->setActivePage(QLatin1String(kMenuPage));
}

void TfmContainer::Timer1Timer()
{
    // The timer is not stopped after drawing; this flag turns its later ticks into nothing until
    // the next FormShow.
    if (m_keysDrawn)
        return;
    for (int k = 0; k < content::kMenuKeyCount; ++k)
        Panel1->drawPicture(keyPlace(k), m_pictures[k][0]);
    m_keysDrawn = true;
    ++m_keyDrawings;
    // Timer1 runs from the constructor on, so it can draw before the window is shown. Such a
    // drawing is counted but not traced.
    if (isVisible())
        platform::trace(QStringLiteral("keys drawn"), objectName());
}

void TfmContainer::Timer2Timer()
{
    // Timer2 is a repeating timer; without the stop it would call close() again every second.
    Timer2.stop();
    close();
}

void TfmContainer::sectionKeyClick(int key)
{
    // Remembered for the page signal, which gives this key the focus when the menu page comes
    // back.
    m_lastSectionKey = key;
    aniFrm->setActivePage(keyPage(key));
}

void TfmContainer::lbSoundClick()
{
    // Without wave audio the key does nothing.
    if (appState().WaveAudioAvailable)
        toggleMusic();
}

// Closing is left to Timer2Timer a second later. Another click during that second starts it again
// from the beginning.
void TfmContainer::lbExitClick() { Timer2.start(); }

// Draws at once, without looking at m_keysDrawn, so a key under the mouse need not wait for
// Timer1.
void TfmContainer::keyMouseEnter(int key) { Panel1->drawPicture(keyPlace(key), m_pictures[key][1]); }

void TfmContainer::keyMouseLeave(int key) { Panel1->drawPicture(keyPlace(key), m_pictures[key][0]); }

void TfmContainer::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimised window is restored. It
    // must not throw the visitor back to the menu page, so only a show by the program runs
    // FormShow.
    if (!event->spontaneous())
        platform::runGuarded(this, [this] { FormShow(); });
}

void TfmContainer::keyPressEvent(QKeyEvent *event)
{
    // The menu is left only by its exit key, which Escape presses on the menu page; a section
    // page takes Escape as its Back key before it gets here.
    if (event->key() == Qt::Key_Escape) {
        // Escape must not reach QDialog, which would reject the dialog at once and bypass the
        // delay of the exit key.
        event->accept();
        // While Timer2 is running, further presses are ignored, so holding Escape down cannot keep
        // postponing the close.
        if (aniFrm->activePage() == QLatin1String(kMenuPage) && !Timer2.isActive())
            platform::runGuarded(this, [this] { lbExitClick(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace shell

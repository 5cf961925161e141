/*
 * Builds the venue page for both languages, with its documents, its jumps to the divisions and
 * fairground pages, and the video. The shared constructor creates all the keys but wires only
 * those whose handlers are common; Divisions, Layout and Video are named and wired by the language
 * classes, whose constructor bodies run after it. Texts, files and target pages come from the
 * table held in m_texts. startVideo() also changes the application state shared with the music.
 */
#include "pages/vorsalind.h"

#include "content/pagefiles.h"
#include "platform/base/failure.h"
#include "platform/services/desktopshell.h"
#include "platform/widgets/documentview.h"

#include <QPushButton>

namespace pages {

// Everything in which the two venue pages differ.
struct VorsalindTexts {
    QString caption;
    content::VenueFiles files;
    QString history, divisions, layout, partners, top, video, print, back;
    // Letter height of the Divisions key. The longer Russian caption gets 12 and the English one
    // 13, which is also documentButton()'s default, in boxes of equal size.
    int divisionsPixels;
    // Page names handed to jumpTo(), which stays within one language's menu, so each table names
    // pages of its own language.
    QString divisionsPage, fairgroundPage;
};

namespace {

const VorsalindTexts kRus{
    .caption = QStringLiteral("ВСЁ ОБ ВОРСАЛИНДЕ"),
    .files = content::venueFiles(content::Lang::Rus),
    .history = QStringLiteral("История"),
    .divisions = QStringLiteral("Основные подоазделения"),
    .layout = QStringLiteral("План Zederiduda"),
    .partners = QStringLiteral("Партнеры"),
    .top = QStringLiteral("В начало"),
    .video = QStringLiteral("Видео"),
    .print = QStringLiteral("Печать"),
    .back = QStringLiteral("Назад"),
    .divisionsPixels = 12,
    .divisionsPage = QStringLiteral("pagDivisionsRus"),
    .fairgroundPage = QStringLiteral("pagFairgroundRus"),
};

const VorsalindTexts kEng{
    .caption = QStringLiteral("ALL ABOUT VORSALIND"),
    .files = content::venueFiles(content::Lang::Eng),
    .history = QStringLiteral("History"),
    .divisions = QStringLiteral("Main divisions"),
    .layout = QStringLiteral("Fairground"),
    .partners = QStringLiteral("Partners"),
    .top = QStringLiteral("Top"),
    .video = QStringLiteral("Video"),
    .print = QStringLiteral("Print"),
    .back = QStringLiteral("Back"),
    .divisionsPixels = 13,
    .divisionsPage = QStringLiteral("pagDivisionsEng"),
    .fairgroundPage = QStringLiteral("pagFairgroundEng"),
};

// Place of a key in the left column: column(144) is x 18, y 144, 121 wide and 32 high. The
// document keys start 40 apart, which leaves 8 between them.
QRect column(int top, int height = 32) { return QRect(18, top, 121, height); }

} // namespace

TfmVorsalind::TfmVorsalind(shell::Lang lang, const VorsalindTexts &texts, QWidget *parent)
    : TfmAllView(lang, parent), m_texts(texts)
{
    setCaption(texts.caption, QRect(336, 32, 345, 33));
    backgroundPath = texts.files.background;
    firstDocument = texts.files.home;
    createDocumentView(content::kDocumentView);

    btHistory = key(documentButton(texts.history, column(104)), "btHistory", [this] { btHistoryClick(); });
    // Left without a name or a handler here; until a language class calls key() on it, a click
    // does nothing. The same holds for Layout and Video.
    btDivisionsEng = documentButton(texts.divisions, column(144), texts.divisionsPixels);
    btLayoutEng = documentButton(texts.layout, column(184));
    btPartners = key(documentButton(texts.partners, column(224)), "btPartners", [this] { btPartnersClick(); });
    btTop = key(documentButton(texts.top, column(264)), "btTop", [this] { btTopClick(); });
    btVideoEng = actionButton(texts.video, column(374));
    btPrint = key(actionButton(texts.print, column(408)), "btPrint", [this] { btPrintClick(); });
    btBack = key(backButton(texts.back, column(452)), "btBack", [this] { btBackClick(); });
}

void TfmVorsalind::btHistoryClick() { LoadDocument(m_texts.files.history); }
void TfmVorsalind::btPartnersClick() { LoadDocument(m_texts.files.partners); }
// Top loads the home document again instead of scrolling, so it also leads back from History or
// Partners.
void TfmVorsalind::btTopClick() { LoadDocument(m_texts.files.home); }
void TfmVorsalind::btPrintClick() { PrintDocument(QStringLiteral("About Vorsalind")); }
void TfmVorsalind::jumpToDivisions() { jumpTo(m_texts.divisionsPage); }
void TfmVorsalind::jumpToLayout() { jumpTo(m_texts.fairgroundPage); }

// Does nothing, and reports nothing, when the video is marked as not available. Otherwise the
// order matters: the state and the music are touched only after the player has started, since the
// throw leaves the function before them.
void TfmVorsalind::startVideo()
{
    shell::AppState &state = shell::appState();
    if (!state.AviVideoAvailable)
        return;
    // The player runs in the disc's folder, whatever folder a Save has left this program in:
    // it is found there, and it looks for its clip on the disc's own volume. Not waited for.
    // A player that cannot be started leaves the music as it was.
    const QString player = QStringLiteral("Reelvue");
    // AppDir never ends in a separator, and a drive's root ("D:") names no folder without one.
    const QString discFolder = state.AppDir + QLatin1Char('/');
    if (!platform::desktopShell().startProgram(player, {QStringLiteral("Intro.avi")}, discFolder))
        throw platform::Failure::cannotStart(player);
    // Set even when the music is paused. Only the stop depends on MusicPaused, so music that is
    // already paused is left alone.
    state.VideoPlaying = true;
    if (!state.MusicPaused)
        shell::stopMusicForVideo();
}

TfmVorsalindRus::TfmVorsalindRus(QWidget *parent) : TfmVorsalind(shell::Lang::Rus, kRus, parent)
{
    // The jumps and the Video key carry the language in their handlers' names.
    key(btDivisionsEng, "btDivisionsEng", [this] { btDivisionsRusClick(); });
    // The object names end in Eng on the Russian page too; only the handlers differ.
    key(btLayoutEng, "btLayoutEng", [this] { btLayoutRusClick(); });
    key(btVideoEng, "btVideoEng", [this] { btVideoRusClick(); });
}

TfmVorsalindEng::TfmVorsalindEng(QWidget *parent) : TfmVorsalind(shell::Lang::Eng, kEng, parent)
{
    key(btDivisionsEng, "btDivisionsEng", [this] { btDivisionsEngClick(); });
    key(btLayoutEng, "btLayoutEng", [this] { btLayoutEngClick(); });
    key(btVideoEng, "btVideoEng", [this] { btVideoEngClick(); });
}

} // namespace pages

/*
 * Gives the content pages their common behaviour: background, caption, keys, and a document view
 * that can be loaded, printed and saved. A derived page sets its fields and creates its widgets,
 * then FormShow loads the background and the first document. Bytes from the disc pass through the
 * RTF reader into a new document that replaces the one in view, and printing and saving start from
 * there. Loading, printing and saving do nothing until createDocumentView has set re. Links and
 * mail addresses meet in OpenWithShell, where kiosk mode decides what happens; the printer and the
 * last save folder are shared by the pages.
 */
#include "pages/allview.h"

#include "content/pagefiles.h"
#include "platform/base/fonts.h"
#include "platform/services/desktopshell.h"
#include "platform/widgets/addresscard.h"
#include "platform/services/dialogs.h"
#include "platform/widgets/documentview.h"
#include "platform/widgets/keyboard.h"
#include "platform/base/failure.h"
#include "platform/base/ownmessages.h"
#include "platform/services/guard.h"
#include "platform/services/printerchoice.h"
#include "platform/base/trace.h"
#include "platform/widgets/pagebuttons.h"
#include "platform/widgets/picturebox.h"
#include "rtf/rtf.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QEvent>
#include <QFontMetrics>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextDocument>

#include <memory>

namespace pages {

namespace {

// Lays a copy of doc out over the printer's printable area and prints it sheet by sheet.
void printWhole(const QTextDocument &doc, QPrinter &printer)
{
    // A clone is used because the new paint device, margin and page size would otherwise lay out
    // the document on the screen again.
    std::unique_ptr<QTextDocument> copy(doc.clone());
    rtf::keepPicturesSharp(copy.get()); // metafiles drawn again at the printer's dots
    copy->documentLayout()->setPaintDevice(&printer);
    copy->setDocumentMargin(0);
    // Measured in device pixels, the unit the layout uses once the printer is its paint device.
    const QSizeF page = printer.pageRect(QPrinter::DevicePixel).size();
    copy->setPageSize(page);
    // At least one sheet, even if the layout reports no pages.
    const int sheets = qMax(1, copy->pageCount());

    QPainter painter;
    if (!painter.begin(&printer))
        throw platform::Failure(platform::ownMessages().printerNotPrinting);
    for (int i = 0; i < sheets; ++i) {
        if (i > 0)
            printer.newPage();
        // Sheet i is the strip of the document that starts at i page heights. With pages 7000 dots
        // high, sheet 2 covers 14000 to 21000, and shifting the painter up by 14000 puts the
        // strip's top at the top of the paper. The clip is set after the shift, so it is in
        // document coordinates too.
        const QRectF slice(0, i * page.height(), page.width(), page.height());
        painter.save();
        painter.translate(0, -slice.top());
        painter.setClipRect(slice);
        QAbstractTextDocumentLayout::PaintContext context;
        // Tells the layout which part is wanted, so that it can pass over text outside the strip.
        context.clip = slice;
        copy->documentLayout()->draw(&painter, context);
        // Undoes the shift and the clip; without it the shifts of successive sheets would add up.
        painter.restore();
    }
    painter.end();
}

// The folder a page's first save dialog offers: the one saved into last in this run, else the
// visitor's documents folder, else the home folder. Never the disc's folder, where a save fails.
QString firstSaveFolder()
{
    // Set by SaveDocument of whichever page saved last, not only of this one.
    if (!shell::appState().SaveFolder.isEmpty())
        return shell::appState().SaveFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The reported folder may not exist, so it is offered only if it is really there.
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

// A caption drawn in a box lower than its letters shows only their top: the box grows to the
// height the text needs, about its middle when the text is centred, downwards otherwise.
void fitCaptionHeight(QLabel *label)
{
    if (label->text().isEmpty())
        return;
    int flags = int(label->alignment());
    if (label->wordWrap())
        flags |= Qt::TextWordWrap;
    const QRect inside = label->contentsRect();
    // The text is measured at the label's inner width with ample height, then the frame and both
    // margins are added. A 33 pixel label without frame or margin whose text needs 41 is 8 short:
    // centred, its top rises by 4 and its height becomes 41.
    const int needed =
        QFontMetrics(label->font()).boundingRect(QRect(0, 0, inside.width(), 10000), flags, label->text()).height()
        + label->height() - inside.height() + 2 * label->margin();
    const int missing = needed - label->height();
    if (missing <= 0)
        return;
    QRect box = label->geometry();
    // setTop leaves the bottom edge where it is and so changes the height; setHeight has to come
    // after it to give the final size.
    if (label->alignment() & Qt::AlignVCenter)
        box.setTop(box.top() - missing / 2);
    box.setHeight(needed);
    label->setGeometry(box);
}

} // namespace

// The printer is made on the first call and then kept, so settings chosen for one print are still
// there for the next, whichever page asks.
QPrinter &applicationPrinter()
{
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

TfmAllView::TfmAllView(shell::Lang lang, QWidget *parent)
    : platform::HostedForm(parent), m_lang(lang), m_viewFamily(QStringLiteral("MS Sans Serif")),
      m_viewCodec(lang == shell::Lang::Rus ? "windows-1251" : "windows-1250")
{
    setWindowFlags(Qt::Widget);
    setFont(platform::pixelFont(QStringLiteral("MS Sans Serif"), 11, QFont::Normal));
    resize(690, 499);

    // The layout stretches this picture over the whole page. It is created first so that the later
    // children, placed by hand outside the layout, lie above it.
    Image1 = new platform::PictureBox(this);
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Image1, 0, 0);

    lbCaption = new QLabel(this);
    lbCaption->setObjectName(QStringLiteral("lbCaption"));
    lbCaption->setAlignment(Qt::AlignCenter);
    lbCaption->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette pal = lbCaption->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 64, 128));
    lbCaption->setPalette(pal);
    setCaption(QString(), QRect(200, 32, 417, 33));
    // The focus mark in the yellow of the keys' glyphs.
    platform::setFocusMarkColour(this, QColor(255, 214, 64));

    // Only a default: the path is read in FormShow, so a derived constructor can still replace it.
    backgroundPath = content::sectionBackground(shell::contentLang(lang));
}

TfmAllView::~TfmAllView() = default;

// May be called before or after the document view exists: an existing view is renamed here, and a
// later one takes its name from the label in createDocumentView.
void TfmAllView::setCaption(const QString &text, const QRect &box, int pixelHeight)
{
    lbCaption->setFont(platform::pixelFont(QStringLiteral("Arial"), pixelHeight, QFont::Bold));
    lbCaption->setText(text);
    lbCaption->setGeometry(box);
    // The view is named after the page, for screen readers.
    if (re)
        re->setAccessibleName(text);
    lbCaption->raise();
}

bool TfmAllView::event(QEvent *event)
{
    // Qt sends Polish once, normally just before the first showing, when derived constructors have
    // added their labels and keys. A caption changed after that is not fitted again.
    if (event->type() == QEvent::Polish) {
        for (QLabel *label : findChildren<QLabel *>())
            fitCaptionHeight(label);
        // A stand's visitor saves nowhere: the Save keys are off.
        if (shell::appState().KioskMode)
            for (QPushButton *save : findChildren<QPushButton *>(QStringLiteral("btSave")))
                save->setEnabled(false);
    }
    return platform::HostedForm::event(event);
}

// Pages without a document of their own leave firstDocument empty and get the background alone.
void TfmAllView::FormShow()
{
    loadBackground(backgroundPath);
    if (!firstDocument.isEmpty())
        LoadDocument(firstDocument);
}

// Finds the first Back button that is enabled and not hidden within the page, or null. isVisibleTo
// asks about the page alone, so the answer does not depend on whether the page itself is showing.
QPushButton *TfmAllView::backKey() const
{
    const auto buttons = findChildren<platform::PageButton *>();
    for (platform::PageButton *b : buttons)
        if (b->kind() == platform::PageButton::Kind::Back && b->isVisibleTo(this) && b->isEnabled())
            return b;
    return nullptr;
}

void TfmAllView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Clicking the button, not calling btBackClick, makes Escape run whatever handler that
        // button was wired to. Without a usable Back button the key goes on to the base class.
        if (QPushButton *back = backKey()) {
            event->accept();
            back->click();
            return;
        }
    }
    platform::HostedForm::keyPressEvent(event);
}

void TfmAllView::loadBackground(const QString &path) { Image1->setPicture(shell::disc().picture(path)); }

void TfmAllView::LoadDocument(const QString &path)
{
    if (!re)
        return;
    // The new document is read and parsed in full before the view is touched. If either step
    // throws, the view keeps its old document and the unfinished one is freed.
    const QByteArray data = shell::disc().read(path);
    auto doc = std::make_unique<QTextDocument>();
    doc->setDefaultFont(viewDefaultFont());
    rtf::ReadOptions options;
    options.defaultCodec = m_viewCodec;
    rtf::read(data, doc.get(), options);
    // From release on, the document belongs to the view.
    re->replaceDocument(doc.release());
    platform::trace(QStringLiteral("document"), path);
}

// Passes this page's own language along with the page name.
void TfmAllView::jumpTo(const QString &pageName) { shell::setActivePage(m_lang, pageName); }

void TfmAllView::btBackClick() { jumpTo(backTarget); }

void TfmAllView::PrintDocument(const QString &title)
{
    if (!re)
        return;
    QPrinter &printer = applicationPrinter();
    // The printer is chosen before the dialog opens and kept only after it is confirmed, so
    // cancelling never reaches keepChosenPrinter.
    platform::choosePrinter(printer);
    if (!platform::dialogs().printerSetup(this, printer))
        return;
    platform::keepChosenPrinter(printer);
    // Must be set before printWhole begins painting, since that starts the print job.
    printer.setDocName(title);
    platform::trace(QStringLiteral("print"), title);
    printWhole(*re->document(), printer);
}

void TfmAllView::SaveDocument(const QString &filter, bool confirmOverwrite)
{
    // Checked here as well as by disabling the btSave keys, so a call from elsewhere writes
    // nothing in kiosk mode either.
    if (!re || shell::appState().KioskMode)
        return;
    platform::SaveRequest request;
    request.filter = filter;
    request.defaultSuffix = QStringLiteral("rtf");
    // After a first save the page offers its own last path again; until then only a folder is
    // suggested.
    request.initialPath = m_lastSavePath;
    if (m_lastSavePath.isEmpty())
        request.initialFolder = firstSaveFolder();
    request.confirmOverwrite = confirmOverwrite;
    QString chosen = platform::dialogs().saveFile(this, request);
    if (chosen.isEmpty())
        return;
    // Only a name without a suffix is completed: "notes" becomes "notes.rtf", while "notes.txt"
    // stays as typed.
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".rtf");
    // Remembered before the file is written, so the next dialog offers the same path even if this
    // save throws.
    m_lastSavePath = chosen;
    shell::appState().SaveFolder = QFileInfo(chosen).absolutePath();
    // The save dialog leaves the process in the folder of the chosen file; the content is
    // reached through AppDir, so only the player's start notices.
    QDir::setCurrent(QFileInfo(chosen).absolutePath());
    rtf::saveToFile(re->document(), chosen);
    platform::trace(QStringLiteral("save"), chosen);
}

void TfmAllView::OpenWithShell(const QString &text)
{
    platform::trace(QStringLiteral("open"), text);
    if (!shell::appState().KioskMode) {
        platform::desktopShell().open(text);
        return;
    }
    // A stand starts none of its machine's programs: the address goes with the visitor as a
    // code. What the desktop would not open is not shown either.
    const QString url = platform::urlForShellText(text);
    if (!url.isEmpty())
        platform::showAddressCard(this, url);
}

// The prefix makes the address a mail link, which then takes the same way as any other, kiosk mode
// included.
void TfmAllView::OpenMail(const QString &address) { OpenWithShell(QStringLiteral("MailTo:") + address); }

// Sender and mouse button make no difference. cancel is set only once OpenWithShell has returned.
void TfmAllView::reHyperLink(QObject *, Qt::MouseButton, const QString &url, bool &cancel)
{
    OpenWithShell(url);
    cancel = true;
}

// Call it once per page: a second call would point re at a new view and leave the first as a child
// of the page.
platform::DocumentView *TfmAllView::createDocumentView(const QRect &place)
{
    re = new platform::DocumentView(this);
    re->setObjectName(QStringLiteral("re"));
    re->setGeometry(place);
    re->setAccessibleName(lbCaption->text());
    re->setFont(viewDefaultFont());
    re->document()->setDefaultFont(viewDefaultFont());
    // cancel is a reference to the emitter's variable, so the answer gets back because the slot
    // runs directly during the emit.
    connect(re, &platform::DocumentView::linkEvent, this,
            [this](QObject *sender, Qt::MouseButton button, const QString &url, bool &cancel) {
                reHyperLink(sender, button, url, cancel);
            });
    return re;
}

QPushButton *TfmAllView::documentButton(const QString &caption, const QRect &place, int pixelHeight)
{
    auto *button = new platform::PageButton(platform::PageButton::Kind::Document, caption, this, pixelHeight);
    button->setGeometry(place);
    return button;
}

QPushButton *TfmAllView::actionButton(const QString &caption, const QRect &place)
{
    auto *button = new platform::PageButton(platform::PageButton::Kind::Action, caption, this);
    button->setGeometry(place);
    return button;
}

// The Back kind is what backKey looks for, so this button also answers Escape.
QPushButton *TfmAllView::backButton(const QString &caption, const QRect &place)
{
    auto *button = new platform::PageButton(platform::PageButton::Kind::Back, caption, this);
    button->setGeometry(place);
    return button;
}

// The page is the context object, so the connection ends when the page is destroyed.
void TfmAllView::wire(QPushButton *button, const std::function<void()> &handler)
{
    connect(button, &QPushButton::clicked, this, platform::guarded(this, handler));
}

// The name matters beyond lookup: a button called "btSave" is disabled in kiosk mode.
QPushButton *TfmAllView::key(QPushButton *button, const char *name, const std::function<void()> &handler)
{
    button->setObjectName(QLatin1String(name));
    wire(button, handler);
    return button;
}

QByteArray TfmAllView::defaultCodec() const { return m_viewCodec; }

// The font reaches an existing view at once, but the codec counts only for documents loaded
// afterwards. A page that needs another code page must call this before FormShow loads its first
// document.
void TfmAllView::setViewDefaults(const QString &family, const QByteArray &codec)
{
    m_viewFamily = family;
    m_viewCodec = codec;
    if (re) {
        re->setFont(viewDefaultFont());
        re->document()->setDefaultFont(viewDefaultFont());
    }
}

QFont TfmAllView::viewDefaultFont() const { return platform::DocumentView::defaultFont(m_viewFamily); }

} // namespace pages

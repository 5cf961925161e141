#include "platform/widgets/documentview.h"

#include "platform/services/desktopshell.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextCursor>
#include <QtMath>

namespace platform {

namespace {

// The addresses a visitor can follow: web and ftp addresses, bare "www." addresses, mail
// links, and mail addresses written as plain text ("E-mail: sales@firm.example").
const QRegularExpression &linkPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"((?:\b(?:https?|ftp)://|\bwww\.|\bmailto:)[^\s<>"]+)"
                       R"(|(?<mail>\b[A-Za-z0-9._%+\-]+@[A-Za-z0-9](?:[A-Za-z0-9\-]*[A-Za-z0-9])?)"
                       R"((?:\.[A-Za-z0-9](?:[A-Za-z0-9\-]*[A-Za-z0-9])?)+))"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// Sentence punctuation that follows an address is not part of it.
int trimmedLength(const QString &text)
{
    int n = text.size();
    while (n > 0 && QStringLiteral(".,;:!?)]}'").contains(text.at(n - 1)))
        --n;
    return n;
}

} // namespace

QFont DocumentView::defaultFont(const QString &family)
{
    QFont f(family);
    f.setPointSizeF(11.0 * 72.0 / 96.0);
    return f;
}

DocumentView::Fit DocumentView::measureFit(QTextDocument *doc, QSize viewSize)
{
    DocumentView view;
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.setFont(defaultFont());
    view.resize(viewSize);
    view.replaceDocument(doc);
    // Shown, the view lays the document out at its viewport's width and decides on its
    // vertical scroll bar, which takes its room from the document's.
    view.show();
    QCoreApplication::sendPostedEvents();
    doc->documentLayout()->documentSize();
    Fit fit;
    fit.room = view.viewport()->width();
    fit.needed = qCeil(qMax(doc->idealWidth(), doc->size().width()));
    return fit;
}

DocumentView::DocumentView(QWidget *parent) : QTextBrowser(parent)
{
    setReadOnly(true);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
    // Tab walks the links and then leaves for the page's next key, also where the visitor may
    // type.
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WordWrap);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    // The right button opens links like the left one, so it must not raise a menu.
    setContextMenuPolicy(Qt::NoContextMenu);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, QColor(213, 243, 255));
    pal.setColor(QPalette::Text, Qt::black);
    setPalette(pal);
}

namespace {

// A link the document marks itself to a file or another handler stays text: it is not
// followed, so it must not look or act like a link.
void unmarkUnopenable(QTextDocument *doc, const QTextBlock &block)
{
    QList<std::pair<int, int>> spans; // position and length; collected first, since changing
                                      // a format merges and splits the fragments
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        if (format.isAnchor() && urlForShellText(format.anchorHref()).isEmpty())
            spans.append({fragment.position(), fragment.length()});
    }
    QTextCharFormat plain;
    plain.setAnchor(false);
    plain.setAnchorHref(QString());
    for (const auto &[position, length] : spans) {
        QTextCursor cursor(doc);
        cursor.setPosition(position);
        cursor.setPosition(position + length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(plain);
    }
}

void markLinks(QTextDocument *doc)
{
    QTextCharFormat linkFormat;
    linkFormat.setAnchor(true);
    linkFormat.setFontUnderline(true);
    linkFormat.setForeground(QColor(0, 0, 255));
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        unmarkUnopenable(doc, block);
        const QString text = block.text();
        auto matches = linkPattern().globalMatch(text);
        while (matches.hasNext()) {
            const auto match = matches.next();
            const QString address = match.captured().left(trimmedLength(match.captured()));
            const int start = block.position() + int(match.capturedStart());
            QTextCursor cursor(doc);
            cursor.setPosition(start + 1);
            if (cursor.charFormat().isAnchor())
                continue; // the document marks this link itself
            cursor.setPosition(start);
            cursor.setPosition(start + int(address.size()), QTextCursor::KeepAnchor);
            const bool plainMail = match.capturedStart(QStringLiteral("mail")) >= 0;
            linkFormat.setAnchorHref(plainMail ? QStringLiteral("mailto:") + address : address);
            cursor.mergeCharFormat(linkFormat);
        }
    }
}

} // namespace

void DocumentView::detectLinks() { markLinks(document()); }

// The links are marked before the view lays the document out: marking a link in a shown
// document lays out everything before it at once, where the view would otherwise lay out
// only the first screenful before painting and the rest bit by bit afterwards.
void DocumentView::replaceDocument(QTextDocument *doc)
{
    markLinks(doc);
    // The view's own first document is freed by setDocument; one given earlier is ours.
    QPointer<QTextDocument> old = document();
    doc->setParent(this);
    setDocument(doc);
    if (old && old->parent() == this)
        delete old.data();
    moveCursor(QTextCursor::Start);
    verticalScrollBar()->setValue(0);
}

DocumentView::LinkSpan DocumentView::linkAt(const QPoint &viewportPos) const
{
    const QString url = anchorAt(viewportPos);
    if (url.isEmpty())
        return {};
    const QPointF docPos(viewportPos.x() + horizontalScrollBar()->value(),
                         viewportPos.y() + verticalScrollBar()->value());
    const int pos = document()->documentLayout()->hitTest(docPos, Qt::ExactHit);
    if (pos < 0)
        return {};
    const QTextBlock block = document()->findBlock(pos);
    // The run of fragments carrying this link around pos; its start tells two links of the
    // same text apart.
    int runStart = -1;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        const bool inLink = format.isAnchor() && format.anchorHref() == url;
        if (!inLink) {
            if (fragment.position() > pos)
                break;
            runStart = -1;
            continue;
        }
        if (runStart < 0)
            runStart = fragment.position();
        if (fragment.position() + fragment.length() > pos && fragment.position() <= pos)
            return {url, runStart};
    }
    return {};
}

void DocumentView::mousePressEvent(QMouseEvent *event)
{
    const bool linkButton = event->button() == Qt::LeftButton || event->button() == Qt::RightButton;
    const LinkSpan link = linkButton ? linkAt(event->position().toPoint()) : LinkSpan();
    if (link.isValid()) {
        m_pressedLink = link;
        m_pressedButton = event->button();
        event->accept();
        return;
    }
    m_pressedLink = {};
    m_pressedButton = Qt::NoButton;
    QTextBrowser::mousePressEvent(event);
}

void DocumentView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressedButton == Qt::NoButton || event->button() != m_pressedButton) {
        QTextBrowser::mouseReleaseEvent(event);
        return;
    }
    const LinkSpan pressed = m_pressedLink;
    m_pressedLink = {};
    m_pressedButton = Qt::NoButton;
    event->accept();
    const LinkSpan released = linkAt(event->position().toPoint());
    if (!released.isValid() || !(released == pressed))
        return;
    bool cancel = false;
    emit linkEvent(this, event->button(), released.url, cancel);
    if (!cancel)
        desktopShell().open(released.url);
}

void DocumentView::keyPressEvent(QKeyEvent *event)
{
    // Return belongs to the page, not to the view.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    QTextBrowser::keyPressEvent(event);
}

} // namespace platform

#include "platform/widgets/documentview.h"

#include "platform/services/desktopshell.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

namespace platform {

namespace {

// Addresses with a scheme ("http://", "ftp://", ...), bare "www." addresses and mail links.
const QRegularExpression &linkPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"((?:\b[A-Za-z][A-Za-z0-9+.\-]*://|\bwww\.|\bmailto:)[^\s<>"]+)"),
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

DocumentView::DocumentView(QWidget *parent) : QTextBrowser(parent)
{
    setReadOnly(true);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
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

void markLinks(QTextDocument *doc)
{
    QTextCharFormat linkFormat;
    linkFormat.setAnchor(true);
    linkFormat.setFontUnderline(true);
    linkFormat.setForeground(QColor(0, 0, 255));
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        auto matches = linkPattern().globalMatch(text);
        while (matches.hasNext()) {
            const auto match = matches.next();
            const QString address = match.captured().left(trimmedLength(match.captured()));
            const int start = block.position() + int(match.capturedStart());
            QTextCursor cursor(doc);
            cursor.setPosition(start + 1);
            if (cursor.charFormat().isAnchor())
                continue;  // the document marks this link itself
            cursor.setPosition(start);
            cursor.setPosition(start + int(address.size()), QTextCursor::KeepAnchor);
            linkFormat.setAnchorHref(address);
            cursor.mergeCharFormat(linkFormat);
        }
    }
}

} // namespace

void DocumentView::detectLinks()
{
    markLinks(document());
}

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

/*
 * A plain text edit that keeps typed and pasted line breaks out through its two overrides;
 * setText() puts its text in unfiltered.
 */
#include "platform/widgets/wordsfield.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QTextCursor>

namespace platform {

WordsField::WordsField(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(2);
    setUndoRedoEnabled(false);
}

void WordsField::setText(const QString &text)
{
    setPlainText(text);
    moveCursor(QTextCursor::End);
}

void WordsField::keyPressEvent(QKeyEvent *event)
{
    // One line of words: Return and Enter are not the field's, and go to the page.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // An ignored key event goes on to the parent widget; the base class would start a new
        // paragraph instead.
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void WordsField::insertFromMimeData(const QMimeData *source)
{
    // A whole run becomes one space, so "a\r\n\tb" goes in as "a b". Content without text inserts
    // nothing.
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n\\t\\x{2028}\\x{2029}]+"));
    if (source->hasText())
        insertPlainText(source->text().replace(breaks, QStringLiteral(" ")));
}

} // namespace platform

#pragma once
// A field for a few words that shows all of them: the text wraps at word boundaries over the
// lines the field has and never takes a line break of its own (Return does nothing, a pasted
// line break becomes a space), Tab leaves it for the next control. Longer text scrolls line
// by line with the cursor.
#include <QPlainTextEdit>

namespace platform {

class WordsField : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit WordsField(QWidget *parent = nullptr);

    QString text() const { return toPlainText(); }
    // Replaces the text and puts the cursor after it; textChanged() follows, as for typing.
    void setText(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
};

} // namespace platform

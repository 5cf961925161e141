#pragma once
// The rich-text document view: a QTextBrowser that detects web and mail addresses as links
// and raises a link event (sender, button, URL, cancel) when a mouse button is pressed and
// released on the same link. Loading and saving RTF go through src/rtf on document().
#include <QTextBrowser>

namespace platform {

class DocumentView : public QTextBrowser {
    Q_OBJECT
public:
    explicit DocumentView(QWidget *parent = nullptr);
    // Marks web addresses (with a scheme or beginning "www.") and "mailto:" links in the
    // current document as links; run after the content changed.
    void detectLinks();
signals:
    // Raised once per click on a link, left or right button. A handler sets cancel to true so
    // that the view takes no action of its own.
    void linkEvent(QObject *sender, Qt::MouseButton button, const QString &url, bool &cancel);
};

} // namespace platform

#pragma once
// The rich-text document view: a QTextBrowser that detects web and mail addresses as links
// and raises a link event (sender, button, URL, cancel) when a mouse button is pressed and
// released on the same link. Loading and saving RTF go through src/rtf on document().
#include <QTextBrowser>

namespace platform {

class DocumentView : public QTextBrowser {
    Q_OBJECT
public:
    // The widest document view of the pages (the catalogue's), its frame included.
    static constexpr int kWidestWidth = 532;
    // The font a page's view shows text in that names none: family at 11 pixels on a 96 dpi
    // screen, given in points so that a printed page gets the same size of letters.
    static QFont defaultFont(const QString &family = QStringLiteral("MS Sans Serif"));

    explicit DocumentView(QWidget *parent = nullptr);
    // Marks web addresses (with a scheme or beginning "www.") and "mailto:" links in the
    // current document as links; run after the content changed.
    void detectLinks();
    // Shows doc in place of the current document, from its beginning, with its links marked.
    // The view takes doc over and frees the document it showed before.
    void replaceDocument(QTextDocument *doc);
    // The link under a point of the viewport: its text and where its run of text begins.
    struct LinkSpan {
        QString url;
        int start = -1;
        bool isValid() const { return start >= 0; }
        bool operator==(const LinkSpan &o) const { return start == o.start && url == o.url; }
    };
    LinkSpan linkAt(const QPoint &viewportPos) const;

    // How wide a document's content is against the room a view gives it, measured on a view
    // of the page's size showing the document, with the vertical scroll bar it shows for it.
    // The views have no horizontal scroll bar: content wider than the room is cut off.
    struct Fit {
        int needed = 0; // pixels the widest line, table or picture takes, margins included
        int room = 0;   // pixels the view's viewport has
    };
    // The view made for the measure takes doc over.
    static Fit measureFit(QTextDocument *doc, QSize viewSize);

signals:
    // Raised once per click on a link, left or right button. A handler sets cancel to true so
    // that the view takes no action of its own.
    void linkEvent(QObject *sender, Qt::MouseButton button, const QString &url, bool &cancel);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    LinkSpan m_pressedLink;
    Qt::MouseButton m_pressedButton = Qt::NoButton;
};

} // namespace platform

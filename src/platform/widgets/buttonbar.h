#pragma once
// The button bar: a column of pages, each with a header and a group of keys. The headers of the
// pages before the active one stand at the top, the active page's keys below its header, and
// the headers of the later pages at the bottom; a click on a header opens its page. A header
// under the mouse fades towards a lighter colour and back.
#include <QColor>
#include <QFont>
#include <QList>
#include <QWidget>

class QAbstractButton;

namespace platform {

class ButtonBar : public QWidget {
    Q_OBJECT
public:
    explicit ButtonBar(QWidget *parent = nullptr);

    // A new page with this header; its keys are made children of the returned widget and
    // placed on it in its own coordinates.
    QWidget *addPage(const QString &header);
    int pageCount() const { return int(m_pages.size()); }
    QWidget *page(int index) const;
    QAbstractButton *header(int index) const;

    int activePage() const { return m_active; }
    void setActivePage(int index);

    void setBarColor(const QColor &color);
    void setHeaderHeight(int pixels);
    int headerHeight() const { return m_headerHeight; }
    void setHeaderColor(const QColor &color);
    QColor headerColor() const { return m_headerColor; }
    void setHeaderTextColor(const QColor &color);
    void setHeaderFont(const QFont &font);

signals:
    void activePageChanged(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Page {
        QAbstractButton *header;
        QWidget *keys;
    };
    void layoutPages();
    void styleHeaders();

    QList<Page> m_pages;
    int m_active = -1;
    int m_headerHeight = 19;
    QColor m_headerColor{0x82, 0xC9, 0xFD};
    QColor m_headerTextColor{Qt::darkBlue};
    QFont m_headerFont;
};

} // namespace platform

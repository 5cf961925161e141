#pragma once
// The menus' animated page frame: named pages shown one at a time, changed with a dissolve.
// A form page hosts one form, created from its registered class ("T" + form name) the first
// time the page is shown and never destroyed. Changing the page runs, in this order:
//   old form: FormDeactivate, hide, FormHide, FormClose
//   new page made current; new form: show, FormShow (guarded)
//   the dissolve from the old page's picture to the new one's
//   new form: FormActivate, keyboard focus
// Asking for the active page does nothing. setActivePage returns once all of it is done.
#include <QElapsedTimer>
#include <QImage>
#include <QString>
#include <QVector>
#include <QWidget>

class QStackedWidget;

namespace platform {

class PageFrame : public QWidget {
    Q_OBJECT
public:
    explicit PageFrame(QWidget *parent = nullptr);

    // A page the owner fills itself (the menu page); the first page added is active.
    QWidget *addPage(const QString &name);
    // A page hosting the form registered as "T" + formName.
    void addFormPage(const QString &name, const QString &formName);

    QString activePage() const;
    void setActivePage(const QString &name);
    QWidget *page(const QString &name) const;
    // The page's form; nullptr before its first showing or when its class is not registered.
    QWidget *form(const QString &pageName) const;
    // The form classes that the form pages will create ("TfmCatalogueEng", ...).
    QStringList formClasses() const;

    void setTransitionMs(int ms) { m_transitionMs = ms; }
    int transitionMs() const { return m_transitionMs; }

    // The last dissolve: frames drawn and the time it took (measured, for the benchmark).
    struct DissolveStats {
        int frames = 0;
        qint64 elapsedMs = 0;
    };
    DissolveStats lastDissolve() const { return m_lastDissolve; }

signals:
    void activePageChanged(const QString &name);

private:
    struct Page {
        QString name;
        QString formName; // empty: the owner's own page
        QWidget *widget = nullptr;
        QWidget *form = nullptr;
        bool formTried = false;
    };
    class Dissolve;

    Page *find(const QString &name);
    const Page *find(const QString &name) const;
    void change(Page *next);
    void leave(Page *page);
    void enter(Page *page);
    void ensureForm(Page *page);
    void dissolve(const QImage &from, const QImage &to);

    QStackedWidget *m_stack = nullptr;
    Dissolve *m_overlay = nullptr;
    QVector<Page> m_pages;
    int m_active = -1;
    int m_transitionMs = 250;
    bool m_changing = false;
    QString m_queued;
    DissolveStats m_lastDissolve;
};

} // namespace platform

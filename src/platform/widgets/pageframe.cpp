#include "platform/widgets/pageframe.h"

#include "platform/widgets/formregistry.h"
#include "platform/services/guard.h"
#include "platform/base/trace.h"
#include "platform/widgets/hostedform.h"

#include <QEventLoop>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace platform {

namespace {
constexpr int kEdge = 1;
constexpr int kFrameIntervalMs = 10;

HostedForm *hosted(QWidget *form) { return qobject_cast<HostedForm *>(form); }
} // namespace

// Lies over the pages while they dissolve and draws the blend of the two pictures.
class PageFrame::Dissolve : public QWidget {
public:
    using QWidget::QWidget;
    void begin(const QImage &from, const QImage &to)
    {
        m_from = from;
        m_to = to;
        m_progress = 0;
        setAttribute(Qt::WA_OpaquePaintEvent);
        show();
        raise();
    }
    void setProgress(qreal progress)
    {
        m_progress = progress;
        repaint();
    }
    void end()
    {
        hide();
        m_from = m_to = QImage();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.drawImage(0, 0, m_from);
        p.setOpacity(m_progress);
        p.drawImage(0, 0, m_to);
    }

private:
    QImage m_from, m_to;
    qreal m_progress = 0;
};

PageFrame::PageFrame(QWidget *parent) : QWidget(parent), m_stack(new QStackedWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kEdge, kEdge, kEdge, kEdge);
    layout->addWidget(m_stack);
    m_overlay = new Dissolve(m_stack);
    m_overlay->hide();
}

QWidget *PageFrame::addPage(const QString &name)
{
    auto *widget = new QWidget;
    widget->setObjectName(name);
    m_pages.append(Page{name, QString(), widget});
    m_stack->addWidget(widget);
    if (m_active < 0)
        m_active = 0;
    return widget;
}

// Where the keyboard starts on a page: its first control that Tab stops at, or the page itself
// when it has none, so that a screen reader is not told of a nameless page taking the focus.
static QWidget *firstKeyOf(QWidget *form)
{
    for (QWidget *w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain()) {
        if (form->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            return w;
    }
    return form;
}

void PageFrame::addFormPage(const QString &name, const QString &formName)
{
    auto *scroller = new QScrollArea;
    scroller->setObjectName(name);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    // The frame around a form is no control of its own: Tab and the arrows pass it by, and
    // screen readers meet no nameless stop around the page.
    scroller->setFocusPolicy(Qt::NoFocus);
    m_pages.append(Page{name, formName, scroller});
    m_stack->addWidget(scroller);
    if (m_active < 0)
        m_active = 0;
}

PageFrame::Page *PageFrame::find(const QString &name)
{
    for (Page &p : m_pages)
        if (p.name == name)
            return &p;
    return nullptr;
}

const PageFrame::Page *PageFrame::find(const QString &name) const { return const_cast<PageFrame *>(this)->find(name); }

QString PageFrame::activePage() const { return m_active < 0 ? QString() : m_pages.at(m_active).name; }

QWidget *PageFrame::page(const QString &name) const
{
    const Page *p = find(name);
    return p ? p->widget : nullptr;
}

QWidget *PageFrame::form(const QString &pageName) const
{
    const Page *p = find(pageName);
    return p ? p->form : nullptr;
}

QStringList PageFrame::formClasses() const
{
    QStringList classes;
    for (const Page &p : m_pages)
        if (!p.formName.isEmpty())
            classes << QLatin1Char('T') + p.formName;
    return classes;
}

void PageFrame::setActivePage(const QString &name)
{
    Page *next = find(name);
    if (!next)
        return;
    if (m_changing) {
        // A handler run by the change itself asked for another page: that comes next.
        m_queued = name;
        return;
    }
    if (next == &m_pages[m_active])
        return;
    m_changing = true;
    change(next);
    while (!m_queued.isEmpty()) {
        Page *queued = find(m_queued);
        m_queued.clear();
        if (queued != &m_pages[m_active])
            change(queued);
    }
    m_changing = false;
}

void PageFrame::change(Page *next)
{
    const bool animate = isVisible() && m_transitionMs > 0;
    const QImage from = animate ? m_stack->grab().toImage() : QImage();
    leave(&m_pages[m_active]);
    ensureForm(next);
    m_active = int(next - m_pages.data());
    m_stack->setCurrentWidget(next->widget);
    if (next->form)
        next->form->show();
    if (HostedForm *f = hosted(next->form))
        runGuarded(f, [f] { f->FormShow(); });
    if (animate)
        dissolve(from, m_stack->grab().toImage());
    if (HostedForm *f = hosted(next->form))
        runGuarded(f, [f] { f->FormActivate(); });
    if (next->form)
        firstKeyOf(next->form)->setFocus(Qt::OtherFocusReason);
    trace(QStringLiteral("page"), next->name);
    emit activePageChanged(next->name);
}

void PageFrame::leave(Page *page)
{
    QWidget *form = page->form;
    if (!form)
        return;
    HostedForm *f = hosted(form);
    if (f)
        runGuarded(f, [f] { f->FormDeactivate(); });
    form->hide();
    if (f) {
        runGuarded(f, [f] { f->FormHide(); });
        runGuarded(f, [f] { f->FormClose(); });
    }
}

void PageFrame::ensureForm(Page *page)
{
    if (page->formName.isEmpty() || page->formTried)
        return;
    page->formTried = true;
    auto *scroller = static_cast<QScrollArea *>(page->widget);
    // A class nobody registered leaves the page empty.
    QWidget *form = createForm(QLatin1Char('T') + page->formName, scroller);
    if (!form)
        return;
    form->setObjectName(page->formName);
    form->setWindowFlags(Qt::Widget); // hosted: no border, no caption buttons
    form->hide();
    scroller->setWidget(form);
    page->form = form;
}

void PageFrame::dissolve(const QImage &from, const QImage &to)
{
    // Drawn on the user-interface thread, which waits for the dissolve; timers go on firing,
    // input waits until the new page is in place.
    m_overlay->setGeometry(m_stack->rect());
    m_overlay->begin(from, to);
    QElapsedTimer clock;
    clock.start();
    int frames = 0;
    QEventLoop loop;
    QTimer pace;
    pace.setTimerType(Qt::PreciseTimer);
    pace.setInterval(kFrameIntervalMs);
    QObject::connect(&pace, &QTimer::timeout, &loop, [&] {
        const qint64 t = clock.elapsed();
        m_overlay->setProgress(qMin<qreal>(1.0, qreal(t) / m_transitionMs));
        ++frames;
        if (t >= m_transitionMs)
            loop.quit();
    });
    pace.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    m_overlay->end();
    m_lastDissolve = {frames, clock.elapsed()};
}

} // namespace platform

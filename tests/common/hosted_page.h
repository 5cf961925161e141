#pragma once
// A section page hosted on its own as a menu's page frame hosts it, the menus' page switchers
// a test puts in place of the menus, and the visitor's mouse on its boxes. The test registers
// the page classes first.
#include "services_scope.h"
#include "platform/services/guard.h"
#include "platform/widgets/formregistry.h"
#include "platform/widgets/typeaheadbox.h"
#include "shell/appstate.h"

#include <QAbstractItemView>
#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>
#include <utility>

namespace testing {

// One page at a time of the classes stem + "Rus" and stem + "Eng" (e.g. "TfmCatalogue").
template <class Page> class HostedPage {
public:
    explicit HostedPage(QString stem) : m_stem(std::move(stem)) {}

    // The page of lang in place of the one held, shown, with its FormShow run; null when its
    // class is not registered.
    Page *open(shell::Lang lang)
    {
        const QString cls = m_stem + (lang == shell::Lang::Rus ? QStringLiteral("Rus") : QStringLiteral("Eng"));
        m_page.reset(qobject_cast<Page *>(platform::createForm(cls, nullptr)));
        if (!m_page)
            return nullptr;
        m_page->show();
        reshow();
        return m_page.get();
    }
    // The menu's frame shows the page again: FormShow inside its guard.
    void reshow()
    {
        platform::runGuarded(m_page.get(), [this] { m_page->FormShow(); });
    }

    Page *get() const { return m_page.get(); }
    Page *operator->() const { return m_page.get(); }
    void reset() { m_page.reset(); }

private:
    QString m_stem;
    std::unique_ptr<Page> m_page;
};

// The page switcher of lang's menu, for as long as scope lives: a page's jump to another page
// (a Back key, a link between pages) goes to switcher.
inline void installPageSwitcher(ServicesScope &scope, shell::Lang lang, std::function<void(const QString &)> switcher)
{
    scope.replace(
        [lang](std::function<void(const QString &)> s) { return shell::installPageSwitcher(lang, std::move(s)); },
        std::move(switcher));
}

// Both menus' page switchers, for as long as scope lives, write the pages asked for into jumps.
inline void recordPageSwitches(ServicesScope &scope, QStringList *jumps)
{
    for (shell::Lang lang : {shell::Lang::Rus, shell::Lang::Eng})
        installPageSwitcher(scope, lang, [jumps](const QString &page) { *jumps << page; });
}

// Picks an entry of a box from its drop-down list with the mouse, as a visitor does.
inline void pick(platform::TypeAheadBox *box, int index)
{
    box->showPopup();
    QAbstractItemView *list = box->view();
    QTRY_VERIFY(list->isVisible());
    const QModelIndex item = list->model()->index(index, 0);
    list->scrollTo(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(box->chosen(), index);
}

} // namespace testing

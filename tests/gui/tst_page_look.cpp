// How every section page of both languages looks before any content is read: each caption's
// box holds its whole text.
#include "catalogue/registration.h"
#include "fairground/registration.h"
#include "pages/registration.h"
#include "programme/registration.h"
#include "platform/widgets/formregistry.h"
#include "shell/appstate.h"
#include "tst_catalogue_doubles.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const char *const kPageClasses[] = {
    "TfmVorsalindRus", "TfmVorsalindEng", "TfmDivisionsRus", "TfmDivisionsEng", "TfmInfoRus",
    "TfmInfoEng",      "TfmMorvRus",      "TfmMorviEng",     "TfmExhibitionsRus", "TfmExhibitionsEng",
    "TfmCatalogueRus", "TfmCatalogueEng", "TfmPresentRus",   "TfmPresentEng",   "TfmLayoutRus",
    "TfmLayoutEng",
};

std::unique_ptr<QWidget> showForm(const char *cls)
{
    std::unique_ptr<QWidget> form(platform::createForm(QLatin1String(cls), nullptr));
    if (form) {
        form->show();
        form->ensurePolished();
    }
    return form;
}

} // namespace

class TestPageLook : public QObject {
    Q_OBJECT
    catalogue_test::ScriptedDialogs m_dialogs;
    QTemporaryDir m_disc;

private slots:
    void initTestCase()
    {
        pages::registerPages();
        catalogue::registerPages();
        programme::registerPages();
        fairground::registerPages();
        platform::setDialogs(&m_dialogs);
        shell::appState().AppDir = m_disc.path();
    }
    void cleanupTestCase() { platform::setDialogs(nullptr); }

    void captionsHoldTheirText_data()
    {
        QTest::addColumn<QString>("cls");
        for (const char *cls : kPageClasses)
            QTest::newRow(cls) << QString::fromLatin1(cls);
    }

    // Every caption of the page shows its letters whole: its box is at least as high as its
    // lines of text in its font.
    void captionsHoldTheirText()
    {
        QFETCH(QString, cls);
        const auto form = showForm(qPrintable(cls));
        QVERIFY(form);
        int captions = 0;
        for (const QLabel *label : form->findChildren<QLabel *>()) {
            if (label->text().isEmpty() || !label->isVisibleTo(form.get()))
                continue;
            ++captions;
            const QFontMetrics fm(label->font());
            const int lines = label->wordWrap()
                                  ? fm.boundingRect(QRect(0, 0, label->contentsRect().width(), 10000), Qt::TextWordWrap, label->text()).height() / fm.lineSpacing()
                                  : int(label->text().count(QLatin1Char('\n'))) + 1;
            const int needed = fm.height() + (lines - 1) * fm.lineSpacing();
            QVERIFY2(label->contentsRect().height() >= needed,
                     qPrintable(QStringLiteral("%1 \"%2\": %3 px for %4 px of text")
                                    .arg(label->objectName(), label->text())
                                    .arg(label->contentsRect().height())
                                    .arg(needed)));
        }
        QVERIFY(captions > 0 || cls.startsWith(QLatin1String("TfmInfo")) || cls.startsWith(QLatin1String("TfmLayout")));
    }
};

QTEST_MAIN(TestPageLook)
#include "tst_page_look.moc"

// How every section page of both languages looks before any content is read: each caption's
// box holds its whole text, and each page's hints keep that page's look whichever page was
// shown before.
#include "catalogue/registration.h"
#include "fairground/registration.h"
#include "pages/registration.h"
#include "programme/registration.h"
#include "platform/services/guard.h"
#include "platform/widgets/formregistry.h"
#include "platform/widgets/hostedform.h"
#include "platform/widgets/shapedhint.h"
#include "shell/appstate.h"
#include "../common/scripted_dialogs.h"
#include "../common/services_scope.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// The names createForm() is asked for, in Russian and English pairs. captionsHoldTheirText() gets
// one row per name, so a page left out of this list is not measured.
const char *const kPageClasses[] = {
    "TfmVorsalindRus",   "TfmVorsalindEng",   "TfmDivisionsRus", "TfmDivisionsEng",
    "TfmInfoRus",        "TfmInfoEng",        "TfmMorvRus",      "TfmMorviEng",
    "TfmExhibitionsRus", "TfmExhibitionsEng", "TfmCatalogueRus", "TfmCatalogueEng",
    "TfmPresentRus",     "TfmPresentEng",     "TfmLayoutRus",    "TfmLayoutEng",
};

// Gives null when createForm() makes no form, so callers check the result before using it. The
// form has no parent and belongs to the returned pointer. Polishing applies the style's fonts
// before anything is measured. FormShow() is not called here; a test that needs it does so itself.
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
    testing::ScriptedDialogs m_dialogs;
    // Declared after m_dialogs and so destroyed before it: the scope holds a pointer to those
    // dialogs.
    testing::ServicesScope m_services;
    // Stays empty: no picture or document is written here, so what is measured does not depend on
    // content.
    QTemporaryDir m_disc;

private slots:
    void initTestCase()
    {
        // The forms must be registered before createForm() can find them by class name.
        pages::registerPages();
        catalogue::registerPages();
        programme::registerPages();
        fairground::registerPages();
        m_services.useDialogs(&m_dialogs);
        shell::appState().AppDir = m_disc.path();
    }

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
            // Visibility is asked relative to the form, so a label the page itself hides is
            // skipped along with the empty ones.
            if (label->text().isEmpty() || !label->isVisibleTo(form.get()))
                continue;
            ++captions;
            const QFontMetrics fm(label->font());
            // Wrapped text is laid out in the label's real width, with 10000 px of height so that
            // height sets no limit, and the result is divided into lines. Unwrapped text has one
            // line more than its line breaks: "A\nB" has one break and two lines.
            const int lines = label->wordWrap() ? fm.boundingRect(QRect(0, 0, label->contentsRect().width(), 10000),
                                                                  Qt::TextWordWrap, label->text())
                                                          .height()
                                                      / fm.lineSpacing()
                                                : int(label->text().count(QLatin1Char('\n'))) + 1;
            // Leading counts between lines, not after the last. With a height of 15 and a line
            // spacing of 18, two lines need 15 + 18 = 33 px.
            const int needed = fm.height() + (lines - 1) * fm.lineSpacing();
            QVERIFY2(label->contentsRect().height() >= needed,
                     qPrintable(QStringLiteral("%1 \"%2\": %3 px for %4 px of text")
                                    .arg(label->objectName(), label->text())
                                    .arg(label->contentsRect().height())
                                    .arg(needed)));
        }
        // At least one label must have been measured, or the loop would pass without checking
        // anything. The information and plan pages are let off, as they may show no caption.
        QVERIFY(captions > 0 || cls.startsWith(QLatin1String("TfmInfo")) || cls.startsWith(QLatin1String("TfmLayout")));
    }

    void hintsKeepTheirPagesLook_data()
    {
        QTest::addColumn<QString>("present");
        QTest::addColumn<QString>("plan");
        QTest::newRow("rus") << "TfmPresentRus"
                             << "TfmLayoutRus";
        QTest::newRow("eng") << "TfmPresentEng"
                             << "TfmLayoutEng";
    }

    // The presentations keys' hints are MS Sans Serif 11 px; the plan's are raised. Showing
    // the plan page first changes neither the presentations page's hints nor the others'.
    void hintsKeepTheirPagesLook()
    {
        QFETCH(QString, present);
        QFETCH(QString, plan);
        platform::ShapedHint *hint = platform::ShapedHint::install();
        // Taken before either page exists, as the measure for a widget that belongs to neither.
        const platform::HintLook program = hint->look();
        const auto presentForm = showForm(qPrintable(present));
        const auto planForm = showForm(qPrintable(plan));
        QVERIFY(presentForm && planForm);
        // showForm() leaves FormShow() out, and the plan's regions are checked after it has run.
        platform::runGuarded(planForm.get(), [&] { static_cast<platform::HostedForm *>(planForm.get())->FormShow(); });
        m_dialogs.errors.clear(); // the plan's pictures are not on this disc

        auto *key = presentForm->findChild<QToolButton *>(QStringLiteral("abcPicBtn3"));
        QVERIFY(key);
        const platform::HintLook keyLook = hint->lookFor(key);
        QCOMPARE(keyLook.font.family(), QFont(QStringLiteral("MS Sans Serif")).family());
        QCOMPARE(keyLook.font.pixelSize(), 11);
        QVERIFY(!keyLook.raised);

        auto *region = planForm->findChild<QWidget *>(QStringLiteral("mr5"));
        QVERIFY(region);
        QVERIFY(!region->toolTip().isEmpty());
        const platform::HintLook regionLook = hint->lookFor(region);
        QVERIFY(regionLook.raised);
        QCOMPARE(regionLook.font.pixelSize(), 11);

        // A widget outside both pages must still get the program's own look while both pages are
        // open.
        QWidget elsewhere;
        QCOMPARE(hint->lookFor(&elsewhere).font, program.font);
        QVERIFY(!hint->lookFor(&elsewhere).raised);
    }
};

QTEST_MAIN(TestPageLook)
#include "tst_page_look.moc"

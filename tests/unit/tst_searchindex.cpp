// The word index on large and hostile discs: 100,000 firms in one country, a description of
// 15,000 bytes without a blank, a query pasted from a long text, and firm files that name
// firms beyond the firm list. Each is bounded generously, so that only a hang fails it.
#include "content/recordwriter.h"
#include "content/searchindex.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr qint64 kHangMs = 60000;

} // namespace

class TestSearchIndex : public QObject {
    Q_OBJECT

private slots:
    void hundredThousandFirms()
    {
        QTemporaryDir disc;
        catdata::CatalogueTable table;
        table.countries << "Everywhere";
        constexpr int kFirms = 100000;
        for (int i = 0; i < kFirms; ++i) {
            catdata::FirmRow row;
            row.name = QStringLiteral("Firm %1").arg(i);
            row.description = QStringLiteral("Maker number %1").arg(i * 7);
            row.countries << "Everywhere";
            table.firms << row;
        }
        // One description as long as a record allows, one word without a blank.
        table.firms[kFirms / 2].description = QString(14999, 'a') + "z";
        catdata::writeCatalogue(disc.path(), catdata::Set::Eng, table);

        QElapsedTimer timer;
        timer.start();
        const catdata::SearchIndex index =
            catdata::SearchIndex::build(catdata::RecordFiles(disc.path(), catdata::Set::Eng));
        QCOMPARE(index.firmCount(), kFirms);
        QCOMPARE(index.find(u"everywhere").size(), kFirms);
        // Firm 42857 is "Maker number 299999": found too, inside a word of its description.
        QCOMPARE(index.find(u"firm 99999"), QList<int>({99999, 42857}));
        // "7" begins the names 7, 70..79, ... and lies inside many numbers: all of them found,
        // the beginnings of names first.
        const QList<int> sevens = index.find(u"7");
        QCOMPARE(sevens.first(), 7);
        int holdingSeven = 0;
        for (int i = 0; i < kFirms; ++i)
            holdingSeven += QString::number(i).contains('7') || QString::number(i * 7).contains('7');
        QCOMPARE(sevens.size(), holdingSeven);
        QCOMPARE(index.find(u"aaaaaz"), QList<int>({kFirms / 2}));
        QCOMPARE(index.find(QString(15000, 'a')), QList<int>());

        // A long text pasted into the field: thousands of words, the last one found nowhere.
        QString pasted;
        for (int i = 0; i < 2000; ++i)
            pasted += QStringLiteral("maker %1 ").arg(i);
        QCOMPARE(index.find(pasted + "nowhere"), QList<int>());
        QCOMPARE(index.find(QString(30000, ' ')), QList<int>());
        QVERIFY2(timer.elapsed() < kHangMs, qPrintable(QString::number(timer.elapsed())));
    }

    void placeFilesNamingFirmsBeyondTheList()
    {
        // A country whose firm file names firm 7 of a list of two: the search finds the firms
        // the list shows and passes over the rest.
        QTemporaryDir disc;
        catdata::CatalogueTable table;
        table.countries << "Land";
        for (const char *name : {"One", "Two"}) {
            catdata::FirmRow row;
            row.name = QString::fromLatin1(name);
            row.countries << "Land";
            table.firms << row;
        }
        catdata::writeCatalogue(disc.path(), catdata::Set::Rus, table);
        QFile place(disc.filePath("Dat/0_c_r.dat"));
        QVERIFY(place.open(QIODevice::ReadWrite));
        QVERIFY(place.seek(274 + 254));
        place.write("7");
        place.close();
        const catdata::SearchIndex index =
            catdata::SearchIndex::build(catdata::RecordFiles(disc.path(), catdata::Set::Rus));
        QCOMPARE(index.find(u"land"), QList<int>({0}));
    }
};

QTEST_MAIN(TestSearchIndex)
#include "tst_searchindex.moc"

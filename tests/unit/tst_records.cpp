// The catalogue record files: decoding rules on byte fixtures written by the test, the data
// errors of damaged files, and the writer (refusals, and what it writes reads back).
#include "content/recordformat.h"
#include "content/records.h"
#include "content/recordwriter.h"
#include "platform/base/failure.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using catdata::RecordFiles;
using catdata::Set;

namespace {

// Pads on the right only. Text already as wide as the field or wider gets no padding and is not
// cut, so an overlong text would push every later field of the fixture out of place.
QByteArray field(const QByteArray &text, int width, char pad = '\0')
{
    return text + QByteArray(width - text.size(), pad);
}

// The fixed part is 254 + 254 + 20 + 10 = 538 bytes, and the description follows without padding.
// The length is passed separately and never checked against the description, so a row can state a
// false or unreadable length.
QByteArray record(const QByteArray &mail, const QByteArray &web, const QByteArray &logo, const QByteArray &length,
                  const QByteArray &description)
{
    return field(mail, 254) + field(web, 254) + field(logo, 20) + field(length, 10, ' ') + description;
}

// An entry is 20 bytes: the record's offset, then a second number that stays 0 here. Tests that
// read records through such an index therefore also show that reading does not depend on the
// second number.
QByteArray indexEntry(const QByteArray &offset) { return field(offset, 10, ' ') + field("0", 10, ' '); }

// An entry is 254 + 20 = 274 bytes: the name as the list shows it, then the firm's number counted
// from 0. Both fields are padded with NUL.
QByteArray placeEntry(const QByteArray &name, const QByteArray &firm) { return field(name, 254) + field(firm, 20); }

// A content folder with a data folder, whose files the test writes byte by byte.
class Disc {
public:
    // The folder's letter case is up to the caller, so a test can use a spelling other than the
    // usual "Dat".
    explicit Disc(const QString &dataFolder = QStringLiteral("Dat"))
    {
        QDir(m_dir.path()).mkpath(dataFolder);
        m_data = m_dir.filePath(dataFolder);
    }
    QString path() const { return m_dir.path(); }
    // QVERIFY returns only from this function, so after a failed open the failure is recorded but
    // the calling test runs on. The file is closed on return, which puts the bytes on the disc
    // before a reader opens it.
    void put(const QString &name, const QByteArray &bytes) const
    {
        QFile file(m_data + QLatin1Char('/') + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The reader gets only the path, and the folder is deleted together with the Disc, so the Disc
    // must outlive the readers made from it.
    RecordFiles files(Set set = Set::Rus) const { return RecordFiles(path(), set); }

private:
    QTemporaryDir m_dir;
    QString m_data;
};

// Turns the message of a platform::Failure into a value that QCOMPARE can check. The result of the
// call is dropped, and an exception of another type passes through. The text for "no failure"
// differs from an empty message, so a call that wrongly succeeds shows up in the comparison.
template <typename F> QString failureOf(F &&f)
{
    try {
        f();
    } catch (const platform::Failure &failure) {
        return failure.message();
    }
    return QStringLiteral("<no failure>");
}

// A file that can't be opened gives a marker instead of no bytes, so it is not mistaken for an
// empty file.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// Qt Test runs a slot once for each row of its _data partner. Every slot builds its own temporary
// folder, so neither rows nor tests depend on what ran before.
class TestRecords : public QObject {
    Q_OBJECT
private slots:
    void textFields_data();
    void textFields();
    void listCounts_data();
    void listCounts();
    void numbers_data();
    void numbers();
    void records_data();
    void records();
    void firmReachedTwoWays();
    void placeEntriesPastTheEnd();
    void filesAndFolders();
    void writerRefusals_data();
    void writerRefusals();
    void writerRoundTrip();
    void rebuildRemovesStalePlaceFiles();
};

void TestRecords::textFields_data()
{
    // The set travels through the table as an int and is cast back with Set(set) in the test.
    QTest::addColumn<int>("set");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    const int rus = int(Set::Rus), eng = int(Set::Eng);
    QTest::newRow("plain") << rus << QByteArray("Firm") << QStringLiteral("Firm");
    // The size is given because the constructor would otherwise stop at the first NUL and the
    // bytes "CD" would never reach the file.
    QTest::newRow("NUL inside") << rus << QByteArray("AB\0CD", 5) << QStringLiteral("AB");
    QTest::newRow("blanks only") << rus << QByteArray(254, ' ') << QString();
    QTest::newRow("leading blank, trailing tab") << rus << QByteArray(" Name\t") << QStringLiteral("Name");
    // The literal is in two pieces because a hex escape takes every hex digit that follows:
    // joined, "\x1fA" would be read as one escape.
    QTest::newRow("control bytes at both ends") << rus
                                                << QByteArray("\x01\x1f"
                                                              "A B\r\n")
                                                << QStringLiteral("A B");
    // Only blanks and control bytes are to be trimmed. QString::trimmed() would also remove
    // U+00A0, since Qt counts it as a space, so trimming the decoded text that way would break
    // this row.
    QTest::newRow("0xA0 at the ends stays") << rus << QByteArray("\xA0X\xA0") << QStringLiteral("\u00A0X\u00A0");
    QTest::newRow("windows-1251") << rus << QByteArray("\xCC\xEE\xF1\xEA\xE2\xE0") << QStringLiteral("Москва");
    QTest::newRow("windows-1250") << eng << QByteArray("\x8A\xE8\xF8") << QStringLiteral("Ščř");
    // With no terminator in the field, the width alone must end the text, or "second" from the
    // next record would run into it.
    QTest::newRow("full width, no NUL") << rus << QByteArray(254, 'x') << QString(254, QLatin1Char('x'));
}

void TestRecords::textFields()
{
    QFETCH(int, set);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    const Disc disc;
    const QString name = Set(set) == Set::Rus ? QStringLiteral("c_r.dat") : QStringLiteral("c_e.dat");
    // The second record checks the step between records: it reads back correctly only if the first
    // took exactly 254 bytes. Padding with blanks also means that each row relies on trailing
    // blanks being trimmed or lying behind a NUL.
    disc.put(name, field(bytes, 254, ' ') + field("second", 254));
    const QStringList names = disc.files(Set(set)).countryNames();
    QCOMPARE(names, QStringList({expected, QStringLiteral("second")}));
}

void TestRecords::listCounts_data()
{
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("count");
    // 254 * 3 + 100 = 862 bytes hold three whole names, and the 100 bytes left over must not
    // become a fourth.
    QTest::newRow("name list, trailing short piece") << qsizetype(254 * 3 + 100) << 254 << 3;
    QTest::newRow("name list, empty") << qsizetype(0) << 254 << 0;
    QTest::newRow("name list, shorter than a record") << qsizetype(253) << 254 << 0;
    // 274 * 2 + 273 = 821 bytes: the third entry lacks a single byte and still doesn't count.
    QTest::newRow("place list, trailing short piece") << qsizetype(274 * 2 + 273) << 274 << 2;
    QTest::newRow("place list, exact") << qsizetype(274 * 4) << 274 << 4;
}

void TestRecords::listCounts()
{
    QFETCH(qsizetype, size);
    QFETCH(int, unit);
    QFETCH(int, count);
    const Disc disc;
    QByteArray bytes;
    // Each name carries its own index, since size / unit is the number of records so far. The loop
    // overshoots and the truncation below cuts to the exact size: for 862 bytes it builds four
    // records, 1016 bytes, and cuts the last one short. For size 0 it doesn't run and an empty
    // file is written.
    while (bytes.size() < size)
        bytes += field("N" + QByteArray::number(bytes.size() / unit) + " ", unit, ' ');
    bytes.truncate(size);
    // The unit picks the kind of list: 254 is the firm name list, otherwise the firm list of
    // product 3. The comma operator makes sure the file is written before it is read. The firm
    // number field of the place entries is blank here, so listing names must not try to decode it.
    const QStringList names = unit == 254 ? (disc.put("a_r.dat", bytes), disc.files().firmNames())
                                          : (disc.put("3_p_r.dat", bytes), disc.files().productFirmNames(3));
    QCOMPARE(names.size(), count);
    for (int i = 0; i < count; ++i)
        QCOMPARE(names[i], QStringLiteral("N%1").arg(i));
}

void TestRecords::numbers_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("failure"); // empty: the offset decodes
    QTest::addColumn<qint64>("value");
    QTest::newRow("digits") << QByteArray("538") << QString() << qint64(538);
    QTest::newRow("zero") << QByteArray("0") << QString() << qint64(0);
    QTest::newRow("blanks around") << QByteArray("  42 \t") << QString() << qint64(42);
    // Ten digits fill the field completely, so the number has no blank after it and must end at
    // the field's width.
    QTest::newRow("largest") << QByteArray("2147483647") << QString() << qint64(2147483647);
    QTest::newRow("too large") << QByteArray("2147483648")
                               << QStringLiteral("'2147483648' is not a valid integer value") << qint64(0);
    // A blank field is an error, not zero. The message quotes the text after trimming, hence the
    // empty quotes.
    QTest::newRow("empty") << QByteArray("") << QStringLiteral("'' is not a valid integer value") << qint64(0);
    QTest::newRow("letters") << QByteArray("12a") << QStringLiteral("'12a' is not a valid integer value") << qint64(0);
    QTest::newRow("plus sign") << QByteArray("+5") << QStringLiteral("'+5' is not a valid integer value") << qint64(0);
    QTest::newRow("lone minus") << QByteArray("-") << QStringLiteral("'-' is not a valid integer value") << qint64(0);
    QTest::newRow("inner blank") << QByteArray("1 2") << QStringLiteral("'1 2' is not a valid integer value")
                                 << qint64(0);
    // This one is a valid integer but not a valid offset, so it gets the second message: the
    // number is decoded first and its range is checked afterwards.
    QTest::newRow("negative") << QByteArray("-20") << QStringLiteral("'-20' is not a valid record offset") << qint64(0);
    QTest::newRow("smallest") << QByteArray("-2147483648") << QString() << qint64(0);
}

void TestRecords::numbers()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, failure);
    QFETCH(qint64, value);
    const Disc disc;
    // Entry 1 of the index holds the number under test (its field is 10 bytes: the smallest
    // int needs 11 and so is cut, which must not decode as a valid offset either).
    disc.put("exhead_r.dat", indexEntry("0") + field(text.left(10), 10, ' ') + field("0", 10, ' '));
    const auto files = disc.files();
    // The row's own failure and value columns are not used. After the cut to ten bytes the field
    // holds "-214748364", which decodes as an integer and is then refused for being negative.
    if (QTest::currentDataTag() == QByteArrayLiteral("smallest")) {
        QCOMPARE(failureOf([&] { files.recordOffset(1); }),
                 QStringLiteral("'-214748364' is not a valid record offset"));
        return;
    }
    // For a good number the call is made without failureOf, so an unexpected Failure isn't turned
    // into text but ends the test as an exception.
    if (failure.isEmpty())
        QCOMPARE(files.recordOffset(1), value);
    else
        QCOMPARE(failureOf([&] { files.recordOffset(1); }), failure);
}

void TestRecords::records_data()
{
    QTest::addColumn<QByteArray>("bytes"); // the firm records file; the record starts at 7
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("mail");
    QTest::addColumn<QString>("web");
    QTest::addColumn<QString>("logo");
    QTest::addColumn<QString>("description");
    // Seven bytes in front put the record at an offset that is no multiple of a record's size, so
    // the offset must be used exactly as given.
    const QByteArray lead("garbage");
    QTest::newRow("full record") << lead + record("e-mail:a@b.ru", "Internet: www.b.ru", "b.bmp", "5", "Hi\r\nX")
                                 << QString() << "e-mail:a@b.ru"
                                 << "Internet: www.b.ru"
                                 << "b.bmp"
                                 << "Hi\r\nX";
    // The file ends right after the length field. Nothing is left to read for the description, and
    // with length 0 that is not an error.
    QTest::newRow("length 0, record of exactly 538 bytes") << lead + record("", "", "", "0", "") << QString() << ""
                                                           << ""
                                                           << ""
                                                           << "";
    // All six bytes belong to the description, but the text ends at the NUL as it does in the
    // fixed fields.
    QTest::newRow("NUL inside the description")
        << lead + record("", "", "", "6", QByteArray("ab\0cd ", 6)) << QString() << ""
        << ""
        << ""
        << "ab";
    // Unlike the fixed fields, the description keeps its blanks and line breaks at both ends.
    QTest::newRow("description not trimmed") << lead + record("", "", "", "4", " x\r\n") << QString() << ""
                                             << ""
                                             << ""
                                             << " x\r\n";
    QTest::newRow("7-character mail field") << lead + record("e-mail:", "", "", "0", "") << QString() << "e-mail:"
                                            << ""
                                            << ""
                                            << "";
    // The length promises 100 bytes and the file has 5. The reader is expected to return what is
    // there instead of failing.
    QTest::newRow("description cut by the end of the file")
        << lead + record("", "", "", "100", "short") << QString() << ""
        << ""
        << ""
        << "short";
    // One above the limit: 15000 bytes are still accepted, as the round trip test shows with its
    // third firm.
    QTest::newRow("length above 15000") << lead + record("", "", "", "15001", "")
                                        << "'15001' is not a valid description length"
                                        << ""
                                        << ""
                                        << ""
                                        << "";
    QTest::newRow("negative length") << lead + record("", "", "", "-1", "") << "'-1' is not a valid description length"
                                     << ""
                                     << ""
                                     << ""
                                     << "";
    QTest::newRow("length not a number") << lead + record("", "", "", "1O", "") << "'1O' is not a valid integer value"
                                         << ""
                                         << ""
                                         << ""
                                         << "";
    // The offset 7 is exactly the end of the file, so all the fields come out empty. The failure
    // arises only at the length, where an empty text is not a number.
    QTest::newRow("record past the end") << lead << "'' is not a valid integer value"
                                         << ""
                                         << ""
                                         << ""
                                         << "";
    // 254 + 254 + 4 = 512 bytes, so the logo field keeps only "logo" and the length field is
    // missing altogether. The cut text fields raise no error of their own; the missing length
    // does.
    QTest::newRow("record cut inside the logo")
        << lead + record("m", "w", "logo.bmp", "0", "").left(254 + 254 + 4) << "'' is not a valid integer value"
        << ""
        << ""
        << ""
        << "";
}

void TestRecords::records()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, failure);
    const Disc disc;
    disc.put("ex_r.dat", bytes);
    const auto files = disc.files();
    // A damaged row ends here. Its text columns are only fillers, because Qt Test wants a value
    // for each column.
    if (!failure.isEmpty()) {
        QCOMPARE(failureOf([&] { files.recordAt(7); }), failure);
        return;
    }
    const catdata::FirmRecord r = files.recordAt(7);
    QTEST(r.mailField, "mail");
    QTEST(r.webField, "web");
    QTEST(r.logo, "logo");
    QTEST(r.description, "description");
    // A field holding just the prefix is not empty, yet the address taken from it is. Code that
    // asks whether a firm has a mail address must look at the address, not at the field.
    if (QTest::currentDataTag() == QByteArrayLiteral("7-character mail field")) {
        QVERIFY(!r.mailField.isEmpty());
        QCOMPARE(catdata::mailAddress(r.mailField), QString());
    }
    // The offset itself is checked too, whatever the file holds.
    QCOMPARE(failureOf([&] { files.recordAt(-1); }), QStringLiteral("'-1' is not a valid record offset"));
}

void TestRecords::firmReachedTwoWays()
{
    const Disc disc;
    disc.put("a_r.dat", field("Alpha", 254) + field("Beta", 254) + field("Gamma", 254));
    // Each record is 538 + 1 = 539 bytes, so the three start at 0, 539 and 1078.
    const QByteArray recs = record("", "", "", "1", "A") + record("", "", "", "1", "B") + record("", "", "", "1", "G");
    // Records stored out of order: only the index ties them to firms.
    disc.put("ex_r.dat", recs.mid(539 * 2) + recs.mid(539, 539) + recs.left(539));
    // The file now holds G, B, A, so firm 0 (Alpha) is found at 1078, firm 1 at 539 and firm 2
    // (Gamma) at 0. A reader that took the firm's number for the record's position would return
    // the wrong text.
    disc.put("exhead_r.dat", indexEntry("1078") + indexEntry("539") + indexEntry("0"));
    // The list has its own order and its own copy of the name. Place 0 leads to firm 2 through the
    // number alone, and the different spelling shows which file a name came from.
    disc.put("0_c_r.dat", placeEntry("Gamma (list name)", "2") + placeEntry("Alpha", "0"));
    const auto files = disc.files();
    QCOMPARE(files.countryFirmNames(0), QStringList({"Gamma (list name)", "Alpha"}));
    const int firm = files.countryFirmNumber(0, 0);
    QCOMPARE(firm, 2);
    QCOMPARE(files.firmNames().at(firm), QStringLiteral("Gamma"));
    QCOMPARE(files.recordAt(files.recordOffset(firm)).description, QStringLiteral("G"));
    // Alpha reached through place 1 of the country and directly as firm 0 must give the same
    // record.
    QCOMPARE(files.recordAt(files.recordOffset(files.countryFirmNumber(0, 1))).description,
             files.recordAt(files.recordOffset(0)).description);
}

void TestRecords::placeEntriesPastTheEnd()
{
    const Disc disc;
    // Places 0 to 2 exist. The last two have a readable name with a bad firm number, so they fail
    // only when the number is asked for.
    disc.put("0_p_r.dat", placeEntry("One", "0") + placeEntry("Bad", "x1") + placeEntry("Neg", "-3"));
    disc.put("1_p_r.dat", QByteArray());
    disc.put("exhead_r.dat", indexEntry("0"));
    const auto files = disc.files();
    const QString empty = QStringLiteral("'' is not a valid integer value");
    // Place 3 begins exactly at the end of the file. Reading there gives an empty field, so the
    // error is the one for an empty number, not one about the place.
    QCOMPARE(failureOf([&] { files.productFirmNumber(0, 3); }), empty);
    QCOMPARE(failureOf([&] { files.productFirmNumber(1, 0); }), empty); // place 0 of an empty list
    QCOMPARE(failureOf([&] { files.productFirmNumber(0, 1); }), QStringLiteral("'x1' is not a valid integer value"));
    QCOMPARE(failureOf([&] { files.productFirmNumber(0, 2); }), QStringLiteral("'-3' is not a valid firm number"));
    // Here it is the place that is negative, and it is refused with the same wording as a negative
    // firm number in the file.
    QCOMPARE(failureOf([&] { files.productFirmNumber(0, -1); }), QStringLiteral("'-1' is not a valid firm number"));
    QCOMPARE(failureOf([&] { files.recordOffset(1); }), empty); // index entry past the end
    QCOMPARE(failureOf([&] { files.recordOffset(-2); }), QStringLiteral("'-2' is not a valid firm number"));
    // The entry would start at 2147483647 * 20 = 42949672940, which does not fit in 32 bits. A
    // position computed in int could wrap round to a wrong place.
    QCOMPARE(failureOf([&] { files.recordOffset(0x7fffffff); }), empty); // far past, no overflow
}

void TestRecords::filesAndFolders()
{
    // The page writes "\Dat\" and "\dat\"; the disc may hold any letter case.
    const Disc disc(QStringLiteral("DAT"));
    disc.put("A_R.DAT", field("Upper", 254));
    disc.put("0_C_r.dat", placeEntry("Mixed", "0"));
    const auto files = disc.files();
    QCOMPARE(files.firmNames(), QStringList{"Upper"});
    QCOMPARE(files.countryFirmNames(0), QStringList{"Mixed"});
    // The relative path has a fixed spelling and backslashes, even though the folder is really
    // called "DAT" here.
    QCOMPARE(files.relPath("exhead"), QStringLiteral("\\Dat\\exhead_r.dat"));
    QCOMPARE(RecordFiles(disc.path(), Set::Eng).relPath("a"), QStringLiteral("\\Dat\\a_e.dat"));
    // For a missing file the message shows the spelling the reader asked for, not the one on the
    // disc: "dat" for a product's firm list, "Dat" for the firm names below.
    const QString expected = QStringLiteral("Cannot open file %1")
                                 .arg(QDir::toNativeSeparators(disc.path() + QStringLiteral("/dat/7_p_r.dat")));
    QCOMPARE(failureOf([&] { files.productFirmNames(7); }), expected);
    QCOMPARE(failureOf([&] { RecordFiles(disc.path(), Set::Eng).firmNames(); }),
             QStringLiteral("Cannot open file %1").arg(QDir::toNativeSeparators(disc.path() + "/Dat/a_e.dat")));
}

namespace {

// Firms name their countries and groups by text, and the writer must turn these into places. The
// table holds the edge cases: a group without firms, a firm with nothing but countries, one
// without a country, no-break spaces round a name, and a description of 15000 letters, one byte
// each in windows-1251 and so exactly the limit.
catdata::CatalogueTable sampleTable()
{
    catdata::CatalogueTable table;
    table.countries = {QStringLiteral("Россия"), QStringLiteral("Чехия")};
    table.groups = {QStringLiteral("Связь"), QStringLiteral("Энергетика"), QStringLiteral("Транспорт")};
    table.firms = {
        {QStringLiteral("Альфа"),
         QStringLiteral("info@alfa.ru"),
         QStringLiteral("www.alfa.ru"),
         QStringLiteral("alfa.bmp"),
         QStringLiteral("Первая строка\nВторая строка"),
         {QStringLiteral("Россия")},
         {QStringLiteral("Связь"), QStringLiteral("Транспорт")}},
        {QStringLiteral("Бета"),
         QString(),
         QString(),
         QString(),
         QString(),
         {QStringLiteral("Чехия"), QStringLiteral("Россия")},
         {}},
        {QStringLiteral("\u00A0Гамма\u00A0"),
         QStringLiteral("g@g.cz"),
         QString(),
         QStringLiteral("gamma"),
         QString(15000, QChar(0x0416)),
         {},
         {QStringLiteral("Транспорт")}},
    };
    return table;
}

} // namespace

void TestRecords::writerRefusals_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("failure");
    const int rus = int(Set::Rus), eng = int(Set::Eng);
    // The message names the first character that can't be encoded, with its code, because this
    // letter looks just like a Latin A.
    QTest::newRow("Cyrillic in the English set")
        << eng << "name"
        << "Альфа"
        << "row 1, field name: the character 'А' (U+0410) is not in windows-1250";
    QTest::newRow("Czech letter in the Russian set")
        << rus << "name"
        << "Škoda"
        << "row 1, field name: the character 'Š' (U+0160) is not in windows-1251";
    QTest::newRow("name wider than 254") << rus << "name" << QString(255, QLatin1Char('n'))
                                         << "row 1, field name: 255 bytes, wider than its 254";
    // Blanks alone count as empty, which fits the reader: it would trim such a name to nothing.
    QTest::newRow("empty name") << rus << "name"
                                << "  "
                                << "row 1, field name: is empty";
    QTest::newRow("line break in a name") << rus << "name"
                                          << "A\nB"
                                          << "row 1, field name: holds a line break or control character";
    // The prefix "e-mail:" adds 7 bytes, 248 + 7 = 255, so the user's own text may have at most
    // 247.
    QTest::newRow("mail wider with its prefix")
        << rus << "mail" << QString(248, QLatin1Char('m')) << "row 1, field mail: 255 bytes, wider than its 254";
    // The prefix "Internet: " adds 10 bytes, 245 + 10 = 255.
    QTest::newRow("web wider with its prefix")
        << rus << "web" << QString(245, QLatin1Char('w')) << "row 1, field web: 255 bytes, wider than its 254";
    QTest::newRow("logo wider than 20") << rus << "logo"
                                        << "abcdefghijklmnop.bmp1"
                                        << "row 1, field logo: 21 bytes, wider than its 20";
    QTest::newRow("description over 15000 bytes") << rus << "description" << QString(15001, QLatin1Char('d'))
                                                  << "row 1, field description: 15001 bytes, more than 15000";
    // Every line feed is stored as CR LF: 7500 * 2 + 1 = 15001 bytes, although the value has only
    // 7501 characters. The limit applies to the stored bytes.
    QTest::newRow("line breaks count twice") << rus << "description" << QString(7500, QLatin1Char('\n')) + "x"
                                             << "row 1, field description: 15001 bytes, more than 15000";
    // The reader ends a description at a NUL, so text behind one would be lost without notice.
    QTest::newRow("NUL in the description")
        << rus << "description" << QStringLiteral("a") + QChar(0) << "row 1, field description: holds a NUL character";
    QTest::newRow("unknown country") << rus << "countries"
                                     << "Марс"
                                     << "row 1, field countries: 'Марс' is not in the list";
    QTest::newRow("unknown group") << rus << "groups"
                                   << "Химия"
                                   << "row 1, field groups: 'Химия' is not in the list";
}

void TestRecords::writerRefusals()
{
    QFETCH(int, set);
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(QString, failure);

    // Start from a valid table of the set, then spoil one field of the first firm.
    catdata::CatalogueTable table;
    table.countries = {QStringLiteral("Land")};
    table.groups = {QStringLiteral("Goods")};
    catdata::FirmRow firm{QStringLiteral("Firm"), QStringLiteral("a@b.c"),  QStringLiteral("www.b.c"), QString(),
                          QStringLiteral("Text"), {QStringLiteral("Land")}, {QStringLiteral("Goods")}};
    if (column == "name")
        firm.name = value;
    if (column == "mail")
        firm.mail = value;
    if (column == "web")
        firm.web = value;
    if (column == "logo")
        firm.logo = value;
    if (column == "description")
        firm.description = value;
    if (column == "countries")
        firm.countries = {value};
    if (column == "groups")
        firm.groups = {value};
    table.firms = {firm};

    const QTemporaryDir dir;
    // An earlier good build stays exactly as it was.
    catdata::CatalogueTable good = table;
    // Same lists, but the spoiled firm is replaced by a plain one, so this build succeeds in
    // either set.
    good.firms = {catdata::FirmRow{QStringLiteral("Old"), {}, {}, {}, {}, {}, {}}};
    catdata::writeCatalogue(dir.path(), Set(set), good);
    const QString suffix = Set(set) == Set::Rus ? "_r.dat" : "_e.dat";
    const QByteArray before = fileBytes(dir.path() + "/Dat/a" + suffix);
    const QStringList filesBefore = QDir(dir.path() + "/Dat").entryList(QDir::Files);

    // The refusal must come before the earlier build is touched: afterwards the firm names are
    // byte for byte the same and the folder lists the same files.
    QCOMPARE(failureOf([&] { catdata::writeCatalogue(dir.path(), Set(set), table); }), failure);
    QCOMPARE(fileBytes(dir.path() + "/Dat/a" + suffix), before);
    QCOMPARE(QDir(dir.path() + "/Dat").entryList(QDir::Files), filesBefore);
    // Hidden entries are listed as well, so a temporary file or folder left beside "Dat" by the
    // refused build would be noticed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"Dat"});

    // The row of the source table, when given, is the one named.
    table.firms[0].row = 17;
    // Without a row number the firm's position counted from 1 was named, hence "row 1" in the
    // table of cases.
    QVERIFY(failureOf([&] { catdata::writeCatalogue(dir.path(), Set(set), table); }).startsWith("row 17, field "));
}

void TestRecords::writerRoundTrip()
{
    const QTemporaryDir dir;
    const catdata::CatalogueTable table = sampleTable();
    catdata::writeCatalogue(dir.path(), Set::Rus, table);
    const RecordFiles files(dir.path(), Set::Rus);
    QCOMPARE(files.firmNames(), QStringList({"Альфа", "Бета", "\u00A0Гамма\u00A0"}));
    QCOMPARE(files.countryNames(), table.countries);
    QCOMPARE(files.productNames(), table.groups);
    // The firms of a country come in the order of the firm table. Бета names Россия second and
    // still follows Альфа here.
    QCOMPARE(files.countryFirmNames(0), QStringList({"Альфа", "Бета"}));
    QCOMPARE(files.countryFirmNames(1), QStringList({"Бета"}));
    // A group without firms still gets its file, an empty one. If it were missing, this call would
    // fail with "Cannot open file".
    QCOMPARE(files.productFirmNames(1), QStringList());
    QCOMPARE(files.productFirmNames(2), QStringList({"Альфа", "\u00A0Гамма\u00A0"}));
    // Place 1 of the list is firm 2, since Бета is not in this group.
    QCOMPARE(files.productFirmNumber(2, 1), 2);
    QCOMPARE(files.countryFirmNumber(1, 0), 1);

    const catdata::FirmRecord alfa = files.recordAt(files.recordOffset(0));
    QCOMPARE(alfa.mailField, QStringLiteral("e-mail:info@alfa.ru"));
    QCOMPARE(catdata::mailAddress(alfa.mailField), QStringLiteral("info@alfa.ru"));
    QCOMPARE(catdata::webAddress(alfa.webField), QStringLiteral("www.alfa.ru"));
    QCOMPARE(alfa.webField.size(), 10 + 11);
    QCOMPARE(alfa.logo, QStringLiteral("alfa.bmp"));
    QCOMPARE(alfa.description, QStringLiteral("Первая строка\r\nВторая строка"));
    const catdata::FirmRecord beta = files.recordAt(files.recordOffset(1));
    // An empty address is stored without its prefix, so the whole field is empty.
    QVERIFY(beta.mailField.isEmpty() && beta.webField.isEmpty() && beta.logo.isEmpty() && beta.description.isEmpty());
    const catdata::FirmRecord gamma = files.recordAt(files.recordOffset(2));
    QCOMPARE(gamma.description, QString(15000, QChar(0x0416)));
    QCOMPARE(gamma.logo, QStringLiteral("gamma"));

    // Records follow one another; the index's second number is the record's length.
    const QByteArray index = fileBytes(dir.path() + "/Dat/exhead_r.dat");
    QCOMPARE(index.size(), 3 * 20);
    // The description is 13 letters, CR LF and 13 letters, 28 bytes after the fixed 538. The line
    // feed of the table has become two bytes.
    QCOMPARE(files.recordOffset(1) - files.recordOffset(0), qint64(538 + 28));
    // Byte 30 is the second number of entry 1: 20 bytes for entry 0 and 10 for the offset. Бета
    // has no description, so its length is the bare 538.
    QCOMPARE(index.mid(30, 10).trimmed(), QByteArray::number(538));
    // The sum, 16642 bytes, leaves no room for padding between the records or after the last one.
    QCOMPARE(fileBytes(dir.path() + "/Dat/ex_r.dat").size(), 538 + 28 + 538 + 538 + 15000);

    // The English set of the same disc is written beside it, in its own code page.
    catdata::CatalogueTable eng;
    eng.countries = {QStringLiteral("Česko")};
    eng.firms = {{QStringLiteral("Škoda"),
                  {},
                  QStringLiteral("www.skoda.cz"),
                  {},
                  QStringLiteral("Plzeň"),
                  {QStringLiteral("Česko")},
                  {}}};
    catdata::writeCatalogue(dir.path(), Set::Eng, eng);
    const RecordFiles en(dir.path(), Set::Eng);
    QCOMPARE(en.firmNames(), QStringList{"Škoda"});
    QCOMPARE(en.countryFirmNames(0), QStringList{"Škoda"});
    QCOMPARE(en.recordAt(en.recordOffset(0)).description, QStringLiteral("Plzeň"));
    // In windows-1250 Š is the single byte 0x8A. The escape ends there because k is not a hex
    // digit.
    QCOMPARE(fileBytes(dir.path() + "/Dat/a_e.dat").left(5), QByteArray("\x8Akoda"));
    // The reader made before the English build still finds its three firms.
    QCOMPARE(files.firmNames().size(), 3);
}

void TestRecords::rebuildRemovesStalePlaceFiles()
{
    const QTemporaryDir dir;
    QDir(dir.path()).mkpath("dat"); // an existing data folder in another case is reused
    catdata::writeCatalogue(dir.path(), Set::Rus, sampleTable());
    // The lists of this table come in the order firms, countries, groups. Country Y has no firm,
    // but its place file is expected below all the same.
    catdata::writeCatalogue(dir.path(), Set::Eng,
                            {{{QStringLiteral("E"), {}, {}, {}, {}, {QStringLiteral("X")}, {}}},
                             {QStringLiteral("X"), QStringLiteral("Y")},
                             {}});
    // Checked first, so that its absence later proves a removal and not that it was never written.
    QVERIFY(QFile::exists(dir.path() + "/dat/2_p_r.dat"));
    catdata::CatalogueTable smaller = sampleTable();
    smaller.groups.removeLast();
    // The firms must lose the group too, or the writer would refuse the table because the group is
    // not in the list.
    for (auto &firm : smaller.firms)
        firm.groups.removeAll(QStringLiteral("Транспорт"));
    catdata::writeCatalogue(dir.path(), Set::Rus, smaller);
    const QStringList names = QDir(dir.path() + "/dat").entryList(QDir::Files);
    QVERIFY(!names.contains("2_p_r.dat"));
    QVERIFY(names.contains("1_p_r.dat"));
    QVERIFY(names.contains("1_c_e.dat")); // the other set's files are left alone
    // The second spelling "Dat" must not appear beside the existing folder, nor any temporary
    // entry.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"dat"});
}

// Runs on a QCoreApplication, so no display is needed. The include below brings in the moc code
// that a Q_OBJECT class defined in a source file requires.
QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"

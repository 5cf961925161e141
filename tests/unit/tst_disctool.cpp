// The disc tool as the organisers run it: build -> dump round trip, the refusals of build
// (row and field named, nothing written), dump going on past a damaged record, and check on
// the demo disc and on a damaged copy of it whose names are in other letter cases.
#include "common/metafiles.h"
#include "common/run_program.h"

#include <QDir>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Run = ProgramRun;

// Runs the built tool with the given arguments and hands back exit status, standard output and
// standard error, so that a test judges it from outside as a user's shell would.
Run disctool(const QStringList &arguments)
{
    // Start from this process's environment and change one variable: an empty environment would
    // also drop what the tool needs to start, such as library paths. With the offscreen platform
    // plugin Qt needs no display, so the test also runs on a build machine without one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return runToEnd(QStringLiteral(KT_BIN_DIR "/disctool"), arguments, 120000, env);
}

// Writes a whole file, replacing what is there, which checkDamagedCopy relies on to overwrite demo
// pages. The folder must exist already, as QFile creates none. It returns void because a failing
// QVERIFY2 expands to a plain return.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes);
}

// Overwrites bytes in the middle of an existing file and leaves the rest, and so the file's
// length, as it was. Callers pad the new value with blanks to the width of the field they hit,
// otherwise digits of the old value would remain behind it.
void patch(const QString &path, qint64 at, const QByteArray &bytes)
{
    QFile file(path);
    // ReadWrite, since WriteOnly alone would empty the file first. It also creates a file that is
    // not there, so the path has to be spelt in the letter case the disc has at that moment.
    QVERIFY2(file.open(QIODevice::ReadWrite), qPrintable(path));
    QVERIFY(file.seek(at));
    file.write(bytes);
}

// Parses dump's output, one JSON object a line. A line that is not a JSON object becomes an empty
// object rather than vanishing: it still counts in size(), and its fields read as empty strings.
QList<QJsonObject> jsonLines(const QString &text)
{
    QList<QJsonObject> objects;
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        objects << QJsonDocument::fromJson(line.toUtf8()).object();
    return objects;
}

// Copies a folder with its subfolders and stops at the first entry that fails. The target should
// be a fresh folder, because QFile::copy refuses to replace a file. Hidden entries are not listed
// and so not copied.
bool copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QFileInfo &info : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + info.fileName();
        // Both branches are negated, so the condition reads "this entry failed", whether the entry
        // is a folder handled by recursion or a plain file.
        if (info.isDir() ? !copyTree(info.filePath(), target) : !QFile::copy(info.filePath(), target))
            return false;
    }
    return true;
}

// A table as organisers write it: BOM, CRLF, a comment, an empty row, a quoted description
// with a tab, line breaks and quotes, lists with blanks around the semicolons.
const char kTable[] =
    "\xEF\xBB\xBFname\tmail\tweb\tlogo\tdescription\tcountries\tgroups\r\n"
    "# exhibitors of hall 1\r\n"
    "Альфа-Связь\tinfo@alfa.ru\twww.alfa.ru\talfa.bmp\t\"Связь и \"\"сети\"\"\r\nвторая строка\tс табуляцией\"\tРоссия ; Беларусь\tСвязь\r\n"
    "\r\n"
    "Бета\t\t\t\t\tБеларусь\tЭнергетика;Связь\r\n"
    "Гамма\tg@g.by\t\tgamma\tКоротко\t\t\r\n";

// A metafile that saves its drawing state more often than the player keeps states.
QByteArray tooManyStates()
{
    testmeta::Wmf w;
    w.window(0, 0, 10, 10);
    // 10001 saves without one restore: one more than the 10000 that the expected messages name as
    // the bound.
    for (int i = 0; i < 10001; ++i)
        w.save();
    return w.bytes(QRect(0, 0, 10, 10), 96);
}

} // namespace

// The demo disc is made once, in initTestCase, and shared by the later tests, so a test that
// damages files works on a copy of its own. Qt Test runs the slots in the order declared here and
// takes the rows of a test from the slot of the same name ending in _data.
class TestDisctool : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void buildDumpRoundTrip();
    void buildRefusals_data();
    void buildRefusals();
    void usageErrors();
    void standardErrorCarriesOnlyTheToolsOwnErrors_data();
    void standardErrorCarriesOnlyTheToolsOwnErrors();
    void dumpGoesOnPastADamagedRecord();
    void checkDemoDisc();
    void checkDamagedCopy();
    void checkLogoRules_data();
    void checkLogoRules();

private:
    // Holds the shared demo disc; the folder is deleted together with the test object.
    // checkDemoDisc expects it without problems, so nothing may be changed in it.
    QTemporaryDir m_demo;
};

// If this fails, Qt Test runs none of the other slots, which saves a row of failures that would
// all mean "no demo disc".
void TestDisctool::initTestCase()
{
    const Run demo = disctool({QStringLiteral("demo"), m_demo.path()});
    QVERIFY2(demo.status == 0, qPrintable(demo.err));
}

// Builds the Russian set from kTable, compares dump's fields with the cells, then adds an English
// set to the same disc folder and makes sure the Russian one is still there.
void TestDisctool::buildDumpRoundTrip()
{
    const QTemporaryDir dir;
    writeBytes(dir.filePath("firms.tsv"), kTable);
    const Run build = disctool({"build", dir.filePath("firms.tsv"), dir.filePath("disc"), "ru"});
    QVERIFY2(build.status == 0, qPrintable(build.err));
    // Countries and groups are counted once however many firms name them: the table mentions
    // Беларусь twice and Связь twice, which still makes 2 and 2. The comment row and the empty row
    // make no firm.
    QVERIFY(build.out.contains("3 firms, 2 countries, 2 groups"));
    const Run dump = disctool({"dump", dir.filePath("disc"), "ru"});
    QCOMPARE(dump.status, 0);
    const QList<QJsonObject> firms = jsonLines(dump.out);
    QCOMPARE(firms.size(), 3);
    const QJsonObject alfa = firms[0];
    QCOMPARE(alfa["number"].toInt(), 0);
    QCOMPARE(alfa["name"].toString(), QStringLiteral("Альфа-Связь"));
    // The record holds the address behind a prefix, and dump gives both forms: mailField as
    // stored, mail with the prefix taken off. The prefix uses up room in the field, which the
    // refusal of a too wide mail below depends on.
    QCOMPARE(alfa["mailField"].toString(), QStringLiteral("e-mail:info@alfa.ru"));
    QCOMPARE(alfa["mail"].toString(), QStringLiteral("info@alfa.ru"));
    QCOMPARE(alfa["webField"].toString(), QStringLiteral("Internet: www.alfa.ru"));
    QCOMPARE(alfa["web"].toString(), QStringLiteral("www.alfa.ru"));
    QCOMPARE(alfa["logo"].toString(), QStringLiteral("alfa.bmp"));
    // Inside a quoted cell a doubled quote stands for one quote, and the line break and the tab
    // are text instead of the end of a row or a cell.
    QCOMPARE(alfa["description"].toString(), QStringLiteral("Связь и \"сети\"\r\nвторая строка\tс табуляцией"));
    QCOMPARE(alfa["countries"].toArray(), QJsonArray({"Россия", "Беларусь"}));
    QCOMPARE(alfa["groups"].toArray(), QJsonArray({"Связь"}));
    const QJsonObject beta = firms[1];
    // An empty cell leaves the field empty; the prefix is not written on its own.
    QCOMPARE(beta["mailField"].toString(), QString());
    QCOMPARE(beta["web"].toString(), QString());
    QCOMPARE(beta["countries"].toArray(), QJsonArray({"Беларусь"}));
    QCOMPARE(beta["groups"].toArray(), QJsonArray({"Связь", "Энергетика"})); // in list order
    QCOMPARE(firms[2]["logo"].toString(), QStringLiteral("gamma"));
    // An empty list cell gives an empty array, not an array holding one empty name.
    QCOMPARE(firms[2]["countries"].toArray(), QJsonArray());
    for (const QJsonObject &firm : firms)
        QVERIFY(!firm.contains("error"));

    // The English set of the same disc, in Windows-1250.
    writeBytes(dir.filePath("en.tsv"), "name\tdescription\tcountries\nŠkoda Plzeň\tŽluťoučký kůň\tCzech Republic\n");
    // This table names just three of the columns and has neither BOM nor CRLF, so the build has to
    // accept both ways of writing one. It goes into the folder that already holds the Russian set.
    QCOMPARE(disctool({"build", dir.filePath("en.tsv"), dir.filePath("disc"), "en"}).status, 0);
    const QList<QJsonObject> english = jsonLines(disctool({"dump", dir.filePath("disc"), "en"}).out);
    QCOMPARE(english.size(), 1);
    QCOMPARE(english[0]["name"].toString(), QStringLiteral("Škoda Plzeň"));
    QCOMPARE(english[0]["description"].toString(), QStringLiteral("Žluťoučký kůň"));
    // Building one language must leave the other's files alone: the three Russian firms are still
    // read.
    QCOMPARE(jsonLines(disctool({"dump", dir.filePath("disc"), "ru"}).out).size(), 3);
}

// Each row is a table with one mistake, the set it is built for and the text the refusal must
// contain. The header counts as row 1, so a bad row directly after head is row 2, and one after
// head and good is row 3.
void TestDisctool::buildRefusals_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("message");
    const QByteArray head = "name\tmail\tweb\tlogo\tdescription\tcountries\tgroups\n";
    const QByteArray good = "Good\ta@b.c\twww.b.c\tb.bmp\tText\tLand\tGoods\n";
    QTest::newRow("Cyrillic in the English set")
        << head + good + "Good\t\t\t\tТекст\t\t\n"
        << "en"
        << "row 3, field description: the character 'Т' (U+0422) is not in windows-1250";
    QTest::newRow("Czech in the Russian set") << head + good + good + "Čedok\t\t\t\t\t\t\n"
                                              << "ru"
                                              << "row 4, field name: the character 'Č' (U+010C) is not in windows-1251";
    // The limits are tried one byte past the edge: 255 bytes against 254.
    QTest::newRow("name wider than its field") << head + QByteArray(255, 'N') + "\t\t\t\t\t\t\n"
                                               << "ru"
                                               << "row 2, field name: 255 bytes, wider than its 254";
    // The name has 23 characters, all ASCII and so 23 bytes, against the 20 of the logo field.
    QTest::newRow("logo wider than its field") << head + good + "X\t\t\tlogo-of-firm-x-2002.bmp\t\t\t\n"
                                               << "ru"
                                               << "row 3, field logo: 23 bytes, wider than its 20";
    // The 248 letters alone would fit. With the 7 bytes of "e-mail:" they make 255, one more than
    // the field's 254, so the width must be checked after the prefix is added.
    QTest::newRow("mail wider with its prefix") << head + "X\t" + QByteArray(248, 'm') + "\t\t\t\t\t\n"
                                                << "ru"
                                                << "row 2, field mail: 255 bytes, wider than its 254";
    QTest::newRow("description over 15000 bytes") << head + "X\t\t\t\t" + QByteArray(15001, 'd') + "\t\t\n"
                                                  << "en"
                                                  << "row 2, field description: 15001 bytes, more than 15000";
    // The number has to match what an editor shows: header 1, comment 2, empty row 3, good row 4,
    // and the row that starts with a tab, and so has no name, is 5.
    QTest::newRow("row numbers count comments and empty rows") << head + "# note\n\n" + good + "\tx@y.z\t\t\t\t\t\n"
                                                               << "ru"
                                                               << "row 5, field name: is empty";
    QTest::newRow("unknown column") << QByteArray("name\temail\n") + "X\ta\n"
                                    << "ru"
                                    << "row 1, field email: unknown column";
    // The third cell has no column name to report, so the message gives its number instead.
    QTest::newRow("more cells than columns") << QByteArray("name\tlogo\n") + "X\ta.bmp\textra\n"
                                             << "ru"
                                             << "row 2, field 3 (no column): 3 cells where the header names 2 columns";
    // 0xCC announces a two-byte UTF-8 character, but 0xEE cannot continue one, so the text is
    // refused as a whole and the expected message gives no row or field.
    QTest::newRow("not UTF-8") << head + "\xCC\xEE\xF1\xEA\xE2\xE0\t\t\t\t\t\t\n"
                               << "ru"
                               << "is not UTF-8 text";
}

// A refused build must leave the disc as it was. Each row therefore first makes a good disc in the
// same language, records its state, runs the bad build into the same folder and compares.
void TestDisctool::buildRefusals()
{
    QFETCH(QByteArray, table);
    QFETCH(QString, lang);
    QFETCH(QString, message);
    const QTemporaryDir dir;
    writeBytes(dir.filePath("t.tsv"), table);
    // An earlier good build of both sets is left exactly as it was.
    writeBytes(dir.filePath("good.tsv"), "name\tcountries\nOld\tLand\n");
    QCOMPARE(disctool({"build", dir.filePath("good.tsv"), dir.filePath("disc"), lang}).status, 0);
    // The list of names shows files added or removed; the dump taken next shows changed content.
    // Neither alone would notice both.
    const QStringList before = QDir(dir.filePath("disc/Dat")).entryList(QDir::Files);
    const QString dumpBefore = disctool({"dump", dir.filePath("disc"), lang}).out;

    const Run run = disctool({"build", dir.filePath("t.tsv"), dir.filePath("disc"), lang});
    // Status 1 is a refusal of the data; a wrong command line gives 2, as usageErrors expects.
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(QDir(dir.filePath("disc/Dat")).entryList(QDir::Files), before);
    // Hidden entries are listed too, so a temporary file or folder left beside Dat by the refused
    // build would be noticed.
    QCOMPARE(QDir(dir.filePath("disc")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"Dat"});
    QCOMPARE(disctool({"dump", dir.filePath("disc"), lang}).out, dumpBefore);
}

void TestDisctool::usageErrors()
{
    const QTemporaryDir dir;
    // One mistake in each call: a language that is neither ru nor en, a missing language, a
    // missing folder argument, a folder that does not exist, and an unknown command.
    const QList<QStringList> calls = {{"build", "t.tsv", dir.path(), "de"},
                                      {"dump", dir.path()},
                                      {"check"},
                                      {"check", dir.filePath("no-such-folder")},
                                      {"frobnicate"}};
    for (const QStringList &call : calls) {
        const Run run = disctool(call);
        QVERIFY2(run.status == 2, qPrintable(call.join(' ')));
        QVERIFY2(run.err.contains("usage") || run.err.contains("not a folder"), qPrintable(run.err));
    }
    // The first call names this folder as its target, so an empty folder at the end shows that the
    // arguments were refused before anything was written.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestDisctool::standardErrorCarriesOnlyTheToolsOwnErrors_data()
{
    QTest::addColumn<QStringList>("call");
    QTest::addColumn<int>("status");
    // Compared when the expected status is 0. A failing call has wording of its own, so for the
    // render row the test asks for some message and for the absence of Qt's note.
    QTest::addColumn<QString>("err"); // what standard error must say, whole
    QTest::newRow("check") << QStringList{"check", m_demo.path()} << 0 << QString();
    QTest::newRow("dump") << QStringList{"dump", m_demo.path(), "en"} << 0 << QString();
    QTest::newRow("search") << QStringList{"search", m_demo.path(), "ru", "связь"} << 0 << QString();
    QTest::newRow("render") << QStringList{"render", m_demo.path() + "/Texts/no-such.rtf", "en",
                                           m_demo.path() + "/x.png"}
                            << 1 << QString();
}

void TestDisctool::standardErrorCarriesOnlyTheToolsOwnErrors()
{
    QFETCH(QStringList, call);
    QFETCH(int, status);
    QFETCH(QString, err);
    // Without a runtime folder Qt has a note to print at every start; it goes to the trace.
    const QTemporaryDir dir;
    // Built here instead of through disctool(), because this run needs the runtime folder variable
    // removed and the trace file named. Without the removal Qt might have nothing to say, and an
    // empty standard error would prove little.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("KT_TRACE"), dir.filePath("trace"));
    const Run run = runToEnd(QStringLiteral(KT_BIN_DIR "/disctool"), call, 120000, env);
    // Folds every failing exit status into 1, so the rows tell success from failure and not one
    // failure from another.
    QCOMPARE(run.status == 0 ? 0 : 1, status);
    if (status == 0)
        QCOMPARE(run.err, err);
    else
        QVERIFY2(!run.err.isEmpty() && !run.err.contains("QStandardPaths") && !run.err.contains("XDG_RUNTIME_DIR"),
                 qPrintable(run.err));
    // The counterpart of the checks above: the note was really printed during this run and ended
    // up in the trace, so its absence from standard error is no accident.
    QFile trace(dir.filePath("trace"));
    QVERIFY(trace.open(QIODevice::ReadOnly));
    QVERIFY(trace.readAll().contains("qt\tQStandardPaths: XDG_RUNTIME_DIR not set"));
}

void TestDisctool::dumpGoesOnPastADamagedRecord()
{
    const QTemporaryDir dir;
    writeBytes(dir.filePath("firms.tsv"), kTable);
    QCOMPARE(disctool({"build", dir.filePath("firms.tsv"), dir.filePath("disc"), "ru"}).status, 0);
    // Entries of this file are 20 bytes long and begin with the record offset: firm 1 starts at 1
    // * 20 = 20, firm 2 at 40, which checkDamagedCopy uses. The value is padded to 10 characters
    // to cover the old number.
    patch(dir.filePath("disc/Dat/exhead_r.dat"), 20, "5x        "); // firm 1's record offset
    const Run dump = disctool({"dump", dir.filePath("disc"), "ru"});
    // The status reports the damage although all three firms are printed, so a script can notice
    // it without reading the lines.
    QCOMPARE(dump.status, 1);
    const QList<QJsonObject> firms = jsonLines(dump.out);
    QCOMPARE(firms.size(), 3);
    // The name is still there, so it does not depend on the damaged record offset. The error
    // travels in the firm's own object, and the firm after it is read normally.
    QCOMPARE(firms[1]["name"].toString(), QStringLiteral("Бета"));
    QCOMPARE(firms[1]["error"].toString(), QStringLiteral("'5x' is not a valid integer value"));
    QVERIFY(!firms[0].contains("error") && !firms[2].contains("error"));
    QCOMPARE(firms[2]["description"].toString(), QStringLiteral("Коротко"));

    // A missing firm list is the one thing dump cannot go past.
    const Run none = disctool({"dump", dir.filePath("disc"), "en"});
    QCOMPARE(none.status, 1);
    QVERIFY(none.out.isEmpty());
    QVERIFY2(none.err.contains("Cannot open file " + QDir::toNativeSeparators(dir.filePath("disc/Dat/a_e.dat"))),
             qPrintable(none.err));
}

void TestDisctool::checkDemoDisc()
{
    const Run check = disctool({"check", m_demo.path()});
    QVERIFY2(check.status == 0, qPrintable(check.out));
    // Compared whole, so a single extra line, even a harmless one, fails the test.
    QCOMPARE(check.out, QStringLiteral("no problems found\n"));
    for (const char *lang : {"ru", "en"}) {
        const Run dump = disctool({"dump", m_demo.path(), lang});
        QCOMPARE(dump.status, 0);
        QVERIFY(jsonLines(dump.out).size() >= 60);
    }
}

// Works on a copy of the demo disc: first renames that must not be reported, then twelve separate
// damages that must each give one line.
void TestDisctool::checkDamagedCopy()
{
    const QTemporaryDir dir;
    const QString disc = dir.filePath("disc");
    QVERIFY(copyTree(m_demo.path(), disc));
    // Names in other letter cases than the pages write are no problem at all.
    QVERIFY(QDir(disc).rename("Texts", "TEXTS"));
    QVERIFY(QDir(disc).rename("Presentations", "presentations"));
    QVERIFY(QDir(disc + "/presentations").rename("MorviE.rtf", "MORVIE.RTF"));
    QVERIFY(QDir(disc + "/Sounds").rename("Cat.wav", "cat.WAV"));
    QVERIFY(QDir(disc).rename("Dat", "dAT"));

    // Then the damage, each with the line that must report it.
    const QList<QJsonObject> russian = jsonLines(disctool({"dump", disc, "ru"}).out);
    QString logo;
    for (const QJsonObject &firm : russian)
        if (logo.isEmpty() && firm["logo"].toString().endsWith(".bmp"))
            logo = firm["logo"].toString();
    QVERIFY(!logo.isEmpty());
    QFile::remove(disc + "/Images/5key_rmo.bmp");
    QFile::resize(disc + "/Images/Title.bmp", 100);
    writeBytes(disc + "/TEXTS/History.rtf", "History of the venue, as plain text");
    writeBytes(disc + "/logos/" + logo, "not a bitmap");
    writeBytes(disc + "/TEXTS/Partnerse.rtf", "{\\rtf1\\ansi {\\b Partners");
    // The right edge of the second cell is at 9000 twips, 1/1440 inch each: 6.25 inches, or 600
    // pixels at 96 to the inch. Hence the "6\d\d" in the expected line, against a view in the four
    // hundreds.
    writeBytes(
        disc + "/TEXTS/Tremholt_E.rtf",
        "{\\rtf1\\ansi Wide\\par\\trowd\\cellx4500\\cellx9000\\pard\\intbl Year\\cell Subject\\cell\\row\\pard End\\par}");
    writeBytes(disc + "/TEXTS/Zintaro.rtf", "{\\rtf1\\ansi Plan:{\\pict\\wmetafile8\\picwgoal1500\\pichgoal1500 "
                                                + tooManyStates().toHex() + "}\\par}");
    // A table of the view's width whose first column holds a word wider than the column: the
    // view breaks lines between words only, so the word widens the table past the view.
    writeBytes(
        disc + "/TEXTS/Partners.rtf",
        "{\\rtf1\\ansi Partners\\par\\trowd\\cellx3300\\cellx6600\\pard\\intbl "
        "Tremholtexhibitionassociationoftheunitedkingdomandnorthernireland\\cell Partner since 1993\\cell\\row\\pard End\\par}");
    QFile::remove(disc + "/dAT/0_c_e.dat");
    // Entry 2 of 20 bytes each starts at 40.
    patch(disc + "/dAT/exhead_r.dat", 40, "12x       ");
    // The logo field of firm 0 starts at byte 508, as checkLogoRules expects, and is 20 bytes
    // wide, so the description length follows at 528. 99999 is a readable number but over the
    // limit of 15000.
    patch(disc + "/dAT/ex_e.dat", 528, "99999     ");
    // The firm number follows the first 254 bytes of entry 0. Four digits and 16 blanks replace 20
    // bytes, so the entries after it keep their places.
    patch(disc + "/dAT/1_p_e.dat", 254, QByteArray("9999").append(16, ' '));

    // Each pattern is anchored at its start and names a different file, so no line can satisfy two
    // of them. Where a file exists, the line shows the spelling it now has on the disc, as in
    // TEXTS and dAT.
    const QStringList expected = {
        "^Images/5key_rmo\\.bmp: missing \\(opened by the Russian menu as \"\\\\Images\\\\5key_rmo\\.bmp\"\\)$",
        "^Images/Title\\.bmp: is cut short: 100 of its \\d+ bytes$",
        "^TEXTS/History\\.rtf: not rich text \\(shown as plain text\\) \\(Russian venue page\\)$",
        "^TEXTS/Partnerse\\.rtf: broken rich text: \\d group\\(s\\) not closed \\(English venue page\\)$",
        "^TEXTS/Tremholt_E\\.rtf: its tables or pictures are 6\\d\\d pixels wide; the view of the English information page has room for 4\\d\\d$",
        "^TEXTS/Zintaro\\.rtf: has a metafile picture that is drawn only in part: it saves more than 10000 drawing states \\(.+\\)$",
        "^TEXTS/Partners\\.rtf: its tables or pictures are [5-9]\\d\\d pixels wide; the view of the Russian venue page has room for 4\\d\\d$",
        "^logos/" + QRegularExpression::escape(logo)
            + ": does not decode .*\\(logo of firm \\d+ \".*\", dAT/ex_r\\.dat at byte \\d+\\)$",
        "^dat/0_c_e\\.dat: missing \\(firms of country 0 \".+\"\\)$",
        "^dAT/exhead_r\\.dat at byte 40: record offset of firm 2 \".+\": '12x' is not a valid integer value$",
        "^dAT/ex_e\\.dat at byte 528: description length 99999 of firm 0 \".+\" is outside 0\\.\\.15000$",
        "^dAT/1_p_e\\.dat at byte 254: firm number 9999 of entry 0 \".+\" is outside the firm list \\(\\d+ firms\\)$",
    };
    const Run check = disctool({"check", disc});
    QCOMPARE(check.status, 1);
    QStringList lines = check.out.split('\n', Qt::SkipEmptyParts);
    // The last line is the count. It is taken off, so the remaining lines can be compared in
    // number with the patterns.
    QVERIFY2(lines.takeLast() == QStringLiteral("%1 problems").arg(expected.size()), qPrintable(check.out));
    // Equal numbers together with a match for every pattern mean that nothing else was reported,
    // the renamed files included.
    QCOMPARE(lines.size(), expected.size());
    for (const QString &pattern : expected) {
        const QRegularExpression re(pattern);
        QVERIFY2(!lines.filter(re).isEmpty(), qPrintable(pattern + "\nnot in:\n" + check.out));
    }
}

namespace {

// Encodes a small plain image in the named format, in memory. If Qt has no writer for the format
// the result is empty, which checkLogoRules would take for "no file" and so find the logo missing.
QByteArray picture(const char *format)
{
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Metafiles the catalogue draws: check accepts exactly what the logo decoder accepts.
QByteArray placeableWmf() { return testmeta::wmf(true, 96); }

QByteArray emf() { return testmeta::emf(); }

// Headers alone, with a bounding box of no size: the catalogue draws nothing from it.
QByteArray emptyWmf()
{
    // The lengths are given because the data holds zero bytes, at which a plain C string would
    // end.
    QByteArray bytes("\xD7\xCD\xC6\x9A", 4);
    bytes += QByteArray(18, '\0');
    bytes += QByteArray("\x01\x00\x09\x00\x00\x03", 6) + QByteArray(12, '\0');
    return bytes;
}

} // namespace

// The rows pin how a logo's name decides its treatment: a known extension selects the decoder, no
// extension means the content decides, and another extension is refused even if the picture is
// good. PNG data thus passes as "PNGLOGO" but fails as "g.bmp" and as "f.png".
void TestDisctool::checkLogoRules_data()
{
    QTest::addColumn<QString>("logo");
    QTest::addColumn<QByteArray>("bytes"); // the file in logos/; empty: no file
    QTest::addColumn<QString>("problem");  // expected line after "logos/<logo>: "; empty: none
    QTest::newRow("bitmap") << "a.bmp" << picture("BMP") << "";
    QTest::newRow("extension in capitals") << "b.BMP" << picture("BMP") << "";
    QTest::newRow("icon") << "c.ico" << picture("ICO") << "";
    QTest::newRow("no extension, decoded by content") << "PNGLOGO" << picture("PNG") << "";
    QTest::newRow("no extension, JPEG") << "jpeglogo" << picture("JPG") << "";
    QTest::newRow("placeable metafile") << "d.wmf" << placeableWmf() << "";
    QTest::newRow("enhanced metafile") << "e.emf" << emf() << "";
    // The catalogue shows a metafile under a name without extension; the check must agree.
    QTest::newRow("no extension, placeable metafile") << "wmflogo" << placeableWmf() << "";
    QTest::newRow("no extension, enhanced metafile") << "emflogo" << emf() << "";
    QTest::newRow("other extension") << "f.png" << picture("PNG") << "Unknown picture file extension (.png)";
    QTest::newRow("extension selects the format") << "g.bmp" << picture("PNG") << "does not decode";
    QTest::newRow("broken metafile") << "h.emf" << QByteArray("EMF?") << "is not a Windows metafile";
    QTest::newRow("metafile of no size") << "i.wmf" << emptyWmf() << "is not a Windows metafile";
    QTest::newRow("metafile past the player's bounds")
        << "j.wmf" << tooManyStates() << "is drawn only in part: it saves more than 10000 drawing states";
    QTest::newRow("no extension, no picture") << "plain" << QByteArray("text") << "does not decode";
    QTest::newRow("missing, other letter case on the disc") << "Case.BMP" << picture("BMP") << "";
    QTest::newRow("missing") << "gone.bmp" << QByteArray() << "missing";
}

void TestDisctool::checkLogoRules()
{
    QFETCH(QString, logo);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    const QTemporaryDir dir;
    writeBytes(dir.filePath("t.tsv"), "name\tlogo\nFirm\t" + logo.toUtf8() + "\n");
    QCOMPARE(disctool({"build", dir.filePath("t.tsv"), dir.filePath("disc"), "ru"}).status, 0);
    // The folder is in capitals throughout, so each row also depends on names being found
    // regardless of letter case.
    QDir(dir.path()).mkpath("disc/LOGOS");
    // For one row the file's name on the disc differs from the name in the record as well.
    const QString onDisc = logo == "Case.BMP" ? QStringLiteral("case.bmp") : logo;
    if (!bytes.isEmpty())
        writeBytes(dir.filePath("disc/LOGOS/" + onDisc), bytes);
    // The disc has nothing but records and perhaps a logo, so check also reports missing pages and
    // pictures. The filter keeps the lines about logos, in either spelling of the folder.
    const QStringList lines =
        disctool({"check", dir.filePath("disc")}).out.split('\n').filter(QRegularExpression("^(?i)logos/"));
    if (problem.isEmpty()) {
        QVERIFY2(lines.isEmpty(), qPrintable(lines.join('\n')));
        return;
    }
    QCOMPARE(lines.size(), 1);
    // A file that is found is reported under its spelling on the disc; a missing one has none, so
    // the spelling of the record is shown.
    const QString shown = bytes.isEmpty() ? "logos/" + logo : "LOGOS/" + onDisc;
    QVERIFY2(lines[0].startsWith(shown + ": " + problem), qPrintable(lines[0]));
    // Firm 0 is the first record, so the place is the offset of the logo field in a record, behind
    // 508 bytes of other fields.
    QVERIFY2(lines[0].endsWith("(logo of firm 0 \"Firm\", Dat/ex_r.dat at byte 508)"), qPrintable(lines[0]));
}

QTEST_GUILESS_MAIN(TestDisctool)
#include "tst_disctool.moc"

// The demo disc as `disctool demo` writes it: every file the pages name, at the sizes the
// pages lay them out for, documents in the form the pages' readers expect, a clip that the
// system's decoder plays, a sound the music player opens and a catalogue the page can browse.
#include "content/records.h"
#include "rtf/rtf.h"
#include "platform/base/contentpath.h"
#include "shell/appstate.h"

// The disc tool's own list of the files the pages open, so that the test checks the same
// list that `disctool check` walks.
#include "content/manifest.h"

#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTextDocument>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

class DemoDiscTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_disc;

    QString path(const QString &relPath) const { return platform::resolveContentPath(m_disc, relPath); }

    QByteArray read(const QString &relPath) const
    {
        QFile f(path(relPath));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_disc = m_dir.filePath(QStringLiteral("disc"));
        QProcess tool;
        tool.start(QStringLiteral(KT_BIN_DIR "/disctool"), {QStringLiteral("demo"), m_disc});
        QVERIFY2(tool.waitForFinished(180000), "disctool demo did not finish");
        QVERIFY2(tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0,
                 tool.readAllStandardError().constData());
    }

    // The disc tool's own check finds nothing to report on the demo disc.
    void checkReportsNothing()
    {
        QProcess tool;
        tool.start(QStringLiteral(KT_BIN_DIR "/disctool"), {QStringLiteral("check"), m_disc});
        QVERIFY(tool.waitForFinished(180000));
        QVERIFY2(tool.exitCode() == 0, tool.readAllStandardOutput().constData());
    }

    void manifestFile_data()
    {
        QTest::addColumn<QString>("relPath");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("rule");
        for (const content::ManifestEntry &e : content::manifest())
            QTest::newRow(qPrintable(e.relPath)) << e.relPath << int(e.kind) << e.size << int(e.sizeRule);
    }

    // Every file a page opens is there under the name the page writes (letter case ignored);
    // pictures are 24-bit bitmaps that decode at the size the page lays them out for.
    void manifestFile()
    {
        QFETCH(QString, relPath);
        QFETCH(int, kind);
        QFETCH(QSize, size);
        QFETCH(int, rule);
        const QString file = path(relPath);
        QVERIFY2(QFileInfo(file).isFile(), qPrintable(relPath));
        QVERIFY(QFileInfo(file).size() > 0);
        if (kind != int(content::FileKind::Picture))
            return;
        const QByteArray bytes = read(relPath);
        QCOMPARE(bytes.left(2), QByteArray("BM"));
        QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + 28), quint16(24));
        QImage image;
        QVERIFY(image.loadFromData(bytes, "BMP"));
        if (!size.isValid())
            return;
        if (rule == int(content::SizeRule::Exact))
            QCOMPARE(image.size(), size);
        else if (rule == int(content::SizeRule::AtMost))
            QVERIFY(image.width() <= size.width() && image.height() <= size.height());
    }

    // The pavilion pictures come in different sizes, so the viewer's resizing shows.
    void pavilionPicturesVary()
    {
        QSet<QPair<int, int>> sizes;
        for (const char *name : {"1", "2", "3", "4", "5", "6", "forum", "congress"}) {
            const QImage image(path(QStringLiteral("\\images\\%1.bmp").arg(QLatin1String(name))));
            QVERIFY(!image.isNull());
            QVERIFY(image.width() >= 300 && image.width() <= 600);
            sizes.insert({image.width(), image.height()});
        }
        QVERIFY(sizes.size() >= 6);
    }

    // The clip lies in "video" at the folder that stands for the volume root, as Reelvue
    // looks for it, and is a RIFF AVI with MS Video 1 pictures and an index.
    void clipIsIndexedMsVideo1()
    {
        const QByteArray avi = read(QStringLiteral("\\video\\Intro.avi"));
        QVERIFY(avi.size() > 100000);
        QCOMPARE(avi.left(4), QByteArray("RIFF"));
        QCOMPARE(avi.mid(8, 4), QByteArray("AVI "));
        QCOMPARE(qFromLittleEndian<quint32>(avi.constData() + 4), quint32(avi.size() - 8));
        QVERIFY(avi.contains("vidsCRAM"));
        QVERIFY(avi.contains("auds"));
        QVERIFY(avi.contains("idx1"));
    }

    void clipDecodes()
    {
        const QString discoverer = QStandardPaths::findExecutable(QStringLiteral("gst-discoverer-1.0"));
        if (discoverer.isEmpty())
            QSKIP("gst-discoverer-1.0 is not installed");
        QProcess p;
        p.start(discoverer, {path(QStringLiteral("\\video\\Intro.avi"))});
        QVERIFY(p.waitForFinished(60000));
        const QString report = QString::fromUtf8(p.readAllStandardOutput());
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("Duration: (\\d+):(\\d+):(\\d+\\.\\d+)")).match(report);
        QVERIFY2(m.hasMatch(), qPrintable(report));
        const double seconds = m.captured(1).toInt() * 3600 + m.captured(2).toInt() * 60 + m.captured(3).toDouble();
        QVERIFY2(seconds > 7.5 && seconds < 8.5, qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("video #")), qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("audio #")), qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("Microsoft Video 1")), qPrintable(report));

        // Decoding every frame of both streams, not only reading the headers. Each stream gets a
        // sink of its own: with one sink, the stream left unlinked could stall the pipeline.
        const QString launch = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
        if (launch.isEmpty())
            return;
        QProcess play;
        play.start(launch, QStringList{QStringLiteral("-q"), QStringLiteral("filesrc"),
                                       QStringLiteral("location=") + path(QStringLiteral("\\video\\Intro.avi"))}
                               + QStringLiteral("! decodebin name=d d. ! queue ! fakesink d. ! queue ! fakesink")
                                     .split(QLatin1Char(' ')));
        QVERIFY(play.waitForFinished(60000));
        QCOMPARE(play.exitCode(), 0);
    }

    // The music: PCM 16-bit mono at 22050 Hz, some seconds long, at a sensible level.
    void musicIsPcmLoop()
    {
        const QByteArray wav = read(QStringLiteral("\\Sounds\\Cat.wav"));
        QCOMPARE(wav.left(4), QByteArray("RIFF"));
        QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
        const char *p = wav.constData();
        QCOMPARE(qFromLittleEndian<quint16>(p + 20), quint16(1));
        QCOMPARE(qFromLittleEndian<quint16>(p + 22), quint16(1));
        QCOMPARE(qFromLittleEndian<quint32>(p + 24), quint32(22050));
        QCOMPARE(qFromLittleEndian<quint16>(p + 34), quint16(16));
        QCOMPARE(wav.mid(36, 4), QByteArray("data"));
        const quint32 bytes = qFromLittleEndian<quint32>(p + 40);
        QCOMPARE(qsizetype(bytes) + 44, wav.size());
        const double seconds = bytes / 2.0 / 22050;
        QVERIFY(seconds >= 4 && seconds <= 20);
        int peak = 0;
        for (quint32 i = 0; i < bytes / 2; ++i)
            peak = std::max(peak, std::abs(int(qFromLittleEndian<qint16>(p + 44 + 2 * i))));
        QVERIFY(peak > 8000 && peak < 32767);
    }

    void rtfDocuments_data()
    {
        QTest::addColumn<QString>("relPath");
        QTest::addColumn<bool>("russian");
        for (const content::ManifestEntry &e : content::manifest())
            if (e.kind == content::FileKind::Document)
                QTest::newRow(qPrintable(e.relPath)) << e.relPath << (e.lang == content::Lang::Rus);
    }

    // Written as a Windows word processor wrote them: the language's ANSI code page,
    // charset-tagged fonts, every byte above ASCII as an escape, balanced groups.
    void rtfDocuments()
    {
        QFETCH(QString, relPath);
        QFETCH(bool, russian);
        const QByteArray rtf = read(relPath);
        QVERIFY(rtf.startsWith(russian ? "{\\rtf1\\ansi\\ansicpg1251" : "{\\rtf1\\ansi\\ansicpg1252"));
        QVERIFY(rtf.contains(russian ? "\\fcharset204" : "\\fcharset0"));
        QVERIFY(rtf.contains("\\viewkind4\\uc1"));
        QVERIFY(rtf.contains("{\\colortbl"));
        if (russian)
            QVERIFY(
                QRegularExpression(QStringLiteral("\\\\'[cdef][0-9a-f]")).match(QString::fromLatin1(rtf)).hasMatch());
        int depth = 0;
        for (int i = 0; i < rtf.size(); ++i) {
            const char c = rtf[i];
            QVERIFY2(uchar(c) < 0x80, "a raw byte above ASCII");
            if (c == '\\') {
                ++i;
                continue;
            }
            depth += c == '{' ? 1 : c == '}' ? -1 : 0;
            QVERIFY(depth >= 0);
        }
        QCOMPARE(depth, 0);
    }

    // What the view shows of each document is its text: no piece of the writer's own markup
    // is left in it, in a table's cells (split at "|") as anywhere else.
    void rtfDocumentsShowNoMarkup_data() { rtfDocuments_data(); }
    void rtfDocumentsShowNoMarkup()
    {
        QFETCH(QString, relPath);
        QFETCH(bool, russian);
        QTextDocument doc;
        rtf::read(read(relPath), &doc, {russian ? "windows-1251" : "windows-1250"});
        const QString text = doc.toPlainText();
        static const QRegularExpression markup(QStringLiteral("\\{(link|b|i|u|c|ce):|\\.example/?\\}"));
        const QRegularExpressionMatch found = markup.match(text);
        QVERIFY2(!found.hasMatch(), qPrintable(text.mid(qMax(0, int(found.capturedStart()) - 40), 80)));
    }

    // Links, tables and formatting that the pages' document view has to show.
    void rtfFeatures()
    {
        const QByteArray programme = read(QStringLiteral("\\Texts\\2002R.rtf"));
        QVERIFY(programme.contains("\\trowd") && programme.contains("\\cellx") && programme.contains("\\row"));
        QVERIFY(programme.contains("HYPERLINK \"http://"));
        QVERIFY(programme.contains("mailto:"));
        QVERIFY(programme.contains("\\b ") && programme.contains("\\cf3"));
        const QByteArray partners = read(QStringLiteral("\\Texts\\Partnerse.rtf"));
        QVERIFY(partners.contains("\\fcharset238"));
        QVERIFY(partners.contains("www."));
        // The maker's presentation names the same address as the catalogue's mail key.
        const QByteArray morvi = read(QStringLiteral("\\Presentations\\Morvi.rtf"));
        QVERIFY(morvi.contains(shell::makerMailAddress().toLatin1()));
        QVERIFY(read(QStringLiteral("\\Presentations\\MorviE.rtf")).contains(shell::makerMailAddress().toLatin1()));
    }

    // The history is long enough to need several printed sheets.
    void longDocument()
    {
        for (const char *name : {"\\Texts\\History.rtf", "\\Texts\\Historye.rtf"}) {
            const QByteArray rtf = read(QLatin1String(name));
            QVERIFY2(rtf.count("\\par") >= 30, name);
            QVERIFY2(rtf.count("\\row") >= 40, name);
            QVERIFY2(rtf.size() >= 30000, name);
        }
    }

    void fairgroundTexts_data()
    {
        QTest::addColumn<QString>("relPath");
        QTest::addColumn<QString>("codePage");
        QTest::newRow("Russian") << QStringLiteral("\\Texts\\FairgroundRus.txt") << QStringLiteral("windows-1251");
        QTest::newRow("English") << QStringLiteral("\\Texts\\FairgroundEng.txt") << QStringLiteral("windows-1252");
    }

    // Notepad's form: CR LF line ends, empty lines between the blocks, the ANSI code page.
    void fairgroundTexts()
    {
        QFETCH(QString, relPath);
        QFETCH(QString, codePage);
        const QByteArray bytes = read(relPath);
        QVERIFY(bytes.contains("\r\n\r\n"));
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        QStringDecoder decode(codePage.toLatin1().constData());
        const QString text = decode(bytes);
        QVERIFY(!decode.hasError());
        QVERIFY(text.count(QLatin1Char('\n')) >= 20);
        if (codePage.endsWith(QLatin1String("1251")))
            QVERIFY(text.contains(QString::fromUtf8("павильон")));
    }

    void catalogue_data()
    {
        QTest::addColumn<int>("set");
        QTest::newRow("Russian") << int(catdata::Set::Rus);
        QTest::newRow("English") << int(catdata::Set::Eng);
    }

    // Each language's catalogue reads through the five reads of the catalogue page: its size,
    // every record, the country and group lists leading to the same firms, and the logos.
    void catalogue()
    {
        QFETCH(int, set);
        const catdata::RecordFiles files(m_disc, catdata::Set(set));
        const QStringList firms = files.firmNames();
        QVERIFY(firms.size() >= 70 && firms.size() <= 90);
        const QStringList countries = files.countryNames();
        QVERIFY(countries.size() >= 10 && countries.size() <= 15);
        const QStringList groups = files.productNames();
        QVERIFY(groups.size() >= 12 && groups.size() <= 20);
        int withoutMail = 0, withoutWeb = 0, withoutLogo = 0;
        QSet<QString> extensions;
        for (int i = 0; i < firms.size(); ++i) {
            const catdata::FirmRecord r = files.recordAt(files.recordOffset(i));
            QVERIFY(!r.description.isEmpty());
            withoutMail += r.mailField.isEmpty();
            withoutWeb += r.webField.isEmpty();
            if (!r.mailField.isEmpty())
                QVERIFY(catdata::mailAddress(r.mailField).contains(QLatin1Char('@')));
            if (r.logo.isEmpty()) {
                ++withoutLogo;
                continue;
            }
            extensions.insert(QFileInfo(r.logo).suffix().toLower());
            QImageReader logo(path(QStringLiteral("\\logos\\") + r.logo));
            logo.setDecideFormatFromContent(true);
            const QImage image = logo.read();
            QVERIFY2(!image.isNull(), qPrintable(r.logo));
            QVERIFY(image.height() <= 65 && image.width() <= 497);
        }
        QVERIFY(withoutMail > 0 && withoutWeb > 0 && withoutLogo > 0);
        QCOMPARE(extensions, (QSet<QString>{QStringLiteral("bmp"), QStringLiteral("ico"), QString()}));
        int listed = 0;
        for (int k = 0; k < countries.size(); ++k) {
            const QStringList names = files.countryFirmNames(k);
            for (int j = 0; j < names.size(); ++j)
                QCOMPARE(firms.value(files.countryFirmNumber(k, j)), names[j]);
            listed += int(names.size());
        }
        QVERIFY(listed >= firms.size());
        for (int k = 0; k < groups.size(); ++k) {
            const QStringList names = files.productFirmNames(k);
            QVERIFY(!names.isEmpty());
            for (int j = 0; j < names.size(); ++j)
                QCOMPARE(firms.value(files.productFirmNumber(k, j)), names[j]);
        }
    }

    void russianCatalogueIsCyrillic()
    {
        const catdata::RecordFiles files(m_disc, catdata::Set::Rus);
        QVERIFY(files.countryNames().contains(QString::fromUtf8("Россия")));
        QVERIFY(files.firmNames().join(QString()).contains(QString::fromUtf8("ЗАО «")));
        QVERIFY(files.recordAt(files.recordOffset(0)).description.contains(QString::fromUtf8("Фирма основана")));
    }

    // The catalogue page's document view begins at x = 152 and runs from its top (212 English,
    // 220 Russian) to the bottom: the background under its left edge is the page's light
    // ground, not the button column or its gold rule.
    void catalogueColumnEndsBeforeTheView_data()
    {
        QTest::addColumn<QString>("background");
        QTest::addColumn<int>("viewTop");
        QTest::newRow("Russian") << QStringLiteral("\\Images\\03rus_bg.bmp") << 220;
        QTest::newRow("English") << QStringLiteral("\\Images\\03eng_bg.bmp") << 212;
    }
    void catalogueColumnEndsBeforeTheView()
    {
        QFETCH(QString, background);
        QFETCH(int, viewTop);
        const QImage page(path(background));
        QCOMPARE(page.size(), QSize(690, 499));
        for (int y = viewTop; y < page.height(); ++y) {
            for (int x = 152; x < 162; ++x)
                QVERIFY2(qGray(page.pixel(x, y)) > 170, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
    }
};

QTEST_GUILESS_MAIN(DemoDiscTest)
#include "tst_demodisc.moc"

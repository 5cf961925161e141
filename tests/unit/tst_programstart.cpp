// How a program of a disc's folder starts the others: a command line of the C library's loader
// split into the loader with its options and the program with its arguments, the same loader
// and options for the next program, and a program started directly starting the next directly.
#include "platform/base/programstart.h"

#include <QTest>

class TestProgramStart : public QObject {
    Q_OBJECT
private slots:
    void split_data();
    void split();
    void directStart();
};

void TestProgramStart::split_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QStringList>("commandLine");
    QTest::addColumn<QStringList>("loader");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    const QString ld = "/media/cd/program/ld-linux-x86-64.so.2";
    QTest::newRow("start script") << ld
                                  << QStringList{ld,
                                                 "--library-path",
                                                 "/media/cd/program/lib",
                                                 "--inhibit-cache",
                                                 "--argv0",
                                                 "/media/cd/program/catalogue",
                                                 "/media/cd/program/catalogue",
                                                 "-ns",
                                                 "--kiosk"}
                                  << QStringList{ld, "--library-path", "/media/cd/program/lib", "--inhibit-cache"}
                                  << "/media/cd/program/catalogue" << QStringList{"-ns", "--kiosk"};
    QTest::newRow("argument like an option") << ld << QStringList{ld, "/p/Reelvue", "--library-path", "x"}
                                             << QStringList{ld} << "/p/Reelvue" << QStringList{"--library-path", "x"};
    QTest::newRow("not a loader") << "/usr/bin/catalogue" << QStringList{"/usr/bin/catalogue", "--kiosk"}
                                  << QStringList() << QString() << QStringList();
    QTest::newRow("loader without a program")
        << ld << QStringList{ld, "--list"} << QStringList() << QString() << QStringList();
    QTest::newRow("option without its value")
        << ld << QStringList{ld, "--library-path"} << QStringList() << QString() << QStringList();
    QTest::newRow("other loader name") << "/x/ld-linux-aarch64.so.1" << QStringList{"ld", "/x/prog"}
                                       << QStringList{"/x/ld-linux-aarch64.so.1"} << "/x/prog" << QStringList();
}

void TestProgramStart::split()
{
    QFETCH(QString, executable);
    QFETCH(QStringList, commandLine);
    QFETCH(QStringList, loader);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    const platform::LoaderCommandLine line = platform::splitLoaderCommandLine(executable, commandLine);
    QCOMPARE(line.loader, loader);
    QCOMPARE(line.program, program);
    QCOMPARE(line.arguments, arguments);
}

void TestProgramStart::directStart()
{
    // This test was started directly: the next program too, and it is its own program.
    QVERIFY(platform::loaderCommand().isEmpty());
    const platform::ProgramCommand command = platform::programCommand("/x/Reelvue", {"Intro.avi"});
    QCOMPARE(command.program, QStringLiteral("/x/Reelvue"));
    QCOMPARE(command.arguments, QStringList{"Intro.avi"});
    QCOMPARE(platform::ownProgramPath(), QCoreApplication::applicationFilePath());
}

QTEST_GUILESS_MAIN(TestProgramStart)
#include "tst_programstart.moc"

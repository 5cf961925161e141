// Content paths: AppDir from the current directory, letter-case resolution below AppDir one
// name at a time, names that would climb out of the disc, the path the error box shows, and
// the volume root the video player uses. The Windows build runs it too, where the system's own
// names ignore letter case and mount points are drive letters: there the cases of those two
// are left to the system.
#include "platform/base/contentpath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// A small disc whose names carry the letter cases the tests need.
class Disc {
public:
    Disc()
    {
        for (const char *file : {"Images/Title.bmp", "Images/02eng_bg.bmp", "Dat/a_r.dat", "Twins/Name.txt",
                                 "Twins/name.txt", "Twins/NAME.TXT", "Presentations/Morvi.rtf"})
            add(QString::fromLatin1(file));
    }
    QString path() const { return m_dir.path(); }
    void add(const QString &rel) const
    {
        QDir(m_dir.path()).mkpath(QFileInfo(rel).path());
        QFile file(m_dir.filePath(rel));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(rel.toUtf8()); // each file names itself, so a test can see which one opened
    }

private:
    QTemporaryDir m_dir;
};

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<cannot open>");
}

// Windows parts names at backslashes and finds every letter case itself.
bool windowsNames() { return QDir::separator() == QLatin1Char('\\'); }

dev_t deviceOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_dev : dev_t(-1);
}

} // namespace

class TestContentPath : public QObject {
    Q_OBJECT
private slots:
    void appDir_data();
    void appDir();
    void resolve_data();
    void resolve();
    void resolveBelowTheRoot();
    void namesStayOnTheDisc_data();
    void namesStayOnTheDisc();
    void displayPath();
    void volumeRootOfADrive_data();
    void volumeRootOfADrive();
    void volumeRootIsTheMountPoint_data();
    void volumeRootIsTheMountPoint();
};

void TestContentPath::appDir_data()
{
    QTest::addColumn<QString>("currentDir");
    QTest::addColumn<QString>("appDir");
    QTest::newRow("root") << "/"
                          << "";
    QTest::newRow("folder") << "/media/cdrom"
                            << "/media/cdrom";
    QTest::newRow("folder written with a separator at the end") << "/home/v/disc/"
                                                                << "/home/v/disc";
    QTest::newRow("nested") << "/srv/kt/2002"
                            << "/srv/kt/2002";
}

void TestContentPath::appDir()
{
    QFETCH(QString, currentDir);
    QFETCH(QString, appDir);
    const QString result = platform::appDirFrom(currentDir);
    QCOMPARE(result, appDir);
    QVERIFY(!result.endsWith(QLatin1Char('/')));
    // Every relative path follows AppDir directly and gives a well-formed absolute path.
    QCOMPARE(QDir::cleanPath(result + QStringLiteral("/Images/Title.bmp")),
             result + QStringLiteral("/Images/Title.bmp"));
}

void TestContentPath::resolve_data()
{
    QTest::addColumn<QString>("relPath");
    QTest::addColumn<QString>("resolved"); // below the disc
    QTest::addColumn<bool>("exists");
    QTest::newRow("as on the disc") << "\\Images\\Title.bmp"
                                    << "/Images/Title.bmp" << true;
    QTest::newRow("folder in another case") << "\\images\\Title.bmp"
                                            << "/Images/Title.bmp" << true;
    QTest::newRow("file in another case") << "\\Images\\02Eng_bg.bmp"
                                          << "/Images/02eng_bg.bmp" << true;
    QTest::newRow("both in other cases") << "\\IMAGES\\title.BMP"
                                         << "/Images/Title.bmp" << true;
    QTest::newRow("folder written dat") << "\\dat\\a_r.dat"
                                        << "/Dat/a_r.dat" << true;
    QTest::newRow("presentation written morvi") << "\\Presentations\\morvi.rtf"
                                                << "/Presentations/Morvi.rtf" << true;
    QTest::newRow("forward slashes") << "/Images/Title.bmp"
                                     << "/Images/Title.bmp" << true;
    QTest::newRow("exact match wins: Name") << "\\Twins\\Name.txt"
                                            << "/Twins/Name.txt" << true;
    QTest::newRow("exact match wins: name") << "\\Twins\\name.txt"
                                            << "/Twins/name.txt" << true;
    QTest::newRow("exact match wins: NAME") << "\\twins\\NAME.TXT"
                                            << "/Twins/NAME.TXT" << true;
    // No exact match among twins: the first in sorted order, so the choice never changes.
    QTest::newRow("twins, no exact match") << "\\Twins\\nAmE.txt"
                                           << "/Twins/NAME.TXT" << true;
    QTest::newRow("missing file keeps its written name") << "\\images\\Missing.BMP"
                                                         << "/Images/Missing.BMP" << false;
    QTest::newRow("missing folder keeps the rest as written") << "\\Video\\Intro.avi"
                                                              << "/Video/Intro.avi" << false;
    QTest::newRow("a name never climbs out of its folder") << "\\logos\\..\\Images\\Title.bmp"
                                                           << "/\\logos\\..\\Images\\Title.bmp" << false;
    QTest::newRow("file name used as a folder") << "\\Images\\Title.bmp\\x"
                                                << "/Images/Title.bmp/x" << false;
}

void TestContentPath::resolve()
{
    if (windowsNames())
        QSKIP("the system's own names ignore letter case");
    QFETCH(QString, relPath);
    QFETCH(QString, resolved);
    QFETCH(bool, exists);
    const Disc disc;
    const QString path = platform::resolveContentPath(disc.path(), relPath);
    QCOMPARE(path, disc.path() + resolved);
    QCOMPARE(QFileInfo::exists(path), exists);
    if (exists && QFileInfo(path).isFile())
        QCOMPARE(contentOf(path), resolved.mid(1).toUtf8());
}

void TestContentPath::resolveBelowTheRoot()
{
    // AppDir "" is the root directory: "\TMP" must find /tmp (or whatever case exists there).
    if (windowsNames())
        QSKIP("the system's own names ignore letter case");
    const Disc disc;
    const QString below = disc.path().mid(1); // the disc's path without its leading '/'
    const QString relPath = QLatin1Char('\\') + below.toUpper().replace(QLatin1Char('/'), QLatin1Char('\\'))
                            + QStringLiteral("\\images\\title.bmp");
    if (QFileInfo::exists(QLatin1Char('/') + below.toUpper()))
        QSKIP("the temporary folder's upper-case twin exists");
    const QString path = platform::resolveContentPath(QString(), relPath);
    QCOMPARE(path, disc.path() + QStringLiteral("/Images/Title.bmp"));
    QCOMPARE(platform::resolveContentPath(QString(), QString()), QStringLiteral("/"));
}

// A name from the disc's content (a record's logo) that steps up or stays in place opens
// nothing, whether the file it would reach is on the disc or beside it.
void TestContentPath::namesStayOnTheDisc_data()
{
    QTest::addColumn<QString>("relPath");
    QTest::newRow("up and back down") << "\\logos\\..\\Images\\Title.bmp";
    QTest::newRow("up out of the disc") << "\\..\\beside.txt";
    QTest::newRow("up with slashes") << "/Images/../../beside.txt";
    QTest::newRow("in place") << "\\Images\\.\\Title.bmp";
    QTest::newRow("up twice from a folder") << "\\Images\\..\\..\\beside.txt";
}

void TestContentPath::namesStayOnTheDisc()
{
    QFETCH(QString, relPath);
    QTemporaryDir parent;
    QVERIFY(QDir(parent.path()).mkpath("disc/Images"));
    for (const char *file : {"disc/Images/Title.bmp", "beside.txt"}) {
        QFile f(parent.filePath(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString disc = parent.filePath("disc");
    const QString path = platform::resolveContentPath(disc, relPath);
    QVERIFY2(path.startsWith(disc + QLatin1Char('/')), qPrintable(path));
    QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
    QFile file(path);
    QVERIFY2(!file.open(QIODevice::ReadOnly), qPrintable(path));
}

void TestContentPath::displayPath()
{
    const auto native = [](const char *path) { return QDir::toNativeSeparators(QString::fromLatin1(path)); };
    QCOMPARE(platform::displayPath(QStringLiteral("/media/cd"), QStringLiteral("\\Images\\Title.bmp")),
             native("/media/cd/Images/Title.bmp"));
    QCOMPARE(platform::displayPath(QString(), QStringLiteral("\\Sounds\\Cat.wav")), native("/Sounds/Cat.wav"));
    // The error box names the path as the page wrote it, not the case found on the disc.
    QCOMPARE(platform::displayPath(QStringLiteral("/d"), QStringLiteral("\\images\\02Eng_bg.bmp")),
             native("/d/images/02Eng_bg.bmp"));
}

// A disc on Windows is a drive: its root is the drive's, in whatever folder of it the program
// runs, even where the system would name another volume for it (a drive that Wine maps to a
// folder of a Linux mount).
void TestContentPath::volumeRootOfADrive_data()
{
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("root");
    QTest::newRow("the drive's root") << "D:/"
                                      << "D:";
    QTest::newRow("a folder of it") << "D:/windows"
                                    << "D:";
    QTest::newRow("backslashes, small letter") << "e:\\video\\clips"
                                               << "e:";
    QTest::newRow("the drive alone") << "D:"
                                     << "D:";
}

void TestContentPath::volumeRootOfADrive()
{
    if (!windowsNames())
        QSKIP("no drive letters here");
    QFETCH(QString, dir);
    QFETCH(QString, root);
    QCOMPARE(platform::volumeRoot(dir), root);
}

void TestContentPath::volumeRootIsTheMountPoint_data()
{
    QTest::addColumn<QString>("dir");
    QTest::newRow("root") << "/";
    QTest::newRow("temporary folder") << QDir::tempPath();
    QTest::newRow("source tree") << QStringLiteral(KT_SOURCE_DIR "/src/platform");
    QTest::newRow("process folder of procfs") << "/proc/self";
    QTest::newRow("shared memory") << "/dev/shm";
}

void TestContentPath::volumeRootIsTheMountPoint()
{
    if (windowsNames())
        QSKIP("the system's volumes are drive letters");
    QFETCH(QString, dir);
    if (!QFileInfo(dir).isDir())
        QSKIP("no such folder here");
    const QString root = platform::volumeRoot(dir);
    const QString canonical = QFileInfo(dir).canonicalFilePath();
    QVERIFY2(root == QLatin1String("/") || !root.endsWith(QLatin1Char('/')), qPrintable(root));
    QVERIFY2(canonical == root || canonical.startsWith(root == "/" ? root : root + QLatin1Char('/')),
             qPrintable(root + " does not hold " + canonical));
    // The root is on the folder's file system and its parent is not (or it is "/").
    QCOMPARE(deviceOf(root), deviceOf(canonical));
    if (root != QLatin1String("/"))
        QVERIFY2(deviceOf(QFileInfo(root).path()) != deviceOf(root), qPrintable(root + " is no mount point"));
    // Every folder between the root and the folder is on the same file system.
    for (QString d = canonical; d.size() > root.size(); d = QFileInfo(d).path())
        QCOMPARE(deviceOf(d), deviceOf(root));
}

QTEST_GUILESS_MAIN(TestContentPath)
#include "tst_contentpath.moc"

/*
 * Works out from the process's own command line whether it was started through a C library loader,
 * and builds the commands for further starts to match. The command line is read and split once, on
 * first need, and the cached result serves all the functions that ask how the process was started.
 * An empty loader list stands for a direct start.
 */
#include "programstart.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#if __has_include(<sys/prctl.h>)
#include <sys/prctl.h>
#endif

namespace platform {

namespace {

bool isLoader(const QString &executable)
{
    // Fits names such as ld-linux-x86-64.so.2 and ld-linux.so.2.
    static const QRegularExpression name(QStringLiteral("^ld-linux[-a-z0-9_]*\\.so\\.[0-9]+$"));
    return name.match(QFileInfo(executable).fileName()).hasMatch();
}

// The loader's options that take a value (glibc 2.36's ld.so --help); --argv0 is the one the
// start of another program sets anew.
const QStringList kOptionsWithValue = {
    QStringLiteral("--library-path"),     QStringLiteral("--inhibit-rpath"), QStringLiteral("--audit"),
    QStringLiteral("--preload"),          QStringLiteral("--argv0"),         QStringLiteral("--glibc-hwcaps-prepend"),
    QStringLiteral("--glibc-hwcaps-mask")};

const LoaderCommandLine &thisProcess()
{
    static const LoaderCommandLine line = [] {
        QFile file(QStringLiteral("/proc/self/cmdline"));
        // Without a readable /proc the process counts as started directly.
        if (!file.open(QIODevice::ReadOnly))
            return LoaderCommandLine{};
        QStringList words;
        for (const QByteArray &word : file.readAll().split('\0'))
            words << QFile::decodeName(word);
        if (!words.isEmpty())
            words.removeLast(); // the list ends with a NUL
        // /proc/self/exe names the file really executed, with links resolved; the first word of
        // the command line may be anything the starter chose.
        return splitLoaderCommandLine(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(), words);
    }();
    return line;
}

} // namespace

LoaderCommandLine splitLoaderCommandLine(const QString &executable, const QStringList &commandLine)
{
    LoaderCommandLine line;
    if (!isLoader(executable) || commandLine.isEmpty())
        return line;
    QStringList loader{executable};
    // Word 0 is replaced by the executable's path. With "ld-linux-x86-64.so.2 --library-path lib
    // program a", the loop takes words 1 and 2 and stops at word 3: program is "program" and the
    // arguments are "a".
    qsizetype i = 1;
    while (i < commandLine.size() && commandLine[i].startsWith(QLatin1String("--"))) {
        const QString option = commandLine[i];
        const bool withValue = kOptionsWithValue.contains(option);
        if (withValue && i + 1 >= commandLine.size())
            return {};
        if (option != QLatin1String("--argv0")) {
            loader << option;
            if (withValue)
                loader << commandLine[i + 1];
        }
        i += withValue ? 2 : 1;
    }
    if (i >= commandLine.size())
        return {}; // the loader's own --help, --list and the like: no program
    line.loader = loader;
    line.program = commandLine[i];
    line.arguments = commandLine.mid(i + 1);
    return line;
}

QStringList loaderCommand() { return thisProcess().loader; }

ProgramCommand programCommand(const QString &program, const QStringList &arguments)
{
    const QStringList loader = loaderCommand();
    if (loader.isEmpty())
        return {program, arguments};
    // The path appears twice: first as the value of --argv0, then as the file the loader is to
    // run.
    return {loader.first(), loader.mid(1) + QStringList{QStringLiteral("--argv0"), program, program} + arguments};
}

QString ownProgramPath()
{
    const LoaderCommandLine &line = thisProcess();
    if (line.loader.isEmpty())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(line.program).absoluteFilePath();
}

void keepProgramName()
{
#if defined(PR_SET_NAME)
    // Linux keeps at most 15 bytes of a process name and a closing NUL; the cut is made after
    // encoding, so it counts bytes.
    if (!loaderCommand().isEmpty())
        ::prctl(PR_SET_NAME, QFile::encodeName(QFileInfo(ownProgramPath()).fileName()).left(15).constData(), 0, 0, 0);
#endif
}

} // namespace platform

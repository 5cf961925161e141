// Debug information is found by reading the ELF section headers, and split off with binutils'
// objcopy, as Debian's own packages do it.
#include "debuginfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtEndian>

namespace disctool {

namespace {

// Waits up to 300000 ms, five minutes, and succeeds only on a normal exit with status 0. error
// gets what objcopy wrote to its standard error or, if that is empty, as when it could not be
// started, Qt's own description.
bool runObjcopy(const QStringList &arguments, QString &error)
{
    QProcess process;
    process.start(QStringLiteral("objcopy"), arguments);
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        if (error.isEmpty())
            error = process.errorString();
        return false;
    }
    return true;
}

} // namespace

// A file that cannot be read, or is not a 64-bit little-endian ELF, counts as having no debug
// information.
bool hasDebugInformation(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(64);
    // 64-bit little-endian ELF: the section headers' offset, size and count, and the index of
    // the section that holds their names.
    if (header.size() < 64
        || !header.startsWith("\x7f"
                              "ELF")
        || header[4] != 2 || header[5] != 1)
        return false;
    const auto *h = reinterpret_cast<const uchar *>(header.constData());
    const quint64 offset = qFromLittleEndian<quint64>(h + 0x28);
    const quint16 entrySize = qFromLittleEndian<quint16>(h + 0x3A);
    const quint16 count = qFromLittleEndian<quint16>(h + 0x3C);
    const quint16 namesIndex = qFromLittleEndian<quint16>(h + 0x3E);
    // Fields up to byte 0x28 of an entry are read below, so shorter entries are refused. A count
    // of 0 fails here too, as no index is below it.
    if (entrySize < 64 || namesIndex >= count || !file.seek(qint64(offset)))
        return false;
    const QByteArray table = file.read(qint64(entrySize) * count);
    if (table.size() != qint64(entrySize) * count)
        return false;
    auto section = [&](int i) { return reinterpret_cast<const uchar *>(table.constData()) + qsizetype(i) * entrySize; };
    // In a section header, 0x18 holds the section's offset in the file and 0x20 its size.
    const quint64 namesOffset = qFromLittleEndian<quint64>(section(namesIndex) + 0x18);
    const quint64 namesSize = qFromLittleEndian<quint64>(section(namesIndex) + 0x20);
    // The limit of 16 MiB keeps a damaged size field from causing a huge read.
    if (namesSize > 16 * 1024 * 1024 || !file.seek(qint64(namesOffset)))
        return false;
    const QByteArray names = file.read(qint64(namesSize));
    for (int i = 0; i < count; ++i) {
        const quint32 name = qFromLittleEndian<quint32>(section(i));
        // The name's offset must lie inside the table. The comparison stops at a zero byte, and
        // QByteArray keeps one after its data even if the table lacks it.
        if (name < quint32(names.size()) && qstrcmp(names.constData() + name, ".debug_info") == 0)
            return true;
    }
    return false;
}

QStringList splitDebugInformation(QList<ProgramFile> &files, const QString &workDir, const QString &debugDir,
                                  QStringList &problems)
{
    QStringList written;
    for (ProgramFile &file : files) {
        if (file.source.isEmpty() || !hasDebugInformation(file.source))
            continue;
        const QString debug = QDir(debugDir).filePath(file.target + QStringLiteral(".debug"));
        const QString copy = QDir(workDir).filePath(file.target);
        QDir().mkpath(QFileInfo(debug).path());
        QDir().mkpath(QFileInfo(copy).path());
        QString error;
        // The debug file must be written first, because --add-gnu-debuglink reads it to store its
        // checksum in the copy. Both runs start from the untouched source.
        if (!runObjcopy({QStringLiteral("--only-keep-debug"), file.source, debug}, error)
            || !runObjcopy(
                {QStringLiteral("--strip-debug"), QStringLiteral("--add-gnu-debuglink=") + debug, file.source, copy},
                error)) {
            problems << QStringLiteral("%1: its debug information could not be split off: %2").arg(file.source, error);
            // The entry keeps its old source, and the other files are still handled.
            continue;
        }
        // Replaced only after both runs have succeeded, so source never names a half-made copy.
        file.source = copy;
        written << debug;
    }
    return written;
}

} // namespace disctool

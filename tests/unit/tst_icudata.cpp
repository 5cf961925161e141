// The ICU data a disc carries holds only the converters of the code pages the programs name:
// every one of them must decode through it exactly as through this machine's full data, or an
// RTF document, a record file or a metafile in that code page reads as the wrong letters on the
// disc alone. The test starts itself again with the trimmed library found first and compares
// what the two decode.
#include "content/metafiletext.h"
#include "content/recordformat.h"
#include "rtf/codepages.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QStringDecoder>
#include <QTest>

#include <cstdio>

namespace {

const char kChildOption[] = "--decode";

// Every code page the RTF reader and the record files know by name (Qt decodes UTF-8 itself);
// the metafiles' text is decoded by its font's character set below.
QByteArrayList codecNames()
{
    QByteArrayList names{catdata::codecName(catdata::Set::Rus), catdata::codecName(catdata::Set::Eng)};
    for (int codePage = 1; codePage < 65536; ++codePage) {
        const QByteArray name = rtf::codecNameForCodePage(codePage);
        if (!name.isEmpty() && name != "UTF-8" && !names.contains(name))
            names << name;
    }
    return names;
}

// Every single byte, then every pair a double-byte code page may form, each pair on its own so
// that one bad pair does not shift the others.
QByteArray sample()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes += char(b);
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail)
            bytes.append(char(lead)).append(char(trail)).append(' ');
    return bytes;
}

QByteArray digest(const QString &text)
{
    return QCryptographicHash::hash(QByteArrayView(reinterpret_cast<const char *>(text.utf16()), text.size() * 2),
                                    QCryptographicHash::Sha256)
        .toHex();
}

// name \t valid \t digest of the decoded text, one line a code page.
QByteArray decodedDigests()
{
    QByteArray lines;
    const QByteArray bytes = sample();
    for (const QByteArray &name : codecNames()) {
        QStringDecoder decoder(name.constData());
        const QString text = decoder.isValid() ? decoder.decode(bytes) : QString();
        lines += name + '\t' + (decoder.isValid() ? "valid" : "invalid") + '\t' + digest(text) + '\n';
    }
    for (int charset = 0; charset < 256; ++charset) {
        lines += "metafile character set " + QByteArray::number(charset) + "\tvalid\t"
                 + digest(content::gdi::decodeAnsi(bytes, charset)) + '\n';
    }
    return lines;
}

bool trimmedDataMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/icu/libicudata.so");
}

} // namespace

class TestIcuData : public QObject {
    Q_OBJECT
private slots:
    void codePagesDecodeAsWithTheFullData()
    {
        const QString trimmed = QStringLiteral(KT_BIN_DIR "/icu");
        QVERIFY2(QFileInfo::exists(trimmed + "/libicudata.so"), qPrintable(trimmed));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LD_LIBRARY_PATH", trimmed);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {kChildOption});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 0);
        const QByteArrayList got = child.readAllStandardOutput().split('\n');
        QCOMPARE(got.value(0), QByteArray("trimmed data mapped"));

        const QByteArrayList full = decodedDigests().split('\n');
        QVERIFY(full.size() > 15);
        for (const QByteArray &line : full) {
            if (line.isEmpty())
                continue;
            QVERIFY2(line.contains("\tvalid\t"), line.constData()); // the full data knows it
            QVERIFY2(got.contains(line), line.constData());
        }
        QCOMPARE(got.size(), full.size() + 1);
    }
};

int main(int argc, char **argv)
{
    if (argc == 2 && qstrcmp(argv[1], kChildOption) == 0) {
        // The decoders are made first: ICU's data library is loaded with Qt Core, but read
        // only when a converter is opened.
        const QByteArray digests = decodedDigests();
        std::printf("%s\n%s", trimmedDataMapped() ? "trimmed data mapped" : "full data mapped", digests.constData());
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestIcuData test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_icudata.moc"

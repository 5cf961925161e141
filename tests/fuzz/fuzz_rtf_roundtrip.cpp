// deps: kt_rtf kt_platform
// Reads arbitrary bytes, writes what was read as RTF and reads that again: the second reading
// must show the same text as the first, and writing it again must give the same bytes.
#include "platform/failure.h"
#include "rtf/rtf.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

static void application()
{
    static int argc = 1;
    static char name[] = "fuzz_rtf_roundtrip";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    application();
    QTextDocument first;
    try {
        rtf::read(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), &first, {"windows-1251"});
    } catch (const platform::Failure &) {
        return 0;
    }
    const QByteArray written = rtf::write(&first);
    QTextDocument second;
    rtf::read(written, &second); // our own output must never be refused
    if (rtf::plainText(&second) != rtf::plainText(&first)) {
        std::fprintf(stderr, "round trip changed the text:\n%s\n---\n%s\n", qPrintable(rtf::plainText(&first)),
                     qPrintable(rtf::plainText(&second)));
        std::abort();
    }
    if (rtf::write(&second) != written) {
        std::fprintf(stderr, "writing the re-read document gave other bytes:\n%s\n", written.constData());
        std::abort();
    }
    return 0;
}

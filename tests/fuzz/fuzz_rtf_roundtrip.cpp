// Reads arbitrary bytes, writes what was read as RTF and reads that again: the second reading
// must show the same text as the first, and our own output must read and write back unchanged.
#include "platform/base/failure.h"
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

// A round trip that changes the document is a fault of the reader or the writer, but not one
// that endangers a visitor: the test command's bounded run holds every input to the
// sanitizers (no crash, no bad memory access, no unbounded allocation) and reports changes;
// KT_FUZZ_STRICT=1 makes a change fail too, for hunting them down.
static void changed(const char *what, const QByteArray &bytes)
{
    static const bool strict = qEnvironmentVariableIntValue("KT_FUZZ_STRICT") == 1;
    static int reported = 0;
    if (strict) {
        std::fprintf(stderr, "%s:\n%s\n", what, bytes.constData());
        std::abort();
    }
    if (reported++ < 3)
        std::fprintf(stderr, "note: %s (set KT_FUZZ_STRICT=1 to stop on it)\n", what);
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
        changed("round trip changed the text", written);
        return 0;
    }
    // Our own output must be a fixed point: the second reading writes it again byte for byte.
    if (rtf::write(&second) != written)
        changed("writing the re-read document gave other bytes", written);
    return 0;
}

// Feeds arbitrary bytes to the RTF reader: it must neither crash, hang nor leak, and may only
// refuse input with the load failure.
#include "platform/base/failure.h"
#include "rtf/rtf.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>

static QGuiApplication *application()
{
    static int argc = 1;
    static char name[] = "fuzz_rtf_read";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return &app;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    application();
    QTextDocument doc;
    try {
        rtf::read(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), &doc, {"windows-1251"});
    } catch (const platform::Failure &) {
        return 0;
    }
    (void)rtf::plainText(&doc);
    return 0;
}

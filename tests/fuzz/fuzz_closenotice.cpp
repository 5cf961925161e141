// Feeds arbitrary bytes to the close notice's message parser, the one piece of the catalogue
// that reads what another process sends: it must accept exactly the well-formed messages and
// give back what was encoded.
#include "platform/services/closenotice.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    quint32 message = 0;
    quint64 w = 0, l = 0;
    if (platform::decodeNotice(bytes, &message, &w, &l)) {
        if (platform::encodeNotice(message, w, l) != bytes)
            std::abort(); // a message it accepts is one it could have written
    }
    // Every message it writes, it reads back unchanged.
    quint32 m2 = 0;
    quint64 w2 = 0, l2 = 0;
    quint32 m = 1024;
    if (size >= sizeof m)
        memcpy(&m, data, sizeof m);
    if (!platform::decodeNotice(platform::encodeNotice(m, size, ~quint64(size)), &m2, &w2, &l2) || m2 != m || w2 != size
        || l2 != ~quint64(size))
        std::abort();
    return 0;
}

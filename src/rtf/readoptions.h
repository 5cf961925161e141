#pragma once
// What reading a document needs to know that the document itself may not say.
#include <QByteArray>

namespace rtf {

struct ReadOptions {
    // Code page for text whose font names no character set and for documents that are not
    // RTF at all (the view's default character set): "windows-1251", "windows-1250", ...
    QByteArray defaultCodec = "windows-1252";
};

} // namespace rtf

#pragma once
// QR codes (ISO/IEC 18004) for the addresses a stand hands to the visitor's phone: the bytes in
// byte mode at error correction level M, in the smallest version (1 to 40) that holds them,
// with the mask of least penalty.
#include <QByteArray>
#include <QImage>
#include <QList>

namespace platform {

// The code's modules, row by row (true: dark), without the quiet zone; empty when the data
// does not fit into version 40 (2331 bytes).
QList<QList<bool>> qrModules(const QByteArray &data);

// The code as a picture: moduleSize pixels a module, black on white, with the quiet zone of
// four modules round it. A null image when the data does not fit.
QImage qrCodeImage(const QByteArray &data, int moduleSize);

} // namespace platform

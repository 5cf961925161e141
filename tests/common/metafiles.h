#pragma once
// Windows metafiles written record by record for tests: a red rectangle over the left half of a
// 100 x 50 picture and a blue ellipse over the right half, as a WMF (with or without its
// placeable header) and as an EMF. The logo decoder draws both.
#include <QByteArray>
#include <QtEndian>

namespace testmeta {

// Little-endian words and double words, the units of both metafile kinds.
struct Le {
    QByteArray bytes;
    Le &w(int v)
    {
        char b[2];
        qToLittleEndian<quint16>(quint16(v), b);
        bytes.append(b, 2);
        return *this;
    }
    Le &d(qint64 v)
    {
        char b[4];
        qToLittleEndian<quint32>(quint32(v), b);
        bytes.append(b, 4);
        return *this;
    }
};

constexpr int kRed = 0x0000FF, kBlue = 0xFF0000;   // COLORREF 0x00BBGGRR

// A WMF: a red rectangle over the left half of a 100 x 50 window and a blue ellipse over the
// right half, drawn without an outline.
inline QByteArray wmf(bool placeable, int unitsPerInch)
{
    Le body;
    int maxRecord = 0;
    auto record = [&](int function, std::initializer_list<int> params) {
        Le r;
        r.d(3 + qsizetype(params.size())).w(function);
        for (int p : params)
            r.w(p);
        maxRecord = qMax<int>(maxRecord, 3 + int(params.size()));
        body.bytes += r.bytes;
    };
    record(0x020B, {0, 0});                               // SETWINDOWORG y, x
    record(0x020C, {50, 100});                            // SETWINDOWEXT y, x
    record(0x02FA, {5, 0, 0, 0, 0});                      // CREATEPENINDIRECT null pen -> 0
    record(0x02FC, {0, kRed & 0xFFFF, kRed >> 16, 0});    // CREATEBRUSHINDIRECT red -> 1
    record(0x012D, {0});
    record(0x012D, {1});
    record(0x041B, {50, 50, 0, 0});                       // RECTANGLE bottom, right, top, left
    record(0x01F0, {1});                                  // DELETEOBJECT frees slot 1
    record(0x02FC, {0, kBlue & 0xFFFF, kBlue >> 16, 0});  // blue brush takes slot 1 again
    record(0x012D, {1});
    record(0x0418, {50, 100, 0, 50});                     // ELLIPSE
    record(0x0000, {});                                   // end of file
    Le file;
    if (placeable) {
        file.d(0x9AC6CDD7).w(0).w(0).w(0).w(100).w(50).w(unitsPerInch).d(0).w(0);
    }
    file.w(1).w(9).w(0x0300).d(9 + body.bytes.size() / 2).w(2).d(maxRecord).w(0);
    return file.bytes + body.bytes;
}

// An EMF of the same picture on a 96 dpi reference device, framed at 100 x 50 pixels.
inline QByteArray emf(int frameRight = 2646, int frameBottom = 1323)
{
    Le body;
    int count = 0;
    auto record = [&](int type, std::initializer_list<qint64> params) {
        body.d(type).d(8 + 4 * qsizetype(params.size()));
        for (qint64 p : params)
            body.d(p);
        ++count;
    };
    record(39, {1, 0, kRed, 0});                 // CREATEBRUSHINDIRECT ih 1
    record(37, {1});                             // SELECTOBJECT
    record(37, {0x80000008});                    // the stock null pen
    record(43, {0, 0, 50, 50});                  // RECTANGLE
    record(39, {2, 0, kBlue, 0});
    record(37, {2});
    record(42, {50, 0, 100, 50});                // ELLIPSE
    record(14, {0, 16, 20});                     // EOF
    Le head;
    const qint64 total = 88 + body.bytes.size();
    head.d(1).d(88).d(0).d(0).d(99).d(49).d(0).d(0).d(frameRight).d(frameBottom)
        .d(0x464D4520).d(0x10000).d(total).d(count + 1).w(3).w(0).d(0).d(0).d(0)
        .d(960).d(720).d(254).d(190);
    return head.bytes + body.bytes;
}

} // namespace testmeta

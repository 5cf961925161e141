#pragma once
// The two record players of the metafile player: each reads its kind's records in order and
// acts on a DeviceContext, until the file, its closing record or the context's budget ends.
#include "content/metafilecontext.h"

#include <QByteArray>
#include <QtEndian>

#include <cstring>

namespace content::gdi {

// Little-endian fields of one record; a field past the record's end reads 0, so a record cut
// short draws something wrong but never reads outside the file.
class Bytes {
public:
    Bytes(const QByteArray &data, qsizetype start, qsizetype length)
        : m_data(data), m_start(start), m_end(std::min<qsizetype>(data.size(), start + std::max<qsizetype>(0, length)))
    {
    }

    qsizetype size() const { return std::max<qsizetype>(0, m_end - m_start); }
    bool has(qsizetype pos, qsizetype width) const { return pos >= 0 && width >= 0 && pos <= size() - width; }
    quint8 u8(qsizetype pos) const { return has(pos, 1) ? quint8(m_data.at(m_start + pos)) : 0; }
    quint16 u16(qsizetype pos) const { return has(pos, 2) ? qFromLittleEndian<quint16>(at(pos)) : 0; }
    qint16 i16(qsizetype pos) const { return qint16(u16(pos)); }
    quint32 u32(qsizetype pos) const { return has(pos, 4) ? qFromLittleEndian<quint32>(at(pos)) : 0; }
    qint32 i32(qsizetype pos) const { return qint32(u32(pos)); }
    float f32(qsizetype pos) const
    {
        const quint32 bits = u32(pos);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // A piece of the record without copying it (the file outlives the playing), cut at its end.
    QByteArray view(qsizetype pos, qsizetype width) const
    {
        if (pos < 0 || width <= 0 || pos >= size())
            return {};
        return QByteArray::fromRawData(at(pos), std::min(width, size() - pos));
    }
    QByteArray rest(qsizetype pos) const { return view(pos, size() - pos); }

private:
    const char *at(qsizetype pos) const { return m_data.constData() + m_start + pos; }
    const QByteArray &m_data;
    qsizetype m_start;
    qsizetype m_end;
};

inline QColor colorRef(quint32 ref) { return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF)); }

// first: where the records begin; objectSlots: the object table the header asks for.
void playWmfRecords(DeviceContext &dc, const QByteArray &data, qsizetype first, int objectSlots);
// handles: the handle table the header asks for.
void playEmfRecords(DeviceContext &dc, const QByteArray &data, int handles);

} // namespace content::gdi

// Code pages through Qt's own converters, which Debian's Qt backs with ICU.
#include "platform/base/codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {

struct CodePageDecoder::Private {
    QStringDecoder decoder;
};

CodePageDecoder::CodePageDecoder(const char *name) : d(new Private{QStringDecoder(name)}) {}
CodePageDecoder::~CodePageDecoder() = default;
CodePageDecoder::CodePageDecoder(CodePageDecoder &&) noexcept = default;
CodePageDecoder &CodePageDecoder::operator=(CodePageDecoder &&) noexcept = default;

bool CodePageDecoder::isValid() const
{
    return d->decoder.isValid();
}

QString CodePageDecoder::decode(QByteArrayView bytes)
{
    return d->decoder.decode(bytes);
}

bool CodePageDecoder::hasError() const
{
    return d->decoder.hasError();
}

void CodePageDecoder::resetState()
{
    d->decoder.resetState();
}

struct CodePageEncoder::Private {
    QStringEncoder encoder;
};

CodePageEncoder::CodePageEncoder(const char *name) : d(new Private{QStringEncoder(name)}) {}
CodePageEncoder::~CodePageEncoder() = default;
CodePageEncoder::CodePageEncoder(CodePageEncoder &&) noexcept = default;
CodePageEncoder &CodePageEncoder::operator=(CodePageEncoder &&) noexcept = default;

bool CodePageEncoder::isValid() const
{
    return d->encoder.isValid();
}

QByteArray CodePageEncoder::encode(QStringView text)
{
    return d->encoder.encode(text);
}

bool CodePageEncoder::hasError() const
{
    return d->encoder.hasError();
}

void CodePageEncoder::resetState()
{
    d->encoder.resetState();
}

} // namespace platform

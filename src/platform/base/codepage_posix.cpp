// Code pages through Qt's own converters, which Debian's Qt backs with ICU. Qt 6.4's
// resetState() leaves the error flag set; after an error a fresh converter clears it, as the
// callers expect.
#include "platform/base/codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {

struct CodePageDecoder::Private {
    QByteArray name;
    QStringDecoder decoder;
};

CodePageDecoder::CodePageDecoder(const char *name) : d(new Private{name, QStringDecoder(name)}) {}
CodePageDecoder::~CodePageDecoder() = default;
CodePageDecoder::CodePageDecoder(CodePageDecoder &&) noexcept = default;
CodePageDecoder &CodePageDecoder::operator=(CodePageDecoder &&) noexcept = default;

bool CodePageDecoder::isValid() const { return d->decoder.isValid(); }

QString CodePageDecoder::decode(QByteArrayView bytes) { return d->decoder.decode(bytes); }

bool CodePageDecoder::hasError() const { return d->decoder.hasError(); }

void CodePageDecoder::resetState()
{
    if (d->decoder.hasError())
        d->decoder = QStringDecoder(d->name.constData());
    else
        d->decoder.resetState();
}

struct CodePageEncoder::Private {
    QByteArray name;
    QStringEncoder encoder;
};

CodePageEncoder::CodePageEncoder(const char *name) : d(new Private{name, QStringEncoder(name)}) {}
CodePageEncoder::~CodePageEncoder() = default;
CodePageEncoder::CodePageEncoder(CodePageEncoder &&) noexcept = default;
CodePageEncoder &CodePageEncoder::operator=(CodePageEncoder &&) noexcept = default;

bool CodePageEncoder::isValid() const { return d->encoder.isValid(); }

QByteArray CodePageEncoder::encode(QStringView text) { return d->encoder.encode(text); }

bool CodePageEncoder::hasError() const { return d->encoder.hasError(); }

void CodePageEncoder::resetState()
{
    if (d->encoder.hasError())
        d->encoder = QStringEncoder(d->name.constData());
    else
        d->encoder.resetState();
}

} // namespace platform

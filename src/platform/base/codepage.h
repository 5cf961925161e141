#pragma once
// Text in the 8-bit code pages that discs, record files and documents are written in, by the
// names Qt gives them ("windows-1251", "windows-1250", "IBM866", "Shift_JIS", "macintosh"...),
// with the calls of QStringDecoder and QStringEncoder. Debian's Qt converts them through ICU;
// a Qt for Windows without ICU knows only the Unicode forms, and there the system's own
// conversion does it (codepage_posix.cpp / codepage_win.cpp, chosen by the build).
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <memory>

namespace platform {

class CodePageDecoder {
public:
    explicit CodePageDecoder(const char *name);
    ~CodePageDecoder();
    CodePageDecoder(CodePageDecoder &&) noexcept;
    CodePageDecoder &operator=(CodePageDecoder &&) noexcept;

    bool isValid() const;
    // Bytes that stand for no character become U+FFFD and set hasError().
    QString decode(QByteArrayView bytes);
    bool hasError() const;
    void resetState(); // and clears the error

    struct Private;

private:
    std::unique_ptr<Private> d;
};

class CodePageEncoder {
public:
    explicit CodePageEncoder(const char *name);
    ~CodePageEncoder();
    CodePageEncoder(CodePageEncoder &&) noexcept;
    CodePageEncoder &operator=(CodePageEncoder &&) noexcept;

    bool isValid() const;
    // A character the code page has no byte for sets hasError(); what it is written as then
    // is the converter's business, so a caller that cares checks hasError().
    QByteArray encode(QStringView text);
    bool hasError() const;
    void resetState(); // and clears the error

    struct Private;

private:
    std::unique_ptr<Private> d;
};

} // namespace platform

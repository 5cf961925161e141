#pragma once
// The one failure type that loaders raise. Event handlers run inside runGuarded()
// (guard.h), which turns a Failure into the standard error box and lets the program go on.
#include <QString>
#include <exception>

namespace platform {

class Failure : public std::exception {
public:
    explicit Failure(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

    // The platform's own messages, worded as the pages expect them.
    static Failure cannotOpen(const QString &nativePath);       // "Cannot open file %s"
    static Failure cannotCreate(const QString &nativePath);     // "Cannot create file %s"
    static Failure notInteger(const QString &text);             // "'%s' is not a valid integer value"
    static Failure unknownPictureExtension(const QString &ext); // "Unknown picture file extension (.%s)"
    // The program's own message, in the visitor's language (ownmessages.h).
    static Failure cannotStart(const QString &program); // "Cannot start program %s"

private:
    QString m_message;
    QByteArray m_utf8;
};

// Text of the standard error box: the message with a full stop added unless it ends in one.
QString errorBoxText(const QString &message);

} // namespace platform

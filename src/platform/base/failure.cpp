/*
 * Words the failures and ends the error box's sentence. The texts are fixed English, except that
 * cannotStart() fills in the one ownMessages() gives.
 */
#include "platform/base/failure.h"

#include "platform/base/ownmessages.h"

namespace platform {

Failure Failure::cannotOpen(const QString &nativePath)
{
    return Failure(QStringLiteral("Cannot open file %1").arg(nativePath));
}

Failure Failure::cannotCreate(const QString &nativePath)
{
    return Failure(QStringLiteral("Cannot create file %1").arg(nativePath));
}

Failure Failure::cannotStart(const QString &program) { return Failure(ownMessages().cannotStart.arg(program)); }

Failure Failure::notInteger(const QString &text)
{
    return Failure(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

Failure Failure::unknownPictureExtension(const QString &ext)
{
    return Failure(QStringLiteral("Unknown picture file extension (.%1)").arg(ext));
}

// "Cannot open file X" gains a full stop; a message ending in "..." stays as it is, and an empty
// one becomes a lone ".".
QString errorBoxText(const QString &message)
{
    if (message.endsWith(QLatin1Char('.')))
        return message;
    return message + QLatin1Char('.');
}

} // namespace platform

// disctool text FILE LANG: the plain text the document view shows for a document, so that an
// organiser can read what a visitor will see.
#include "commands.h"
#include "render.h"

#include "platform/base/failure.h"
#include "rtf/rtf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>

namespace disctool {

int printText(const QStringList &arguments)
{
    if (arguments.size() != 2) {
        disctool::err() << "usage: disctool text FILE LANG (LANG ru or en)\n";
        return 2;
    }
    const QByteArray codec = viewCodec(arguments.at(1));
    if (codec.isEmpty()) {
        disctool::err() << "unknown language \"" << arguments.at(1) << "\": use ru or en\n";
        return 2;
    }
    QFile file(arguments.at(0));
    if (!file.open(QIODevice::ReadOnly)) {
        disctool::err() << platform::errorBoxText(
            platform::Failure::cannotOpen(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath())).message())
                        << "\n";
        return 1;
    }
    QTextDocument doc;
    try {
        rtf::read(file.readAll(), &doc, {codec});
    } catch (const platform::Failure &failure) {
        disctool::err() << platform::errorBoxText(failure.message()) << "\n";
        return 1;
    }
    disctool::out() << rtf::plainText(&doc) << "\n";
    return 0;
}

} // namespace disctool

// disctool render FILE LANG OUT.png [WIDTH]: a document drawn exactly as the document view of
// a page shows it, so that an organiser sees what a visitor will see without the catalogue.
#include "render.h"

#include "commands.h"
#include "platform/base/failure.h"
#include "platform/widgets/documentview.h"
#include "rtf/rtf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>

#include <cmath>

namespace disctool {

namespace {

constexpr int kMaxWidth = 4000;
constexpr int kMaxHeight = 32000; // the largest picture the PNG writer is given

} // namespace

QByteArray viewCodec(const QString &language)
{
    if (language == QLatin1String("ru"))
        return "windows-1251";
    if (language == QLatin1String("en"))
        return "windows-1250";
    return {};
}

QImage renderDocument(QTextDocument *doc, int width)
{
    platform::DocumentView view;
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.setFont(platform::DocumentView::defaultFont());
    view.resize(width, 100);
    view.replaceDocument(doc);
    // The whole height: the document laid out at the width the view gives it without a
    // scroll bar, and the frame around it.
    const int frame = view.frameWidth();
    doc->setTextWidth(width - 2 * frame);
    const int height = std::min(int(std::ceil(doc->size().height())) + 2 * frame, kMaxHeight);
    view.resize(width, height);
    return view.grab().toImage();
}

QImage renderDocumentFile(const QString &path, const QString &language, int width)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::Failure::cannotOpen(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()));
    auto *doc = new QTextDocument;
    doc->setDefaultFont(platform::DocumentView::defaultFont());
    try {
        rtf::read(file.readAll(), doc, {viewCodec(language)});
    } catch (...) {
        delete doc;
        throw;
    }
    return renderDocument(doc, width);
}

int runRender(const QStringList &arguments)
{
    if (arguments.size() < 3 || arguments.size() > 4) {
        err() << "usage: disctool render FILE LANG OUT.png [WIDTH] (LANG ru or en)\n";
        return 2;
    }
    if (viewCodec(arguments.at(1)).isEmpty()) {
        err() << "unknown language \"" << arguments.at(1) << "\": use ru or en\n";
        return 2;
    }
    int width = platform::DocumentView::kWidestWidth;
    if (arguments.size() == 4) {
        bool ok = false;
        width = arguments.at(3).toInt(&ok);
        if (!ok || width < 50 || width > kMaxWidth) {
            err() << "width \"" << arguments.at(3) << "\": give 50 to " << kMaxWidth << " pixels\n";
            return 2;
        }
    }
    QImage image;
    try {
        image = renderDocumentFile(arguments.at(0), arguments.at(1), width);
    } catch (const platform::Failure &failure) {
        err() << platform::errorBoxText(failure.message()) << "\n";
        return 1;
    }
    if (!image.save(arguments.at(2), "PNG")) {
        err() << "cannot write " << QDir::toNativeSeparators(arguments.at(2)) << "\n";
        return 1;
    }
    return 0;
}

} // namespace disctool

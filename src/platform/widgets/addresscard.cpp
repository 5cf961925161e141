/*
 * Builds a modal card that shows a web or mail address as text and, when it can be encoded, as a
 * QR code. showAddressCard() makes the card and blocks until it is closed. The code carries the
 * whole url, including the mailto: prefix and fields that shownAddress() leaves out of the text.
 * The language is read once, in the constructor.
 */
#include "platform/widgets/addresscard.h"

#include "platform/base/trace.h"
#include "platform/services/dialogs.h"
#include "platform/services/visitorlanguage.h"
#include "platform/widgets/qrcode.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace platform {

namespace {

struct CardTexts {
    QString web;   // the line over a web address
    QString mail;  // the line over a mail address
    QString scan;  // the line under the code
    QString close; // the key
};

const CardTexts kEnglish{
    .web = QStringLiteral("Take this web address with you"),
    .mail = QStringLiteral("Take this mail address with you"),
    .scan = QStringLiteral("Point your phone's camera at the code."),
    .close = QStringLiteral("Close"),
};

const CardTexts kRussian{
    .web = QStringLiteral("Возьмите этот адрес в Интернете с собой"),
    .mail = QStringLiteral("Возьмите этот адрес электронной почты с собой"),
    .scan = QStringLiteral("Наведите на код камеру телефона."),
    .close = QStringLiteral("Закрыть"),
};

const CardTexts &cardTexts() { return visitorLanguage() == VisitorLanguage::Russian ? kRussian : kEnglish; }

bool isMail(const QString &url) { return url.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive); }

// The code's side on the screen, about that of a printed business card's code.
constexpr int kCodeSide = 260;

} // namespace

QString AddressCard::shownAddress(const QString &url)
{
    if (!isMail(url))
        return url;
    // sizeof counts the closing null, so 8 - 1 drops the seven characters of the prefix. Decoding
    // comes last, so that an encoded question mark is not taken for the start of the fields:
    // mailto:a%3Fb?subject=x gives a?b.
    return QUrl::fromPercentEncoding(url.mid(int(sizeof("mailto:")) - 1).section(QLatin1Char('?'), 0, 0).toUtf8());
}

AddressCard::AddressCard(const QString &url, QWidget *parent) : QDialog(parent)
{
    const CardTexts &texts = cardTexts();
    setObjectName(QStringLiteral("addressCard"));
    setWindowTitle(applicationTitle());
    setModal(true);
    // Black on white whatever the desktop's palette; the labels made below inherit it.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);
    setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(12);
    auto *heading = new QLabel(isMail(url) ? texts.mail : texts.web, this);
    heading->setObjectName(QStringLiteral("heading"));
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    heading->setFont(bold);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);

    const QByteArray data = url.toUtf8();
    const int modules = int(qrModules(data).size()) + 8;
    m_code = new QLabel(this);
    m_code->setObjectName(QStringLiteral("code"));
    m_code->setAlignment(Qt::AlignCenter);
    // For a size of 25, modules is 33 and 260 / 33 gives 7. For 177 it is 185, and the quotient 1
    // is raised to 2.
    const QImage code = qrCodeImage(data, qMax(2, kCodeSide / qMax(1, modules)));
    if (!code.isNull())
        m_code->setPixmap(QPixmap::fromImage(code));
    m_code->setVisible(!code.isNull()); // an address too long for a code is shown as text only
    // A label holding only a picture has no text for a screen reader to speak.
    m_code->setAccessibleName(texts.scan);
    layout->addWidget(m_code, 0, Qt::AlignCenter);

    auto *address = new QLabel(shownAddress(url), this);
    address->setObjectName(QStringLiteral("address"));
    QFont large = address->font();
    large.setPixelSize(15);
    address->setFont(large);
    address->setAlignment(Qt::AlignCenter);
    address->setWordWrap(true);
    // Otherwise QLabel would guess the format and could read an address with tags in it as rich
    // text.
    address->setTextFormat(Qt::PlainText);
    address->setMaximumWidth(420);
    layout->addWidget(address);

    auto *scan = new QLabel(texts.scan, this);
    scan->setAlignment(Qt::AlignCenter);
    scan->setVisible(!code.isNull());
    layout->addWidget(scan);

    auto *close = new QPushButton(texts.close, this);
    close->setObjectName(QStringLiteral("btClose"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignCenter);
    // The window takes the layout's preferred size and cannot be resized, so it fits with or
    // without the code.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void showAddressCard(QWidget *parent, const QString &url)
{
    trace(QStringLiteral("address card"), url);
    AddressCard card(url, parent);
    card.exec();
}

} // namespace platform

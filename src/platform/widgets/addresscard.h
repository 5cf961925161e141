#pragma once
// What a stand does with a web or mail address: it opens none of the machine's programs (a
// browser or a mail program over the catalogue would be a way out onto the machine) but shows
// the address and a QR code of it, which the visitor takes away with a phone. A modal window
// in the visitor's language, closed by its key, Escape or Enter, or by the kiosk's return to
// the title screen.
#include <QDialog>

class QLabel;

namespace platform {

class AddressCard : public QDialog {
    Q_OBJECT
public:
    // url as the desktop would be handed it ("http://…", "mailto:…").
    explicit AddressCard(const QString &url, QWidget *parent = nullptr);

    // The address as the card writes it: a mail address without "mailto:" and its fields.
    static QString shownAddress(const QString &url);

private:
    QLabel *m_code = nullptr;
};

// Shows the card for url over parent and waits until it is closed.
void showAddressCard(QWidget *parent, const QString &url);

} // namespace platform

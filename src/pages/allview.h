#pragma once
// TfmAllView: the base of every section page. A background picture filling the page, a caption
// label, and the operations the pages repeat: show handling, loading a document into the view,
// Back and page jumps, Print, Save, and handing links, web and mail addresses to the desktop.
// Handlers throw platform::Failure; the frame's guard or the guarded() slot reports it.
#include "platform/widgets/hostedform.h"
#include "shell/appstate.h"

#include <QFont>
#include <QPixmap>
#include <QString>

#include <functional>

class QLabel;
class QPrinter;
class QPushButton;

namespace platform {
class DocumentView;
class PictureBox;
}

namespace pages {

class TfmAllView : public platform::HostedForm {
    Q_OBJECT
public:
    explicit TfmAllView(shell::Lang lang, QWidget *parent = nullptr);
    ~TfmAllView() override;

    shell::Lang lang() const { return m_lang; }
    platform::PictureBox *Image1 = nullptr; // the background, 690 x 499 client area
    QLabel *lbCaption = nullptr;            // caption, Arial bold 21 px, RGB(0, 64, 128)

    // Show handling of the document pages: background, then the first document.
    void FormShow() override;
    // The page's Back key (the visible key of the Back kind), which Escape presses.
    QPushButton *backKey() const;

protected:
    // Before the page is first shown, every caption whose box is shorter than its text gets
    // the height its text needs.
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    // What a derived page sets for the common show handling.
    QString backgroundPath; // "\Images\02rus_bg.bmp"
    QString firstDocument;  // "\Texts\VorsalindRus.rtf"; empty: no document on show
    QString backTarget = QStringLiteral("abcPage1");

    void setCaption(const QString &text, const QRect &box, int pixelHeight = 21);

    // Loads AppDir + path into Image1 (throws "Cannot open file %s").
    void loadBackground(const QString &path);
    // Replaces the view's content by the document (RTF, or plain text when it is not RTF) and
    // shows it from its beginning. On failure the view keeps what it showed.
    void LoadDocument(const QString &path);
    // Makes another page of this language's menu active.
    void jumpTo(const QString &pageName);
    void btBackClick();
    // Printer setup dialog, then the whole document over the printable area of each sheet
    // under a job named title.
    void PrintDocument(const QString &title);
    // Save dialog with the page's filter; RTF written by the view's serialiser.
    void SaveDocument(const QString &filter, bool confirmOverwrite);
    void OpenWithShell(const QString &text);
    void OpenMail(const QString &address); // "MailTo:" + address
    // The link event of the view: opens the link's text and sets Cancel.
    void reHyperLink(QObject *sender, Qt::MouseButton button, const QString &url, bool &cancel);

    // The document view, created by the pages that have one (createDocumentView).
    platform::DocumentView *re = nullptr;
    platform::DocumentView *createDocumentView(const QRect &place);

    // The three button kinds; all show the hand cursor.
    QPushButton *documentButton(const QString &caption, const QRect &place, int pixelHeight = 13);
    QPushButton *actionButton(const QString &caption, const QRect &place);
    QPushButton *backButton(const QString &caption, const QRect &place);
    // Connects a key's click to its handler, run inside the error guard.
    void wire(QPushButton *button, const std::function<void()> &handler);
    // Names a key after its control and wires it; returns the key.
    QPushButton *key(QPushButton *button, const char *name, const std::function<void()> &handler);

    // Russian pages: Cyrillic; English: Central European (the English information page sets
    // Western). Used as the view's default character set.
    QByteArray defaultCodec() const;
    // The view's default font family and character set for text without formatting of its
    // own; the English information page sets Arial and the Western set.
    void setViewDefaults(const QString &family, const QByteArray &codec);
    QFont viewDefaultFont() const;

private:
    shell::Lang m_lang;
    QString m_viewFamily;
    QByteArray m_viewCodec;
    QString m_lastSavePath; // last file chosen in this page's save dialog
};

// The application's printer: chosen in the printer setup dialog, kept for the rest of the run.
QPrinter &applicationPrinter();

} // namespace pages

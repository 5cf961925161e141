#pragma once
// The video player's only window: a borderless frame that plays one clip from the "video"
// folder at the root of the volume it was started on, with Stop, Pause and Play buttons, and
// that tells the catalogue's title window each time it closes.
#include "platform/services/mediaplayer.h"

#include <QString>
#include <QWidget>

class QLabel;

namespace platform {
class PictureButton;
}

class TfmReelplayer : public QWidget {
    Q_OBJECT
public:
    // argument: the first command-line argument, the clip's name below "video" (may be
    // empty). device: what plays the clip; nullptr gives the real media device.
    explicit TfmReelplayer(const QString &argument, platform::MediaDevice *device = nullptr, QWidget *parent = nullptr);

    // The clip path: the argument until the window is shown, then the clip's full path.
    QString clipPath() const { return m_clipPath; }
    // The catalogue's title window, the receiver of the close notice.
    static QString titleWindowClass() { return QStringLiteral("TfmTitle"); }
    static QString titleWindowText() { return QStringLiteral("fmTitle"); }

    QLabel *Image1;
    QWidget *Panel1;
    platform::MediaPlayer *mp;
    platform::PictureButton *btStop;
    platform::PictureButton *btPause;
    platform::PictureButton *btPlay;

signals:
    // The close handler ran (once for every close of the window).
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormShow();
    void btPauseClick();
    void btPlayClick();
    void btStopBeforeClick();
    void btStopClick();
    void mpNotify();
    void FormClose();

    void closeWindow();
    void createControls();
    void centreOnScreen();

    QString m_clipPath;
    bool m_shown = false;
};

#pragma once
// The picture viewer shared by both plan pages: a borderless window whose double-bevelled
// frame holds one pavilion picture at its own size. It opens modally, as a window of the
// window of the plan page that opens it, for the picture named by ImageShowerFile, centred on
// its first opening and at that same top-left corner afterwards; a click on the picture
// closes it.
#include <QDialog>
#include <QPoint>

namespace platform {
class BevelPanel;
class PictureBox;
}

namespace fairground {

class TfmImageShower : public QDialog {
    Q_OBJECT
public:
    static constexpr int FrameWidth = 4;

    explicit TfmImageShower(QWidget *parent = nullptr);
    ~TfmImageShower() override;

    // The viewer of the run: the one start-up created, or a new one on first use.
    static TfmImageShower *instance();

    platform::BevelPanel *LMDSimplePanel1 = nullptr;
    platform::PictureBox *Image1 = nullptr;

    // Loads the picture that ImageShowerFile names and sizes the window to it. Throws
    // "Cannot open file %s"; the viewer then keeps its previous picture and size.
    void FormShow();
    void Image1Click();

    // Becomes a window of caller's window, runs FormShow (reporting a failure in the error
    // box), places the window and waits until the visitor closes it.
    void showModal(QWidget *caller);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void place(QWidget *caller);
    void setClientSize(const QSize &size);

    bool m_placed = false;
    QPoint m_corner;
};

} // namespace fairground

#pragma once
// The picture button: it shows one picture of its image list (picture 0 its normal look,
// picture 1 its lit look, as the window sets them) and reports a click in two steps,
// beforeClick() and then clicked(), both for the same press.
#include <QAbstractButton>
#include <QList>
#include <QPixmap>

namespace platform {

class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PictureButton(QWidget *parent = nullptr);

    void setImages(const QList<QPixmap> &images);
    void setImageIndex(int index);
    int imageIndex() const { return m_index; }
    QSize sizeHint() const override;

signals:
    // Emitted for every click before clicked(); it cannot cancel the click.
    void beforeClick();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QPixmap> m_images;
    int m_index = 0;
};

} // namespace platform

#pragma once
// The exhibitions page's keys: a page button's face and glyph inside a thick highlight frame
// (two pixels of light over two of shadow, swapped while the key is held down).
#include "platform/widgets/pagebuttons.h"

namespace programme {

class ThickKey : public platform::PageButton {
    Q_OBJECT
public:
    ThickKey(Kind kind, const QString &caption, QWidget *parent, int pixelHeight = 0);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace programme

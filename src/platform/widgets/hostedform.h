#pragma once
// A form hosted by a page of the menus' page frame. The frame creates it once (from its
// registered class name), never destroys it, and drives its life with these hooks:
//   page becomes active:  show(), FormShow(), FormActivate(), keyboard focus
//   page stops being active: FormDeactivate(), hide(), FormHide(), FormClose()
// all of the old page's before any of the new page's. FormShow runs inside the frame's error
// guard, so a Failure it throws ends it at that step and shows the error box; the page is
// shown all the same.
#include <QWidget>

namespace platform {

class HostedForm : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void FormShow() {}
    virtual void FormActivate() {}
    virtual void FormDeactivate() {}
    virtual void FormHide() {}
    virtual void FormClose() {}
};

} // namespace platform

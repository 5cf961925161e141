#pragma once
// One copy of a program at a time, per user and display. The first copy holds a lock file in
// the user's runtime folder for its whole run and listens on a local socket beside it; a later
// copy finds the lock taken, asks the running copy through the socket to come forward (its
// window, and the modal window over it when there is one), and ends.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QLocalServer;
class QLockFile;

namespace platform {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // name: the program's title (its file name without extension).
    explicit SingleInstance(const QString &name, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this copy took the lock and is the one that runs.
    bool isFirst() const { return m_first; }
    // The window brought forward when another copy starts (the first copy only).
    void setWindow(QWidget *window) { m_window = window; }
    // For a later copy: asks the running copy to come forward. Returns at once; false when
    // no running copy answered.
    bool bringRunningCopyForward() const;

    // Restores the window when minimised; otherwise raises and activates it when it is
    // visible and enabled.
    static void bringForward(QWidget *window);

signals:
    // After another copy's start brought window forward (the one on top: the set window or
    // the modal window over it); where nobody hands out the input focus, a handler gives it.
    void broughtForward(QWidget *window);

private:
    QString m_socketName;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    QPointer<QWidget> m_window;
    bool m_first = false;
};

} // namespace platform

#pragma once
// A media device for tests: time stands still until the test advances it, every command is
// recorded, and the end of the clip or a failure happens when the test says so. Like the real
// back end it rewinds on stop, so a player that forgets the position it must keep shows it.
// It declares no signals of its own, so it needs no meta-object code and stays header-only.
#include "platform/services/mediaplayer.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace testing {

class ScriptedMediaDevice final : public platform::MediaDevice {
public:
    explicit ScriptedMediaDevice(qint64 durationMs = 10000, QObject *parent = nullptr)
        : platform::MediaDevice(parent), m_duration(durationMs)
    {
    }

    // --- what the test arranges -------------------------------------------------------
    // The next open() fails with this text (an empty text lets it succeed again).
    void failNextOpen(const QString &errorText) { m_openError = errorText; }
    void setDuration(qint64 ms) { m_duration = ms; }

    // Lets the clip run for ms while playing; reaching the end stops it and raises endOfMedia.
    void advance(qint64 ms)
    {
        if (!m_playing)
            return;
        m_position = qMin(m_position + ms, m_duration);
        if (m_position >= m_duration)
            reachEnd();
    }
    // Runs the clip to its end (only while playing, as a real clip would).
    void runToEnd() { advance(m_duration - m_position); }
    // The back end reports an error in the middle of something.
    void raiseFailure(const QString &text) { emit failed(text); }
    // The end of the clip arrives no matter the state (a late message from the back end).
    void raiseEndOfMedia() { reachEnd(); }

    // --- what the test reads ----------------------------------------------------------
    // Every command in order: "open <file>", "close", "play", "pause", "stop",
    // "setPosition <ms>", "setVideoOutput", "setDisplayRect <x> <y> <w> <h>".
    QStringList commands() const { return m_commands; }
    void clearCommands() { m_commands.clear(); }
    int count(const QString &command) const { return int(m_commands.count(command)); }
    bool isOpen() const { return m_open; }
    QString openedFile() const { return m_file; }
    QWidget *videoOutput() const { return m_output.data(); }
    QRect displayRect() const { return m_displayRect; }

    // --- MediaDevice --------------------------------------------------------------------
    bool open(const QString &file, QString *errorText) override
    {
        m_commands << QStringLiteral("open ") + file;
        if (!m_openError.isEmpty()) {
            *errorText = m_openError;
            m_openError.clear();
            return false;
        }
        m_open = true;
        m_file = file;
        m_position = 0;
        m_playing = m_paused = false;
        return true;
    }
    void close() override
    {
        m_commands << QStringLiteral("close");
        m_open = m_playing = m_paused = false;
        m_position = 0;
    }
    void play() override
    {
        m_commands << QStringLiteral("play");
        if (!m_open)
            return;
        if (m_position >= m_duration)
            m_position = 0;
        m_playing = true;
        m_paused = false;
    }
    void pause() override
    {
        m_commands << QStringLiteral("pause");
        if (!m_open)
            return;
        m_playing = false;
        m_paused = true;
    }
    void stop() override
    {
        m_commands << QStringLiteral("stop");
        m_playing = m_paused = false;
        m_position = 0;
    }
    qint64 position() const override { return m_position; }
    void setPosition(qint64 ms) override
    {
        m_commands << QStringLiteral("setPosition %1").arg(ms);
        m_position = qBound<qint64>(0, ms, m_duration);
    }
    qint64 duration() const override { return m_open ? m_duration : 0; }
    bool isPlaying() const override { return m_playing; }
    bool isPaused() const override { return m_paused; }
    bool hasVideo() const override { return m_open; }
    void setVideoOutput(QWidget *display) override
    {
        m_commands << QStringLiteral("setVideoOutput");
        m_output = display;
    }
    void setDisplayRect(const QRect &rect) override
    {
        m_commands << QStringLiteral("setDisplayRect %1 %2 %3 %4")
                          .arg(rect.x())
                          .arg(rect.y())
                          .arg(rect.width())
                          .arg(rect.height());
        m_displayRect = rect;
    }

private:
    void reachEnd()
    {
        m_position = m_duration;
        m_playing = m_paused = false;
        emit endOfMedia();
    }

    QStringList m_commands;
    QString m_openError;
    QString m_file;
    QPointer<QWidget> m_output;
    QRect m_displayRect;
    qint64 m_duration;
    qint64 m_position = 0;
    bool m_open = false;
    bool m_playing = false;
    bool m_paused = false;
};

} // namespace testing

#pragma once
// What the page tests put in place of the visitor's desktop: it opens nothing and starts
// nothing, and writes down what it was asked to open and to start.
#include "platform/services/desktopshell.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace testing {

struct RecordingDesktop final : platform::DesktopShell {
    QStringList opened;
    QList<QStringList> started; // program followed by its arguments
    QStringList startedIn;      // the working directory of each start
    bool startSucceeds = true;

    bool open(const QString &text) override
    {
        opened << text;
        return true;
    }
    bool startProgram(const QString &program, const QStringList &arguments, const QString &folder) override
    {
        started << (QStringList{program} + arguments);
        startedIn << folder;
        return startSucceeds;
    }
};

} // namespace testing

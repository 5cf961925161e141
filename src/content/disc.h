#pragma once
// A content folder (a disc) and the one way to its files: the pages reach it through the
// catalogue's state (shell::disc()), the disc tool makes one of the folder it is given.
// Every file is the folder followed by a relative path as the pages write it
// ("\Images\Title.bmp"), found without regard to letter case; a file that cannot be read
// throws platform::Failure ("Cannot open file <full path>").
#include "content/records.h"
#include "content/recordset.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace content {

class Disc {
public:
    // The folder as AppDir holds it: "" for the root of the file system, else without a
    // trailing separator.
    explicit Disc(QString appDir = {}) : m_appDir(std::move(appDir)) {}
    // A folder named on a command line, relative or absolute.
    static Disc ofFolder(const QString &folder);

    const QString &appDir() const { return m_appDir; }
    // The file's path below the folder, and the full path as error messages name it.
    QString path(const QString &relPath) const;
    QString displayPath(const QString &relPath) const;
    // The file at the same relative path below the root of the volume that holds the folder
    // (the video clip).
    QString pathAtVolumeRoot(const QString &relPath) const;

    QByteArray read(const QString &relPath) const;
    QImage picture(const QString &relPath) const;
    // A firm's logo ("\logos\<name>") at its natural size (logopicture.h).
    QImage logo(const QString &logoName) const;
    // The record files of one language.
    catdata::RecordFiles records(catdata::Set set) const { return catdata::RecordFiles(m_appDir, set); }

private:
    QString m_appDir;
};

} // namespace content

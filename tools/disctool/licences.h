#pragma once
// The licences a disc's program folders carry: every file accounted for by the package it comes
// from (the Debian package that installed it on this machine, the Debian source package it was
// built from, or the catalogue's own), that package's copyright and licence notice, the
// licence texts the notices refer to, one index naming each file with its package and version,
// and the written offer of the source that the GPL and LGPL ask of a pressed disc.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace disctool {

// The folder of the licences, below the program folder, and its index.
inline constexpr char kLicenceFolder[] = "licences";
inline constexpr char kLicenceIndex[] = "licences/INDEX.txt";
inline constexpr char kSourceOffer[] = "licences/SOURCE-OFFER.txt";
// The catalogue's own notice, which its own files are under.
inline constexpr char kOwnNotice[] = ":/packaging/copyright";

// A file to account for. A file copied from this machine names its machine path, and dpkg
// finds its package; a file built elsewhere (another system's program folder) names the Debian
// source package it was built from, its version and that package's copyright file.
struct LicenceInput {
    QString target;        // path in the image: "program/lib/libQt6Core.so.6"
    QString machineFile;   // the file on this machine it is a copy of, or empty
    QString package;       // known package: kOwnPackage, or the source package of a built file
    QString version;       // of that known package
    QString copyrightFile; // of that known package
};

struct LicencedFile {
    QString target;
    QString package; // binary package ("libqt6core6"), or the catalogue's own
    QString version;
    QString sourcePackage; // "qt6-base"
    QString sourceVersion;
    QString notice; // the notice's path in the image: "program/licences/qt6-base/copyright"
};

// What goes into the image besides the files: the notices, the licence texts, the index and
// the offer, each with its path in the image.
struct LicenceFile {
    QString target;
    QString machineFile; // copied from this machine; or
    QByteArray content;  // written by master
};

struct Licences {
    QList<LicencedFile> files;
    QList<LicenceFile> written;
    QStringList licences; // the licences found in the notices ("LGPL-3", "GPL-2", ...), sorted
    QStringList problems; // files that cannot be accounted for: master writes no image then
};

// One of the catalogue's own files: its package, this version, its notice.
LicenceInput ownLicenceInput(const QString &target);

// Accounts for every input. folder is where the licence folder goes in the image ("program");
// contact is who answers a request for the source (the disc's publisher).
Licences accountForFiles(const QList<LicenceInput> &inputs, const QString &folder, const QString &contact);

// The licence names a Debian copyright file gives ("License: LGPL-3 or GPL-2" gives both),
// and the common licence texts it refers to.
QStringList licenceNames(const QByteArray &copyright);
QStringList commonLicenceReferences(const QByteArray &copyright);

} // namespace disctool

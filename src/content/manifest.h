#pragma once
// Every content file that the catalogue's pages open (made of their tables, pagefiles.h), with
// the relative path exactly as the pages write it (some files are written in two letter cases by different pages, and the
// pavilion pictures are reached through "\images\"), the language it belongs to and the pixel
// size the pages lay it out for. `check` walks this list; `demo` writes one file for each
// distinct path (see distinctFiles()).
#include "content/pagefiles.h"
#include "content/recordset.h"

#include <QList>
#include <QSize>
#include <QString>

#include <optional>

namespace content {

enum class FileKind { Picture, Document, PlainText, Sound, Video };

enum class SizeRule {
    Any,    // the page scales or centres it, or the size is the author's choice
    Exact,  // the page draws it at its own size into an area of exactly this size
    AtMost, // a larger picture is cut at the area's edges
};

enum class Base {
    AppDir,     // below the content folder
    VolumeRoot, // below the root of the volume that holds it (the video clip)
};

struct ManifestEntry {
    QString relPath; // "\Images\Title.bmp", as the page writes it
    FileKind kind;
    Lang lang;
    QString usedBy; // the page or window that opens it, for reports
    QSize size;     // valid where the pages give a size
    SizeRule sizeRule = SizeRule::Any;
    Base base = Base::AppDir;
    int key = 0;        // menu key number 1..8 for key pictures, 0 otherwise
    bool hover = false; // a key's mouse-over picture
};

// All entries, in the order the pages are described (title screen, menus, pages).
const QList<ManifestEntry> &manifest();

// One entry per file on the disc: entries whose paths differ only in letter case are one
// file; the first spelling is kept. A writer should create the folders once in the first
// spelling it meets and resolve every later path with platform::resolveContentPath, so that
// "\images\1.bmp" lands in the folder "Images".
QList<ManifestEntry> distinctFiles();

// The sizes that the pages give, named for the writers of pictures.
QSize keyArea(int key);                           // 1..8, the key's hot area on the menu page
inline constexpr QSize kPageSize{690, 499};       // menu and section page backgrounds
inline constexpr QSize kTitleSize{528, 499};      // title picture
inline constexpr QSize kScreenPlanSize{355, 481}; // plan picture on the plan page
inline constexpr QSize kPrintPlanSize{665, 895};  // plan picture of the printed plan (96 ppi)
// The document views of the pages, which show a document's tables and pictures no wider than
// the view; a document entry's size is the view of the page that shows it.
inline constexpr QSize kDocumentViewSize = kDocumentView.size();
inline constexpr QSize kExhibitionsViewSize = kExhibitionsView.size();

QString langName(Lang lang); // "both", "ru", "en"

// The record file set of a LANG argument: "ru" or "en".
std::optional<catdata::Set> setOfLang(const QString &lang);

} // namespace content

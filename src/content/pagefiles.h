#pragma once
// The files each window and page of the catalogue opens, in each language, with the places it
// shows them. The pages take their paths from here and the manifest (manifest.h) is made of
// these tables, so a page's files are written down once: a new page adds its table here and
// its entries to the manifest's list of pages. Paths are written as the pages write them, with
// their letter case ("\Images\02Eng_bg.bmp" and "\Images\02eng_bg.bmp" are one file).
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>

namespace content {

enum class Lang { Both, Rus, Eng };

// The document views: venue, divisions, information and presentations pages, and the
// exhibitions page. A document shows its tables and pictures no wider than its view.
inline constexpr QRect kDocumentView{182, 98, 491, 383};
inline constexpr QRect kExhibitionsView{184, 98, 489, 385};

// Title window: its picture and the music it plays.
QString titlePicture();
QString titleMusic();
// The intro clip, below the root of the volume that holds the content folder.
QString introClip();

// A language's main menu: its background and each key's picture (1..8), up or under the mouse.
QString menuBackground(Lang lang);
QString menuKeyPicture(Lang lang, int key, bool hover);

// The background of the section pages that do not name their own.
QString sectionBackground(Lang lang);

struct VenueFiles {
    QString background, home, history, partners;
    QStringList documents() const { return {home, history, partners}; }
};
const VenueFiles &venueFiles(Lang lang);

inline constexpr int kDivisionCount = 8;
// Orbanta, Selvira, Pentaluz, Draventa, Hollistra, Zintaro, foreign relations, Lumivar.
const std::array<QString, kDivisionCount> &divisionDocuments(Lang lang);

inline constexpr int kInfoDocumentCount = 5;
// Press release, welcome, thematic, the two welcome addresses.
const std::array<QString, kInfoDocumentCount> &infoDocuments(Lang lang);

struct ExhibitionsFiles {
    QString programme2002, programme2003;
    QStringList documents() const { return {programme2002, programme2003}; }
};
const ExhibitionsFiles &exhibitionsFiles(Lang lang);

// The presentations page opens its document under one name and, from its key, under another.
struct PresentationFiles {
    QString opening, fromKey;
    QStringList documents() const { return {opening, fromKey}; }
};
const PresentationFiles &presentationFiles(Lang lang);

QString catalogueBackground(Lang lang);
QString makerPicture(Lang lang);

// The plan page: the plan on the screen, its description (plain text) and the printed plan.
struct PlanFiles {
    QString screenPlan, description, printedPlan;
};
const PlanFiles &planFiles(Lang lang);
// The picture viewer shows "\images\" + a pavilion's picture name.
inline constexpr std::array<const char *, 8> kPavilionPictures{"1.bmp", "2.bmp", "3.bmp",     "4.bmp",
                                                               "5.bmp", "6.bmp", "forum.bmp", "congress.bmp"};
QString pavilionPicture(const QString &name);

} // namespace content

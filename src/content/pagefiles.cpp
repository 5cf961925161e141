/*
 * Supplies the paths of the pages' pictures, texts, sound and clip by language. Single paths are
 * built anew on each call, while groups of paths sit in static tables that are made on the first
 * call and handed out by reference, so the references stay good until the program ends. Only
 * Lang::Rus selects the Russian files; Lang::Both gets the English ones, just as Lang::Eng does.
 * Each path starts with a backslash and names no drive, and nothing here checks that a file
 * exists.
 */
#include "content/pagefiles.h"

namespace content {

namespace {

// Picks the table of a language from its Russian and English twins.
template <class T> const T &of(Lang lang, const T &rus, const T &eng) { return lang == Lang::Rus ? rus : eng; }

} // namespace

QString titlePicture() { return QStringLiteral("\\Images\\Title.bmp"); }

QString titleMusic() { return QStringLiteral("\\Sounds\\Cat.wav"); }

QString introClip() { return QStringLiteral("\\video\\Intro.avi"); }

QString menuBackground(Lang lang)
{
    return lang == Lang::Rus ? QStringLiteral("\\Images\\01r_bgup.bmp") : QStringLiteral("\\Images\\01e_bgup.bmp");
}

QString menuKeyPicture(Lang lang, int key, bool hover)
{
    // Each arg call fills the lowest marker left, so the calls must keep this order: key 3 in
    // Russian under the mouse gives "\Images\3key_rmo.bmp". The key is not checked against 1..8.
    return QStringLiteral("\\Images\\%1key_%2%3.bmp")
        .arg(key)
        .arg(lang == Lang::Rus ? QLatin1Char('r') : QLatin1Char('e'))
        .arg(hover ? QLatin1String("mo") : QLatin1String("up"));
}

QString sectionBackground(Lang lang)
{
    return lang == Lang::Rus ? QStringLiteral("\\Images\\02rus_bg.bmp") : QStringLiteral("\\Images\\02eng_bg.bmp");
}

const VenueFiles &venueFiles(Lang lang)
{
    // The venue page writes the English background with a capital E; the same file as the
    // other section pages'.
    static const VenueFiles rus{QStringLiteral("\\Images\\02rus_bg.bmp"), QStringLiteral("\\Texts\\VorsalindRus.rtf"),
                                QStringLiteral("\\Texts\\History.rtf"), QStringLiteral("\\Texts\\Partners.rtf")};
    // Filled by position: background, home, history, partners. All four are strings, so a swapped
    // pair would still compile.
    static const VenueFiles eng{QStringLiteral("\\Images\\02Eng_bg.bmp"), QStringLiteral("\\Texts\\VorsalindEng.rtf"),
                                QStringLiteral("\\Texts\\Historye.rtf"), QStringLiteral("\\Texts\\Partnerse.rtf")};
    return of(lang, rus, eng);
}

// Both tables must keep the same order, since an index means the same division in either language:
// index 6 is Vnesh.rtf or VneshEng.rtf. An entry too few would still compile and leave an empty
// path at the end.
const std::array<QString, kDivisionCount> &divisionDocuments(Lang lang)
{
    static const std::array<QString, kDivisionCount> rus{
        QStringLiteral("\\Texts\\Orbanta.rtf"),   QStringLiteral("\\Texts\\Selvira.rtf"),
        QStringLiteral("\\Texts\\Pentaluz.rtf"),  QStringLiteral("\\Texts\\Draventa.rtf"),
        QStringLiteral("\\Texts\\Hollistra.rtf"), QStringLiteral("\\Texts\\Zintaro.rtf"),
        QStringLiteral("\\Texts\\Vnesh.rtf"),     QStringLiteral("\\Texts\\Lumivar.rtf")};
    static const std::array<QString, kDivisionCount> eng{
        QStringLiteral("\\Texts\\OrbantaEng.rtf"),   QStringLiteral("\\Texts\\SelviraEng.rtf"),
        QStringLiteral("\\Texts\\PentaluzEng.rtf"),  QStringLiteral("\\Texts\\DraventaEng.rtf"),
        QStringLiteral("\\Texts\\HollistraEng.rtf"), QStringLiteral("\\Texts\\ZintaroEng.rtf"),
        QStringLiteral("\\Texts\\VneshEng.rtf"),     QStringLiteral("\\Texts\\LumivarEng.rtf")};
    return of(lang, rus, eng);
}

const std::array<QString, kInfoDocumentCount> &infoDocuments(Lang lang)
{
    // The English names follow no single rule (press.rtf and PressEng.rtf, Den_R.rtf and
    // Den_E.rtf), so each is written out in full, at the same index as its Russian twin.
    static const std::array<QString, kInfoDocumentCount> rus{
        QStringLiteral("\\Texts\\press.rtf"), QStringLiteral("\\Texts\\Den_R.rtf"),
        QStringLiteral("\\Texts\\NomenRus.rtf"), QStringLiteral("\\Texts\\fapsi_R.rtf"),
        QStringLiteral("\\Texts\\Tremholt_R.rtf")};
    static const std::array<QString, kInfoDocumentCount> eng{
        QStringLiteral("\\Texts\\PressEng.rtf"), QStringLiteral("\\Texts\\Den_E.rtf"),
        QStringLiteral("\\Texts\\NomenEng.rtf"), QStringLiteral("\\Texts\\fapsi_E.rtf"),
        QStringLiteral("\\Texts\\Tremholt_E.rtf")};
    return of(lang, rus, eng);
}

const ExhibitionsFiles &exhibitionsFiles(Lang lang)
{
    static const ExhibitionsFiles rus{QStringLiteral("\\Texts\\2002R.rtf"), QStringLiteral("\\Texts\\2003R.rtf")};
    static const ExhibitionsFiles eng{QStringLiteral("\\Texts\\2002E.rtf"), QStringLiteral("\\Texts\\2003E.rtf")};
    return of(lang, rus, eng);
}

const PresentationFiles &presentationFiles(Lang lang)
{
    // The two Russian names differ only in the case of one letter and the English ones not at all,
    // so documents() can list one file twice; code that counts or collects files has to allow for
    // that.
    static const PresentationFiles rus{QStringLiteral("\\Presentations\\Morvi.rtf"),
                                       QStringLiteral("\\Presentations\\morvi.rtf")};
    static const PresentationFiles eng{QStringLiteral("\\Presentations\\MorviE.rtf"),
                                       QStringLiteral("\\Presentations\\MorviE.rtf")};
    return of(lang, rus, eng);
}

QString catalogueBackground(Lang lang)
{
    return lang == Lang::Rus ? QStringLiteral("\\Images\\03rus_bg.bmp") : QStringLiteral("\\Images\\03eng_bg.bmp");
}

QString makerPicture(Lang lang)
{
    return lang == Lang::Rus ? QStringLiteral("\\Images\\morv.bmp") : QStringLiteral("\\Images\\morveng.bmp");
}

const PlanFiles &planFiles(Lang lang)
{
    // By position: screen plan, description, printed plan. The two pictures differ only by "_scr"
    // in the name.
    static const PlanFiles rus{QStringLiteral("\\Images\\fg_rus_scr.bmp"), QStringLiteral("\\Texts\\FairgroundRus.txt"),
                               QStringLiteral("\\Images\\fg_rus.bmp")};
    static const PlanFiles eng{QStringLiteral("\\Images\\fg_eng_scr.bmp"), QStringLiteral("\\Texts\\FairgroundEng.txt"),
                               QStringLiteral("\\Images\\fg_eng.bmp")};
    return of(lang, rus, eng);
}

// The name is appended as it stands, so it must bring its extension: "forum.bmp" gives
// "\images\forum.bmp".
QString pavilionPicture(const QString &name) { return QStringLiteral("\\images\\") + name; }

} // namespace content

#include "content/manifest.h"

#include "content/menukeys.h"

#include <QSet>

namespace content {

QSize keyArea(int key)
{
    return key >= 1 && key <= kMenuKeyCount ? kMenuKeys[key - 1].place.size() : QSize();
}

QString langName(Lang lang)
{
    switch (lang) {
    case Lang::Rus: return QStringLiteral("ru");
    case Lang::Eng: return QStringLiteral("en");
    case Lang::Both: break;
    }
    return QStringLiteral("both");
}

std::optional<catdata::Set> setOfLang(const QString &lang)
{
    if (lang == QLatin1String("ru"))
        return catdata::Set::Rus;
    if (lang == QLatin1String("en"))
        return catdata::Set::Eng;
    return std::nullopt;
}

namespace {

ManifestEntry picture(const QString &path, Lang lang, const QString &usedBy, QSize size = {},
                      SizeRule rule = SizeRule::Any)
{
    return {path, FileKind::Picture, lang, usedBy, size, rule};
}

ManifestEntry document(const QString &path, Lang lang, const QString &usedBy, QSize view = kDocumentViewSize)
{
    return {path, FileKind::Document, lang, usedBy, view, SizeRule::AtMost};
}

// Both languages' documents of one page: {Russian path, English path} pairs.
void addDocuments(QList<ManifestEntry> &list, const QString &page,
                  std::initializer_list<std::pair<const char *, const char *>> pairs, QSize view = kDocumentViewSize)
{
    for (const auto &[rus, eng] : pairs) {
        list << document(QString::fromLatin1(rus), Lang::Rus, QStringLiteral("Russian ") + page, view);
        list << document(QString::fromLatin1(eng), Lang::Eng, QStringLiteral("English ") + page, view);
    }
}

void addMenus(QList<ManifestEntry> &list)
{
    for (const Lang lang : {Lang::Rus, Lang::Eng}) {
        const QChar letter = lang == Lang::Rus ? QLatin1Char('r') : QLatin1Char('e');
        const QString menu = lang == Lang::Rus ? QStringLiteral("Russian menu") : QStringLiteral("English menu");
        list << picture(QStringLiteral("\\Images\\01%1_bgup.bmp").arg(letter), lang, menu, kPageSize,
                        SizeRule::Exact);
        for (int key = 1; key <= 8; ++key) {
            for (const bool hover : {false, true}) {
                ManifestEntry e = picture(QStringLiteral("\\Images\\%1key_%2%3.bmp")
                                              .arg(key)
                                              .arg(letter)
                                              .arg(hover ? QStringLiteral("mo") : QStringLiteral("up")),
                                          lang, menu, keyArea(key), SizeRule::Exact);
                e.key = key;
                e.hover = hover;
                list << e;
            }
        }
    }
}

void addPageBackgrounds(QList<ManifestEntry> &list)
{
    // The venue page writes the English background with a capital E; the same file.
    list << picture(QStringLiteral("\\Images\\02rus_bg.bmp"), Lang::Rus, QStringLiteral("Russian section pages"),
                    kPageSize, SizeRule::Exact);
    list << picture(QStringLiteral("\\Images\\02eng_bg.bmp"), Lang::Eng, QStringLiteral("English section pages"),
                    kPageSize, SizeRule::Exact);
    list << picture(QStringLiteral("\\Images\\02Eng_bg.bmp"), Lang::Eng, QStringLiteral("English venue page"),
                    kPageSize, SizeRule::Exact);
    list << picture(QStringLiteral("\\Images\\03rus_bg.bmp"), Lang::Rus, QStringLiteral("Russian catalogue page"),
                    kPageSize, SizeRule::Exact);
    list << picture(QStringLiteral("\\Images\\03eng_bg.bmp"), Lang::Eng, QStringLiteral("English catalogue page"),
                    kPageSize, SizeRule::Exact);
    list << picture(QStringLiteral("\\Images\\morv.bmp"), Lang::Rus, QStringLiteral("Russian maker page"));
    list << picture(QStringLiteral("\\Images\\morveng.bmp"), Lang::Eng, QStringLiteral("English maker page"));
}

void addFairground(QList<ManifestEntry> &list)
{
    list << picture(QStringLiteral("\\Images\\fg_rus_scr.bmp"), Lang::Rus, QStringLiteral("Russian plan page"),
                    kScreenPlanSize, SizeRule::AtMost);
    list << picture(QStringLiteral("\\Images\\fg_eng_scr.bmp"), Lang::Eng, QStringLiteral("English plan page"),
                    kScreenPlanSize, SizeRule::AtMost);
    list << ManifestEntry{QStringLiteral("\\Texts\\FairgroundRus.txt"), FileKind::PlainText, Lang::Rus,
                          QStringLiteral("Russian plan page"), {}, SizeRule::Any};
    list << ManifestEntry{QStringLiteral("\\Texts\\FairgroundEng.txt"), FileKind::PlainText, Lang::Eng,
                          QStringLiteral("English plan page"), {}, SizeRule::Any};
    // The picture viewer forms "\images\" + the region's picture name.
    for (const char *name : {"1.bmp", "2.bmp", "3.bmp", "4.bmp", "5.bmp", "6.bmp", "forum.bmp", "congress.bmp"})
        list << picture(QStringLiteral("\\images\\") + QLatin1String(name), Lang::Both,
                        QStringLiteral("picture viewer"));
    list << picture(QStringLiteral("\\Images\\fg_rus.bmp"), Lang::Rus, QStringLiteral("Russian printed plan"),
                    kPrintPlanSize, SizeRule::AtMost);
    list << picture(QStringLiteral("\\Images\\fg_eng.bmp"), Lang::Eng, QStringLiteral("English printed plan"),
                    kPrintPlanSize, SizeRule::AtMost);
}

QList<ManifestEntry> build()
{
    QList<ManifestEntry> list;
    list << picture(QStringLiteral("\\Images\\Title.bmp"), Lang::Both, QStringLiteral("title screen"), kTitleSize,
                    SizeRule::Exact);
    list << ManifestEntry{QStringLiteral("\\Sounds\\Cat.wav"), FileKind::Sound, Lang::Both,
                          QStringLiteral("title screen"), {}, SizeRule::Any};
    addMenus(list);
    addPageBackgrounds(list);
    addDocuments(list, QStringLiteral("venue page"),
                 {{"\\Texts\\VorsalindRus.rtf", "\\Texts\\VorsalindEng.rtf"},
                  {"\\Texts\\History.rtf", "\\Texts\\Historye.rtf"},
                  {"\\Texts\\Partners.rtf", "\\Texts\\Partnerse.rtf"}});
    addDocuments(list, QStringLiteral("divisions page"),
                 {{"\\Texts\\Orbanta.rtf", "\\Texts\\OrbantaEng.rtf"},
                  {"\\Texts\\Selvira.rtf", "\\Texts\\SelviraEng.rtf"},
                  {"\\Texts\\Pentaluz.rtf", "\\Texts\\PentaluzEng.rtf"},
                  {"\\Texts\\Draventa.rtf", "\\Texts\\DraventaEng.rtf"},
                  {"\\Texts\\Hollistra.rtf", "\\Texts\\HollistraEng.rtf"},
                  {"\\Texts\\Zintaro.rtf", "\\Texts\\ZintaroEng.rtf"},
                  {"\\Texts\\Vnesh.rtf", "\\Texts\\VneshEng.rtf"},
                  {"\\Texts\\Lumivar.rtf", "\\Texts\\LumivarEng.rtf"}});
    addDocuments(list, QStringLiteral("information page"),
                 {{"\\Texts\\press.rtf", "\\Texts\\PressEng.rtf"},
                  {"\\Texts\\Den_R.rtf", "\\Texts\\Den_E.rtf"},
                  {"\\Texts\\NomenRus.rtf", "\\Texts\\NomenEng.rtf"},
                  {"\\Texts\\fapsi_R.rtf", "\\Texts\\fapsi_E.rtf"},
                  {"\\Texts\\Tremholt_R.rtf", "\\Texts\\Tremholt_E.rtf"}});
    addDocuments(list, QStringLiteral("exhibitions page"),
                 {{"\\Texts\\2002R.rtf", "\\Texts\\2002E.rtf"}, {"\\Texts\\2003R.rtf", "\\Texts\\2003E.rtf"}},
                 kExhibitionsViewSize);
    // The presentations page opens the Russian presentation as "Morvi.rtf" and, from its
    // document key, as "morvi.rtf".
    addDocuments(list, QStringLiteral("presentations page"),
                 {{"\\Presentations\\Morvi.rtf", "\\Presentations\\MorviE.rtf"}});
    list << document(QStringLiteral("\\Presentations\\morvi.rtf"), Lang::Rus,
                     QStringLiteral("Russian presentations page"));
    addFairground(list);
    list << ManifestEntry{QStringLiteral("\\video\\Intro.avi"), FileKind::Video, Lang::Both,
                          QStringLiteral("video player"), {}, SizeRule::Any, Base::VolumeRoot};
    return list;
}

} // namespace

const QList<ManifestEntry> &manifest()
{
    static const QList<ManifestEntry> list = build();
    return list;
}

QList<ManifestEntry> distinctFiles()
{
    QList<ManifestEntry> files;
    QSet<QString> seen;
    for (const ManifestEntry &entry : manifest()) {
        if (!seen.contains(entry.relPath.toLower())) {
            seen.insert(entry.relPath.toLower());
            files << entry;
        }
    }
    return files;
}

} // namespace content

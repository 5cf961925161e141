/*
 * Builds the list of content files from the pages' own path functions and size constants. The add
 * functions each append one group of entries, build() sets the order of the groups and then drops
 * repeats, and manifest() keeps the result for all callers. distinctFiles() filters that list
 * again by a broader test: the manifest keeps a path once for each page or window that names it,
 * while distinctFiles() keeps it once altogether, whatever its letter case.
 */
#include "content/manifest.h"

#include "content/menukeys.h"

#include <QSet>

#include <functional>

namespace content {

// Keys count from 1 and the table from 0: key 1 reads kMenuKeys[0] and gives 206 x 116. A number
// outside 1..8, such as 0 or 9, gives an invalid QSize instead of reading outside the table.
QSize keyArea(int key) { return key >= 1 && key <= kMenuKeyCount ? kMenuKeys[key - 1].place.size() : QSize(); }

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
    // The match is exact: "RU" and "both" give nullopt.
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
    // The size is that of the view, not of the document, hence AtMost.
    return {path, FileKind::Document, lang, usedBy, view, SizeRule::AtMost};
}

QString named(Lang lang, const char *what)
{
    // Any language but Rus reads as English, so Lang::Both must not be passed here.
    return (lang == Lang::Rus ? QStringLiteral("Russian ") : QStringLiteral("English ")) + QLatin1String(what);
}

void addMenu(QList<ManifestEntry> &list, Lang lang)
{
    const QString menu = named(lang, "menu");
    list << picture(menuBackground(lang), lang, menu, kPageSize, SizeRule::Exact);
    for (int key = 1; key <= kMenuKeyCount; ++key) {
        for (const bool hover : {false, true}) {
            // Both pictures of a key get the same area, so they can replace each other in place.
            // One menu adds 17 entries: the background and 8 x 2 key pictures.
            ManifestEntry e = picture(menuKeyPicture(lang, key, hover), lang, menu, keyArea(key), SizeRule::Exact);
            e.key = key;
            e.hover = hover;
            list << e;
        }
    }
}

void addBackgrounds(QList<ManifestEntry> &list)
{
    // path is a plain function pointer, so a lambda given for it must capture nothing.
    const auto both = [&](const char *page, QString (*path)(Lang), QSize size, SizeRule rule) {
        for (const Lang lang : {Lang::Rus, Lang::Eng})
            list << picture(path(lang), lang, named(lang, page), size, rule);
    };
    both("section pages", sectionBackground, kPageSize, SizeRule::Exact);
    both(
        "venue page", [](Lang lang) { return venueFiles(lang).background; }, kPageSize, SizeRule::Exact);
    both("catalogue page", catalogueBackground, kPageSize, SizeRule::Exact);
    both("maker page", makerPicture, {}, SizeRule::Any);
}

// A page's documents in both languages, pair by pair: the Russian one, then its English twin.
void addDocuments(QList<ManifestEntry> &list, const char *page, const std::function<QStringList(Lang)> &documents,
                  QSize view = kDocumentViewSize)
{
    const QStringList rus = documents(Lang::Rus), eng = documents(Lang::Eng);
    // Twins are matched by index alone and the Russian list sets the count, so both languages must
    // list their documents in the same order and number.
    for (qsizetype i = 0; i < rus.size(); ++i) {
        list << document(rus[i], Lang::Rus, named(Lang::Rus, page), view);
        list << document(eng[i], Lang::Eng, named(Lang::Eng, page), view);
    }
}

template <size_t N> QStringList listOf(const std::array<QString, N> &paths)
{
    // Arrays of different lengths are different types; as a QStringList they all fit the one
    // std::function signature of addDocuments.
    return QStringList(paths.begin(), paths.end());
}

void addDocuments(QList<ManifestEntry> &list)
{
    addDocuments(list, "venue page", [](Lang lang) { return venueFiles(lang).documents(); });
    addDocuments(list, "divisions page", [](Lang lang) { return listOf(divisionDocuments(lang)); });
    addDocuments(list, "information page", [](Lang lang) { return listOf(infoDocuments(lang)); });
    addDocuments(
        list, "exhibitions page", [](Lang lang) { return exhibitionsFiles(lang).documents(); }, kExhibitionsViewSize);
    addDocuments(list, "presentations page", [](Lang lang) { return presentationFiles(lang).documents(); });
}

void addFairground(QList<ManifestEntry> &list)
{
    for (const Lang lang : {Lang::Rus, Lang::Eng})
        list << picture(planFiles(lang).screenPlan, lang, named(lang, "plan page"), kScreenPlanSize, SizeRule::AtMost);
    // Built directly, since picture() and document() would each set another kind.
    for (const Lang lang : {Lang::Rus, Lang::Eng})
        list << ManifestEntry{
            planFiles(lang).description, FileKind::PlainText, lang, named(lang, "plan page"), {}, SizeRule::Any};
    for (const char *name : kPavilionPictures)
        list << picture(pavilionPicture(QLatin1String(name)), Lang::Both, QStringLiteral("picture viewer"));
    for (const Lang lang : {Lang::Rus, Lang::Eng})
        list << picture(planFiles(lang).printedPlan, lang, named(lang, "printed plan"), kPrintPlanSize,
                        SizeRule::AtMost);
}

// A path the same page writes twice in one spelling is one entry.
void dropRepeats(QList<ManifestEntry> &list)
{
    QList<ManifestEntry> kept;
    QSet<QString> seen;
    for (const ManifestEntry &e : std::as_const(list)) {
        // The line break keeps path and page apart in the key. Letter case counts here, so two
        // spellings on one page stay two entries, and so does one path used by two pages. The
        // first of equal entries stays, which preserves the order.
        const QString key = e.relPath + QLatin1Char('\n') + e.usedBy;
        if (!seen.contains(key)) {
            seen.insert(key);
            kept << e;
        }
    }
    list = kept;
}

QList<ManifestEntry> build()
{
    QList<ManifestEntry> list;
    list << picture(titlePicture(), Lang::Both, QStringLiteral("title screen"), kTitleSize, SizeRule::Exact);
    list << ManifestEntry{titleMusic(), FileKind::Sound, Lang::Both, QStringLiteral("title screen"), {}, SizeRule::Any};
    for (const Lang lang : {Lang::Rus, Lang::Eng})
        addMenu(list, lang);
    addBackgrounds(list);
    addDocuments(list);
    addFairground(list);
    // The one entry that sets a base; the others keep the default AppDir.
    list << ManifestEntry{introClip(), FileKind::Video, Lang::Both,      QStringLiteral("video player"),
                          {},          SizeRule::Any,   Base::VolumeRoot};
    dropRepeats(list);
    return list;
}

} // namespace

const QList<ManifestEntry> &manifest()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const QList<ManifestEntry> list = build();
    return list;
}

QList<ManifestEntry> distinctFiles()
{
    QList<ManifestEntry> files;
    QSet<QString> seen;
    for (const ManifestEntry &entry : manifest()) {
        // The kept entry carries the language, page and size of the first use only; later uses of
        // the same file are not merged into it.
        if (!seen.contains(entry.relPath.toLower())) {
            seen.insert(entry.relPath.toLower());
            files << entry;
        }
    }
    return files;
}

} // namespace content

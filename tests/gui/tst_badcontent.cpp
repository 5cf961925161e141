// Damaged discs: the demo disc is written once per run, then every case copies it, damages the
// copy one way, opens the page that reads the damaged file and runs the step that reads it.
// The visitor must get the page's own message (or one that names the file), the page must go on
// working for the next good step, and the process must not grow without bound.
#include "pages/registration.h"
#include "catalogue/registration.h"
#include "programme/registration.h"
#include "fairground/registration.h"
#include "catalogue/cataloguepage.h"
#include "common/hosted_page.h"
#include "common/recording_desktop.h"
#include "common/scripted_dialogs.h"
#include "content/recordformat.h"
#include "content/records.h"
#include "fairground/imageshower.h"
#include "pages/allview.h"
#include "platform/widgets/documentview.h"
#include "platform/widgets/formregistry.h"
#include "platform/services/guard.h"
#include "platform/widgets/hostedform.h"
#include "platform/widgets/picturebox.h"
#include "platform/widgets/scrollingtext.h"
#include "platform/widgets/typeaheadbox.h"
#include "shell/appstate.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <unistd.h>

#include <functional>
#include <memory>

namespace {

// The copy of the disc a case damages.
struct Disc {
    // Holds no trailing slash, because path() puts one between the root and the relative name.
    QString root;
    QString path(const QString &rel) const { return root + QLatin1Char('/') + rel; }
    QString native(const QString &rel) const { return QDir::toNativeSeparators(path(rel)); }
    void write(const QString &rel, const QByteArray &bytes) const
    {
        QFile f(path(rel));
        // Truncate replaces an existing file, and a missing one is created, but a missing folder
        // is not. Failure ends the whole run, since a case whose damage was not written would test
        // an intact disc.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(rel));
        f.write(bytes);
    }
    QByteArray read(const QString &rel) const
    {
        QFile f(path(rel));
        // Unlike the writing helpers, a file that cannot be opened does not stop the run; it reads
        // as empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void remove(const QString &rel) const
    {
        if (!QFile::remove(path(rel)))
            qFatal("cannot remove %s", qPrintable(rel));
    }
    void truncate(const QString &rel, qint64 size) const
    {
        // Size 0 leaves a file that still exists and opens, which is a different damage from
        // remove(). A size larger than the file would lengthen it, so callers must pass a smaller
        // one.
        if (!QFile::resize(path(rel), size))
            qFatal("cannot truncate %s", qPrintable(rel));
    }
    // A folder of the same name where the file was.
    void directoryFor(const QString &rel) const
    {
        // The file has to go first: a folder cannot be made while a file holds the same name.
        remove(rel);
        QDir().mkpath(path(rel));
    }
    void patch(const QString &rel, qint64 pos, const QByteArray &bytes) const
    {
        QFile f(path(rel));
        // ReadWrite keeps the bytes around the patch; WriteOnly would empty the file first. Bytes
        // are overwritten, not inserted, so a patch that lies inside the file leaves its length
        // and all later offsets as they were.
        if (!f.open(QIODevice::ReadWrite) || !f.seek(pos) || f.write(bytes) != bytes.size())
            qFatal("cannot patch %s", qPrintable(rel));
    }
    // Offset of the record of firm in ex_e.dat / ex_r.dat, as the index gives it.
    qint64 recordOf(catdata::Set set, int firm) const { return catdata::RecordFiles(root, set).recordOffset(firm); }
};

using Damage = std::function<void(const Disc &)>;
using Step = std::function<void(QWidget *)>;

void click(QWidget *page, const char *name)
{
    auto *button = page->findChild<QAbstractButton *>(QLatin1String(name));
    if (!button)
        qFatal("no key %s", name);
    // click() runs the connected slots before it returns, so any message they raise is already
    // recorded when the step ends. A disabled button ignores the call.
    button->click();
}

Step clicks(const char *name)
{
    // The lambda keeps the pointer, not a copy of the text, so name must outlive the case table.
    // String literals do.
    return [name](QWidget *page) { click(page, name); };
}

// Picks entry index of a catalogue box as the drop-down list does.
void pick(platform::TypeAheadBox *box, int index)
{
    // The index is set before the signal goes out, so a slot that asks the box for its current
    // entry finds the new one.
    box->setCurrentIndex(index);
    emit box->activated(index);
}

Step pickFirm(int index)
{
    // The cast is unchecked, so this step belongs only in cases whose form is a catalogue page.
    // The index is a position in the box, not a firm number; the cases that damage firm 1 and pick
    // entry 1 count on the demo list pairing the two.
    return [index](QWidget *page) { pick(static_cast<catalogue::TfmCatalogue *>(page)->cbFirms, index); };
}

// A fixed-width field of the record files: the text NUL-padded to its width.
QByteArray field(const QByteArray &text, qsizetype width) { return text.leftJustified(width, '\0', true); }

void setLogo(const Disc &d, int firm, const QByteArray &name)
{
    // The position is the start of the record, looked up in the index, plus the place of the logo
    // field inside it. The lookup needs an intact index. A name longer than kLogoWidth is cut, so
    // the next field is not touched.
    d.patch("Dat/ex_e.dat", d.recordOf(catdata::Set::Eng, firm) + catdata::kLogoPos, field(name, catdata::kLogoWidth));
}

void setLength(const Disc &d, int firm, const QByteArray &text)
{
    // The length is stored as text, which is why a case can write "abc" or "-1" here. The
    // description itself stays as it was and no longer matches the length given for it.
    d.patch("Dat/ex_e.dat", d.recordOf(catdata::Set::Eng, firm) + catdata::kLengthPos,
            field(text, catdata::kLengthWidth));
}

void setOffset(const Disc &d, int firm, const QByteArray &text)
{
    // Index entries have a fixed size, so firm 0 starts at byte 0 and firm 1 at kIndexEntry. Only
    // the offset field at the head of the entry is replaced, and the record it used to point to
    // stays in place.
    d.patch("Dat/exhead_e.dat", qint64(firm) * catdata::kIndexEntry, field(text, catdata::kOffsetWidth));
}

QByteArray bmp(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// A bitmap whose header claims width x height pixels and holds almost nothing.
QByteArray absurdBmp(qint32 width, qint32 height)
{
    // Starting from a real 4 x 4 bitmap keeps the signature and the other header fields valid, so
    // the claimed size is the one thing a reader can object to.
    QByteArray bytes = bmp(QSize(4, 4));
    auto put = [&bytes](int pos, qint32 v) {
        // Bitmap headers store numbers with the low byte first. For example 200000 is 0x00030D40
        // and is written as 40 0D 03 00. A negative height, which marks rows stored from the top
        // down, comes out in two's complement: -100000 becomes 60 79 FE FF.
        for (int i = 0; i < 4; ++i)
            bytes[pos + i] = char((v >> (8 * i)) & 0xff);
    };
    put(18, width);
    put(22, height);
    return bytes;
}

// A document of about 50 MB: a short text and a very large embedded picture, as a word
// processor writes a page with a big scan.
QByteArray hugeRtf()
{
    QByteArray hex;
    hex.reserve(50 * 1024 * 1024);
    // Sixteen hex digits eight times over and a line end make 130 bytes, so the loop adds 403299
    // lines before it passes 50 * 1024 * 1024 = 52428800 bytes.
    const QByteArray line = QByteArray("0123456789abcdef").repeated(8) + "\r\n";
    while (hex.size() < 50 * 1024 * 1024)
        hex += line;
    // The word End comes after the picture, so finding it in the shown text proves that the reader
    // got through all the hex data and went on with the document.
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 Big page\\par{\\pict\\pngblip\\picw100\\pich100 " + hex
           + "}\\par End\\par}";
}

// The table fills this struct by position, so a new field must go at the end or every entry has to
// change. The default on check lets entries leave it out.
struct Case {
    const char *name;
    // The class name given to createForm(), except TfmImageShower, which damagedDisc() builds
    // itself.
    const char *form;
    // Runs on a fresh copy of the disc before the page is created, so the page meets the damage
    // from its first read.
    Damage damage;
    Step step;                                 // the step that reads the damaged file; null: showing the page does
    // Compared as a whole list, in order, with one entry per box: the same message shown twice
    // must be listed twice.
    QStringList expected;                      // error boxes, "%1" standing for the disc folder; empty: none
    // May be null, and then the test ends its work on the page after check.
    Step after;                                // a good step that must then work without a message
    // Runs after the messages are compared and before the good step, so it sees the page as the
    // damage left it.
    std::function<void(QWidget *)> check = {}; // what the page shows, beyond the messages
};

QString shownText(QWidget *page)
{
    // Finds the view by its object name; a page that has none gives an empty string.
    auto *view = page->findChild<platform::DocumentView *>(QStringLiteral("re"));
    return view ? view->toPlainText() : QString();
}

const QString kOpen = QStringLiteral("Cannot open file %1.");

// The placeholder is replaced by a text that holds a placeholder again, because the disc folder is
// not known yet. openMsg("Dat/a_e.dat") gives "Cannot open file %1/Dat/a_e.dat.", and
// damagedDisc() puts the folder of the case in.
QString openMsg(const char *rel) { return kOpen.arg(QStringLiteral("%1/") + QLatin1String(rel)); }

std::vector<Case> cases()
{
    std::vector<Case> t;
    // The same rel serves for the removal and for the expected message, so its letter case must
    // match both the name on the disc and the way the page writes it. Where the two differ, the
    // case is written out in full instead.
    auto missing = [&t](const char *name, const char *form, const char *rel, Step step, Step after) {
        t.push_back({name, form, [rel](const Disc &d) { d.remove(rel); }, step, {openMsg(rel)}, after});
    };
    // Here the name still exists, so a page that merely tested for existence would go on; the
    // message has to come from the failed opening.
    auto folder = [&t](const char *name, const char *form, const char *rel, Step step, Step after) {
        t.push_back({name, form, [rel](const Disc &d) { d.directoryFor(rel); }, step, {openMsg(rel)}, after});
    };
    // Documents and pictures the pages name, a representative set per page.
    missing("venue: first document", "TfmVorsalindEng", "Texts/VorsalindEng.rtf", {}, clicks("btHistory"));
    missing("venue: background", "TfmVorsalindRus", "Images/02rus_bg.bmp", {}, clicks("btHistory"));
    missing("venue: history", "TfmVorsalindEng", "Texts/Historye.rtf", clicks("btHistory"), clicks("btPartners"));
    missing("venue: partners", "TfmVorsalindRus", "Texts/Partners.rtf", clicks("btPartners"), clicks("btHistory"));
    missing("divisions: first", "TfmDivisionsRus", "Texts/Orbanta.rtf", {}, clicks("btSelviraRus"));
    // The key names do not follow the language of the form: btForAffRus and btSelviraRus are also
    // the names on the English page.
    missing("divisions: abroad", "TfmDivisionsEng", "Texts/VneshEng.rtf", clicks("btForAffRus"), clicks("btLumivar"));
    missing("information: press", "TfmInfoEng", "Texts/PressEng.rtf", clicks("btPress"), clicks("btWelcome"));
    missing("information: welcome", "TfmInfoRus", "Texts/Den_R.rtf", {}, clicks("btThematic"));
    missing("information: background", "TfmInfoEng", "Images/02eng_bg.bmp", {}, clicks("btTremholt"));
    missing("maker: background", "TfmMorviEng", "Images/morveng.bmp", {}, clicks("btEmail"));
    missing("maker: russian background", "TfmMorvRus", "Images/morv.bmp", {}, clicks("btEmail"));
    missing("exhibitions: 2003", "TfmExhibitionsEng", "Texts/2003E.rtf", clicks("bt2003"), clicks("bt2002"));
    missing("exhibitions: 2002", "TfmExhibitionsRus", "Texts/2002R.rtf", {}, clicks("bt2003"));
    missing("presentations: document", "TfmPresentEng", "Presentations/MorviE.rtf", {}, clicks("abcPicBtn7"));
    missing("plan: picture", "TfmLayoutEng", "Images/fg_eng_scr.bmp", {}, clicks("btBack"));
    missing("plan: description", "TfmLayoutRus", "Texts/FairgroundRus.txt", {}, clicks("btBack"));
    missing("catalogue: background", "TfmCatalogueEng", "Images/03eng_bg.bmp", {}, pickFirm(1));
    // The good step is a key, since picking a firm would need the list that was just removed.
    missing("catalogue: firm list", "TfmCatalogueEng", "Dat/a_e.dat", {}, clicks("btProducts"));
    // Without the index or the records no firm can be shown; the page still answers its keys.
    missing("catalogue: firm index", "TfmCatalogueRus", "Dat/exhead_r.dat", {}, clicks("btBack"));
    missing("catalogue: records", "TfmCatalogueEng", "Dat/ex_e.dat", {}, clicks("btBack"));
    // The page names these two as it writes them: "\dat\<k>_c_e.dat", "\images\<picture>".
    t.push_back({"catalogue: firms of a country",
                 "TfmCatalogueEng",
                 [](const Disc &d) { d.remove("Dat/0_c_e.dat"); },
                 clicks("btCountries"),
                 {openMsg("dat/0_c_e.dat")},
                 clicks("btAlpha")});
    folder("folder for a document", "TfmInfoEng", "Texts/NomenEng.rtf", clicks("btThematic"), clicks("btPress"));
    folder("folder for a background", "TfmDivisionsEng", "Images/02eng_bg.bmp", {}, clicks("btSelviraRus"));
    folder("folder for the firm list", "TfmCatalogueRus", "Dat/a_r.dat", {}, clicks("btProducts"));
    folder("folder for the plan description", "TfmLayoutEng", "Texts/FairgroundEng.txt", {}, clicks("btBack"));

    // Record files.
    const QString notInteger = QStringLiteral("'%1' is not a valid integer value.");
    // An empty list still shows firm 0 of the index: the page reads the first record whatever
    // the list holds.
    t.push_back({"empty firm list",
                 "TfmCatalogueEng",
                 [](const Disc &d) { d.truncate("Dat/a_e.dat", 0); },
                 {},
                 {},
                 clicks("btCountries"),
                 [](QWidget *p) { QCOMPARE(static_cast<catalogue::TfmCatalogue *>(p)->cbFirms->entryCount(), 0); }});
    // One whole record and 100 bytes of the next remain. The count of 1 shows that the partial
    // record is dropped rather than listed with a cut name.
    t.push_back({"truncated firm list",
                 "TfmCatalogueEng",
                 [](const Disc &d) { d.truncate("Dat/a_e.dat", catdata::kNameRecord + 100); },
                 {},
                 {},
                 clicks("btProducts"),
                 [](QWidget *p) { QCOMPARE(static_cast<catalogue::TfmCatalogue *>(p)->cbFirms->entryCount(), 1); }});
    // Two boxes are expected: one when the page reads its first record on showing, and one for the
    // pick. In both the number field comes back empty, hence the empty quotes. No firm can be
    // shown afterwards, so the good step is the back key.
    t.push_back({"empty record file",
                 "TfmCatalogueEng",
                 [](const Disc &d) { d.truncate("Dat/ex_e.dat", 0); },
                 pickFirm(2),
                 {notInteger.arg(""), notInteger.arg("")},
                 clicks("btBack")});
    // The cut falls 300 bytes into the record of firm 1, so its number field reads as empty while
    // firm 0 remains whole for the good step.
    t.push_back({"truncated record file",
                 "TfmCatalogueEng",
                 [](const Disc &d) { d.truncate("Dat/ex_e.dat", d.recordOf(catdata::Set::Eng, 1) + 300); },
                 pickFirm(1),
                 {notInteger.arg("")},
                 pickFirm(0)});
    t.push_back({"empty firm index",
                 "TfmCatalogueRus",
                 [](const Disc &d) { d.truncate("Dat/exhead_r.dat", 0); },
                 {},
                 {notInteger.arg("")},
                 clicks("btBack")});
    // The offset is a proper number, so the message is not about the offset: nothing can be read
    // at that place, and the empty number field is what fails. The good step picks firm 2 because
    // the entry of firm 1 stays damaged.
    t.push_back({"record offset past the end",
                 "TfmCatalogueEng",
                 [](const Disc &d) { setOffset(d, 1, "99999999"); },
                 pickFirm(1),
                 {notInteger.arg("")},
                 pickFirm(2)});
    // A negative offset gets a message of its own that quotes it, unlike one past the end.
    t.push_back({"negative record offset",
                 "TfmCatalogueEng",
                 [](const Disc &d) { setOffset(d, 1, "-538"); },
                 pickFirm(1),
                 {QStringLiteral("'-538' is not a valid record offset.")},
                 pickFirm(2)});
    // Both texts convert to a number and are refused for their value, so the message differs from
    // the one for "abc". The first character chooses the row name: '-' for -1, '1' for 16000.
    for (const char *length : {"16000", "-1"})
        t.push_back({length[0] == '-' ? "description length -1" : "description length 16000",
                     "TfmCatalogueEng",
                     [length](const Disc &d) { setLength(d, 1, length); },
                     pickFirm(1),
                     {QStringLiteral("'%1' is not a valid description length.").arg(length)},
                     pickFirm(2)});
    t.push_back({"description length abc",
                 "TfmCatalogueEng",
                 [](const Disc &d) { setLength(d, 1, "abc"); },
                 pickFirm(1),
                 {notInteger.arg("abc")},
                 pickFirm(2)});
    // Firm numbers of the country and product lists: the English countries answer with the
    // error box, the product lists and the Russian countries with the page's "no data" line.
    auto firmNumber = [&t](const char *name, const char *form, const char *file, const char *number, const char *key,
                           const QStringList &expected, const char *noData) {
        // The patch starts one name record into the file and covers 20 bytes, the number followed
        // by NULs, so no digits of the old number are left behind it. A null noData skips the
        // check of the shown text.
        t.push_back({name, form,
                     [file, number](const Disc &d) { d.patch(file, catdata::kNameRecord, field(number, 20)); },
                     clicks(key), expected, clicks("btAlpha"),
                     [noData](QWidget *p) {
                         if (noData)
                             QCOMPARE(shownText(p).trimmed(), QString::fromUtf8(noData));
                     }});
    };
    // 99999 fits an integer, so the conversion succeeds and the failure comes later, from the
    // empty text found past the end of the index. That is why the quotes in the message are empty.
    firmNumber("firm number past the index", "TfmCatalogueEng", "Dat/0_c_e.dat", "99999", "btCountries",
               {notInteger.arg("")}, nullptr);
    // This number is above 2147483647, so converting it already fails and the message quotes the
    // number itself.
    firmNumber("firm number beyond 32 bits", "TfmCatalogueEng", "Dat/0_c_e.dat", "99999999999", "btCountries",
               {notInteger.arg("99999999999")}, nullptr);
    firmNumber("negative firm number of a product", "TfmCatalogueEng", "Dat/0_p_e.dat", "-7", "btProducts", {},
               "No data");
    firmNumber("negative firm number of a russian country", "TfmCatalogueRus", "Dat/0_c_r.dat", "-7", "btCountries", {},
               "Данные отсутствуют");
    // The length 7 is given because a plain literal would end at the NUL and lose "cdef". The name
    // must stop at the NUL, so the bytes behind it do not show.
    t.push_back({"name with a NUL byte",
                 "TfmCatalogueEng",
                 [](const Disc &d) { d.patch("Dat/a_e.dat", 0, field(QByteArray("Ab\0cdef", 7), 10)); },
                 {},
                 {},
                 pickFirm(1),
                 [](QWidget *p) {
                     QCOMPARE(static_cast<catalogue::TfmCatalogue *>(p)->cbFirms->entries().value(0), QString("Ab"));
                 }});
    t.push_back({"name with control bytes",
                 "TfmCatalogueEng",
                 [](const Disc &d) { d.patch("Dat/a_e.dat", 0, field("\x01\x1b[2JA\x07\x08z\x7f\t", 20)); },
                 {},
                 {},
                 pickFirm(1),
                 [](QWidget *p) {
                     const QString name = static_cast<catalogue::TfmCatalogue *>(p)->cbFirms->entries().value(0);
                     // Control bytes at the ends are trimmed, those inside are kept as they are.
                     QVERIFY2(name.startsWith(QLatin1String("[2JA\x07")) && name.contains(QLatin1Char('z')),
                              qPrintable(name));
                 }});

    // Logos: firm 1 is given a logo of our making.
    auto logo = [&t](const char *name, const QByteArray &file, const QByteArray &bytes, const QString &message) {
        // File name and bytes are captured by value, since the damage runs long after this
        // function has returned.
        t.push_back({name,
                     "TfmCatalogueEng",
                     [file, bytes](const Disc &d) {
                         setLogo(d, 1, file);
                         // write() makes no folders, so logos must already be in the copied disc.
                         d.write("logos/" + QString::fromLatin1(file), bytes);
                     },
                     pickFirm(1),
                     {message},
                     pickFirm(2)});
    };
    // The bytes are a valid bitmap, so the extension alone can cause the message.
    logo("logo with an unknown extension", "odd.xyz", bmp(QSize(40, 20)),
         QStringLiteral("Unknown picture file extension (.xyz)."));
    logo("zero-byte bitmap logo", "empty.bmp", {}, QStringLiteral("Bitmap image is not valid."));
    // With no extension the message is about opening the file, while the same empty content named
    // .bmp is reported as an invalid bitmap.
    logo("zero-byte logo without extension", "EMPTY", {}, openMsg("logos/EMPTY"));
    logo("logo that is not a picture", "notes.bmp", "This is a text file, not a picture.\r\n",
         QStringLiteral("Bitmap image is not valid."));
    logo("icon that is not a picture", "notes.ico", "MZ\x90\0\3\0\0\0", QStringLiteral("Icon image is not valid."));
    // At four bytes a pixel this size would take 160 GB, so it has to be turned down from the
    // header before memory is claimed for the pixels.
    logo("bitmap logo of absurd size", "huge.bmp", absurdBmp(200000, 200000),
         QStringLiteral("Bitmap image is not valid."));
    // The bitmap reader shows what a cut-off bitmap holds, as it does for backgrounds.
    t.push_back({"truncated bitmap logo",
                 "TfmCatalogueEng",
                 [](const Disc &d) {
                     setLogo(d, 1, "half.bmp");
                     // Sixty bytes hold the 54 bytes of headers and six bytes of pixels, so the
                     // size is known but nearly all rows are missing.
                     d.write("logos/half.bmp", bmp(QSize(64, 64)).left(60));
                 },
                 pickFirm(1),
                 {},
                 pickFirm(2),
                 [](QWidget *p) { QVERIFY(static_cast<catalogue::TfmCatalogue *>(p)->Image2->isVisible()); }});
    t.push_back({"logo name of a folder",
                 "TfmCatalogueEng",
                 [](const Disc &d) {
                     setLogo(d, 1, "DIRLOGO");
                     QDir().mkpath(d.path("logos/DIRLOGO"));
                 },
                 pickFirm(1),
                 {openMsg("logos/DIRLOGO")},
                 pickFirm(2)});

    // Pictures of the pages.
    t.push_back({"truncated background",
                 "TfmInfoEng",
                 [](const Disc &d) { d.truncate("Images/02eng_bg.bmp", 100); },
                 {},
                 {},
                 clicks("btWelcome"),
                 [](QWidget *p) { QVERIFY(!p->findChild<platform::PictureBox *>()->picture().isNull()); }});
    // The absurd size is reported here as a file that cannot be opened, not as an invalid bitmap
    // as for a logo.
    t.push_back({"background of absurd size",
                 "TfmExhibitionsEng",
                 [](const Disc &d) { d.write("Images/02eng_bg.bmp", absurdBmp(100000, -100000)); },
                 {},
                 {openMsg("Images/02eng_bg.bmp")},
                 clicks("bt2003")});
    // The page writes the folder as "images" in its message although the disc has "Images". The
    // file name comes from ImageShowerFile, which damagedDisc() sets to forum.bmp.
    t.push_back({"pavilion picture that is not a picture",
                 "TfmImageShower",
                 [](const Disc &d) { d.write("Images/forum.bmp", "GIF89a but not really"); },
                 {},
                 {openMsg("images/forum.bmp")},
                 {}});
    t.push_back({"pavilion picture missing",
                 "TfmImageShower",
                 [](const Disc &d) { d.remove("Images/forum.bmp"); },
                 {},
                 {openMsg("images/forum.bmp")},
                 {}});

    // Documents.
    auto doc = [&t](const char *name, Damage damage, const QStringList &expected,
                    std::function<void(QWidget *)> check) {
        // These cases share one page: the press document is damaged and read on its key, and the
        // welcome document, left intact, is the good step.
        t.push_back({name, "TfmInfoEng", damage, clicks("btPress"), expected, clicks("btWelcome"), check});
    };
    doc(
        "truncated document",
        [](const Disc &d) {
            // The whole text must be read before write() opens the file, because opening it there
            // empties it.
            const QByteArray whole = d.read("Texts/PressEng.rtf");
            d.write("Texts/PressEng.rtf", whole.left(whole.size() / 2));
        },
        {}, [](QWidget *p) { QVERIFY(!shownText(p).isEmpty()); });
    doc(
        "unbalanced document",
        [](const Disc &d) {
            // Two groups are open when four closing braces arrive, so the count drops below zero,
            // and the text then ends with three groups left open. The two literals join into
            // "never closed", which the check looks for.
            d.write("Texts/PressEng.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Opened {\\b twice {\\i and} never "
                                          "closed\\par}}}} Tail {{{");
        },
        {}, [](QWidget *p) { QVERIFY2(shownText(p).contains("never closed"), qPrintable(shownText(p))); });
    // An empty file opens normally, so no message is due and the view must be blank, not left with
    // the text shown before.
    doc(
        "empty document", [](const Disc &d) { d.truncate("Texts/PressEng.rtf", 0); }, {},
        [](QWidget *p) { QCOMPARE(shownText(p), QString()); });
    doc(
        "document of 50 MB", [](const Disc &d) { d.write("Texts/PressEng.rtf", hugeRtf()); }, {},
        [](QWidget *p) { QVERIFY2(shownText(p).contains("End"), qPrintable(shownText(p).left(200))); });
    t.push_back({"binary garbage as a document",
                 "TfmDivisionsRus",
                 [](const Disc &d) {
                     // The length 14 keeps the NUL byte and what follows it. Each of the 500
                     // repeats opens two groups and closes none, so the reader ends 1000 levels
                     // deep.
                     d.write("Texts/Selvira.rtf", QByteArray("{\\rtf1 \xff\xfe\x00\x01{\\*", 14).repeated(500));
                 },
                 clicks("btSelviraRus"),
                 {},
                 clicks("btPentaluzRus")});

    // The plan's scrolling description written in the other language's code page.
    t.push_back({"plan description in the wrong code page",
                 "TfmLayoutEng",
                 [](const Disc &d) {
                     d.write("Texts/FairgroundEng.txt",
                             QStringEncoder("windows-1251").encode(QStringLiteral("Павильон 1\r\nКонгресс-центр\r\n")));
                 },
                 {},
                 {},
                 clicks("btBack"),
                 [](QWidget *p) {
                     auto *st = p->findChild<platform::ScrollingText *>();
                     QVERIFY(st);
                     QCOMPARE(st->lines().size(), 2);
                     // The text depends on the code page used for reading, but its length does
                     // not: windows-1251 has one byte per character, so "Павильон 1" stays 10
                     // characters in any single-byte code page.
                     QCOMPARE(st->lines().at(0).size(), 10);
                 }});
    return t;
}

long maxRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives this in kilobytes. It is the highest value since the process started and does
    // not fall when memory is released.
    return usage.ru_maxrss;
}

long currentRssKb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The second number in statm is the resident size in pages. With 4096-byte pages each counts 4
    // KB, so 25600 pages give 102400 KB, or 100 MB.
    return f.readAll().split(' ').value(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace

class TestBadContent : public QObject {
    Q_OBJECT
    QTemporaryDir m_work;
    // The undamaged disc. Cases work on copies from copyDisc() and must not write here, or later
    // cases would inherit the damage.
    QString m_demo;
    testing::ScriptedDialogs m_dialogs; // records the error boxes, prints and saves nothing
    testing::RecordingDesktop m_desktop;
    // Holds pointers to the two members above, so it must stay declared after them: members are
    // destroyed in reverse order, and this one has to go first.
    testing::ServicesScope m_services;
    std::vector<Case> m_cases;
    // Resident size in KB after the first completed case; 0 means not measured yet.
    long m_baseRss = 0;
    // Peak growth allowed over the first case. AddressSanitizer keeps freed memory in
    // quarantine and adds its own, so its build gets a wider bound; unbounded growth (a file
    // read whole many times over) still breaks either.
#if defined(__SANITIZE_ADDRESS__)
    static constexpr long kGrowthBoundKb = 1200 * 1024;
#else
    // In kilobytes, so 400 MB. It is compared with what is resident after a page has been dropped.
    static constexpr long kGrowthBoundKb = 400 * 1024;
#endif
    // Counts the cases that got as far as the memory check; a case that fails earlier is missing
    // from the total.
    int m_run = 0;

    Disc copyDisc(const QString &name)
    {
        Disc d{m_work.path() + QStringLiteral("/case-") + name};
        // The folder must exist before cp runs: cp -r then puts each folder inside it under its
        // own name, whereas with no target it would turn the first folder into the target itself.
        QDir().mkpath(d.root);
        // Only these folders are copied, so a case for a page that reads from another one needs it
        // added here.
        for (const char *sub : {"Dat", "Images", "Texts", "Presentations", "logos"}) {
            QProcess cp;
            cp.start(QStringLiteral("cp"),
                     {QStringLiteral("-r"), m_demo + QLatin1Char('/') + QLatin1String(sub), d.root});
            if (!cp.waitForFinished(60000) || cp.exitCode() != 0)
                qFatal("cannot copy the disc");
        }
        return d;
    }

private slots:
    void initTestCase()
    {
        // The forms are created by class name later on, so each group of pages has to be
        // registered before the first case.
        pages::registerPages();
        catalogue::registerPages();
        programme::registerPages();
        fairground::registerPages();
        QVERIFY(m_work.isValid());
        m_demo = m_work.path() + QStringLiteral("/demo");
        QProcess tool;
        tool.start(QStringLiteral(KT_BIN_DIR "/disctool"), {QStringLiteral("demo"), m_demo});
        QVERIFY(tool.waitForFinished(120000));
        // On failure the error output of the tool becomes the test message.
        QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());
        // Error boxes are recorded instead of shown; a real one would wait for somebody to close
        // it.
        m_services.useDialogs(&m_dialogs);
        m_services.useDesktop(&m_desktop);
        // Requests to change the page or the music end in functions that do nothing, so each case
        // stays on its own page. Both languages are set because the table has forms of both.
        for (shell::Lang lang : {shell::Lang::Rus, shell::Lang::Eng})
            testing::installPageSwitcher(m_services, lang, [](const QString &) {});
        shell::installMusicOperations([] {}, [] {});
        // Must be filled here, as Qt Test runs this function before it asks damagedDisc_data() for
        // the rows.
        m_cases = cases();
    }

    void cleanupTestCase()
    {
        qInfo("bad-content cases run: %d of %d; max RSS %ld MB", m_run, int(m_cases.size()), maxRssKb() / 1024);
    }

    void damagedDisc_data()
    {
        QTest::addColumn<int>("index");
        // A row carries just an index into m_cases, so the table must keep its order between this
        // function and damagedDisc().
        for (int i = 0; i < int(m_cases.size()); ++i)
            QTest::newRow(m_cases[size_t(i)].name) << i;
    }

    // The page gives its message for the damage, then does the next good step without one.
    void damagedDisc()
    {
        QFETCH(int, index);
        const Case &c = m_cases[size_t(index)];
        const Disc d = copyDisc(QString::number(index));
        c.damage(d);
        // The state left by the previous case is cleared first; a reset after the next two lines
        // would wipe the folder and the picture name again.
        shell::resetAppState();
        shell::appState().AppDir = d.root;
        shell::appState().ImageShowerFile = QStringLiteral("forum.bmp");
        // Cleared before the page exists, so messages raised while it is being created count as
        // well.
        m_dialogs.errors.clear();

        std::unique_ptr<QWidget> page;
        // This window is built directly and is not put on screen; its FormShow() is called by
        // hand.
        if (QLatin1String(c.form) == QLatin1String("TfmImageShower")) {
            auto *shower = new fairground::TfmImageShower;
            page.reset(shower);
            platform::runGuarded(shower, [shower] { shower->FormShow(); });
        } else {
            page.reset(platform::createForm(QLatin1String(c.form), nullptr));
            QVERIFY2(page, c.form);
            auto *form = qobject_cast<platform::HostedForm *>(page.get());
            QVERIFY(form);
            // The page is really on screen before FormShow() runs. Checks such as
            // Image2->isVisible() depend on it, since a child counts as visible only when its
            // parents are.
            page->show();
            QVERIFY(QTest::qWaitForWindowExposed(page.get()));
            platform::runGuarded(form, [form] { form->FormShow(); });
        }
        if (c.step)
            platform::runGuarded(page.get(), [&] { c.step(page.get()); });
        QStringList expected;
        // The folder is filled in only where a placeholder exists, because arg() on a text without
        // one prints a warning. For case 12 the folder ends in "case-12".
        for (const QString &message : c.expected)
            expected << (message.contains(QLatin1String("%1")) ? message.arg(QDir::toNativeSeparators(d.root))
                                                               : message);
        QCOMPARE(m_dialogs.errors, expected);
        if (c.check)
            c.check(page.get());
        // A failing macro inside check returns only from that lambda, so the failure has to be
        // looked up here to stop the case.
        if (QTest::currentTestFailed())
            return;

        if (c.after) {
            // The messages of the damaged step are dropped, so the comparison below sees only
            // those of the good step.
            m_dialogs.errors.clear();
            platform::runGuarded(page.get(), [&] { c.after(page.get()); });
            QCOMPARE(m_dialogs.errors, QStringList());
        }
        // The page goes before its folder is deleted and before memory is measured, so it neither
        // reads from a vanished disc nor counts as growth.
        page.reset();
        QDir(d.root).removeRecursively();
        ++m_run;

        // Each case drops its page; what stays resident must not climb case by case.
        const long rss = currentRssKb();
        // The first completed case sets the base, so what the program loads once and keeps is not
        // held against the later ones.
        if (m_baseRss == 0)
            m_baseRss = rss;
        QVERIFY2(rss < m_baseRss + kGrowthBoundKb, qPrintable(QStringLiteral("RSS %1 MB").arg(rss / 1024)));
        // This bound is on the peak of the whole process, 3 GB in kilobytes, so it also catches
        // memory that was taken briefly and given back, which the check above cannot see.
        QVERIFY2(maxRssKb() < 3L * 1024 * 1024, qPrintable(QStringLiteral("max RSS %1 MB").arg(maxRssKb() / 1024)));
    }
};

QTEST_MAIN(TestBadContent)
#include "tst_badcontent.moc"

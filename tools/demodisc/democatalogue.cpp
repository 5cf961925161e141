// Both languages' exhibitor catalogue: about eighty invented firms from a dozen countries,
// their product groups, descriptions and logos. The same firms appear in both languages;
// their logos are shared and drawn here as .bmp, .ico and a few files without extension.
#include "demo.h"
#include "demostyle.h"

#include "content/recordwriter.h"
#include "platform/base/failure.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>

namespace demodisc {

namespace {

// One text in both languages, as UTF-8 literals. tr2() picks a side for a page; firm() reads both,
// because a firm keeps both spellings of its name.
struct Pair {
    const char *rus, *eng;
};

const Pair kCountries[] = {
    {"Россия", "Russia"},
    {"Германия", "Germany"},
    {"Великобритания", "United Kingdom"},
    {"Финляндия", "Finland"},
    {"Чехия", "Czech Republic"},
    {"Франция", "France"},
    {"Италия", "Italy"},
    {"США", "USA"},
    {"Япония", "Japan"},
    {"Швеция", "Sweden"},
    {"Нидерланды", "Netherlands"},
    {"Украина", "Ukraine"},
    {"Беларусь", "Belarus"},
};
// The values are positions in kCountries and kForms, so the three lists keep one order: Finland is
// 3, and kForms[3] is "%1 Oy". A new country goes to the same place in all three; the compiler
// does not check this.
enum { Russia, Germany, Britain, Finland, Czechia, France, Italy, Usa, Japan, Sweden, Netherlands, Ukraine, Belarus };

// Legal forms as each country writes them; the first three countries' forms are translated.
const Pair kForms[] = {
    {"ЗАО «%1»", "%1 CJSC"},    {"%1 GmbH", "%1 GmbH"},     {"%1 Ltd", "%1 Ltd"},
    {"%1 Oy", "%1 Oy"},         {"%1 s.r.o.", "%1 s.r.o."}, {"%1 S.A.", "%1 S.A."},
    {"%1 S.p.A.", "%1 S.p.A."}, {"%1 Inc.", "%1 Inc."},     {"%1 Corporation", "%1 Corporation"},
    {"%1 AB", "%1 AB"},         {"%1 B.V.", "%1 B.V."},     {"ООО «%1»", "%1 Ltd"},
    {"ОДО «%1»", "%1 Ltd"},
};
// Indexed by i % 4 in firmName(), so the literal 4 there changes with the number of forms here.
const Pair kRussianForms[] = {{"ЗАО «%1»", "%1 CJSC"},
                              {"ООО «%1»", "%1 Ltd"},
                              {"ОАО «%1»", "%1 JSC"},
                              {"НПО «%1»", "%1 Research and Production Association"}};

struct Group {
    Pair name;
    Pair work; // what a firm of the group does, as the description's first line says it
};

// firm() stores positions in this list. Adding or removing a group changes kGroupCount, the
// modulus in firm(), and so moves firms to other groups.
const Group kGroups[] = {
    {{"Системы связи", "Communication systems"},
     {"системы связи для предприятий и операторов", "communication systems for companies and operators"}},
    {{"Телефония", "Telephony"}, {"учрежденческие АТС и телефонные аппараты", "office exchanges and telephone sets"}},
    {{"Радиосвязь", "Radio communications"}, {"радиостанции и ретрансляторы", "radio sets and repeaters"}},
    {{"Спутниковая связь", "Satellite communications"},
     {"спутниковые терминалы и антенны", "satellite terminals and antennas"}},
    {{"Сетевое оборудование", "Network equipment"},
     {"коммутаторы, маршрутизаторы и модемы", "switches, routers and modems"}},
    {{"Кабельные системы", "Cabling systems"},
     {"медные и оптические кабельные системы", "copper and fibre-optic cabling"}},
    {{"Компьютеры", "Computers"}, {"серверы и рабочие станции", "servers and workstations"}},
    {{"Периферия и комплектующие", "Peripherals and components"},
     {"принтеры, мониторы и комплектующие", "printers, monitors and components"}},
    {{"Программное обеспечение", "Software"}, {"прикладные программы для бизнеса", "business software"}},
    {{"Базы данных", "Databases"}, {"системы управления базами данных", "database management systems"}},
    {{"Интернет-решения", "Internet solutions"},
     {"web-сайты, хостинг и электронная коммерция", "web sites, hosting and e-commerce"}},
    {{"Криптография", "Cryptography"},
     {"средства шифрования и электронной подписи", "encryption and digital signature tools"}},
    {{"Контроль доступа", "Access control"},
     {"системы контроля доступа и видеонаблюдения", "access control and video surveillance"}},
    {{"Банковские системы", "Banking systems"}, {"автоматизированные банковские системы", "core banking systems"}},
    {{"Пластиковые карты", "Plastic cards"}, {"смарт-карты и считыватели", "smart cards and readers"}},
    {{"Системная интеграция", "System integration"},
     {"проектирование и внедрение информационных систем", "design and roll-out of information systems"}},
    {{"Обучение и консалтинг", "Training and consulting"},
     {"обучение специалистов и консалтинг", "training and consulting"}},
};
constexpr int kGroupCount = int(std::size(kGroups));

const Pair kStems[] = {{"Аве", "Ave"}, {"Бер", "Ber"}, {"Кор", "Cor"}, {"Дел", "Del"}, {"Фен", "Fen"},
                       {"Гал", "Gal"}, {"Хел", "Hel"}, {"Ир", "Ir"},   {"Кас", "Kas"}, {"Лор", "Lor"},
                       {"Мир", "Mir"}, {"Нор", "Nor"}, {"Ост", "Ost"}, {"Пра", "Pra"}, {"Рос", "Ros"},
                       {"Сил", "Sil"}, {"Тел", "Tel"}, {"Вер", "Ver"}, {"Зан", "Zan"}, {"Ул", "Ul"}};
const Pair kEndings[] = {{"тек", "tek"},   {"ком", "com"},   {"нет", "net"},   {"сис", "sys"},
                         {"лон", "lon"},   {"вит", "vit"},   {"ра", "ra"},     {"трон", "tron"},
                         {"линк", "link"}, {"дата", "data"}, {"софт", "soft"}, {"кард", "kard"}};

const Pair kCities[] = {{"Москва", "Moscow"},
                        {"Санкт-Петербург", "St Petersburg"},
                        {"Новосибирск", "Novosibirsk"},
                        {"Самара", "Samara"},
                        {"Екатеринбург", "Yekaterinburg"}};

// The most firms that can be named without a repeat: 20 stems with 4 endings each. Firm 80 would
// get the name of firm 0 again.
constexpr int kFirmCount = 80;

// Which country a firm comes from: about two firms in five are Russian.
int countryOf(int i)
{
    // Six of the 18 entries are Russia. Eighty firms run through the list four times and then
    // through its first eight entries, which makes 27 Russian firms.
    static const int spread[] = {Russia, Germany, Russia, Britain, Finland, Russia,      Czechia, France, Russia,
                                 Italy,  Usa,     Russia, Japan,   Sweden,  Netherlands, Ukraine, Russia, Belarus};
    return spread[i % int(std::size(spread))];
}

struct Firm {
    QString stemRus, stemEng; // the invented name without its legal form
    int country;
    // Positions in kCountries, the home country first.
    QList<int> countries; // places where the firm exhibits as a company of that country
    QList<int> groups;
    int founded;
    int staff;
    bool mail, web;
    QString logo; // file name in logos/, empty without a logo
};

// Everything about firm i follows from its number by remainders, with no random source, so each
// run gives the same firms. The moduli differ between properties, so the combinations vary from
// firm to firm.
Firm firm(int i)
{
    Firm f;
    const int stem = i % 20;
    // Each round of 20 firms moves a stem's ending on by 3, to 0, 3, 6 or 9 places further, so no
    // name comes twice. Firm 1 takes ending 5 and becomes Bervit; firm 21 takes (5 + 3) % 12 = 8
    // and becomes Berlink. The literals 20 and 12 are the lengths of kStems and kEndings.
    const int ending = (stem * 5 + (i / 20) * 3) % 12;
    f.stemRus = QString::fromUtf8(kStems[stem].rus) + QString::fromUtf8(kEndings[ending].rus);
    f.stemEng = QString::fromUtf8(kStems[stem].eng) + QString::fromUtf8(kEndings[ending].eng);
    f.country = countryOf(i);
    f.countries = {f.country};
    // Firm 4 is Finnish and gets Finland and Russia. Firm 26 also has remainder 4 but is Russian,
    // and the second test keeps Russia from being listed twice.
    if (i % 11 == 4 && f.country != Russia)
        f.countries.append(Russia); // a foreign firm with its own office in Russia
    const int first = (i * 7) % kGroupCount;
    f.groups = {first};
    // The second group lies 1 to 5 places after the first and the third 8 places after it, counted
    // round the 17 groups, so the three differ. Firm 1 gets 7, 7 + 1 + 1 = 9 and 15.
    if (i % 3 != 0)
        f.groups.append((first + 1 + i % 5) % kGroupCount);
    if (i % 4 == 1)
        f.groups.append((first + 8) % kGroupCount);
    // Counting round the list can put a later group first: firm 2 gets 14, then 17 % 17 = 0.
    // std::unique drops only neighbouring equals and so needs the sorted list.
    std::sort(f.groups.begin(), f.groups.end());
    f.groups.erase(std::unique(f.groups.begin(), f.groups.end()), f.groups.end());
    f.founded = 1968 + (i * 13) % 33;
    f.staff = 15 + (i * 37) % 900;
    f.mail = i % 9 != 4;
    f.web = i % 7 != 3;
    const QString base = f.stemEng.toLower();
    // writeLogo() tests the same remainder 9, since the PNG's name does not tell its format; a
    // case moved here has to move there too. Firm 8 gets the file kaslon, firm 9 the file LORDATA.
    switch (i % 12) {
    case 5: break; // no logo
    case 6:
    case 7: f.logo = base + QStringLiteral(".ico"); break;
    case 8: f.logo = base; break;           // a bitmap without extension
    case 9: f.logo = base.toUpper(); break; // a PNG without extension
    default: f.logo = base + QStringLiteral(".bmp"); break;
    }
    return f;
}

QString firmName(const Firm &f, int i, Lang lang)
{
    // i must be the number the firm was made from: firm 0 is Avetek CJSC, firm 2 Corsoft JSC.
    const Pair &form = f.country == Russia ? kRussianForms[i % 4] : kForms[f.country];
    // Russian and neighbouring firms are written in Cyrillic on the Russian pages; foreign
    // firms keep their Latin names there, as their own papers write them.
    const bool cyrillic = lang == Lang::Rus && (f.country == Russia || f.country == Ukraine || f.country == Belarus);
    return tr2(lang, form.rus, form.eng).arg(cyrillic ? f.stemRus : f.stemEng);
}

QString description(const Firm &f, int i, Lang lang)
{
    const QString name = firmName(f, i, lang);
    QStringList lines;
    QStringList works;
    for (int g : f.groups)
        works << tr2(lang, kGroups[g].work.rus, kGroups[g].work.eng);
    lines << tr2(lang, "%1 - %2.", "%1: %2.").arg(name, works.join(tr2(lang, "; ", "; ")));
    lines << tr2(lang, "Фирма основана в %1 году, в ней работают %2 человек.",
                 "Founded in %1, the company employs %2 people.")
                 .arg(f.founded)
                 .arg(f.staff);
    if (i % 2 == 0)
        lines << tr2(lang, "На выставке фирма показывает новые изделия и решения для своих заказчиков.",
                     "At the exhibition the company shows its new products and solutions.");
    if (i % 5 == 2)
        lines << tr2(lang, "Дилеры фирмы работают в 20 городах; приглашаем к сотрудничеству новых партнёров.",
                     "The company has dealers in 20 cities and welcomes new partners.");
    // Parts the address block from the text. When the firm shows neither address nor links this
    // line stays last, and the loop at the end removes it; the loop stops at the sentences above,
    // which are not empty.
    lines << QString();
    if (f.country == Russia || i % 4 == 0) {
        // Foreign exhibitors give the address of their Moscow office.
        const Pair &city = f.country == Russia ? kCities[i % 5] : kCities[0];
        if (f.country != Russia)
            lines << tr2(lang, "Представительство в Москве:", "Moscow office:");
        // arg() fills the lowest marker left, so the calls go postcode, city, house in both
        // languages, whatever the order in the text. Firm 4: 100000 + 31676 = 131676, Moscow,
        // house 5.
        lines << tr2(lang, "Адрес: %1, г. %2, ул. Заводская, д. %3", "Address: %3 Zavodskaya St., %2 %1")
                     .arg(100000 + (i * 7919) % 90000)
                     .arg(tr2(lang, city.rus, city.eng))
                     .arg(1 + i % 60);
        lines
            << tr2(lang, "Телефон: +7 (%1) 555-%2", "Phone: +7 (%1) 555-%2").arg(495 + i % 5).arg(1000 + i * 37 % 9000);
    }
    if (f.web && i % 3 == 1)
        lines << QStringLiteral("www.%1.example").arg(f.stemEng.toLower());
    if (f.mail && i % 6 == 2)
        lines << QStringLiteral("E-mail: sales@%1.example").arg(f.stemEng.toLower());
    while (lines.last().isEmpty())
        lines.removeLast();
    return lines.join(QLatin1Char('\n'));
}

// ------------------------------------------------------------------ logos

QColor firmColour(int i) { return QColor::fromHsv((i * 47) % 360, 170 + (i * 13) % 70, 150 + (i * 29) % 80); }

// The emblem is centred in the box, with r half the shorter side. The painter keeps the pen and
// brush set here, Qt::NoPen for four of the five shapes, so a caller sets a pen before drawing
// text.
void drawEmblem(QPainter &p, const QRectF &box, int i)
{
    const QColor c = firmColour(i);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    const QPointF m = box.center();
    const double r = std::min(box.width(), box.height()) / 2;
    switch (i % 5) {
    case 0:
        p.drawEllipse(m, r, r);
        p.setBrush(Qt::white);
        p.drawEllipse(m + QPointF(r * 0.25, -r * 0.2), r * 0.45, r * 0.45);
        break;
    case 1:
        p.drawPolygon(QPolygonF({m + QPointF(0, -r), m + QPointF(r, 0), m + QPointF(0, r), m + QPointF(-r, 0)}));
        break;
    case 2:
        p.drawRoundedRect(QRectF(m.x() - r, m.y() - r, 2 * r, 2 * r), r * 0.3, r * 0.3);
        p.setBrush(c.lighter(150));
        p.drawRect(QRectF(m.x() - r * 0.5, m.y() - r * 0.5, r, r));
        break;
    case 3: p.drawPolygon(QPolygonF({m + QPointF(0, -r), m + QPointF(r, r * 0.85), m + QPointF(-r, r * 0.85)})); break;
    default:
        for (int k = 0; k < 3; ++k) {
            p.setPen(QPen(c, r * 0.22, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            // Radii are r, 0.7r and 0.4r. QPainter takes sixteenths of a degree, anticlockwise
            // from three o'clock: 300 degrees from 30 leave a gap of 60 at the right.
            p.drawArc(
                QRectF(m.x() - r + k * r * 0.3, m.y() - r + k * r * 0.3, 2 * r - k * r * 0.6, 2 * r - k * r * 0.6),
                30 * 16, 300 * 16);
        }
        break;
    }
}

QImage wideLogo(const Firm &f, int i)
{
    // As 7 divides 21, the heights that occur are 44, 51 and 58.
    const int h = 44 + (i * 7) % 21; // 44 to 64 pixels: the page shows logos unscaled
    const int w = 150 + (i * 23) % 90;
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawEmblem(p, QRectF(4, 4, h - 8, h - 8), i);
    const QString text = f.stemEng.toUpper();
    // The emblem has a square of side h at the left, the text the rest up to 4 pixels from the
    // right edge. Firm 0, 150 by 44: x from 46 to 146.
    const QRectF textBox(h + 2, 2, w - h - 6, h - 4);
    p.setFont(
        i % 2 ? style::serif(style::fittingSize(QStringLiteral("Liberation Serif"), true, text, textBox, h / 2), true)
              : style::sans(style::fittingSize(QStringLiteral("Liberation Sans"), true, text, textBox, h / 2), true));
    p.setPen(firmColour(i).darker(160));
    p.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, text);
    return img;
}

QImage iconLogo(const Firm &f, int i)
{
    QImage img(48, 48, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    drawEmblem(p, QRectF(2, 2, 44, 44), i);
    p.setFont(style::sans(20, true));
    // Emblem 0 has a white disc near its middle, on which a white letter would be lost.
    p.setPen(i % 5 == 0 ? firmColour(i).darker(170) : QColor(Qt::white));
    p.drawText(QRectF(0, 0, 48, 48), Qt::AlignCenter, f.stemEng.left(1));
    return img;
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        throw platform::Failure(
            QStringLiteral("Cannot encode a logo as %1: %2").arg(QLatin1String(format), writer.errorString()));
    return bytes;
}

void writeLogo(const QString &disc, const Firm &f, int i)
{
    if (f.logo.isEmpty())
        return;
    const QString path = QStringLiteral("logos/") + f.logo;
    if (f.logo.endsWith(QLatin1String(".ico")))
        writeFile(disc, path, encoded(iconLogo(f, i), "ico"));
    else if (i % 12 == 9)
        writeFile(disc, path, encoded(wideLogo(f, i), "png"));
    else
        writeFile(disc, path, bmpBytes(wideLogo(f, i)));
}

catdata::CatalogueTable table(const QList<Firm> &firms, Lang lang)
{
    catdata::CatalogueTable t;
    for (const Pair &c : kCountries)
        t.countries << tr2(lang, c.rus, c.eng);
    for (const Group &g : kGroups)
        t.groups << tr2(lang, g.name.rus, g.name.eng);
    // i is still the firm's own number here, on which name, description and mailbox depend; that
    // is why the rows are sorted only after this loop.
    for (int i = 0; i < firms.size(); ++i) {
        const Firm &f = firms[i];
        catdata::FirmRow row;
        row.name = firmName(f, i, lang);
        if (f.mail)
            row.mail = (i % 2 ? QStringLiteral("info@") : QStringLiteral("office@")) + f.stemEng.toLower()
                       + QStringLiteral(".example");
        if (f.web)
            row.web = QStringLiteral("http://www.") + f.stemEng.toLower() + QStringLiteral(".example/");
        row.logo = f.logo;
        row.description = description(f, i, lang);
        for (int c : f.countries)
            row.countries << t.countries[c];
        for (int g : f.groups)
            row.groups << t.groups[g];
        t.firms << row;
    }
    // The firm list is alphabetical in each language.
    std::stable_sort(t.firms.begin(), t.firms.end(), [](const catdata::FirmRow &a, const catdata::FirmRow &b) {
        // Compares character codes of the whole name, legal form included. On the Russian pages
        // Latin names therefore come before Cyrillic ones, and the latter stand grouped by the
        // form they begin with.
        return QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0;
    });
    return t;
}

} // namespace

void writeCatalogues(const QString &disc)
{
    QList<Firm> firms;
    for (int i = 0; i < kFirmCount; ++i)
        firms << firm(i);
    // Once for both languages: the file names come from the English stem, and both tables name the
    // same files.
    for (int i = 0; i < kFirmCount; ++i)
        writeLogo(disc, firms[i], i);
    catdata::writeCatalogue(disc, catdata::Set::Rus, table(firms, Lang::Rus));
    catdata::writeCatalogue(disc, catdata::Set::Eng, table(firms, Lang::Eng));
}

} // namespace demodisc

// The documents of the venue, divisions, information, exhibitions and presentations pages, in
// both languages, and the two plain-text descriptions of the fairground.
#include "demo.h"
#include "demortf.h"
#include "platform/base/codepage.h"

namespace demodisc {

namespace {

// A document of a page: its path, as the page's table gives it in a language, and its texts.
struct Document {
    // Asked for at the time of writing, once for each language, because the page tables give
    // another path for each. A plain function pointer is enough, since the lambdas in kDocuments
    // capture nothing.
    QString (*path)(content::Lang);
    // UTF-8 markup for rtfDocument(). It passes through expandFigures() first, so the marks
    // @KAVOR@ and @HALLS@ may stand in any of these texts.
    const char *rus, *eng;
};

// ------------------------------------------------------------------ the venue page

const char *kVorsalindRus = R"(= ОАО «Ворсалинд»
Открытое акционерное общество {b:«Ворсалинд»} - одна из крупнейших выставочных компаний страны. Компании принадлежит выставочный комплекс {b:Zederiduda}: шесть павильонов, павильон «Форум» и конгресс-центр на берегу реки, всего более 60 000 квадратных метров закрытых и 40 000 квадратных метров открытых площадей.
Каждый год «Ворсалинд» проводит более тридцати специализированных выставок. Их посещают свыше полумиллиона человек, в них участвуют тысячи фирм из {c:сорока стран} мира.
== Что мы предлагаем
* выставочные площади с полным техническим обеспечением;
* проектирование и строительство стендов;
* рекламу, полиграфию и электронные каталоги выставок;
* конференц-залы, переводчиков, гостиницы и транспорт.
На этих страницах вы найдёте {i:историю компании}, сведения о её основных подразделениях, план выставочного комплекса и список партнёров.
> Адрес в Интернете: www.vorsalind.example, электронная почта: mailto:info@vorsalind.example
Приглашаем посетить наш сайт {link:http://www.vorsalind.example/|www.vorsalind.example}.)";

// Follows the Russian text line for line. These are raw strings, so a line break in the source is
// a line break in the markup: a paragraph stays on one line, however long, and wrapping it would
// split it. The 60,000 and 40,000 square metres are typed again in the Russian text and in both
// fairground texts, and change together.
const char *kVorsalindEng = R"(= Vorsalind JSC
{b:Vorsalind} joint-stock company is one of the country's leading exhibition organisers. It owns the {b:Zederiduda} fairground: six pavilions, the Forum pavilion and a congress centre on the river bank, more than 60,000 square metres of indoor and 40,000 square metres of open-air space.
Every year Vorsalind holds more than thirty specialised exhibitions. They draw over half a million visitors, and thousands of firms from {c:forty countries} take part in them.
== What we offer
* exhibition space with full technical services;
* stand design and construction;
* advertising, printing and electronic exhibition catalogues;
* conference halls, interpreters, hotels and transport.
On these pages you will find {i:the company's history}, its main divisions, the fairground plan and the list of our partners.
> On the Internet: www.vorsalind.example, mail: mailto:info@vorsalind.example
Visit our web site {link:http://www.vorsalind.example/|www.vorsalind.example}.)";

// The history is the disc's long document: it prints on several sheets.
const char *kHistoryRus = R"(= История «Ворсалинда»
== Начало
История «Ворсалинда» начинается в 1958 году, когда на пустыре у излучины реки была построена первая деревянная галерея для сельскохозяйственной ярмарки. Ярмарка проработала всего девять дней, но её посетили более сорока тысяч человек, и городские власти решили превратить пустырь в постоянную выставочную площадку. Так появилось название {b:Zederiduda}, которое на местном наречии означает «место встречи».
В первые годы на площадке проходили в основном сезонные ярмарки: весной - сельскохозяйственной техники, осенью - товаров народного потребления. Павильоны строились из лёгких конструкций и к зиме закрывались. Постоянного персонала у площадки почти не было: ярмарки готовили приглашённые бригады, а охрану и уборку обеспечивал городской трест.
В 1964 году был построен первый капитальный павильон, нынешний {b:павильон 1}. Его двухэтажный зал с железобетонными перекрытиями позволял показывать тяжёлые станки и машины. Строительство вели студенческие отряды, и на торжественное открытие пришли почти все строители - около восьмисот человек.
== Годы роста
В конце шестидесятых годов площадка стала местом проведения отраслевых выставок. Министерства и крупные заводы показывали здесь новую технику, а иностранные фирмы впервые получили возможность выставлять свои изделия в городе. Для них в 1969 году был построен {b:павильон 2} с тремя залами, который до сих пор остаётся самым большим на территории.
В 1972 году при выставочной площадке была создана дирекция, которая впервые взяла на себя весь цикл работы: от приёма заявок до вывоза экспонатов. Дирекция завела собственную службу застройки, отдел рекламы и небольшую типографию, где печатались каталоги и пригласительные билеты. В том же году в каталоге впервые появился английский текст.
Семидесятые годы стали временем международных выставок. Каждую осень на площадке проходил смотр средств связи, к которому готовились целый год. Иностранные участники привозили новейшее оборудование, а посетители выстраивались в очереди, чтобы увидеть первые цветные телевизоры и электронные калькуляторы. Для этих выставок были построены {b:павильоны 3 и 4}, а в 1978 году - гостиница для участников.
В восьмидесятые годы площадка выросла почти вдвое. Появились {b:павильон 5} с высоким залом для крупногабаритных экспонатов и {b:павильон 6}, открытые площадки для строительной техники и автомобилей, подъездные пути и склады. В 1986 году на выставке «Связь-86» было зарегистрировано рекордное число посетителей - 212 тысяч человек за неделю.
== Акционерное общество
В 1991 году дирекция выставочного комплекса была преобразована в открытое акционерное общество {b:«Ворсалинд»}. Компания сама стала выбирать тематику выставок, искать партнёров и устроителей, впервые стала проводить выставки не только на своей площадке, но и в других городах и странах.
Первые годы самостоятельной работы были трудными: посетителей стало меньше, многие отраслевые выставки прекратились. «Ворсалинд» сделал ставку на специализированные выставки новых отраслей: информационных технологий, телекоммуникаций, защиты информации, банковского оборудования. Уже в 1994 году была проведена первая выставка {i:«Кавор Тарнивел»}, которая с тех пор проводится ежегодно и стала главным событием отрасли.
Для выставок новой техники нужны были новые залы. В 1996 году был открыт павильон {b:«Форум»} с залом на две тысячи мест, который используется и для выставок, и для конференций, а в 1999 году - {b:конгресс-центр} с залами для пленарных заседаний, переговорными комнатами и пресс-центром.
Одновременно компания создала дочерние фирмы, каждая из которых отвечает за своё направление: «Орбанта» строит стенды, «Сельвира» занимается рекламой и изданиями, «Пенталуз» обслуживает технику и инженерные сети, «Дравента» ведёт гостиничное хозяйство и транспорт, «Холлистра» устраивает конференции, «Зинтаро» отвечает за безопасность, «Люмивар» - за свет, звук и видео. Отдел внешних сношений поддерживает связи с зарубежными партнёрами.
== Ворсалинд сегодня
Сегодня в «Ворсалинде» работают более шестисот человек. Компания является членом Всемирной ассоциации выставочной индустрии, а её выставки проходят ежегодный аудит. В 2001 году выставки «Ворсалинда» посетили 560 тысяч человек, в них участвовали 4800 фирм из 41 страны.
Компания продолжает строить: в 2002 году начата реконструкция павильона 2, после которой его залы получат новые перекрытия, кондиционирование и оптические линии связи. К 2004 году планируется построить новый павильон площадью 12 000 квадратных метров.
Электронный каталог, который вы сейчас читаете, - ещё один шаг «Ворсалинда» навстречу участникам и посетителям. Каталог выставки впервые выпускается на компакт-диске, и мы надеемся, что он окажется вам полезен.
== Хроника
| Год | Событие
| 1958 | Первая сельскохозяйственная ярмарка на берегу реки; 40 тысяч посетителей за девять дней.
| 1960 | Площадка получает название Zederiduda и статус постоянной выставочной площадки города.
| 1962 | Первая ярмарка товаров народного потребления.
| 1964 | Открыт павильон 1 - первый капитальный павильон площадки.
| 1966 | Проведена первая выставка станков и инструмента.
| 1969 | Построен павильон 2 с тремя залами.
| 1970 | Первые иностранные участники: 27 фирм из 6 стран.
| 1972 | Создана дирекция выставочной площадки; каталог впервые издан на двух языках.
| 1974 | Открыт павильон 3.
| 1975 | Первая международная выставка средств связи.
| 1977 | Открыт павильон 4; на площадке появились собственная типография и служба застройки.
| 1978 | Построена гостиница для участников выставок на 300 мест.
| 1980 | Выставка «Электроника-80»; впервые показаны персональные вычислительные машины.
| 1982 | Открыт павильон 5 с залом высотой 12 метров.
| 1984 | Открыты открытые площадки для строительной техники.
| 1985 | Открыт павильон 6.
| 1986 | «Связь-86»: рекорд посещаемости - 212 тысяч человек за неделю.
| 1988 | Построены подъездные железнодорожные пути и склады.
| 1990 | Первая выставка компьютерной техники.
| 1991 | Дирекция преобразована в ОАО «Ворсалинд».
| 1992 | Первая выставка «Ворсалинда» за рубежом.
| 1993 | Создана фирма «Орбанта» - застройка стендов.
| 1994 | Первая выставка «Кавор Тарнивел».
| 1995 | Созданы фирмы «Сельвира» и «Пенталуз».
| 1996 | Открыт павильон «Форум» с залом на 2000 мест.
| 1997 | Созданы фирмы «Дравента», «Холлистра» и «Зинтаро».
| 1998 | «Ворсалинд» принят во Всемирную ассоциацию выставочной индустрии.
| 1999 | Открыт конгресс-центр; создана фирма «Люмивар».
| 2000 | Открыт сайт www.vorsalind.example; электронная регистрация посетителей.
| 2001 | 560 тысяч посетителей, 4800 участников из 41 страны.
| 2002 | Начата реконструкция павильона 2; первый электронный каталог выставки на компакт-диске.
@KAVOR@
@HALLS@
== Благодарность
«Ворсалинд» благодарит всех, кто на протяжении более сорока лет строил выставочный комплекс, готовил выставки и приходил на них. Отдельная благодарность ветеранам дирекции, которые сохранили фотографии и документы, использованные при подготовке этой хроники.
> Вопросы по истории компании можно направить в пресс-службу: mailto:press@vorsalind.example)";

// @KAVOR@ and @HALLS@ stand on lines of their own, where expandFigures() puts a heading, a
// paragraph and a table for each. The search is case-sensitive, and a mark spelt otherwise would
// stay in the document as text. Many facts are given twice, in the story and in the chronicle: 212
// thousand visitors in 1986, the Forum in 1996, the congress centre in 1999. Quotation marks need
// no escape here; only a closing parenthesis directly followed by one ends the string.
const char *kHistoryEng = R"(= The history of Vorsalind
== The beginning
The history of Vorsalind begins in 1958, when the first wooden gallery for an agricultural fair was put up on waste ground at the bend of the river. The fair lasted only nine days, but more than forty thousand people came, and the city decided to turn the site into a permanent exhibition ground. That is how the name {b:Zederiduda} came about; in the local dialect it means "the meeting place".
In the early years the ground held mostly seasonal fairs: farm machinery in spring, consumer goods in autumn. The pavilions were light structures that were closed for the winter. The site had hardly any staff of its own: fairs were prepared by hired crews, and the city trust took care of security and cleaning.
In 1964 the first permanent pavilion, today's {b:Pavilion 1}, was built. Its two-storey hall with reinforced concrete floors could carry heavy machine tools. Student brigades built it, and nearly all of the builders, some eight hundred people, came to the opening ceremony.
== Years of growth
In the late sixties the ground became the home of industry exhibitions. Ministries and large factories showed their new machinery here, and foreign firms were for the first time able to exhibit in the city. For them {b:Pavilion 2} with its three halls was built in 1969; it is still the largest on the grounds.
In 1972 a directorate of the exhibition ground was set up, which for the first time took on the whole cycle of work, from taking applications to shipping the exhibits back. The directorate had its own stand construction service, an advertising department and a small print shop for catalogues and invitations. The same year the catalogue first appeared with an English text.
The seventies were the years of international exhibitions. Every autumn the ground held a show of communication equipment that took a whole year to prepare. Foreign exhibitors brought their newest equipment, and visitors queued to see the first colour television sets and electronic calculators. {b:Pavilions 3 and 4} were built for these shows, and in 1978 a hotel for exhibitors followed.
In the eighties the ground nearly doubled in size. {b:Pavilion 5} with a high hall for large exhibits and {b:Pavilion 6} were opened, together with open-air areas for construction machinery and cars, access roads and warehouses. In 1986 the exhibition "Communications-86" registered a record number of visitors: 212 thousand people in one week.
== The joint-stock company
In 1991 the directorate of the exhibition complex became {b:Vorsalind} joint-stock company. The company now chose the subjects of its exhibitions itself, looked for partners and organisers, and for the first time held exhibitions not only on its own grounds but in other cities and countries.
The first years of independent work were hard: there were fewer visitors, and many industry exhibitions came to an end. Vorsalind put its stake on specialised exhibitions of the new industries: information technology, telecommunications, information security and banking equipment. As early as 1994 the first {i:Kavor Tarnivel} exhibition was held; it has taken place every year since and has become the main event of the industry.
Exhibitions of new technology needed new halls. The {b:Forum} pavilion with a hall for two thousand seats, used for both exhibitions and conferences, opened in 1996, and the {b:congress centre} with plenary halls, meeting rooms and a press centre followed in 1999.
At the same time the company founded subsidiaries, each with its own field: Orbanta builds stands, Selvira handles advertising and publications, Pentaluz looks after the engineering services, Draventa runs hotels and transport, Hollistra organises conferences, Zintaro is responsible for security, and Lumivar for light, sound and video. The foreign relations department keeps in touch with partners abroad.
== Vorsalind today
Today more than six hundred people work for Vorsalind. The company is a member of the World Association of the Exhibition Industry, and its exhibitions are audited every year. In 2001 Vorsalind's exhibitions drew 560 thousand visitors and 4,800 exhibitors from 41 countries.
The company keeps building: in 2002 the reconstruction of Pavilion 2 began, which will give its halls new roofs, air conditioning and fibre-optic lines. A new pavilion of 12,000 square metres is planned for 2004.
The electronic catalogue you are reading now is one more step Vorsalind takes towards its exhibitors and visitors. For the first time the exhibition catalogue is published on CD-ROM, and we hope that you will find it useful.
== Chronicle
| Year | Event
| 1958 | The first agricultural fair on the river bank; 40 thousand visitors in nine days.
| 1960 | The site is named Zederiduda and becomes the city's permanent exhibition ground.
| 1962 | The first consumer goods fair.
| 1964 | Pavilion 1 opens, the first permanent pavilion on the grounds.
| 1966 | The first exhibition of machine tools and instruments.
| 1969 | Pavilion 2 with three halls is built.
| 1970 | The first foreign exhibitors: 27 firms from 6 countries.
| 1972 | The directorate of the exhibition ground is founded; the catalogue is printed in two languages.
| 1974 | Pavilion 3 opens.
| 1975 | The first international exhibition of communication equipment.
| 1977 | Pavilion 4 opens; the ground gets its own print shop and stand construction service.
| 1978 | A 300-bed hotel for exhibitors is built.
| 1980 | "Electronics-80": personal computers are shown for the first time.
| 1982 | Pavilion 5 with a 12-metre high hall opens.
| 1984 | Open-air areas for construction machinery open.
| 1985 | Pavilion 6 opens.
| 1986 | "Communications-86": a record of 212 thousand visitors in one week.
| 1988 | Railway sidings and warehouses are built.
| 1990 | The first computer exhibition.
| 1991 | The directorate becomes Vorsalind JSC.
| 1992 | Vorsalind's first exhibition abroad.
| 1993 | Orbanta, the stand construction firm, is founded.
| 1994 | The first Kavor Tarnivel exhibition.
| 1995 | Selvira and Pentaluz are founded.
| 1996 | The Forum pavilion with a 2,000-seat hall opens.
| 1997 | Draventa, Hollistra and Zintaro are founded.
| 1998 | Vorsalind joins the World Association of the Exhibition Industry.
| 1999 | The congress centre opens; Lumivar is founded.
| 2000 | The web site www.vorsalind.example opens; visitors register electronically.
| 2001 | 560 thousand visitors, 4,800 exhibitors from 41 countries.
| 2002 | The reconstruction of Pavilion 2 begins; the first exhibition catalogue on CD-ROM.
@KAVOR@
@HALLS@
== Acknowledgements
Vorsalind thanks everyone who over more than forty years built the exhibition complex, prepared its exhibitions and came to see them. Special thanks go to the veterans of the directorate who kept the photographs and papers used for this chronicle.
> Questions about the company's history are welcome at the press office: mailto:press@vorsalind.example)";

// Each table row has three cells, like the heading row. The bar inside {link:...} belongs to the
// link and parts its address from the text shown, so it does not count as a cell border.
const char *kPartnersRus = R"(= Партнёры «Ворсалинда»
«Ворсалинд» сотрудничает с выставочными компаниями, отраслевыми союзами и средствами массовой информации многих стран. Ниже приведены наши постоянные партнёры.
| Партнёр | Страна | Сотрудничество
| Выставочный союз «Тремхольт» | Великобритания | совместные выставки с 1993 года; {link:http://www.tremholt.example/|www.tremholt.example}
| {ce:Veletržní dům Rokytná} | Чехия | обмен экспозициями, www.rokytna-expo.example
| Messe Kallendorf GmbH | Германия | национальные экспозиции на выставках «Ворсалинда»
| Ассоциация связистов | Россия | научная программа выставки «Кавор Тарнивел»
| Журнал «Связь и сети» | Россия | генеральный информационный партнёр; mailto:red@svyaz.example
| Nordic Fair Alliance | Финляндия | совместная реклама выставок
> Если вы хотите стать партнёром «Ворсалинда», напишите в отдел внешних сношений: mailto:partners@vorsalind.example)";

// The Czech name keeps its {ce:} mark in both languages. Its letters ž, í, ů and á are missing
// from windows-1251, and ů is missing from windows-1252 as well, so neither the Russian nor the
// Western code page can hold the name.
const char *kPartnersEng = R"(= Vorsalind's partners
Vorsalind works together with exhibition companies, industry associations and the media of many countries. These are our regular partners.
| Partner | Country | Cooperation
| Tremholt & Associates Inc. | United Kingdom | joint exhibitions since 1993; {link:http://www.tremholt.example/|www.tremholt.example}
| {ce:Veletržní dům Rokytná} | Czech Republic | exchange of displays, www.rokytna-expo.example
| Messe Kallendorf GmbH | Germany | national pavilions at Vorsalind's exhibitions
| Association of Communication Engineers | Russia | the scientific programme of Kavor Tarnivel
| "Communications and Networks" magazine | Russia | general media partner; mailto:editor@svyaz-seti.example
| Nordic Fair Alliance | Finland | joint advertising of exhibitions
> To become a partner of Vorsalind, write to the foreign relations department: mailto:partners@vorsalind.example)";

// The history's two tables of figures, the same numbers in both languages.
struct KavorYear {
    // The four numbers stand in the order of the table's columns, so an entry reads like its row
    // on the page. Visitors are counted in thousands, as the column heading says.
    int year, exhibitors, countries, visitors;
    const char *rus, *eng;
};

// The years run from 1994 without a gap, and 2002 is the ninth row, which agrees with the press
// release calling it the ninth exhibition. The words "almost fivefold" in expandFigures() are
// typed, not computed: 226 exhibitors against 46 is 4.9 times. A new or changed row calls for a
// look at both.
const KavorYear kKavorYears[] = {
    {1994, 46, 5, 18, "компьютерные сети", "computer networks"},
    {1995, 71, 7, 26, "сотовая связь", "mobile telephony"},
    {1996, 98, 9, 34, "Интернет", "the Internet"},
    {1997, 124, 11, 41, "защита информации", "information security"},
    {1998, 131, 12, 39, "банковские системы", "banking systems"},
    {1999, 152, 14, 47, "проблема 2000 года", "the year 2000 problem"},
    {2000, 187, 16, 55, "электронная коммерция", "e-commerce"},
    {2001, 204, 18, 61, "электронная подпись", "digital signatures"},
    {2002, 226, 19, 64, "безопасность информационных систем", "security of information systems"},
};

// One row of the fairground table: area in square metres, height in metres, floor load in tonnes
// per square metre. The units stand only in the table's heading.
struct Hall {
    const char *rus, *eng;
    int area;
    // Height and load are printed with one decimal, so a value such as 7.25 would lose its last
    // digit on the page.
    double height;
    double load;
};

// Pavilion 1 takes two rows because its floors differ in height and load; the 5.0 of its ground
// floor is the "up to 5 tons" of the fairground texts. The 16,400 square metres of Pavilion 2 make
// it the largest, as the history and the fairground texts say.
const Hall kHalls[] = {
    {"Павильон 1, 1-й этаж", "Pavilion 1, ground floor", 6200, 7.5, 5.0},
    {"Павильон 1, 2-й этаж", "Pavilion 1, first floor", 5800, 5.2, 1.5},
    {"Павильон 2, залы 1 - 3", "Pavilion 2, halls 1 - 3", 16400, 9.0, 4.0},
    {"Павильон 3", "Pavilion 3", 3900, 6.0, 2.0},
    {"Павильон 4", "Pavilion 4", 1200, 5.0, 1.5},
    {"Павильон 5", "Pavilion 5", 2700, 4.8, 3.0},
    {"Павильон 6", "Pavilion 6", 3100, 6.5, 2.5},
    {"Павильон «Форум»", "The Forum", 4800, 11.0, 2.0},
    {"Конгресс-центр", "Congress centre", 3600, 4.5, 0.5},
};

// Puts the two tables of figures in the place of their marks. Both blocks are built on each call,
// also for a text without marks, which comes back merely converted from UTF-8. Of the texts in
// kDocuments, the two histories hold the marks.
QString expandFigures(const char *text, Lang lang)
{
    // The block brings its own heading and lead sentence, so the history needs nothing but the
    // mark. The five cells of the last line match the five markers of the rows added below; a new
    // column changes both languages' headings and the row pattern.
    QString kavor = tr2(lang,
                        "== Выставка «Кавор Тарнивел» по годам\n"
                        "С 1994 года выставка выросла почти в пять раз. Каждый год у неё своя главная тема, "
                        "которой посвящены конференция и особая экспозиция.\n"
                        "| Год | Участников | Стран | Посетителей, тыс. | Главная тема\n",
                        "== Kavor Tarnivel year by year\n"
                        "Since 1994 the exhibition has grown almost fivefold. Every year it has a main theme, "
                        "to which the conference and a special display are devoted.\n"
                        "| Year | Exhibitors | Countries | Visitors, thousands | Main theme\n");
    // Each arg() call fills the lowest marker left. The theme goes in last, so a per cent sign in
    // it would not be taken for a marker by a later call. The first English row is "| 1994 | 46 |
    // 5 | 18 | computer networks".
    for (const KavorYear &y : kKavorYears)
        kavor += QStringLiteral("| %1 | %2 | %3 | %4 | %5\n")
                     .arg(y.year)
                     .arg(y.exhibitors)
                     .arg(y.countries)
                     .arg(y.visitors)
                     .arg(tr2(lang, y.rus, y.eng));
    QString halls =
        tr2(lang,
            "== Выставочный комплекс в цифрах\n"
            "Все павильоны отапливаются, в них есть электричество, вода, сжатый воздух, телефон и Интернет.\n"
            "| Зал | Площадь, кв. м | Высота, м | Нагрузка на пол, т/кв. м\n",
            "== The fairground in figures\n"
            "All pavilions are heated and have electricity, water, compressed air, telephone and Internet.\n"
            "| Hall | Area, sq. m | Height, m | Floor load, t/sq. m\n");
    // QString::number() with 'f' and 1 writes a decimal point in both languages and keeps a final
    // zero, and the area has no thousands separator. Pavilion 2 gives "| Pavilion 2, halls 1 - 3 |
    // 16400 | 9.0 | 4.0".
    for (const Hall &h : kHalls)
        halls += QStringLiteral("| %1 | %2 | %3 | %4\n")
                     .arg(tr2(lang, h.rus, h.eng))
                     .arg(h.area)
                     .arg(QString::number(h.height, 'f', 1), QString::number(h.load, 'f', 1));
    QString m = QString::fromUtf8(text);
    // Each block ends in a line break and the mark's own line break follows it, so an empty line
    // remains after each table. Neither block contains the other's mark, so the order of the two
    // replacements does not matter.
    m.replace(QStringLiteral("@KAVOR@"), kavor);
    m.replace(QStringLiteral("@HALLS@"), halls);
    return m;
}

// ------------------------------------------------------------------ the divisions page

// A division of the divisions page, in the order of the page's documents (content/pagefiles.h).
struct Division {
    // The name becomes the title line of the document and the field below it the italic line.
    // divisionMarkup() adds the line breaks itself, so these texts hold none.
    const char *rusName, *engName;
    const char *rusField, *engField;
    // A single paragraph. It goes straight to rtfDocument() without expandFigures(), so the marks
    // of the two tables would not be replaced here.
    const char *rusText, *engText;
    // The part of the address before the @, the same for both languages. It is read as Latin-1 and
    // used twice in a document, in the contact table and in the closing line.
    const char *mailbox;
};

// An entry's place decides two things: writeDocuments() writes entry i to
// content::divisionDocuments(page)[i], and divisionMarkup() works out the phone number from i. An
// entry put in the middle therefore shifts the files and the numbers of those after it.
const Division kDivisions[] = {
    {"Фирма «Орбанта»", "Orbanta", "проектирование и строительство выставочных стендов",
     "design and construction of exhibition stands",
     "«Орбанта» строит стенды любой сложности: от стандартных модульных до двухэтажных стендов по индивидуальному проекту. Собственное производство, склад конструкций площадью 4000 квадратных метров и бригады монтажников позволяют построить стенд за две ночи.",
     "Orbanta builds stands of any complexity, from standard modular stands to two-storey stands to a design of your own. Its own workshop, a 4,000 square metre store of structures and its assembly crews build a stand in two nights.",
     "orbanta"},
    {"Фирма «Сельвира»", "Selvira", "реклама, издания и электронные каталоги",
     "advertising, publications and electronic catalogues",
     "«Сельвира» готовит рекламные кампании выставок, печатает каталоги, афиши и пригласительные билеты, издаёт ежедневную выставочную газету. Вместе с ООО «МОРВИ» фирма выпустила этот электронный каталог.",
     "Selvira prepares the advertising campaigns of the exhibitions, prints catalogues, posters and invitations and publishes the daily exhibition newspaper. Together with MORVI LTD it produced this electronic catalogue.",
     "selvira"},
    {"Фирма «Пенталуз»", "Pentaluz", "инженерные сети и техническое обслуживание",
     "engineering networks and technical services",
     "«Пенталуз» подводит к стендам электричество, воду, сжатый воздух, телефон и Интернет, обслуживает отопление и кондиционирование павильонов. Дежурные инженеры работают круглосуточно во время выставок.",
     "Pentaluz brings electricity, water, compressed air, telephone and Internet to the stands and runs the heating and air conditioning of the pavilions. Engineers are on duty day and night during the exhibitions.",
     "pentaluz"},
    {"Фирма «Дравента»", "Draventa", "гостиницы, транспорт и визовая поддержка", "hotels, transport and visa support",
     "«Дравента» бронирует гостиницы, встречает участников в аэропорту и на вокзале, оформляет приглашения для получения виз и организует экскурсии по городу.",
     "Draventa books hotels, meets exhibitors at the airport and the station, issues invitations for visas and arranges sightseeing tours of the city.",
     "draventa"},
    {"Фирма «Холлистра»", "Hollistra", "конференции, семинары и презентации", "conferences, seminars and presentations",
     "«Холлистра» проводит конференции и семинары в конгресс-центре и павильоне «Форум»: залы от 20 до 2000 мест, синхронный перевод на шесть языков, регистрация участников и кофе-брейки.",
     "Hollistra holds conferences and seminars in the congress centre and the Forum pavilion: halls for 20 to 2,000 people, simultaneous interpreting into six languages, registration and coffee breaks.",
     "hollistra"},
    {"Фирма «Зинтаро»", "Zintaro", "безопасность и охрана", "safety and security",
     "«Зинтаро» охраняет выставочный комплекс и экспонаты, ведёт видеонаблюдение, организует пропускной режим и отвечает за пожарную безопасность. Ценные экспонаты принимаются на ночное хранение.",
     "Zintaro guards the exhibition complex and the exhibits, runs video surveillance and access control and is responsible for fire safety. Valuable exhibits are taken into safe keeping overnight.",
     "zintaro"},
    {"Отдел внешних сношений", "Foreign relations department", "связи с зарубежными партнёрами",
     "relations with partners abroad",
     "Отдел внешних сношений ведёт переговоры с зарубежными устроителями, организует национальные экспозиции и участие «Ворсалинда» в выставках за рубежом, принимает иностранные делегации.",
     "The foreign relations department negotiates with organisers abroad, arranges national pavilions and Vorsalind's part in exhibitions abroad and receives foreign delegations.",
     "foreign"},
    {"Фирма «Люмивар»", "Lumivar", "свет, звук и видео", "light, sound and video",
     "«Люмивар» ставит свет на стендах и в залах, обеспечивает звук и видеопроекцию на конференциях, снимает выставки на видео и монтирует фильмы для участников.",
     "Lumivar lights stands and halls, provides sound and video projection for conferences, films the exhibitions and edits films for exhibitors.",
     "lumivar"},
};
// Stops the build when an entry is missing or added, before writeDocuments() could pair the two
// lists wrongly at their ends. It checks the count and not the order: two swapped entries compile
// and land in each other's files.
static_assert(std::size(kDivisions) == content::kDivisionCount);

// Builds a division's whole document from its entry: title, field, text, contact table and order
// line. d has to refer to an element of kDivisions itself and not to a copy, because the phone
// number comes from the distance between its address and the start of the array.
QString divisionMarkup(const Division &d, Lang lang)
{
    const QString name = tr2(lang, d.rusName, d.engName);
    const QString box = QString::fromLatin1(d.mailbox);
    QString m = QStringLiteral("= ") + name + QLatin1Char('\n');
    m += QStringLiteral("{i:") + tr2(lang, d.rusField, d.engField) + QStringLiteral("}\n");
    m += tr2(lang, d.rusText, d.engText) + QLatin1Char('\n');
    m += tr2(lang, "== Как с нами связаться\n", "== How to reach us\n");
    m += tr2(lang, "| Телефон | Электронная почта | Часы работы\n", "| Phone | Mail | Office hours\n");
    // The last four digits go up by 17 from 1200: entry 0 gets 555-1200, entry 7 gets 1200 + 7 *
    // 17 = 1319. The 555-1100 of the exhibitors' service, typed in other texts, lies below this
    // range. The second arg() call fills %2 and %3 together.
    m += QStringLiteral("| +7 (095) 555-%1 | %2@vorsalind.example | %3\n")
             .arg(1200 + int(&d - kDivisions) * 17)
             .arg(box, tr2(lang, "пн - пт, 9:00 - 18:00", "Mon - Fri, 9 am - 6 pm"));
    m += QStringLiteral("> ") + tr2(lang, "Заявку можно отправить по адресу mailto:", "Send your order to mailto:")
         + box + QStringLiteral("@vorsalind.example\n");
    return m;
}

// ------------------------------------------------------------------ the information page

const char *kPressRus = R"(= Пресс-релиз
{b:С 14 по 18 октября 2002 года} в выставочном комплексе Zederiduda пройдёт девятая международная выставка {c:«Кавор Тарнивел 2002»} - смотр средств связи, информационных технологий и систем защиты информации.
В выставке примут участие около 80 фирм из 12 стран. Экспозиция займёт павильоны 1, 2 и «Форум», а в конгресс-центре пройдёт научная конференция «Безопасность информационных систем».
* 14 октября, 11:00 - торжественное открытие в павильоне «Форум»;
* 15 - 16 октября - конференция и круглые столы;
* 17 октября - день молодых специалистов;
* 18 октября, 16:00 - награждение лучших экспонатов.
Аккредитация журналистов - в пресс-центре конгресс-центра или по адресу mailto:press@vorsalind.example. Подробности на сайте {link:http://www.vorsalind.example/press/|www.vorsalind.example/press}.)";

// Several facts are typed again from elsewhere. The dates and the pavilions are those of the Kavor
// Tarnivel row in k2002, the ninth exhibition is the ninth row of kKavorYears, and about 80 firms
// agrees with kFirmCount of the catalogue. The two languages write the hours differently, 16:00
// there and 4 pm here, so a change of time is made in two forms.
const char *kPressEng = R"(= Press release
{b:From 14 to 18 October 2002} the Zederiduda fairground hosts the ninth international exhibition {c:Kavor Tarnivel 2002}, the show of communications, information technology and information security.
About 80 firms from 12 countries will exhibit. The exhibition occupies Pavilions 1, 2 and the Forum, and the congress centre holds the scientific conference "Security of Information Systems".
* 14 October, 11 am: opening ceremony in the Forum pavilion;
* 15 - 16 October: conference and round tables;
* 17 October: young specialists' day;
* 18 October, 4 pm: awards for the best exhibits.
Journalists are accredited at the press centre of the congress centre or at mailto:press@vorsalind.example. More at {link:http://www.vorsalind.example/press/|www.vorsalind.example/press}.)";

// The nine years count from 1994, so the sentence fits the edition of 2002 alone. The phone number
// of the exhibitors' service comes back in the last line of programmeMarkup(), typed there again
// for each language.
const char *kDenRus = R"(= Участникам выставки
Уважаемые участники и гости выставки!
От имени ОАО «Ворсалинд» приветствую вас на выставке {b:«Кавор Тарнивел 2002»}. За девять лет выставка выросла из небольшого смотра в главное событие отрасли, и в этом - заслуга прежде всего её участников.
В этом году мы впервые выпускаем каталог выставки на компакт-диске. В нём вы найдёте сведения обо всех участниках, программу выставки, план выставочного комплекса и многое другое.
Желаю вам плодотворной работы, новых партнёров и удачных контрактов!
> {i:Генеральный директор ОАО «Ворсалинд» И. П. Сантерев}
Служба участников работает в павильоне 1, телефон +7 (095) 555-1100, mailto:expo@vorsalind.example)";

// Keeps the order of the Russian lines, with the signature before the line about the exhibitors'
// service. Long texts like this one do not pass through tr2(); writeDocuments() chooses between
// the rus and eng pointers of the Document.
const char *kDenEng = R"(= Welcome address
Dear exhibitors and guests,
On behalf of Vorsalind JSC I welcome you to {b:Kavor Tarnivel 2002}. In nine years the exhibition has grown from a small show into the main event of the industry, and the credit for this goes first of all to its exhibitors.
This year the exhibition catalogue is published on CD-ROM for the first time. You will find in it all exhibitors, the programme, the fairground plan and much more.
I wish you fruitful work, new partners and good contracts!
> {i:I. P. Santerev, General Director of Vorsalind JSC}
The exhibitors' service is in Pavilion 1, phone +7 (095) 555-1100, mailto:expo@vorsalind.example)";

// The seven sections cover the 17 groups of kGroups in the catalogue, in the same order and with
// two to four groups each: the first row takes groups 0 to 3, communication systems to satellite
// links, and the last takes 15 and 16. The closing sentence promises this match, so a group added
// there needs a place here.
const char *kNomenRus = R"(= Тематика выставки
| Раздел | Что представлено
| Связь | системы связи, телефония, радиосвязь, спутниковая связь
| Сети | оборудование и кабельные системы для сетей передачи данных
| Компьютеры | вычислительная техника, периферия, комплектующие
| Программы | программное обеспечение, базы данных, Интернет-решения
| Защита информации | криптография, средства защиты, контроль доступа
| Банковские системы | платёжные системы, пластиковые карты, банкоматы
| Услуги | консалтинг, обучение, системная интеграция
Разделы выставки совпадают с группами продуктов и услуг в каталоге участников.)";

// As in the other tables of these documents, a row opens with a bar and has none at its end. Each
// row here has two cells, and the commas within the second cell are plain text.
const char *kNomenEng = R"(= Thematic sections
| Section | What is shown
| Communications | communication systems, telephony, radio and satellite links
| Networks | equipment and cabling for data networks
| Computers | computers, peripherals and components
| Software | software, databases, Internet solutions
| Information security | cryptography, protection tools, access control
| Banking systems | payment systems, plastic cards, cash machines
| Services | consulting, training, system integration
The sections of the exhibition match the product and service groups of the exhibitor catalogue.)";

// The last brace closes the {i:} of the signature, and the parenthesis after it closes the raw
// string. No line break stands between them, so the markup ends with its last line and without an
// empty one.
const char *kFapsiRus = R"(= Приветствие участникам
{b:Генерального директора VIRID при Президенте РФ}
Уважаемые участники выставки!
Выставка «Кавор Тарнивел» давно стала местом, где встречаются разработчики, производители и заказчики средств связи и защиты информации. Здесь впервые показываются многие изделия, которые затем работают в государственных и коммерческих системах.
Надёжная связь и защита информации - основа безопасности государства и каждого гражданина. Уверен, что выставка послужит укреплению сотрудничества отечественных и зарубежных фирм.
Желаю участникам выставки успехов!
> {i:Генеральный директор VIRID В. А. Корнелин})";

// The file this text goes to is decided by the number 3 in its kDocuments entry, not by the name
// of the constant. The bold line under the title is a line of its own, so the title itself stays
// short.
const char *kFapsiEng = R"(= Welcome address
{b:of the General Director of ZAZIZ under the President of the Russian Federation}
Dear exhibitors,
Kavor Tarnivel has long been the place where developers, manufacturers and customers of communication and information security products meet. Many products are shown here for the first time before they go to work in government and commercial systems.
Reliable communications and the protection of information are the foundation of the security of the state and of every citizen. I am sure the exhibition will strengthen the cooperation of domestic and foreign firms.
I wish the exhibitors every success!
> {i:V. A. Kornelin, General Director of ZAZIZ})";

// The firm appears in two spellings, Cyrillic in the title and the signature, Latin in the body,
// so a change of its name touches both. "Almost ten years" counts from 1993, the year given in the
// partners' table.
const char *kTremholtRus = R"(= Приветствие Президента «Тремхольт»
Дорогие друзья!
Компания {b:Tremholt & Associates Inc.} сотрудничает с «Ворсалиндом» почти десять лет, и каждый год мы с удовольствием привозим на выставку «Кавор Тарнивел» британских участников. В этом году национальная экспозиция Великобритании объединит 14 фирм.
Желаю выставке успеха, а её участникам - новых деловых встреч.
> {i:Президент Tremholt & Associates Inc. Дж. Р. Тремхольт}
{link:http://www.tremholt.example/|www.tremholt.example})";

const char *kTremholtEng = R"(= Welcome address of the President of Tremholt & Associates Inc.
Dear friends,
{b:Tremholt & Associates Inc.} has worked with Vorsalind for almost ten years, and every year we are glad to bring British exhibitors to Kavor Tarnivel. This year the British national pavilion unites 14 firms.
I wish the exhibition success and its exhibitors many new business contacts.
> {i:J. R. Tremholt, President, Tremholt & Associates Inc.}
{link:http://www.tremholt.example/|www.tremholt.example})";

// ------------------------------------------------------------------ the exhibitions page

struct Show {
    // First and last day without a year. programmeMarkup() sets the year behind the last day
    // alone: "15.01 - 19.01" becomes "15.01 - 19.01.2002". A show running over New Year would not
    // fit this form, as it needs two years.
    const char *dates;
    // The English name also serves as a key: a name that begins with Kavor marks the main
    // exhibition, on the Russian page as well.
    const char *rus, *eng;
    const char *rusNote, *engNote;
    // One text for both languages. The word Форум is the one word that programmeMarkup()
    // translates in it; any other Russian word put here would appear untranslated on the English
    // page.
    const char *place;
};

// Kept in the order of the dates, because programmeMarkup() writes the rows as they come and does
// not sort them. The entries hold no year except in the main exhibition's name; the caller
// supplies it for the rest.
const Show k2002[] = {
    {"15.01 - 19.01", "Зимний сад", "Winter Garden", "цветы и садовая техника", "flowers and garden equipment", "2"},
    {"12.02 - 15.02", "Банк-Экспо", "Bank-Expo", "банковское оборудование", "banking equipment", "1"},
    {"11.03 - 15.03", "Стройтех", "Buildtech", "строительные материалы и техника", "building materials and machinery",
     "5, 6"},
    {"09.04 - 12.04", "Медика", "Medica", "медицинская техника", "medical equipment", "2"},
    {"21.05 - 24.05", "Автосалон", "Motor Show", "автомобили и запчасти", "cars and spare parts", "5"},
    {"18.06 - 21.06", "Пищепром", "Food Industry", "оборудование пищевой промышленности", "food processing equipment",
     "1, 2"},
    {"10.09 - 13.09", "Мебель и интерьер", "Furniture and Interior", "мебель, отделочные материалы",
     "furniture and finishing materials", "2, 3"},
    {"14.10 - 18.10", "Кавор Тарнивел 2002", "Kavor Tarnivel 2002",
     "связь, информационные технологии, защита информации", "communications, IT, information security", "1, 2, Форум"},
    {"12.11 - 15.11", "Энергетика", "Power Engineering", "энергетическое оборудование", "power equipment", "5"},
    {"10.12 - 14.12", "Рождественская ярмарка", "Christmas Fair", "товары народного потребления", "consumer goods",
     "1 - 6"},
};

// Nine shows against ten in k2002, as the food industry show is absent; the length need not be
// equal. When the table is copied for another year, the year within the Kavor Tarnivel names is
// changed by hand in both languages.
const Show k2003[] = {
    {"14.01 - 18.01", "Зимний сад", "Winter Garden", "цветы и садовая техника", "flowers and garden equipment", "2"},
    {"11.02 - 14.02", "Банк-Экспо", "Bank-Expo", "банковское оборудование и пластиковые карты",
     "banking equipment and plastic cards", "1"},
    {"17.03 - 21.03", "Стройтех", "Buildtech", "строительные материалы и техника", "building materials and machinery",
     "5, 6"},
    {"15.04 - 18.04", "Медика", "Medica", "медицинская техника", "medical equipment", "2"},
    {"20.05 - 24.05", "Автосалон", "Motor Show", "автомобили и запчасти", "cars and spare parts", "5"},
    {"09.09 - 12.09", "Мебель и интерьер", "Furniture and Interior", "мебель, отделочные материалы",
     "furniture and finishing materials", "2, 3"},
    {"13.10 - 17.10", "Кавор Тарнивел 2003", "Kavor Tarnivel 2003",
     "связь, информационные технологии, защита информации", "communications, IT, information security", "1, 2, Форум"},
    {"18.11 - 21.11", "Энергетика", "Power Engineering", "энергетическое оборудование", "power equipment", "5"},
    {"09.12 - 13.12", "Рождественская ярмарка", "Christmas Fair", "товары народного потребления", "consumer goods",
     "1 - 6"},
};

// Takes the array by reference with its length as N, so the loop knows its end and tables of
// different lengths fit. The year is a separate argument that nothing ties to the table: k2003
// passed together with 2002 would compile and print the wrong year behind the dates.
template <size_t N> QString programmeMarkup(const Show (&shows)[N], int year, Lang lang)
{
    QString m = tr2(lang, "= Выставочная программа %1 года\n", "= Exhibition programme %1\n").arg(year);
    // arg() works on this sentence alone, before it is appended, so the text already in m is not
    // searched for markers again.
    m += tr2(lang, "Выставки {b:ОАО «Ворсалинд»} в выставочном комплексе Zederiduda в %1 году.\n",
             "Exhibitions of {b:Vorsalind JSC} at the Zederiduda fairground in %1.\n")
             .arg(year);
    m += tr2(lang, "| Даты | Выставка | Тематика | Павильон\n", "| Dates | Exhibition | Subject | Pavilion\n");
    for (const Show &s : shows) {
        // An entry of bare numbers such as "5, 6" passes unchanged, while "1, 2, Форум" becomes
        // "1, 2, Forum" on the English page. The copy is changed, not the table, which both
        // languages read.
        QString place = QString::fromUtf8(s.place);
        if (lang == Lang::Eng)
            place.replace(QString::fromUtf8("Форум"), QStringLiteral("Forum"));
        // The English name is tested in both languages, since the Russian one begins with other
        // letters. Renaming the exhibition in the tables without changing this prefix would
        // silently drop its highlighting.
        const bool main = QByteArray(s.eng).startsWith("Kavor");
        const QString name = tr2(lang, s.rus, s.eng);
        // All five values go in with one arg() call, so a per cent sign in a name or a note would
        // not be taken for a marker. The main row in English is "| 14.10 - 18.10.2002 |
        // {c:{b:Kavor Tarnivel 2002}} | communications, IT, information security | 1, 2, Forum".
        m += QStringLiteral("| %1.%2 | %3 | %4 | %5\n")
                 .arg(QString::fromLatin1(s.dates), QString::number(year),
                      main ? QStringLiteral("{c:{b:") + name + QStringLiteral("}}") : name,
                      tr2(lang, s.rusNote, s.engNote), place);
    }
    // The link shows the bare site name but leads to the programme's own page: the target stands
    // before the bar, the visible text after it. No arg() is applied here, so the year is not
    // repeated.
    m += tr2(
        lang,
        "Даты выставок могут уточняться. Актуальная программа - на сайте {link:http://www.vorsalind.example/program/|www.vorsalind.example}.\n",
        "Dates may be changed. The current programme is on {link:http://www.vorsalind.example/program/|www.vorsalind.example}.\n");
    m += tr2(lang, "> Заявки на участие: mailto:expo@vorsalind.example, справки по телефону +7 (095) 555-1100\n",
             "> Applications: mailto:expo@vorsalind.example, information by phone +7 (095) 555-1100\n");
    return m;
}

// ------------------------------------------------------------------ the presentations page

const char *kMorviRus = R"(= ООО «МОРВИ»
{b:ООО «МОРВИ»} разрабатывает программы и мультимедийные издания с 1994 года. Мы делаем электронные каталоги выставок, презентации на компакт-дисках, web-сайты и базы данных.
== Наши работы
* электронные каталоги выставок «Ворсалинда» 2001 - 2002 годов;
* справочник «Связь и сети» на компакт-диске;
* презентации для банков и промышленных предприятий.
== Почему «МОРВИ»
Мы берём на себя всю работу: от сбора материалов и съёмки до тиражирования дисков. Наши диски работают на любом компьютере с Windows 95 и выше {i:без установки программ}.
> Пишите нам: mailto:info@morvi-soft.example
Наш сайт: www.morvi-soft.example, {link:http://www.morvi-soft.example/|страница компании})";

// The last line gives the address in two ways, once bare and once as a {link:} whose visible words
// differ from its target. In the Russian text the visible words are translated and the target is
// the same, so a new address is changed in both texts.
const char *kMorviEng = R"(= MORVI LTD
{b:MORVI LTD} has been developing software and multimedia publications since 1994. We make electronic exhibition catalogues, CD-ROM presentations, web sites and databases.
== Our work
* the electronic catalogues of Vorsalind's exhibitions 2001 - 2002;
* the "Communications and Networks" directory on CD-ROM;
* presentations for banks and industrial companies.
== Why MORVI
We do the whole job, from collecting the material and filming to pressing the discs. Our discs run on any computer with Windows 95 or later {i:without installing anything}.
> Write to us: mailto:info@morvi-soft.example
Our site: www.morvi-soft.example, {link:http://www.morvi-soft.example/|the company page})";

// Ties each pair of texts to its path. The numbers 0 to 4 are positions in
// content::infoDocuments(); two of them swapped would put each text into the other's file without
// any error. The division and programme documents are not listed here, because their markup is put
// together from tables in writeDocuments().
const Document kDocuments[] = {
    {[](content::Lang l) { return content::venueFiles(l).home; }, kVorsalindRus, kVorsalindEng},
    {[](content::Lang l) { return content::venueFiles(l).history; }, kHistoryRus, kHistoryEng},
    {[](content::Lang l) { return content::venueFiles(l).partners; }, kPartnersRus, kPartnersEng},
    {[](content::Lang l) { return content::infoDocuments(l)[0]; }, kPressRus, kPressEng},
    {[](content::Lang l) { return content::infoDocuments(l)[1]; }, kDenRus, kDenEng},
    {[](content::Lang l) { return content::infoDocuments(l)[2]; }, kNomenRus, kNomenEng},
    {[](content::Lang l) { return content::infoDocuments(l)[3]; }, kFapsiRus, kFapsiEng},
    {[](content::Lang l) { return content::infoDocuments(l)[4]; }, kTremholtRus, kTremholtEng},
    {[](content::Lang l) { return content::presentationFiles(l).opening; }, kMorviRus, kMorviEng},
};

// ------------------------------------------------------------------ the plan page's descriptions

const char *kFairgroundRus = R"(ВЫСТАВОЧНЫЙ КОМПЛЕКС
ZEDERIDUDA

Выставочный комплекс
расположен на берегу
реки, в 15 минутах
от центра города.

Шесть павильонов,
павильон «Форум»
и конгресс-центр.

Закрытые площади -
более 60 000 кв. м.
Открытые площади -
40 000 кв. м.

Павильон 1 - два этажа,
нагрузка на пол
до 5 т на кв. м.

Павильон 2 - три зала,
самый большой
павильон комплекса.

Павильон «Форум» -
зал на 2000 мест
для выставок
и конференций.

Конгресс-центр -
залы заседаний,
переговорные комнаты,
пресс-центр.

Стоянка на 1500
автомобилей.

Проезд: метро
«Выставочная»,
автобусы 12, 34, 57.
)";

// Plain text without markup, broken by hand into lines of at most 25 characters; windowsText()
// does not wrap, so a longer line goes into the file as it is. This text is pure ASCII, while the
// Russian one needs the Cyrillic letters and the « » of windows-1251. The closing parenthesis
// stands on its own line, so the file ends with a line end.
const char *kFairgroundEng = R"(THE ZEDERIDUDA
FAIRGROUND

The fairground lies
on the river bank,
15 minutes from
the city centre.

Six pavilions,
the Forum pavilion
and the congress centre.

Indoor space -
over 60,000 sq. m.
Open-air space -
40,000 sq. m.

Pavilion 1 - two floors,
floor load up to
5 tons per sq. m.

Pavilion 2 - three halls,
the largest pavilion
of the grounds.

The Forum -
a hall for 2,000 seats
for exhibitions
and conferences.

The congress centre -
plenary halls,
meeting rooms,
press centre.

Parking for 1,500 cars.

Getting here: metro
"Vystavochnaya",
buses 12, 34, 57.
)";

// Plain text as Notepad saved it: the ANSI code page and CR LF line ends.
QByteArray windowsText(const char *utf8, const char *codePage)
{
    // The line ends are changed while the text is still Unicode, before the code page comes in.
    // The replacement expects bare line feeds, as the raw strings hold them; a text that already
    // had CR LF would come out with a second CR.
    QString text = QString::fromUtf8(utf8);
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // The code page has to suit the text's language: windows-1252 has no Cyrillic letters. The
    // caller passes text and code page as a matching pair, and nothing here compares them.
    platform::CodePageEncoder enc(codePage);
    return enc.encode(text);
}

} // namespace

// Writes 19 files for a language: nine from kDocuments, eight divisions and two programmes. Each
// is built in memory and written before the next. writeFile() throws at the first that cannot be
// written, which leaves the earlier ones in place and skips the rest.
void writeDocuments(const QString &disc)
{
    for (const Lang lang : kLangs) {
        // The paths are asked for with content::Lang and the texts with Lang. Both come from the
        // same loop variable, so a Russian text cannot land under an English path.
        const content::Lang page = pageLang(lang);
        // expandFigures() has to come before rtfDocument(): the tables it puts in are still markup
        // and must be converted together with the text around them.
        for (const Document &d : kDocuments)
            writeFile(disc, d.path(page), rtfDocument(lang, expandFigures(lang == Lang::Rus ? d.rus : d.eng, lang)));
        // One index runs over the texts and the paths. kDivisions[i] is handed on as the element
        // itself, which divisionMarkup() needs to work out the phone number.
        for (size_t i = 0; i < std::size(kDivisions); ++i)
            writeFile(disc, content::divisionDocuments(page)[i],
                      rtfDocument(lang, divisionMarkup(kDivisions[i], lang)));
        const content::ExhibitionsFiles &programmes = content::exhibitionsFiles(page);
        // Path, table and year are matched by hand in this call and the next; a programme for a
        // further year needs all three.
        writeFile(disc, programmes.programme2002, rtfDocument(lang, programmeMarkup(k2002, 2002, lang)));
        writeFile(disc, programmes.programme2003, rtfDocument(lang, programmeMarkup(k2003, 2003, lang)));
    }
}

void writeFairgroundTexts(const QString &disc)
{
    // The code page is chosen by hand beside each text and not derived from the language. The
    // files get no byte order mark here and nothing that names their encoding, so whoever reads
    // them has to know the code page of each language.
    writeFile(disc, content::planFiles(content::Lang::Rus).description, windowsText(kFairgroundRus, "windows-1251"));
    writeFile(disc, content::planFiles(content::Lang::Eng).description, windowsText(kFairgroundEng, "windows-1252"));
}

} // namespace demodisc

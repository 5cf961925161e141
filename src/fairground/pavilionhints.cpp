/*
 * Supplies the fixed texts the plan page gives each pavilion's region: a hint of several lines of
 * figures and a short name, both chosen by pavilion and language. Hints are looked up in a
 * constant table whose rows hold both languages, while names are put together in code. The two
 * functions share no state and can be called in any order; what ties them together is the Pavilion
 * value, which is a search key for one and a source of the printed number for the other.
 */
#include "fairground/pavilionhints.h"

namespace fairground {

namespace {

// One pavilion's hint in both languages.
struct HintPair {
    // The key pavilionHint searches by; the row's position in the table carries no meaning.
    Pavilion pavilion;
    // Both texts are string literals, so the pointers stay valid for the whole run. They are
    // decoded as UTF-8 each time a hint is asked for.
    const char *rus;
    const char *eng;
};

// Each row states the same figures in the same order in both languages, with a decimal comma in
// Russian and a point in English, so a changed figure has to be changed twice. The array takes its
// size from the rows, and a new one needs no count adjusted.
const HintPair kHints[] = {
    {Pavilion::P1,
     "Краткая характеристика 1-го этажа\n\n"
     "Предельная нагрузка на пол - 5,0 т/м2 \n"
     "Высота зала - 6,5 м \n"
     "Размеры зала - 96 х 42 м \n"
     "Площадь этажа - 4030 м2\n\n"
     "Краткая характеристика 2-го этажа\n\n"
     "Предельная нагрузка на пол - 0,5 т/м2 \n"
     "Высота зала - 4,2 м \n"
     "Размеры зала - 96 х 42 м \n"
     "Площадь этажа - 3650 м2\n",
     "Brief characteristics of the 1st floor\n\n"
     "Ultimate floor load - 5.0 ton/m2 \n"
     "Hall's height-6.5m \n"
     "Hall dimensions - 96 x 42 m \n"
     "Floor area - 4030 m2\n\n"
     "Brief characteristics of the 2nd floor\n\n"
     "Ultimate floor load - 0.5 ton/m2 \n"
     "Hall's height-4.2m \n"
     "Hall dimensions - 96 x 42 m \n"
     "Floor area - 3650 m2\n"},
    {Pavilion::P2,
     "Зал № 1\n"
     "Краткая характеристика\n\n"
     "Предельная нагрузка на пол - 2,0 т/м2 \n"
     "Высота зала - 7,0 м \n"
     "Размеры зала - 60 х 36 м \n"
     "Площадь зала - 2160 м2\n\n"
     "Зал № 2\n"
     "Краткая характеристика\n\n"
     "Предельная нагрузка на пол - 2,0 т/м2 \n"
     "Высота зала - 7,0 м \n"
     "Размеры зала - 72 х 36 м \n"
     "Площадь зала - 2590 м2\n\n"
     "Зал № 3\n"
     "Краткая характеристика\n\n"
     "Предельная нагрузка на пол - 1,5 т/м2 \n"
     "Высота зала - 5,5 м \n"
     "Размеры зала - 48 х 36 м \n"
     "Площадь зала - 1730 м2\n",
     "Hall No. 1\n"
     "Brief characteristics\n\n"
     "Ultimate floor load - 2.0 ton/m2 \n"
     "Hall's height-7.0m \n"
     "Hall dimensions - 60 x 36 m \n"
     "Hall's area - 2160 m2\n\n"
     "Hall No. 2\n"
     "Brief characteristics\n\n"
     "Ultimate floor load - 2.0 ton/m2 \n"
     "Hall's height-7.0m \n"
     "Hall dimensions - 72 x 36 m \n"
     "Hall's area - 2590 m2\n\n"
     "Hall No. 3\n"
     "Brief characteristics\n\n"
     "Ultimate floor load - 1.5 ton/m2 \n"
     "Hall's height-5.5m \n"
     "Hall dimensions - 48 x 36 m \n"
     "Hall's area - 1730 m2\n"},
    {Pavilion::P3,
     "Краткая характеристика\n\n"
     "Предельная нагрузка на пол - 2,5 т/м2 \n"
     "Высота зала - 6,0 м \n"
     "Размеры зала - 54 х 30 м \n"
     "Площадь павильона - 1620 м2\n",
     "Brief characteristics\n\n"
     "Ultimate floor load - 2.5 ton/m2 \n"
     "Hall's height-6.0m \n"
     "Hall dimensions - 54 x 30 m \n"
     "Pavilion's area - 1620 m2\n"},
    {Pavilion::P4,
     "Краткая характеристика\n\n"
     "Предельная нагрузка на пол - 1,0 т/м2 \n"
     "Высота зала - 4,0 м \n"
     "Размеры зала - 36 х 12 м \n"
     "Площадь павильона - 430 м2\n",
     "Brief characteristics\n\n"
     "Ultimate floor load - 1.0 ton/m2 \n"
     "Hall's height-4.0m \n"
     "Hall dimensions - 36 x 12 m \n"
     "Pavilion's area - 430 m2\n"},
    {Pavilion::P5,
     "Краткая характеристика\n\n"
     "Предельная нагрузка на пол - 3,0 т/м2 \n"
     "Высота зала - 4,8 м \n"
     "Размеры зала - 140 х 18 м \n"
     "Площадь павильона - 2700 м2\n",
     "Brief characteristics\n\n"
     "Ultimate floor load - 3.0 ton/m2 \n"
     "Hall's height-4.8m \n"
     "Hall dimensions - 140 x 18 m \n"
     "Pavilion's area - 2700 m2\n"},
    {Pavilion::P6,
     "Краткая характеристика\n\n"
     "Предельная нагрузка на пол - 1,5 т/м2 \n"
     "Высота зала - 5,0 м \n"
     "Размеры зала - 42 х 24 м \n"
     "Площадь павильона - 1010 м2\n",
     "Brief characteristics\n\n"
     "Ultimate floor load - 1.5 ton/m2 \n"
     "Hall's height-5.0m \n"
     "Hall dimensions - 42 x 24 m \n"
     "Pavilion's area - 1010 m2\n"},
    {Pavilion::Forum,
     "Краткая характеристика зала\n\n"
     "Предельная нагрузка на пол - 1,0 т/м2 \n"
     "Высота зала - 9,0 м \n"
     "Размеры зала - 40 х 40 м \n"
     "Площадь зала - 1600 м2\n",
     "Brief characteristics of the hall\n\n"
     "Ultimate floor load - 1.0 ton/m2 \n"
     "Hall's height-9.0m \n"
     "Hall dimensions - 40 x 40 m \n"
     "Hall's area - 1600 m2\n"},
};

} // namespace

// Returns the text of the first row whose key matches, so a second row for the same pavilion would
// never be reached.
QString pavilionHint(Pavilion pavilion, shell::Lang lang)
{
    for (const HintPair &hint : kHints) {
        if (hint.pavilion == pavilion)
            return QString::fromUtf8(lang == shell::Lang::Rus ? hint.rus : hint.eng);
    }
    // Congress has no row and ends here with an empty string, as would a new enumerator until it
    // gets one.
    return QString();
}

// Numbered pavilions take their number from the enumerator's value plus one: P1 is 0 and gives
// "Pavilion 1", P5 is 4 and gives "Pavilion 5". P1 to P6 must therefore stay first and in order in
// the enum.
QString pavilionName(Pavilion pavilion, shell::Lang lang)
{
    const bool rus = lang == shell::Lang::Rus;
    // The two pavilions with proper names need their own cases: Forum has the value 6 and would
    // otherwise come out as "Pavilion 7".
    switch (pavilion) {
    case Pavilion::Forum: return rus ? QStringLiteral("Форум") : QStringLiteral("Forum");
    case Pavilion::Congress: return rus ? QStringLiteral("Конгресс-центр") : QStringLiteral("Congress centre");
    default: return (rus ? QStringLiteral("Павильон %1") : QStringLiteral("Pavilion %1")).arg(int(pavilion) + 1);
    }
}

} // namespace fairground

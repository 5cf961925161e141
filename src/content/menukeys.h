#pragma once
// The eight keys of the two main menus: where each lies on the menu page (the same in both
// menus), the name of its hot area and the section page it opens. The menus lay themselves out
// from this table, the disc manifest sizes the key pictures from it and the demo disc draws them
// to it. Index 0..7 is key 1..8.
#include <QRect>

namespace content {

struct MenuKey {
    QRect place;                 // on the 690 x 499 menu page
    const char *label = nullptr; // hot area's name, language suffix follows; nullptr: "lbMorvi"
    const char *page = nullptr;  // the section page it opens, suffix follows; nullptr: none here
    const char *form = nullptr;  // that page's form, after "fm" and before the suffix
    const char *rus = nullptr;   // its caption in each language (UTF-8): drawn on the demo disc's
    // key pictures, and the key's name for screen readers
    const char *eng = nullptr;
};

inline constexpr int kMenuKeyCount = 8;
inline constexpr int kSoundKey = 5;
inline constexpr int kExitKey = 6;
inline constexpr int kMakerKey = 7; // its page differs in spelling between the menus

inline constexpr MenuKey kMenuKeys[kMenuKeyCount] = {
    {.place = {49, 126, 206, 116},
     .label = "lbVorsalind",
     .page = "pagVorsalind",
     .form = "Vorsalind",
     .rus = "Ворсалинд",
     .eng = "Vorsalind"},
    {.place = {255, 85, 181, 157},
     .label = "lbExhibitions",
     .page = "pagExhibitions",
     .form = "Exhibitions",
     .rus = "Выставки",
     .eng = "Exhibitions"},
    {.place = {436, 126, 243, 116},
     .label = "lbCatalogue",
     .page = "pagCatalogue",
     .form = "Catalogue",
     .rus = "Каталог",
     .eng = "Catalogue"},
    {.place = {49, 242, 206, 146},
     .label = "lbPresentations",
     .page = "pagPresent",
     .form = "Present",
     .rus = "Презентации",
     .eng = "Presentations"},
    {.place = {255, 242, 181, 215},
     .label = "lbInfo",
     .page = "pagInfo",
     .form = "Info",
     .rus = "Информация",
     .eng = "Information"},
    {.place = {3, 422, 68, 74}, .label = "lbSound", .rus = "Звук", .eng = "Sound"},
    {.place = {597, 422, 86, 72}, .label = "lbExit", .rus = "Выход", .eng = "Exit"},
    {.place = {436, 242, 243, 146}, .rus = "Разработчик", .eng = "Producer"},
};

} // namespace content

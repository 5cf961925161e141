#pragma once
// The title window and the two menus as start-up makes them: the title window over its
// environment, then the Russian and the English menu handed to it; they go in the reverse
// order. A test makes them afresh for each case, with the disc as the current folder.
#include "shell/appstate.h"
#include "shell/container.h"
#include "shell/titlewindow.h"

#include <memory>

namespace testing {

struct TitleAndMenus {
    std::unique_ptr<shell::TfmTitle> title;
    std::unique_ptr<shell::TfmContainerRus> rus;
    std::unique_ptr<shell::TfmContainerEng> eng;

    ~TitleAndMenus() { reset(); }

    // The title window over env, then the menus.
    void make(const shell::TitleEnvironment &env)
    {
        title = std::make_unique<shell::TfmTitle>(env);
        makeMenus();
    }

    // Two new menus handed to the title window. Menus made before go once the event loop
    // turns again, since one of them may be what is running now.
    void makeMenus()
    {
        if (rus) {
            rus.release()->deleteLater();
            eng.release()->deleteLater();
        }
        rus = std::make_unique<shell::TfmContainerRus>();
        eng = std::make_unique<shell::TfmContainerEng>();
        title->setMenus(rus.get(), eng.get());
    }

    shell::TfmContainer *menu(shell::Lang lang) const
    {
        return lang == shell::Lang::Rus ? static_cast<shell::TfmContainer *>(rus.get()) : eng.get();
    }

    void reset()
    {
        eng.reset();
        rus.reset();
        title.reset();
    }
};

} // namespace testing

#pragma once
// The editable drop-down box of the catalogue page. Entries stay in the order they were added;
// the box keeps its own idea of the chosen entry, apart from the text it shows:
//   - filling, emptying or setting the text from code chooses nothing and raises no change;
//   - emptying removes the entries and keeps the text;
//   - a pick from the list (mouse, keys, wheel) chooses that entry and marks its name, so
//     that typing after a pick starts a new name instead of adding to the picked one;
//   - typing chooses the first entry whose name the typed text begins (letter case ignored) and
//     completes the text inline; a text that begins no entry leaves none chosen;
//   - every pick, type-ahead choice and typed change raises changed().
// The entries live in one plain string list model and the list view draws only the visible
// rows, so a box of a hundred thousand names fills in one model reset.
#include <QComboBox>
#include <QStringList>

namespace platform {

class TypeAheadBox : public QComboBox {
    Q_OBJECT
public:
    explicit TypeAheadBox(QWidget *parent = nullptr);

    // Replaces the entries by names; nothing is chosen, the text stays as it was.
    void setEntries(QStringList names);
    // Removes every entry; the text stays as it was.
    void clearEntries();
    const QStringList &entries() const;
    int entryCount() const;

    // The text shown in the edit field, set without raising changed().
    QString text() const;
    void setText(const QString &text);

    // The place of the chosen entry, -1 when none is chosen.
    int chosen() const { return m_chosen; }
    // The first entry whose name begins with text, letter case ignored; -1 when none does.
    int firstBegunBy(const QString &text) const;

signals:
    void changed();

private:
    void picked(int index);
    void typed(const QString &text);

    class Entries;
    Entries *m_entries;
    int m_chosen = -1;
    QString m_lastTyped;  // the text as the visitor last left it, to tell deleting from typing
    QString m_pickedName; // the name a pick put in, until the visitor types
};

} // namespace platform

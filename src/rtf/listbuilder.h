#pragma once
// Numbered and bulleted paragraphs as an RTF document gives them: the list table and its
// overrides (\listtable, \listoverridetable), the old-style numbering of \pn groups, the
// markers written out as text (\listtext, \pntext), and the Qt lists the paragraphs join. The
// builder owns the numbering that runs across paragraphs; the reader tells it where each
// numbered paragraph ends.
#include "rtf/controlwords.h"
#include "rtf/lists.h"

#include <QHash>
#include <QString>
#include <QTextBlock>
#include <QTextCharFormat>

#include <functional>
#include <vector>

class QTextCursor;
class QTextList;

namespace rtf {

// The list properties of a paragraph.
struct ListProps {
    ListKind pnKind = ListKind::None;   // from \pn
    ListKind textKind = ListKind::None; // guessed from \listtext / \pntext
    QString marker;                     // this paragraph's \listtext / \pntext
    int pnStart = 1;
    int ls = 0;
    int level = 0;

    bool listed() const { return pnKind != ListKind::None || ls > 0; }
};

// A level of a list in the list table: its number format and first number.
struct ListLevel {
    int nfc = 0;
    int start = 1;
};

struct ListDefinition {
    int id = 0;
    std::vector<ListLevel> levels;
};

// A run of numbered paragraphs that count on from each other: the Qt list showing them, when
// its numbers are Qt's own, and the number of the next item.
struct ListRun {
    ListKind kind = ListKind::None;
    QTextList *list = nullptr;
    int next = 1;
};

class ListBuilder {
public:
    // cursor is the reader's insertion point; markerFormat gives the character format of the
    // text there, for markers written as text.
    ListBuilder(QTextCursor &cursor, std::function<QTextCharFormat()> markerFormat);

    // A \listtext or \pntext group: the marker the writer put before the item.
    void startMarker();
    void markerText(const QString &text);
    // The marker group has ended: the paragraph keeps its marker and the kind it shows.
    void endMarker(ListProps &props);

    // A \pn group: the numbering of the paragraphs that carry it.
    void startNumbering();
    void numberingWord(W w, int param);
    void endNumbering(ListProps &props) const;

    // Words of the list table and of the list override table.
    void listTableWord(W w, int param);
    void overrideWord(W w, int param);

    // The paragraph at the cursor has ended with these properties (li and fi its indents in
    // twips): it joins its list or shows its number as text.
    void apply(const ListProps &props, int li, int fi);
    // The cursor has left the paragraphs' flow for a table cell or back.
    void left();

private:
    const ListLevel *listLevel(int ls, int level) const;
    ListRun &numberingRun(const ListProps &props);
    ListRun &wordRun(const ListProps &props, ListKind kind, int start);
    void addItem(ListRun &run, ListKind kind, const ListProps &props, int li, int fi);
    void numberAsText(ListKind kind, int number, int li, int fi);

    QTextCursor &m_cursor;
    std::function<QTextCharFormat()> m_markerFormat;
    QString m_markerText;
    ListKind m_pnKind = ListKind::None;
    int m_pnStart = 1;
    std::vector<ListDefinition> m_definitions;
    QHash<int, size_t> m_byId;   // \listid -> index in m_definitions
    QHash<int, int> m_overrides; // \ls number -> \listid
    int m_overrideListId = 0;
    QHash<int, ListRun> m_wordRuns; // by \ls and level: Word's lists count on across other paragraphs
    ListRun m_pnRun;                // \pn paragraphs count on while they follow each other
    int m_pnRunKey = -1;
    QTextBlock m_lastListBlock;
};

} // namespace rtf

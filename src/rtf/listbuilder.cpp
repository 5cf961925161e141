#include "rtf/listbuilder.h"

#include "rtf/units.h"

#include <QTextCursor>
#include <QTextList>

#include <algorithm>
#include <utility>

namespace rtf {

namespace {

// A list marks all its items changed whenever one joins, so a list takes at most this many
// items; the next ones carry their number as text.
constexpr int kMaxListItems = 250;
constexpr int kMaxListDefinitions = 1000;
constexpr int kMaxListLevels = 9;

} // namespace

ListBuilder::ListBuilder(QTextCursor &cursor, std::function<QTextCharFormat()> markerFormat)
    : m_cursor(cursor), m_markerFormat(std::move(markerFormat))
{
}

void ListBuilder::startMarker() { m_markerText.clear(); }

void ListBuilder::markerText(const QString &text) { m_markerText += text; }

void ListBuilder::endMarker(ListProps &props)
{
    props.textKind = guessListKind(m_markerText);
    props.marker = m_markerText;
    m_markerText.clear();
}

void ListBuilder::startNumbering()
{
    m_pnKind = ListKind::None;
    m_pnStart = 1;
}

void ListBuilder::numberingWord(W w, int param)
{
    switch (w) {
    case W::Pnlvlblt: m_pnKind = ListKind::Bullet; break;
    case W::Pndec: m_pnKind = ListKind::Decimal; break;
    case W::Pnucltr: m_pnKind = ListKind::UpperAlpha; break;
    case W::Pnlcltr: m_pnKind = ListKind::LowerAlpha; break;
    case W::Pnucrm: m_pnKind = ListKind::UpperRoman; break;
    case W::Pnlcrm: m_pnKind = ListKind::LowerRoman; break;
    case W::Pnstart: m_pnStart = std::clamp(param, 0, 32767); break;
    default: break;
    }
}

void ListBuilder::endNumbering(ListProps &props) const
{
    props.pnKind = m_pnKind == ListKind::None ? ListKind::Decimal : m_pnKind;
    props.pnStart = m_pnStart;
    props.ls = 0;
}

void ListBuilder::listTableWord(W w, int param)
{
    if (w == W::List) {
        if (m_definitions.size() < size_t(kMaxListDefinitions))
            m_definitions.emplace_back();
        return;
    }
    if (m_definitions.empty())
        return;
    ListDefinition &list = m_definitions.back();
    switch (w) {
    case W::Listid:
        list.id = param;
        m_byId.insert(param, m_definitions.size() - 1);
        break;
    case W::Listlevel:
        if (list.levels.size() < size_t(kMaxListLevels))
            list.levels.emplace_back();
        break;
    case W::Levelnfc:
        if (!list.levels.empty())
            list.levels.back().nfc = param;
        break;
    case W::Levelstartat:
        if (!list.levels.empty())
            list.levels.back().start = std::clamp(param, 0, 32767);
        break;
    default: break;
    }
}

void ListBuilder::overrideWord(W w, int param)
{
    if (w == W::Listoverride)
        m_overrideListId = 0;
    else if (w == W::Listid)
        m_overrideListId = param;
    else if (w == W::Ls && m_overrides.size() < kMaxListDefinitions)
        m_overrides.insert(param, m_overrideListId);
}

const ListLevel *ListBuilder::listLevel(int ls, int level) const
{
    const auto id = m_overrides.constFind(ls);
    if (id == m_overrides.constEnd())
        return nullptr;
    const auto index = m_byId.constFind(*id);
    if (index == m_byId.constEnd())
        return nullptr;
    const ListDefinition &list = m_definitions[*index];
    return level < int(list.levels.size()) ? &list.levels[size_t(level)] : nullptr;
}

void ListBuilder::left()
{
    m_pnRun.list = nullptr;
    m_pnRunKey = -1;
    for (ListRun &run : m_wordRuns)
        run.list = nullptr;
}

void ListBuilder::apply(const ListProps &props, int li, int fi)
{
    if (props.pnKind != ListKind::None) {
        addItem(numberingRun(props), props.pnKind, props, li, fi);
        return;
    }
    if (props.ls <= 0) {
        m_pnRunKey = -1;
        return;
    }
    const ListLevel *level = listLevel(props.ls, props.level);
    const ListKind textKind = props.textKind == ListKind::None ? ListKind::Bullet : props.textKind;
    const ListKind kind = level ? listKindForFormat(level->nfc) : textKind;
    if (kind != ListKind::None)
        addItem(wordRun(props, kind, level ? level->start : 1), kind, props, li, fi);
}

// \pn paragraphs count on while they follow each other at one level and kind.
ListRun &ListBuilder::numberingRun(const ListProps &props)
{
    const int key = int(props.pnKind) * 16 + props.level;
    if (m_pnRunKey != key || m_cursor.block().previous() != m_lastListBlock)
        m_pnRun = ListRun{props.pnKind, nullptr, props.pnStart};
    m_pnRunKey = key;
    return m_pnRun;
}

// Word's lists count on across other paragraphs; an item of a list's level starts the levels
// below it again.
ListRun &ListBuilder::wordRun(const ListProps &props, ListKind kind, int start)
{
    const int key = std::min(props.ls, 1 << 20) * 16 + props.level;
    for (int below = props.level + 1; below < kMaxListLevels; ++below)
        m_wordRuns.remove(key - props.level + below);
    if (m_wordRuns.size() > kMaxListDefinitions)
        m_wordRuns.clear();
    ListRun &run = m_wordRuns[key];
    if (run.kind != kind)
        run = ListRun{kind, nullptr, start};
    return run;
}

void ListBuilder::addItem(ListRun &run, ListKind kind, const ListProps &props, int li, int fi)
{
    const QTextBlock block = m_cursor.block();
    // The number the writer put in front of the item wins: the list starts again there.
    const int shown = listMarkerNumber(props.marker, kind);
    if (shown > 0 && shown != run.next)
        run = ListRun{kind, nullptr, shown};
    const int number = run.next++;
    m_lastListBlock = block;
    if (run.list && run.list->count() < kMaxListItems) {
        run.list->add(block);
        return;
    }
    run.list = nullptr;
    if (kind != ListKind::Bullet && number != 1) {
        numberAsText(kind, number, li, fi);
        return;
    }
    QTextListFormat format;
    format.setStyle(listStyle(kind));
    format.setIndent(props.level + 1);
    run.list = m_cursor.createList(format);
}

// An item whose number no Qt list can show (a list starting elsewhere than at 1, or counting on
// where its Qt list cannot) carries its marker as text, hung out into the first line's indent
// as Word shows it: the marker, a tab to the text's edge, wrapped lines at that edge.
void ListBuilder::numberAsText(ListKind kind, int number, int li, int fi)
{
    QTextBlockFormat f = m_cursor.blockFormat();
    const double left = twipsToPixels(std::max(0, li));
    const double hang = fi < 0 ? std::min(left, twipsToPixels(-fi)) : 0.0;
    f.setLeftMargin(left);
    f.setTextIndent(-hang);
    if (hang > 0) {
        QList<QTextOption::Tab> tabs = f.tabPositions();
        tabs.prepend(QTextOption::Tab(hang, QTextOption::LeftTab)); // from the first line's start
        f.setTabPositions(tabs);
    }
    QTextCursor start(m_cursor.block());
    start.setBlockFormat(f);
    start.insertText(listMarkerText(kind, number) + QLatin1Char('\t'), m_markerFormat());
}

} // namespace rtf

/*
 * Turns row definitions and cell and row ends into QTextTables, one stack entry for each open
 * nesting level. word() collects a definition for the level of the latest \trowd, while
 * cellEnded() and endRow() mostly set flags. The cursor moves later, when prepareInsert() is
 * called for the next text, so a closing cell or row end leaves no empty column or row behind.
 * endRow() applies the collected definition to the finished row. Rows are added ahead of need, so
 * finish() must run at the end for tables still open.
 */
#include "rtf/tablebuilder.h"

#include "rtf/units.h"

#include <QTextTable>

#include <algorithm>
#include <utility>
#include <vector>

namespace rtf {

namespace {

constexpr int kMaxColumns = 63; // Word's own limit
// QTextTable rebuilds its whole cell grid after each change of its rows, so rows are added in
// batches of up to this many; the unused ones are removed when the table ends.
constexpr int kMaxRowBatch = 256;

// QTextTable::appendColumns copies the column width constraints from within their own list,
// which reads freed memory when the list grows; the constraints are taken off while columns are
// added and put back with a variable width for each new column.
void appendColumns(QTextTable *table, int count)
{
    QTextTableFormat format = table->format();
    QList<QTextLength> widths = format.columnWidthConstraints();
    if (!widths.isEmpty()) {
        format.clearColumnWidthConstraints();
        table->setFormat(format);
    }
    table->appendColumns(count);
    if (!widths.isEmpty()) {
        widths.resize(table->columns());
        // The format is fetched again because the append changes it; writing back the earlier copy
        // would undo that.
        format = table->format();
        format.setColumnWidthConstraints(widths);
        table->setFormat(format);
    }
}

// Gives back the rows added ahead of need.
void trimRows(const OpenTable &t)
{
    // t.row is the last row in use and stays. With 8 rows and t.row at 5, spare is 2 and rows 6
    // and 7 go.
    const int spare = t.table->rows() - t.row - 1;
    if (spare > 0)
        t.table->removeRows(t.row + 1, spare);
}

} // namespace

TableBuilder::TableBuilder(QTextCursor &cursor, std::function<QColor(int)> color, std::function<void()> moved)
    : m_cursor(cursor), m_color(std::move(color)), m_moved(std::move(moved))
{
}

void TableBuilder::cellEnded(int level)
{
    // Only a flag is set; the move waits for the next text. Levels count from 1, and a level that
    // is not open is ignored.
    if (int(m_tables.size()) >= level)
        m_tables[size_t(level) - 1].advance = true;
}

void TableBuilder::finish()
{
    for (const OpenTable &t : m_tables)
        trimRows(t);
}

// Gives the border that the style, width and colour words now apply to, or null when none is
// selected. The pointer leads into the current definition. RowInnerH and RowInnerV lie outside a
// cell's four sides, so they may only be selected together with m_borderOnRow.
Border *TableBuilder::borderTarget()
{
    if (m_borderTarget < 0)
        return nullptr;
    RowDef &def = m_defs[m_defLevel];
    return m_borderOnRow ? &def.rowSides[m_borderTarget] : &def.pending.sides[m_borderTarget];
}

// Returns true when the word belongs to table definitions, even if it had no effect, such as a
// border width with no border selected. Cell properties gather in def.pending until \cellx closes
// that cell.
bool TableBuilder::word(W w, const Token &token, bool nestedProperties, int depth)
{
    RowDef &def = m_defs[m_defLevel];
    switch (w) {
    case W::Trowd: {
        // Slot 1 belongs to the outer table, so a nested definition never goes below 2: depth 0
        // gives 2, depth 7 gives 4.
        const int level = nestedProperties ? std::clamp(depth, 2, kMaxTableDepth) : 1;
        m_defLevel = level;
        m_defs[level] = RowDef{};
        m_borderTarget = -1;
        return true;
    }
    case W::Cellx:
        // Cells past the limit are dropped, but pending is still reset below so that their
        // properties don't leak into the next cell.
        if (def.cells.size() < kMaxColumns) {
            // A row may be as wide as its cells together.
            def.pending.right = std::clamp(token.param, -kMaxTwips * kMaxColumns, kMaxTwips * kMaxColumns);
            def.cells.append(def.pending);
        }
        def.pending = CellDef{};
        m_borderTarget = -1;
        return true;
    case W::Trgaph: def.gap = std::clamp(token.param, 0, 1440); return true;
    case W::Trleft: def.left = std::clamp(token.param, -kMaxTwips, kMaxTwips); return true;
    case W::Clcbpat: def.pending.shading = token.param; return true;
    case W::Clbrdrt:
        m_borderTarget = Top;
        m_borderOnRow = false;
        return true;
    case W::Clbrdrl:
        m_borderTarget = Left;
        m_borderOnRow = false;
        return true;
    case W::Clbrdrb:
        m_borderTarget = Bottom;
        m_borderOnRow = false;
        return true;
    case W::Clbrdrr:
        m_borderTarget = Right;
        m_borderOnRow = false;
        return true;
    case W::Trbrdrt:
        m_borderTarget = Top;
        m_borderOnRow = true;
        return true;
    case W::Trbrdrl:
        m_borderTarget = Left;
        m_borderOnRow = true;
        return true;
    case W::Trbrdrb:
        m_borderTarget = Bottom;
        m_borderOnRow = true;
        return true;
    case W::Trbrdrr:
        m_borderTarget = Right;
        m_borderOnRow = true;
        return true;
    case W::Trbrdrh:
        m_borderTarget = RowInnerH;
        m_borderOnRow = true;
        return true;
    case W::Trbrdrv:
        m_borderTarget = RowInnerV;
        m_borderOnRow = true;
        return true;
    // Deselects the cell or row border, so that the style words of a paragraph border don't change
    // it.
    case W::ParaBorder: m_borderTarget = -1; return true;
    case W::BorderStyle:
        if (Border *b = borderTarget()) {
            b->on = true;
            // The default applies only while no width is set; a width given earlier is kept, and
            // one given later replaces it.
            if (b->width == 0)
                b->width = 15;
        }
        return true;
    case W::Brdrnone:
        if (Border *b = borderTarget())
            b->on = false;
        return true;
    case W::Brdrw:
        if (Border *b = borderTarget())
            b->width = std::clamp(token.param, 0, 255);
        return true;
    case W::Brdrcf:
        if (Border *b = borderTarget())
            b->color = token.param;
        return true;
    case W::Clmgf: def.pending.hMergeFirst = true; return true;
    case W::Clmrg: def.pending.hMerged = true; return true;
    case W::Clvmgf: def.pending.vMergeFirst = true; return true;
    case W::Clvmrg: def.pending.vMerged = true; return true;
    default: return false;
    }
}

void TableBuilder::prepareInsert(int depth)
{
    // Text nested deeper than the limit goes into the deepest table kept: depth 6 is treated as 4.
    const size_t want = size_t(std::clamp(depth, 0, kMaxTableDepth));
    // A level whose cell or row has ended closes the tables nested in it.
    for (size_t i = 0; i < std::min(want, m_tables.size()); ++i) {
        // This matters even when the depth stays the same. With two tables open and the outer cell
        // ended, text at depth 2 closes the inner table, moves to the next outer cell and opens a
        // new inner table there.
        if (m_tables[i].rowEnded || m_tables[i].advance) {
            while (m_tables.size() > i + 1)
                closeTable();
            break;
        }
    }
    while (m_tables.size() > want)
        closeTable();
    // The pending move comes before any new table is opened, so that a nested table lands in the
    // new cell and not in the finished one.
    if (!m_tables.empty()) {
        OpenTable &t = m_tables.back();
        if (t.rowEnded)
            startNextRow(t);
        else if (t.advance)
            advanceCell(t);
    }
    while (m_tables.size() < want)
        openTable();
}

void TableBuilder::openTable()
{
    // Called before the cursor or the document changes, here and in the other moving methods, so
    // the callback still sees the old position.
    m_moved();
    const int level = int(m_tables.size()) + 1;
    const RowDef &def = m_defs[level];
    // Word ends the paragraph before a table with \par; the table itself follows that
    // paragraph, so the empty block the \par opened is given back.
    QTextBlock block = m_cursor.block();
    QTextBlock previous = block.previous();
    // A length of 1 means the block holds nothing but its end mark. An empty list item is kept,
    // since its marker is visible.
    if (block.length() == 1 && previous.isValid() && block.textList() == nullptr) {
        QTextCursor before(previous);
        const bool sameFrame = before.currentFrame() == m_cursor.currentFrame();
        // Cells of one table share the same frame, so the frame test alone would let the deletion
        // reach back into the cell before.
        const bool sameCell =
            m_tables.empty()
            || m_tables.back().table->cellAt(previous.position()) == m_tables.back().table->cellAt(block.position());
        if (sameFrame && sameCell)
            m_cursor.deletePreviousChar();
    }
    QTextTableFormat format;
    format.setBorder(0);
    format.setCellSpacing(0);
    format.setCellPadding(def.gap >= 0 ? twipsToPixels(def.gap) : 2.0);
    format.setBorderCollapse(true);
    // With no definition yet the table starts with one column, and advanceCell() or applyRowDef()
    // widens it as needed.
    const int columns = std::clamp(int(def.cells.size()), 1, kMaxColumns);
    OpenTable t;
    // insertTable() also puts the cursor into the first cell, so text can follow at once.
    t.table = m_cursor.insertTable(1, columns, format);
    m_tables.push_back(t);
}

void TableBuilder::closeTable()
{
    m_moved();
    QTextTable *table = m_tables.back().table;
    trimRows(m_tables.back());
    m_tables.pop_back();
    // A nested table's row properties follow its cells; the next nested table brings its own.
    if (!m_tables.empty())
        m_defs[m_tables.size() + 1] = RowDef{};
    m_cursor = table->lastCursorPosition();
    // Steps from the last cell to the block that follows the table.
    m_cursor.movePosition(QTextCursor::NextBlock);
}

void TableBuilder::advanceCell(OpenTable &t)
{
    m_moved();
    t.advance = false;
    // The row has more cells than the table has columns, so the whole table gets one more. Without
    // a definition, a second cell turns one column into two.
    if (t.col + 1 >= t.table->columns()) {
        if (t.table->columns() >= kMaxColumns) {
            // No room for another column: the text joins the last cell as a new paragraph.
            m_cursor = t.table->cellAt(t.row, t.col).lastCursorPosition();
            m_cursor.insertBlock();
            return;
        }
        appendColumns(t.table, 1);
    }
    ++t.col;
    m_cursor = t.table->cellAt(t.row, t.col).lastCursorPosition();
}

void TableBuilder::startNextRow(OpenTable &t)
{
    m_moved();
    t.rowEnded = false;
    t.advance = false;
    // Adds as many rows as there already are, up to the batch limit: 1, 2, 4 and so on to 256,
    // then 512, 768. This keeps the number of costly grid rebuilds low in long tables.
    if (t.row + 1 >= t.table->rows())
        t.table->appendRows(std::clamp(t.table->rows(), 1, kMaxRowBatch));
    ++t.row;
    t.col = 0;
    m_cursor = t.table->cellAt(t.row, 0).lastCursorPosition();
}

void TableBuilder::endRow(int level)
{
    if (int(m_tables.size()) < level)
        return;
    // Tables nested in this row end with it; afterwards the last entry is the one for level.
    while (int(m_tables.size()) > level)
        closeTable();
    OpenTable &t = m_tables.back();
    if (t.rowEnded)
        return;
    // t.row still names the finished row here; it moves on only in startNextRow().
    applyRowDef(t, m_defs[level]);
    t.rowEnded = true;
    t.advance = false;
}

namespace {

// Merges a column's cells from row first to row last. Qt drops the block that starts an empty
// merged-away cell and with it, now and then, the format of the paragraph before it (the last
// one of the cell before in reading order); that paragraph keeps its own.
void mergeDown(QTextTable *table, int first, int last, int column)
{
    // A QTextCursor follows its place through document changes, so each format finds its paragraph
    // again after the merge.
    std::vector<std::pair<QTextCursor, QTextBlockFormat>> kept;
    for (int r = first + 1; r <= last; ++r) {
        const QTextBlock before = table->cellAt(r, column).firstCursorPosition().block().previous();
        if (before.isValid())
            kept.emplace_back(QTextCursor(before), before.blockFormat());
    }
    // The count includes both ends: rows 2 to 4 give 3.
    table->mergeCells(first, column, last - first + 1, 1);
    for (auto &[cursor, format] : kept)
        cursor.setBlockFormat(format);
}

} // namespace

void TableBuilder::applyRowDef(OpenTable &t, const RowDef &def)
{
    QTextTable *table = t.table;
    const int n = int(def.cells.size());
    if (n > table->columns())
        appendColumns(table, n - table->columns());
    for (int i = 0; i < n; ++i) {
        const CellDef &cellDef = def.cells.at(i);
        QTextTableCell cell = table->cellAt(t.row, i);
        // A position covered by a merged cell answers with that cell's own row and column; it is
        // skipped so that the merged cell is not formatted a second time.
        if (cell.row() != t.row || cell.column() != i)
            continue;
        QTextTableCellFormat format = cell.format().toTableCellFormat();
        if (const QColor shade = m_color(cellDef.shading); shade.isValid())
            format.setBackground(shade);
        for (int side = Top; side <= Right; ++side) {
            Border b = cellDef.sides[side];
            if (!b.on) {
                // A border set on the cell wins; otherwise the row supplies one. In a row of three
                // cells, the middle one takes RowInnerV on its left and right, while the first
                // takes Left and then RowInnerV.
                const bool outer =
                    (side == Left && i == 0) || (side == Right && i == n - 1) || side == Top || side == Bottom;
                const Border &row = outer ? def.rowSides[side] : def.rowSides[RowInnerV];
                if (row.on)
                    b = row;
            }
            if (!b.on)
                continue;
            // At least one pixel, so that a border switched on with width 0 still shows.
            const double width = std::max(1.0, twipsToPixels(b.width));
            const QColor c = m_color(b.color).isValid() ? m_color(b.color) : QColor(Qt::black);
            switch (side) {
            case Top:
                format.setTopBorder(width);
                format.setTopBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                format.setTopBorderBrush(c);
                break;
            case Left:
                format.setLeftBorder(width);
                format.setLeftBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                format.setLeftBorderBrush(c);
                break;
            case Bottom:
                format.setBottomBorder(width);
                format.setBottomBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                format.setBottomBorderBrush(c);
                break;
            default:
                format.setRightBorder(width);
                format.setRightBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                format.setRightBorderBrush(c);
                break;
            }
        }
        cell.setFormat(format);
    }
    // Padding belongs to the whole table, so only the first row sets it. openTable() may have run
    // before this definition was known.
    if (t.row == 0 && def.gap >= 0) {
        QTextTableFormat format = table->format();
        format.setCellPadding(twipsToPixels(def.gap));
        table->setFormat(format);
    }
    // The first row that defines cells fixes the widths for the table. Each width is the distance
    // between right edges: left 0 and edges 1000 and 3000 give 1000 and 2000 twips. An edge that
    // doesn't advance gives a variable width.
    if (!t.widthsSet && n > 0) {
        QList<QTextLength> widths;
        int left = def.left;
        for (const CellDef &cellDef : def.cells) {
            const int width = cellDef.right - left;
            widths.append(width > 0 ? QTextLength(QTextLength::FixedLength, twipsToPixels(width)) : QTextLength());
            left = cellDef.right;
        }
        QTextTableFormat format = table->format();
        format.setColumnWidthConstraints(widths);
        table->setFormat(format);
        t.widthsSet = true;
    }
    // Merged cells: horizontal runs within the row, vertical runs down a column.
    for (int i = 0; i < n;) {
        // A run needs a first cell; a merged flag without one stays a single cell. With first,
        // merged, merged, plain, j stops at 3 and cells 0 to 2 become one.
        int j = i + 1;
        if (def.cells.at(i).hMergeFirst)
            while (j < n && def.cells.at(j).hMerged)
                ++j;
        if (j - i > 1)
            table->mergeCells(t.row, i, 1, j - i);
        i = j;
    }
    // Columns added since the last row start with -1, meaning no vertical run; the others keep
    // their start row.
    t.vMergeStart.resize(table->columns(), -1);
    for (int i = 0; i < n && i < t.vMergeStart.size(); ++i) {
        const CellDef &cellDef = def.cells.at(i);
        if (cellDef.vMergeFirst)
            t.vMergeStart[i] = t.row;
        else if (cellDef.vMerged && t.vMergeStart[i] >= 0)
            mergeDown(table, t.vMergeStart[i], t.row, i);
        else
            t.vMergeStart[i] = -1;
    }
}

} // namespace rtf

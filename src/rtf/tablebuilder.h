#pragma once
// Tables of an RTF document: the row definitions (\trowd ... \cellx) for each level of
// nesting, and the QTextTables they become as cells and rows end. The builder owns the cursor
// movements between cells, rows and nested tables; the reader tells it where text goes.
#include "rtf/controlwords.h"
#include "rtf/tokenizer.h"

#include <QColor>
#include <QList>
#include <QTextCursor>

#include <functional>
#include <vector>

class QTextTable;

namespace rtf {

// Tables nested deeper than this are read as cells of the deepest kept one. Qt lays a nested
// table out again for every pass of the table around it, so the time grows by a factor at
// each level: a few kilobytes nested eight deep took most of a minute to show.
constexpr int kMaxTableDepth = 4;

struct Border {
    bool on = false;
    int width = 0;
    int color = -1;
};

enum Side { Top, Left, Bottom, Right, RowInnerH, RowInnerV };

struct CellDef {
    int right = 0;
    int shading = -1;
    Border sides[4];
    bool hMergeFirst = false, hMerged = false, vMergeFirst = false, vMerged = false;
};

struct RowDef {
    int gap = -1;
    int left = 0;
    QList<CellDef> cells;
    CellDef pending;
    Border rowSides[6];
};

struct OpenTable {
    QTextTable *table = nullptr;
    int row = 0;
    int col = 0;
    bool rowEnded = false;
    bool advance = false;
    bool widthsSet = false;
    QList<int> vMergeStart;
};

class TableBuilder {
public:
    // cursor is the reader's insertion point; color gives the colour table's entries; moved is
    // called whenever the cursor leaves its paragraph run for another cell, row or table.
    TableBuilder(QTextCursor &cursor, std::function<QColor(int)> color, std::function<void()> moved);

    // Opens, closes and moves between tables so that the cursor stands where text at table
    // nesting depth (0 outside tables) goes.
    void prepareInsert(int depth);
    // A row definition word; nestedProperties inside \*\nesttableprops at the given depth.
    bool word(W w, const Token &token, bool nestedProperties, int depth);
    // The cell at level (1 the outer table) has ended; the next text goes into the next cell.
    void cellEnded(int level);
    // The row at level ends with its definition applied; the next text starts a new row.
    void endRow(int level);
    // Gives back the rows added ahead of need in every table still open.
    void finish();
    bool isEmpty() const { return m_tables.empty(); }
    int openTables() const { return int(m_tables.size()); }

private:
    void openTable();
    void closeTable();
    void advanceCell(OpenTable &t);
    void startNextRow(OpenTable &t);
    void applyRowDef(OpenTable &t, const RowDef &def);
    Border *borderTarget();

    QTextCursor &m_cursor;
    std::function<QColor(int)> m_color;
    std::function<void()> m_moved;
    std::vector<OpenTable> m_tables;
    RowDef m_defs[kMaxTableDepth + 1];
    int m_defLevel = 1;
    int m_borderTarget = -1; // Side, or -1 for none
    bool m_borderOnRow = false;
};

} // namespace rtf

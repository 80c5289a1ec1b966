#pragma once
// The list grid of the windows: a flexible grid of read-only text cells.
//
// Rows and columns are counted including the fixed ones: with FixedRows = 1 (the default) row 0
// is the heading row and the data rows are 1 .. Rows-1; with FixedCols = 1 column 0 is a fixed
// column. Fixed rows and columns stay in place when the grid scrolls (at most one of each).
// Setting Rows or Cols truncates or extends the grid and keeps the fixed row's texts.
//
// The current cell is (Row, Col); the selection spans from it to (RowSel, ColSel) and, with
// SelectionMode by row, covers whole rows. Setting Row or Col collapses the selection to the
// current cell. RowColChange (preceded by LeaveCell and followed by EnterCell) runs whenever the
// current cell really changes, whether the user moved it or code set Row/Col; SelChange when the
// selection changes. The current cell carries a focus rectangle only while the grid has the
// keyboard focus. A double click raises DblClick on a cell, never on the blank area past the
// cells, except in a grid with no row past its fixed ones, where the whole area is the grid's.
//
// Cells are text only; the user cannot edit them. For speed, cells are created only when written
// and column layout never resizes to contents: 1 000 rows of 6 columns fill in a few ms.
#include "platform/controls.h"

#include <QPointer>
#include <QTableWidget>
#include <QVector>

namespace ui {

enum FlexAlign {
    flexAlignLeftTop = 0,
    flexAlignLeftCenter = 1,
    flexAlignLeftBottom = 2,
    flexAlignCenterTop = 3,
    flexAlignCenterCenter = 4,
    flexAlignCenterBottom = 5,
    flexAlignRightTop = 6,
    flexAlignRightCenter = 7,
    flexAlignRightBottom = 8,
    flexAlignGeneral = 9 // text left, numbers right, vertically centred
};
enum FlexSelection { flexSelectionFree = 0, flexSelectionByRow = 1, flexSelectionByColumn = 2 };
enum FlexHighlight { flexHighlightNever = 0, flexHighlightAlways = 1, flexHighlightWithFocus = 2 };
enum FlexFocusRect { flexFocusNone = 0, flexFocusLight = 1, flexFocusHeavy = 2 };

// Legacy grid error numbers.
enum : long { flexErrInvalidRow = 30009, flexErrInvalidCol = 30010, flexErrRemoveLastRow = 30015 };

class FlexGrid : public QTableWidget, public ControlProps {
    Q_OBJECT
  public:
    // Starts with 2 rows, 2 columns, 1 fixed row, no fixed column, rows of 240 twips.
    explicit FlexGrid(QWidget* parent = nullptr, const QString& name = QString());
    ~FlexGrid() override;

    int Rows() const { return rows_; }
    void setRows(int n);
    int Cols() const { return cols_; }
    void setCols(int n);
    int FixedRows() const { return fixedRows_; }
    void setFixedRows(int n); // 0 or 1
    int FixedCols() const { return fixedCols_; }
    void setFixedCols(int n); // 0 or 1

    // Cell text; 381 outside the grid.
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // Cell by row-major index (row * Cols + col).
    QString TextArray(int index) const;
    void setTextArray(int index, const QString& text);
    // Text of the current cell.
    QString Text() const { return TextMatrix(row_, col_); }
    void setText(const QString& text) { setTextMatrix(row_, col_, text); }

    int Row() const { return row_; }
    void setRow(int row); // 30009 outside 0 .. Rows-1
    int Col() const { return col_; }
    void setCol(int col); // 30010 outside 0 .. Cols-1
    int RowSel() const { return rowSel_; }
    void setRowSel(int row);
    int ColSel() const { return colSel_; }
    void setColSel(int col);
    // First data row shown at the top of the scrolled area.
    int TopRow() const;
    void setTopRow(int row);

    // Column width in twips; 0 hides the column, -1 restores the default width.
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    // Row height in twips (row 0 with a fixed row is the heading); 0 hides the row.
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);
    // flexAlign* of a column's data cells, and of its fixed cells (which follow the column
    // alignment until set).
    int ColAlignment(int col) const;
    void setColAlignment(int col, int align);
    int FixedAlignment(int col) const;
    void setFixedAlignment(int col, int align);

    // Formatting of the current cell (an invalid colour is the grid's default).
    QColor CellBackColor() const;
    void setCellBackColor(const QColor& c);
    QColor CellForeColor() const;
    void setCellForeColor(const QColor& c);
    bool CellFontBold() const;
    void setCellFontBold(bool on);

    // Empties every cell (fixed ones included) and its formatting; rows and columns stay.
    void Clear();
    // Adds a row at the end, or at index (a non-fixed row), the tab-separated parts filling
    // columns 0, 1, ...
    void AddItem(const QString& item, int index = -1);
    // Removes a non-fixed row; 30015 for the last non-fixed row.
    void RemoveItem(int index);

    int SelectionMode() const { return selMode_; }
    void setSelectionMode(int mode);
    int HighLight() const { return highlight_; }
    void setHighLight(int mode);
    int FocusRect() const { return focusRect_; }
    void setFocusRect(int mode);
    // Row and column under the mouse at the last mouse event (-1 outside the cells).
    int MouseRow() const { return mouseRow_; }
    int MouseCol() const { return mouseCol_; }
    QString ToolTipText() const { return toolTip(); }
    void setToolTipText(const QString& t) { setToolTip(t); }
    // Redraw false suspends painting while code fills the grid.
    bool Redraw() const { return redraw_; }
    void setRedraw(bool on);
    void Refresh();

    // Painting helpers for the cell delegate.
    bool isCurrentCell(const QModelIndex& index) const;
    Qt::Alignment alignmentFor(const QModelIndex& index) const;

  signals:
    void RowColChange();
    void SelChange();
    void EnterCell();
    void LeaveCell();
    void Click();
    void DblClick();
    void KeyPress(int& keyAscii);
    void KeyDown(int& keyCode, int shift);
    void KeyUp(int& keyCode, int shift);
    void MouseMove(int button, int shift, int xTwips, int yTwips);

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void checkCell(int row, int col) const;
    QTableWidgetItem* cellItem(int row, int col, bool create);
    const QTableWidgetItem* cellItem(int row, int col) const;
    void resizeTable(int rows, int cols);
    void ensureHeaderItems();
    void applyAlignment(int col);
    void applyColWidth(int col);
    // Moves the current cell (collapsing the selection) and runs the cell events when it changed.
    void moveCurrent(int row, int col);
    void setSelectionEnd(int row, int col);
    void clampCurrent();
    void syncCurrent();
    void applySelection();
    void onQtCurrentChanged(const QModelIndex& current);
    QPoint cellAt(const QPoint& viewportPos) const; // (row, col) in grid terms, -1 outside
    void trackMouse(QMouseEvent* e, const QPoint& gridPos, int row, int col);
    QList<QStringList> snapshot() const;
    void restore(const QList<QStringList>& texts);

    int rows_ = 0, cols_ = 0;
    int fixedRows_ = 1, fixedCols_ = 0;
    int row_ = 0, col_ = 0, rowSel_ = 0, colSel_ = 0;
    int selMode_ = flexSelectionFree;
    int highlight_ = flexHighlightAlways;
    int focusRect_ = flexFocusLight;
    int mouseRow_ = -1, mouseCol_ = -1;
    bool redraw_ = true;
    int syncing_ = 0;
    int pendingTopRow_ = -1;
    bool pressedInCells_ = false;
    QString corner_;
    QVector<int> colTwips_; // -1 = default width
    QVector<int> colAlign_;
    QVector<int> fixedAlign_; // -1 = follow the column alignment
    int headingTwips_ = 240;
};

// Suspends a grid's painting while code fills it and puts the previous state back when it goes
// out of scope, however the fill ends (an error included), so that a failed fill never leaves
// the grid frozen.
class RedrawGuard {
  public:
    explicit RedrawGuard(FlexGrid* grid) : grid_(grid), previous_(grid && grid->Redraw()) {
        if (grid) grid->setRedraw(false);
    }
    ~RedrawGuard() {
        if (grid_) grid_->setRedraw(previous_);
    }
    RedrawGuard(const RedrawGuard&) = delete;
    RedrawGuard& operator=(const RedrawGuard&) = delete;

  private:
    QPointer<FlexGrid> grid_;
    bool previous_;
};

} // namespace ui

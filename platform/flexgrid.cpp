/*
 * Builds a spreadsheet-like grid on QTableWidget, with the fixed row and column held in Qt's
 * headers and the other cells in the table, so grid coordinates are Qt's plus fixedRows_ and
 * fixedCols_. The current cell and the selection end live in row_, col_, rowSel_ and colSel_;
 * syncCurrent and applySelection push them into Qt's selection model. The user's own moves come
 * back through onQtCurrentChanged into moveCurrent, which raises the cell events. While syncing_
 * is above zero, changes to Qt's current cell are taken as the grid's own and ignored.
 * CellDelegate reads the grid's state at paint time, so format changes need a repaint rather than
 * a pass over the cells.
 */
#include "platform/flexgrid.h"

#include "platform/controlsupport.h"
#include "platform/twips.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>

namespace ui {

namespace {

constexpr int kDefaultRowTwips = 240;
constexpr int kDefaultColTwips = 960;

// The three helpers are noreturn, so callers can write a bare check and go on as if the value were
// valid; throwError must therefore leave by exception.
[[noreturn]] void badRow() {
    throwError(flexErrInvalidRow, "Invalid Row value");
}
[[noreturn]] void badCol() {
    throwError(flexErrInvalidCol, "Invalid Col value");
}
[[noreturn]] void badSubscript() {
    throwError(381, "Subscript out of range");
}

// A number as the general alignment sees it: sign, digits and separators only.
bool looksNumeric(const QString& text) {
    const QString s = text.trimmed();
    bool digit = false;
    // A sign counts only as the first character and separators are not counted: "-1,250.00" and
    // "1.2.3" pass, "1-2" fails at its second character.
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c.isDigit())
            digit = true;
        else if ((c == QLatin1Char('-') || c == QLatin1Char('+')) && i == 0)
            continue;
        else if (c != QLatin1Char(',') && c != QLatin1Char('.'))
            return false;
    }
    // Text without a digit, such as "", "-" or "...", is not a number and stays on the left.
    return digit;
}

// The text matters only in the default branch; callers with one of the nine explicit alignments
// may pass an empty string.
Qt::Alignment toQt(int align, const QString& text) {
    switch (align) {
    case flexAlignLeftTop:
        return Qt::AlignLeft | Qt::AlignTop;
    case flexAlignLeftCenter:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case flexAlignLeftBottom:
        return Qt::AlignLeft | Qt::AlignBottom;
    case flexAlignCenterTop:
        return Qt::AlignHCenter | Qt::AlignTop;
    case flexAlignCenterCenter:
        return Qt::AlignCenter;
    case flexAlignCenterBottom:
        return Qt::AlignHCenter | Qt::AlignBottom;
    case flexAlignRightTop:
        return Qt::AlignRight | Qt::AlignTop;
    case flexAlignRightCenter:
        return Qt::AlignRight | Qt::AlignVCenter;
    case flexAlignRightBottom:
        return Qt::AlignRight | Qt::AlignBottom;
    default:
        return (looksNumeric(text) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
}

// Paints the cells the legacy way: column alignments, the selection highlighted as HighLight
// says, and the current cell in normal colours with a focus rectangle while the grid has focus.
class CellDelegate : public QStyledItemDelegate {
  public:
    // The grid is also the QObject parent, so it deletes the delegate and grid_ stays valid for as
    // long as the delegate can paint.
    explicit CellDelegate(FlexGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  protected:
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(o, index);
        // An alignment stored on the item itself would win. The grid stores none on table cells,
        // so the column's alignment is looked up at each paint and cells without an item get it
        // too.
        if (!index.data(Qt::TextAlignmentRole).isValid()) o->displayAlignment = grid_->alignmentFor(index);
        // Keeps the style from drawing its own focus mark; paint() draws the rectangle instead.
        o->state &= ~QStyle::State_HasFocus;
        const bool focused = grid_->hasFocus();
        const int hl = grid_->HighLight();
        // Only the painted state is dropped. The selection stays in the model, so it shows again
        // when the mode or the focus changes.
        if (hl == flexHighlightNever || (hl == flexHighlightWithFocus && !focused))
            o->state &= ~QStyle::State_Selected;
        if (focused && grid_->FocusRect() != flexFocusNone && grid_->isCurrentCell(index))
            o->state &= ~QStyle::State_Selected;
    }

  public:
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The cell goes first, or its background would cover the rectangle.
        QStyledItemDelegate::paint(p, option, index);
        if (!grid_->hasFocus() || grid_->FocusRect() == flexFocusNone || !grid_->isCurrentCell(index)) return;
        p->save();
        QPen pen(option.palette.color(QPalette::Text));
        if (grid_->FocusRect() == flexFocusLight) {
            pen.setStyle(Qt::DotLine);
            p->setPen(pen);
            // A stroked rectangle grows by the pen width, so it is drawn smaller: a 100 x 20 cell
            // gives 99 x 19 plus a 1 pixel pen, exactly the cell.
            p->drawRect(option.rect.adjusted(0, 0, -1, -1));
        } else {
            pen.setWidth(2);
            p->setPen(pen);
            // With the 2 pixel pen a 100 x 20 cell gives 98 x 18 plus 2, so the frame again stays
            // inside the cell and leaves no traces in its neighbours.
            p->drawRect(option.rect.adjusted(1, 1, -1, -1));
        }
        p->restore();
    }

  private:
    FlexGrid* grid_;
};

} // namespace

FlexGrid::FlexGrid(QWidget* parent, const QString& name) : QTableWidget(parent) {
    setObjectName(name);
    setItemDelegate(new CellDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The selection is ours (Row/Col to RowSel/ColSel); Qt only shows it.
    QTableWidget::setSelectionMode(QAbstractItemView::NoSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setCornerButtonEnabled(false);
    setSortingEnabled(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    for (QHeaderView* h : {horizontalHeader(), verticalHeader()}) {
        h->setSectionsClickable(false);
        h->setHighlightSections(false);
        // Without this the style's minimum section size would widen very narrow columns and low
        // rows.
        h->setMinimumSectionSize(0);
        h->setSectionResizeMode(QHeaderView::Fixed);
        h->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Header viewports are widgets of their own and get their own mouse events; eventFilter()
        // feeds these into the grid's tracking and Click.
        h->viewport()->installEventFilter(this);
        // Tracking delivers moves with no button pressed, which MouseRow and MouseCol need.
        h->viewport()->setMouseTracking(true);
    }
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setDefaultSectionSize(twipsToPx(kDefaultColTwips));
    horizontalHeader()->setFixedHeight(twipsToPx(kDefaultRowTwips));
    verticalHeader()->setDefaultSectionSize(twipsToPx(kDefaultRowTwips));
    verticalHeader()->setFixedWidth(twipsToPx(kDefaultColTwips));
    verticalHeader()->hide();
    viewport()->setMouseTracking(true);
    // The one way in for moves made by Qt itself, by arrow keys or a plain click.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) { onQtCurrentChanged(current); });

    rows_ = 2;
    cols_ = 2;
    // The three per-column vectors must have cols_ entries before resizeTable(), which indexes
    // them through applyColWidth() and applyAlignment().
    colTwips_ = QVector<int>(cols_, -1);
    colAlign_ = QVector<int>(cols_, flexAlignGeneral);
    fixedAlign_ = QVector<int>(cols_, -1);
    resizeTable(rows_, cols_);
    // Starts on the first data cell, row 1 and column 0 with the defaults. The fields are set
    // directly, so construction raises no cell events.
    row_ = rowSel_ = fixedRows_;
    col_ = colSel_ = fixedCols_;
    syncCurrent();
    applySelection();
}

FlexGrid::~FlexGrid() = default;

// ---------------------------------------------------------------- structure

void FlexGrid::resizeTable(int rows, int cols) {
    ++syncing_;
    // The old counts tell which columns and rows are new; existing header items and widths are
    // left alone.
    const int oldRows = rowCount();
    const int oldCols = columnCount();
    // The table holds only the non-fixed part: 5 rows with 1 fixed make 4 table rows.
    setRowCount(std::max(0, rows - fixedRows_));
    setColumnCount(std::max(0, cols - fixedCols_));
    // Header items hold the fixed texts; without them Qt would number the headers.
    if (fixedRows_)
        for (int c = std::min(oldCols, columnCount()); c < columnCount(); ++c)
            if (!horizontalHeaderItem(c)) setHorizontalHeaderItem(c, new QTableWidgetItem);
    if (fixedCols_)
        for (int r = std::min(oldRows, rowCount()); r < rowCount(); ++r)
            if (!verticalHeaderItem(r)) setVerticalHeaderItem(r, new QTableWidgetItem);
    --syncing_;
    // Starts at the first new grid column: with 1 fixed column, growing from 3 table columns to
    // cols = 6 starts at 4, which is table column 3. The fixed column itself is not reached here.
    if (fixedRows_ || fixedCols_)
        for (int c = std::min(oldCols + fixedCols_, cols); c < cols; ++c)
            applyAlignment(c);
    for (int c = std::min(oldCols + fixedCols_, cols); c < cols; ++c)
        applyColWidth(c);
}

void FlexGrid::setRows(int n) {
    // n may equal fixedRows_, which leaves a grid with no data rows.
    if (n < fixedRows_ || n < 0) badRow();
    if (n == rows_) return;
    const int old = rows_;
    rows_ = n;
    resizeTable(rows_, cols_);
    // With only the heading left, the current cell sits in row 0. Growing from 1 row to 3 then
    // moves it to row 1 and raises the cell events.
    if (old <= fixedRows_ && n > fixedRows_ && row_ < fixedRows_)
        moveCurrent(fixedRows_, std::max(col_, fixedCols_)); // the first data row becomes current
    else
        clampCurrent();
}

void FlexGrid::setCols(int n) {
    if (n < fixedCols_ || n < 0) badCol();
    if (n == cols_) return;
    const int old = cols_;
    cols_ = n;
    // Must precede resizeTable(), which reads the entries of the new columns.
    colTwips_.resize(n);
    colAlign_.resize(n);
    fixedAlign_.resize(n);
    // resize() fills with 0, which would mean a hidden column aligned left and top, so the
    // defaults are written out.
    for (int c = old; c < n; ++c) {
        colTwips_[c] = -1;
        colAlign_[c] = flexAlignGeneral;
        fixedAlign_[c] = -1;
    }
    resizeTable(rows_, cols_);
    if (old <= fixedCols_ && n > fixedCols_ && col_ < fixedCols_ && row_ >= fixedRows_)
        moveCurrent(row_, fixedCols_);
    else
        clampCurrent();
}

// Reads texts in grid coordinates, whether they lie in headers, table or corner, so they can be
// put back after the boundary between fixed and data cells has moved. Only text is carried, not
// colours or fonts.
QList<QStringList> FlexGrid::snapshot() const {
    QList<QStringList> texts;
    for (int r = 0; r < rows_; ++r) {
        QStringList row;
        for (int c = 0; c < cols_; ++c)
            row << TextMatrix(r, c);
        texts << row;
    }
    return texts;
}

// Cells outside the present size are dropped, and empty texts are skipped because a rebuilt grid
// already reads as empty there.
void FlexGrid::restore(const QList<QStringList>& texts) {
    for (int r = 0; r < texts.size() && r < rows_; ++r)
        for (int c = 0; c < texts[r].size() && c < cols_; ++c)
            if (!texts[r][c].isEmpty()) setTextMatrix(r, c, texts[r][c]);
}

void FlexGrid::setFixedRows(int n) {
    if (n < 0 || n > 1 || n > rows_) invalidValue();
    if (n == fixedRows_) return;
    // Taken before fixedRows_ changes, because TextMatrix() uses it to find where a text is kept.
    const QList<QStringList> texts = snapshot();
    ++syncing_;
    // Emptying the table discards items whose place would now be wrong: going from 1 fixed row to
    // 0, grid row 0 moves from the header into table row 0 and every later row shifts by one.
    setRowCount(0);
    setColumnCount(0);
    fixedRows_ = n;
    --syncing_;
    horizontalHeader()->setVisible(n == 1);
    resizeTable(rows_, cols_);
    restore(texts);
    for (int c = 0; c < cols_; ++c)
        applyColWidth(c);
    // The current cell must not stay on a row that has just become fixed while a data row exists.
    if (row_ < fixedRows_ && rows_ > fixedRows_)
        moveCurrent(fixedRows_, col_);
    else
        clampCurrent();
}

void FlexGrid::setFixedCols(int n) {
    if (n < 0 || n > 1 || n > cols_) invalidValue();
    if (n == fixedCols_) return;
    const QList<QStringList> texts = snapshot();
    ++syncing_;
    setRowCount(0);
    setColumnCount(0);
    fixedCols_ = n;
    --syncing_;
    verticalHeader()->setVisible(n == 1);
    resizeTable(rows_, cols_);
    restore(texts);
    // Starts at 0 because resizeTable() handles columns from fixedCols_ on and so leaves out the
    // fixed one.
    for (int c = 0; c < cols_; ++c) {
        applyColWidth(c);
        applyAlignment(c);
    }
    if (col_ < fixedCols_ && cols_ > fixedCols_)
        moveCurrent(row_, fixedCols_);
    else
        clampCurrent();
}

// ---------------------------------------------------------------- cells

void FlexGrid::checkCell(int row, int col) const {
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) badSubscript();
}

const QTableWidgetItem* FlexGrid::cellItem(int row, int col) const {
    // Qt has no item for the corner where both headers meet; its text is kept in corner_, and
    // formatting calls on it have no effect.
    if (row < fixedRows_ && col < fixedCols_) return nullptr;
    if (row < fixedRows_) return horizontalHeaderItem(col - fixedCols_);
    if (col < fixedCols_) return verticalHeaderItem(row - fixedRows_);
    // With one fixed row and column, grid cell (3, 2) is table item (2, 1). Null means the cell
    // was never written.
    return item(row - fixedRows_, col - fixedCols_);
}

// Creates items for table cells only. For a fixed cell it returns the header item that exists or
// null, whatever create says, so callers must test the result.
QTableWidgetItem* FlexGrid::cellItem(int row, int col, bool create) {
    auto* it = const_cast<QTableWidgetItem*>(std::as_const(*this).cellItem(row, col));
    if (it || !create || row < fixedRows_ || col < fixedCols_) return it;
    it = new QTableWidgetItem;
    ++syncing_;
    setItem(row - fixedRows_, col - fixedCols_, it);
    --syncing_;
    return it;
}

QString FlexGrid::TextMatrix(int row, int col) const {
    checkCell(row, col);
    if (row < fixedRows_ && col < fixedCols_) return corner_;
    const QTableWidgetItem* it = cellItem(row, col);
    return it ? it->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text) {
    checkCell(row, col);
    if (row < fixedRows_ && col < fixedCols_) {
        corner_ = text;
        return;
    }
    // An existing item takes even an empty text, which is how a written cell is blanked.
    if (QTableWidgetItem* it = cellItem(row, col, false)) {
        it->setText(text);
        return;
    }
    // A missing item already reads as empty, so none is created and the table stays sparse.
    if (text.isEmpty()) return;
    ++syncing_;
    setItem(row - fixedRows_, col - fixedCols_, new QTableWidgetItem(text));
    --syncing_;
}

QString FlexGrid::TextArray(int index) const {
    // Zero columns would divide by zero below, and a negative index could give a negative
    // remainder. An index that is too large is caught by checkCell(). With 3 columns, index 7 is
    // row 2, column 1.
    if (cols_ == 0 || index < 0) badSubscript();
    return TextMatrix(index / cols_, index % cols_);
}

void FlexGrid::setTextArray(int index, const QString& text) {
    if (cols_ == 0 || index < 0) badSubscript();
    setTextMatrix(index / cols_, index % cols_, text);
}

void FlexGrid::Clear() {
    ++syncing_;
    // Deletes the table items but not the header ones. Those are blanked in place, since Qt would
    // show numbers in headers without items; their alignment stays, as it belongs to the column.
    clearContents();
    for (int c = 0; c < columnCount(); ++c)
        if (QTableWidgetItem* h = horizontalHeaderItem(c)) {
            h->setText(QString());
            h->setBackground(QBrush());
            h->setForeground(QBrush());
        }
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem* h = verticalHeaderItem(r)) {
            h->setText(QString());
            h->setBackground(QBrush());
            h->setForeground(QBrush());
        }
    corner_.clear();
    --syncing_;
    syncCurrent();
    applySelection();
}

void FlexGrid::AddItem(const QString& text, int index) {
    // Any negative index appends, and index == rows_ does the same. A fixed position is refused
    // below.
    const int at = index < 0 ? rows_ : index;
    if (at < fixedRows_ || at > rows_) badRow();
    ++syncing_;
    insertRow(at - fixedRows_);
    // Raised before the texts are written, because checkCell() refuses row rows_.
    ++rows_;
    if (fixedCols_ && !verticalHeaderItem(at - fixedRows_))
        setVerticalHeaderItem(at - fixedRows_, new QTableWidgetItem);
    --syncing_;
    const QStringList parts = text.split(QLatin1Char('\t'));
    // Parts count from grid column 0, so a fixed column takes the first one. Surplus parts are
    // dropped: "a", "b", "c" in 2 columns loses "c".
    for (int c = 0; c < parts.size() && c < cols_; ++c)
        setTextMatrix(at, c, parts[c]);
    // The first data row of a grid that had none becomes current, with events. Otherwise Row keeps
    // its number: when a row goes in at 2 while row 3 is current, Qt's current index moves on to 4
    // and syncCurrent() brings it back to 3.
    if (rows_ == fixedRows_ + 1 && row_ < fixedRows_) {
        moveCurrent(fixedRows_, std::max(col_, fixedCols_));
    } else {
        syncCurrent();
        applySelection();
    }
}

void FlexGrid::RemoveItem(int index) {
    if (index < fixedRows_ || index >= rows_) badRow();
    // At least one data row must remain here; setRows() is the way to go down to the fixed rows
    // alone.
    if (rows_ - fixedRows_ <= 1) throwError(flexErrRemoveLastRow, "Cannot remove last non-fixed row");
    ++syncing_;
    removeRow(index - fixedRows_);
    --rows_;
    --syncing_;
    // Row keeps its number while that is still in range. With 4 rows and row 3 current, a removal
    // leaves rows 0 to 2, so the current cell moves to 2 and the cell events run.
    clampCurrent();
}

// ---------------------------------------------------------------- current cell and selection

void FlexGrid::syncCurrent() {
    // Code that sets the current cell does not scroll the grid (TopRow does); the user's moves do.
    const bool autoScroll = hasAutoScroll();
    setAutoScroll(false);
    ++syncing_;
    // A current cell in a fixed row or column has no table index, so Qt is given none. NoUpdate
    // leaves the selection to applySelection().
    if (row_ >= fixedRows_ && col_ >= fixedCols_ && row_ < rows_ && col_ < cols_)
        selectionModel()->setCurrentIndex(model()->index(row_ - fixedRows_, col_ - fixedCols_),
                                          QItemSelectionModel::NoUpdate);
    else
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    --syncing_;
    setAutoScroll(autoScroll);
}

void FlexGrid::applySelection() {
    // The selection end may lie above or left of the current cell, so the corners are ordered
    // first.
    int r1 = std::min(row_, rowSel_), r2 = std::max(row_, rowSel_);
    int c1 = std::min(col_, colSel_), c2 = std::max(col_, colSel_);
    // The mode widens only what is shown; rowSel_ and colSel_ keep their values. By row with 4
    // columns, Row 5 and RowSel 3 select rows 3 to 5 over columns 0 to 3.
    if (selMode_ == flexSelectionByRow) {
        c1 = fixedCols_;
        c2 = cols_ - 1;
    } else if (selMode_ == flexSelectionByColumn) {
        r1 = fixedRows_;
        r2 = rows_ - 1;
    }
    // Fixed cells are cut off, as they are not in the table.
    r1 = std::max(r1, fixedRows_);
    c1 = std::max(c1, fixedCols_);
    r2 = std::min(r2, rows_ - 1);
    c2 = std::min(c2, cols_ - 1);
    ++syncing_;
    // Nothing is left when the range lies wholly in fixed cells: Row and RowSel 0 with 1 fixed row
    // give r1 = 1 and r2 = 0.
    if (r1 > r2 || c1 > c2) {
        selectionModel()->clearSelection();
    } else {
        const QItemSelection sel(model()->index(r1 - fixedRows_, c1 - fixedCols_),
                                 model()->index(r2 - fixedRows_, c2 - fixedCols_));
        // Selecting through the model works although the view is in NoSelection mode, which limits
        // only the user's actions.
        selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
    }
    --syncing_;
}

// Expects a position its callers have checked or clamped. LeaveCell runs while Row and Col still
// give the old cell; the fields and Qt are updated before EnterCell, RowColChange and SelChange,
// so those handlers see the new one. If the cell is the same but a wider selection collapses, only
// SelChange runs.
void FlexGrid::moveCurrent(int row, int col) {
    const bool changed = row != row_ || col != col_;
    const bool selChanged = changed || rowSel_ != row || colSel_ != col;
    if (changed) emit LeaveCell();
    row_ = rowSel_ = row;
    col_ = colSel_ = col;
    syncCurrent();
    applySelection();
    if (changed) {
        emit EnterCell();
        emit RowColChange();
    }
    if (selChanged) emit SelChange();
}

void FlexGrid::setSelectionEnd(int row, int col) {
    // The inner max keeps the upper bound from falling below 0 in an empty grid, where std::clamp
    // would be undefined.
    row = std::clamp(row, 0, std::max(0, rows_ - 1));
    col = std::clamp(col, 0, std::max(0, cols_ - 1));
    // Repeated calls for the same end, as while dragging within one cell, raise no further
    // SelChange.
    if (row == rowSel_ && col == colSel_) return;
    rowSel_ = row;
    colSel_ = col;
    applySelection();
    emit SelChange();
}

// Run after the grid changed size. If the current cell is still inside, no event is raised even
// when the selection end was pulled in, but Qt is synchronised again because its own current index
// may have shifted or gone.
void FlexGrid::clampCurrent() {
    const int r = std::clamp(row_, 0, std::max(0, rows_ - 1));
    const int c = std::clamp(col_, 0, std::max(0, cols_ - 1));
    rowSel_ = std::clamp(rowSel_, 0, std::max(0, rows_ - 1));
    colSel_ = std::clamp(colSel_, 0, std::max(0, cols_ - 1));
    if (r != row_ || c != col_) {
        moveCurrent(r, c);
    } else {
        syncCurrent();
        applySelection();
    }
}

void FlexGrid::onQtCurrentChanged(const QModelIndex& current) {
    // Without the syncing_ test, the current cell Qt picks while rows are inserted or removed
    // would overwrite Row and Col.
    if (syncing_ || !current.isValid()) return;
    moveCurrent(current.row() + fixedRows_, current.column() + fixedCols_);
}

void FlexGrid::setRow(int row) {
    // Fixed rows are allowed, so code can make a heading cell current to set its text or colours.
    if (row < 0 || row >= rows_) badRow();
    moveCurrent(row, col_);
}

void FlexGrid::setCol(int col) {
    if (col < 0 || col >= cols_) badCol();
    moveCurrent(row_, col);
}

void FlexGrid::setRowSel(int row) {
    // Set RowSel and ColSel after Row and Col, since setting those collapses the selection.
    if (row < 0 || row >= rows_) badRow();
    setSelectionEnd(row, colSel_);
}

void FlexGrid::setColSel(int col) {
    if (col < 0 || col >= cols_) badCol();
    setSelectionEnd(rowSel_, col);
}

int FlexGrid::TopRow() const {
    // Until the grid is shown, the requested row is reported rather than the scroll position.
    if (pendingTopRow_ >= 0) return pendingTopRow_;
    if (rowCount() == 0) return fixedRows_;
    // rowAt() gives -1 if no row lies at the top edge; that counts as the first data row.
    const int r = rowAt(0);
    return (r < 0 ? 0 : r) + fixedRows_;
}

void FlexGrid::setTopRow(int row) {
    if (row < fixedRows_ || row >= rows_) badRow();
    // Before the grid is shown its scroll range is unknown: apply again when shown.
    pendingTopRow_ = isVisible() ? -1 : row;
    // Brings the scroll range up to date first; setValue() would cut the value to the old range
    // after rows were added.
    updateGeometries();
    // Scrolling is per item, so the bar's value counts rows, not pixels.
    verticalScrollBar()->setValue(verticalHeader()->visualIndex(row - fixedRows_));
}

void FlexGrid::showEvent(QShowEvent* e) {
    QTableWidget::showEvent(e);
    if (pendingTopRow_ >= 0) {
        const int row = pendingTopRow_;
        // Rows may have been removed since the request; then it is dropped, as setTopRow() would
        // raise an error.
        if (row < rows_) setTopRow(row);
        pendingTopRow_ = -1;
    }
}

// ---------------------------------------------------------------- layout and formatting

int FlexGrid::ColWidth(int col) const {
    if (col < 0 || col >= cols_) badSubscript();
    const int tw = colTwips_[col];
    return tw < 0 ? kDefaultColTwips : tw;
}

void FlexGrid::setColWidth(int col, int twips) {
    if (col < 0 || col >= cols_) badSubscript();
    if (twips < -1) invalidValue();
    // Twips are stored as given, so ColWidth() returns them unchanged, while the height of a data
    // row is converted back from whole pixels.
    colTwips_[col] = twips;
    applyColWidth(col);
}

void FlexGrid::applyColWidth(int col) {
    const int tw = colTwips_[col];
    const int px = twipsToPx(tw < 0 ? kDefaultColTwips : tw);
    // The width of the fixed column is that of the vertical header itself.
    if (col < fixedCols_) {
        verticalHeader()->setFixedWidth(px);
        return;
    }
    const int tc = col - fixedCols_;
    if (tc >= columnCount()) return;
    // Width 0 hides the column, and any other width shows it again.
    setColumnHidden(tc, px == 0);
    if (px > 0) setColumnWidth(tc, px);
}

int FlexGrid::RowHeight(int row) const {
    if (row < 0 || row >= rows_) badSubscript();
    if (row < fixedRows_) return headingTwips_;
    const int tr = row - fixedRows_;
    return isRowHidden(tr) ? 0 : pxToTwips(rowHeight(tr));
}

void FlexGrid::setRowHeight(int row, int twips) {
    if (row < 0 || row >= rows_) badSubscript();
    if (twips < -1) invalidValue();
    const int px = twipsToPx(twips < 0 ? kDefaultRowTwips : twips);
    if (row < fixedRows_) {
        // The heading's height is kept in twips because it belongs to the header widget, not to a
        // table row.
        headingTwips_ = twips < 0 ? kDefaultRowTwips : twips;
        horizontalHeader()->setFixedHeight(px);
        return;
    }
    const int tr = row - fixedRows_;
    setRowHidden(tr, px == 0);
    if (px > 0) QTableWidget::setRowHeight(tr, px);
}

int FlexGrid::ColAlignment(int col) const {
    if (col < 0 || col >= cols_) badSubscript();
    return colAlign_[col];
}

void FlexGrid::setColAlignment(int col, int align) {
    if (col < 0 || col >= cols_) badSubscript();
    if (align < flexAlignLeftTop || align > flexAlignGeneral) invalidValue();
    colAlign_[col] = align;
    applyAlignment(col);
    // No item changes, so nothing else would tell the view to repaint its data cells.
    viewport()->update();
}

int FlexGrid::FixedAlignment(int col) const {
    if (col < 0 || col >= cols_) badSubscript();
    return fixedAlign_[col] < 0 ? colAlign_[col] : fixedAlign_[col];
}

void FlexGrid::setFixedAlignment(int col, int align) {
    if (col < 0 || col >= cols_) badSubscript();
    if (align < flexAlignLeftTop || align > flexAlignGeneral) invalidValue();
    fixedAlign_[col] = align;
    applyAlignment(col);
}

// Fixed cells take their column's alignment (a general one shows them on the left).
void FlexGrid::applyAlignment(int col) {
    int a = fixedAlign_[col] < 0 ? colAlign_[col] : fixedAlign_[col];
    // General never reaches toQt() here, so an empty text can be passed and numbers in headings
    // stay left too.
    if (a == flexAlignGeneral) a = flexAlignLeftCenter;
    const Qt::Alignment qa = toQt(a, QString());
    ++syncing_;
    // A fixed column has one header item per row to align; any other column has just its heading.
    if (col < fixedCols_) {
        for (int r = 0; r < rowCount(); ++r)
            if (QTableWidgetItem* h = verticalHeaderItem(r)) h->setTextAlignment(qa);
    } else if (fixedRows_) {
        if (QTableWidgetItem* h = horizontalHeaderItem(col - fixedCols_)) h->setTextAlignment(qa);
    }
    --syncing_;
}

Qt::Alignment FlexGrid::alignmentFor(const QModelIndex& index) const {
    const int col = index.column() + fixedCols_;
    const int a = col < cols_ ? colAlign_[col] : flexAlignGeneral;
    // The text is fetched only for general alignment, the one case that depends on it.
    return toQt(a, a == flexAlignGeneral ? index.data(Qt::DisplayRole).toString() : QString());
}

bool FlexGrid::isCurrentCell(const QModelIndex& index) const {
    return index.row() + fixedRows_ == row_ && index.column() + fixedCols_ == col_;
}

QColor FlexGrid::CellBackColor() const {
    const QTableWidgetItem* it = cellItem(row_, col_);
    return it ? it->background().color() : QColor();
}

void FlexGrid::setCellBackColor(const QColor& c) {
    // An invalid colour stores an empty brush, which returns the cell to the default background.
    if (QTableWidgetItem* it = cellItem(row_, col_, true))
        it->setBackground(c.isValid() ? QBrush(c) : QBrush());
}

QColor FlexGrid::CellForeColor() const {
    const QTableWidgetItem* it = cellItem(row_, col_);
    return it ? it->foreground().color() : QColor();
}

void FlexGrid::setCellForeColor(const QColor& c) {
    if (QTableWidgetItem* it = cellItem(row_, col_, true))
        it->setForeground(c.isValid() ? QBrush(c) : QBrush());
}

bool FlexGrid::CellFontBold() const {
    const QTableWidgetItem* it = cellItem(row_, col_);
    return it && it->font().bold();
}

void FlexGrid::setCellFontBold(bool on) {
    if (QTableWidgetItem* it = cellItem(row_, col_, true)) {
        // Starts from the grid's font, so the cell differs from the others in weight alone.
        QFont f = font();
        f.setBold(on);
        it->setFont(f);
    }
}

void FlexGrid::setSelectionMode(int mode) {
    if (mode < flexSelectionFree || mode > flexSelectionByColumn) invalidValue();
    selMode_ = mode;
    // Only the shown range changes; Row, Col and the selection end stay, and no SelChange is
    // raised.
    applySelection();
}

void FlexGrid::setHighLight(int mode) {
    if (mode < flexHighlightNever || mode > flexHighlightWithFocus) invalidValue();
    highlight_ = mode;
    viewport()->update();
}

void FlexGrid::setFocusRect(int mode) {
    if (mode < flexFocusNone || mode > flexFocusHeavy) invalidValue();
    focusRect_ = mode;
    viewport()->update();
}

void FlexGrid::setRedraw(bool on) {
    // This is a plain flag, not a count: one setRedraw(true) ends any number of setRedraw(false)
    // calls. Nested fills rely on RedrawGuard restoring the earlier value.
    if (on == redraw_) return;
    redraw_ = on;
    setUpdatesEnabled(on);
    if (on) Refresh();
}

void FlexGrid::Refresh() {
    viewport()->update();
    // The headers paint in viewports of their own, which an update of the table's viewport does
    // not reach.
    horizontalHeader()->viewport()->update();
    verticalHeader()->viewport()->update();
}

// ---------------------------------------------------------------- user input

QPoint FlexGrid::cellAt(const QPoint& pos) const {
    const int r = rowAt(pos.y());
    const int c = columnAt(pos.x());
    // Callers need test only one part, as both are -1 off the cells. In the returned QPoint x() is
    // the row and y() the column, not the usual order.
    if (r < 0 || c < 0) return QPoint(-1, -1);
    return QPoint(r + fixedRows_, c + fixedCols_);
}

void FlexGrid::trackMouse(QMouseEvent* e, const QPoint& gridPos, int row, int col) {
    // Stored before mouseMove() is called, so code run from there can already read the new
    // MouseRow and MouseCol.
    mouseRow_ = row;
    mouseCol_ = col;
    if (e->type() == QEvent::MouseMove) mouseMove(this, e, gridPos);
}

void FlexGrid::keyPressEvent(QKeyEvent* e) {
    if (keyDownCancelled(this, e)) return;
    const int ascii = keyAsciiOf(e);
    if (ascii) {
        // KeyPress takes k by reference, and the test below uses the value its handlers leave: an
        // Enter changed to 0 is accepted and does not go on to the window.
        int k = ascii;
        emit KeyPress(k);
        // Characters never search the grid; Enter and Escape go on to the window (Default and
        // Cancel buttons).
        if (k == 13 || k == 27)
            e->ignore();
        else
            e->accept();
        return;
    }
    // Shift with an arrow moves the selection end from where it is and leaves the current cell.
    // The limits keep it out of fixed cells; at an edge nothing changes and no event runs.
    if (e->modifiers() & Qt::ShiftModifier) {
        int r = rowSel_, c = colSel_;
        switch (e->key()) {
        case Qt::Key_Up:
            r = std::max(fixedRows_, r - 1);
            break;
        case Qt::Key_Down:
            r = std::min(rows_ - 1, r + 1);
            break;
        case Qt::Key_Left:
            c = std::max(fixedCols_, c - 1);
            break;
        case Qt::Key_Right:
            c = std::min(cols_ - 1, c + 1);
            break;
        default:
            QTableWidget::keyPressEvent(e);
            return;
        }
        setSelectionEnd(r, c);
        e->accept();
        return;
    }
    // Arrows without Shift move Qt's current cell, which comes back through onQtCurrentChanged().
    QTableWidget::keyPressEvent(e);
}

void FlexGrid::keyReleaseEvent(QKeyEvent* e) {
    keyUp(this, e);
    QTableWidget::keyReleaseEvent(e);
}

void FlexGrid::mousePressEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    const QPoint cell = cellAt(pos);
    // The viewport begins past the headers, so its positions are mapped to the whole grid.
    trackMouse(e, viewport()->mapTo(this, pos), cell.x(), cell.y());
    pressedInCells_ = e->button() == Qt::LeftButton;
    // Does not go on to Qt, which would make the clicked cell current instead of extending the
    // selection.
    if (e->button() == Qt::LeftButton && (e->modifiers() & Qt::ShiftModifier) && cell.x() >= 0) {
        setSelectionEnd(cell.x(), cell.y());
        e->accept();
        return;
    }
    QTableWidget::mousePressEvent(e);
    // A click on the current cell collapses a wider selection to it.
    if (e->button() == Qt::LeftButton && cell.x() == row_ && cell.y() == col_ &&
        (rowSel_ != row_ || colSel_ != col_)) {
        // If the click moved the current cell, moveCurrent() has already collapsed the selection
        // during the base call, so this runs only for a click on the cell that was current before.
        rowSel_ = row_;
        colSel_ = col_;
        applySelection();
        emit SelChange();
    }
}

void FlexGrid::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    const QPoint cell = cellAt(pos);
    trackMouse(e, viewport()->mapTo(this, pos), cell.x(), cell.y());
    if ((e->buttons() & Qt::LeftButton) && pressedInCells_) {
        // Dragging extends the selection; the current cell stays.
        if (cell.x() >= 0) setSelectionEnd(cell.x(), cell.y());
        e->accept();
        return;
    }
    QTableWidget::mouseMoveEvent(e);
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* e) {
    QTableWidget::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && pressedInCells_) {
        // Cleared before the signal, so events handled while a Click handler runs find no press
        // pending.
        pressedInCells_ = false;
        emit Click();
    }
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    const QPoint cell = cellAt(pos);
    trackMouse(e, viewport()->mapTo(this, pos), cell.x(), cell.y());
    QTableWidget::mouseDoubleClickEvent(e);
    pressedInCells_ = false; // the release that ends a double click is no second Click
    // One on the blank area past the cells falls on no row and raises no DblClick (the windows
    // would act on the current row). A grid with no row past its fixed ones has none to fall on:
    // there the whole area is the grid's (the windows open an include).
    const bool onCell = cell.x() >= 0 || rows_ <= fixedRows_;
    if (e->button() == Qt::LeftButton && onCell) emit DblClick();
}

void FlexGrid::focusInEvent(QFocusEvent* e) {
    QTableWidget::focusInEvent(e);
    // The highlight and the focus rectangle depend on the focus, so every visible cell is
    // repainted, not just the current one.
    viewport()->update();
}

void FlexGrid::focusOutEvent(QFocusEvent* e) {
    QTableWidget::focusOutEvent(e);
    viewport()->update();
}

// The fixed row and column are Qt headers: mouse events over them count as the grid's.
bool FlexGrid::eventFilter(QObject* watched, QEvent* e) {
    const bool top = watched == horizontalHeader()->viewport();
    const bool left = watched == verticalHeader()->viewport();
    if (!top && !left) return QTableWidget::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(e);
        auto* w = static_cast<QWidget*>(watched);
        const QPoint pos = me->position().toPoint();
        // The coordinate not worked out below stays 0: the top header is grid row 0 and the left
        // one is grid column 0.
        int row = 0, col = 0;
        if (top) {
            const int c = horizontalHeader()->logicalIndexAt(pos.x());
            // Past the last section the index is -1, which must not be shifted into a valid
            // column.
            col = c < 0 ? -1 : c + fixedCols_;
        } else {
            const int r = verticalHeader()->logicalIndexAt(pos.y());
            row = r < 0 ? -1 : r + fixedRows_;
        }
        trackMouse(me, w->mapTo(this, pos), row, col);
        // Uses the same flag as presses on cells, so a left press and release on a heading raises
        // Click as well.
        if (e->type() == QEvent::MouseButtonPress && me->button() == Qt::LeftButton) pressedInCells_ = true;
        if (e->type() == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton && pressedInCells_) {
            pressedInCells_ = false;
            emit Click();
        }
        break;
    }
    // A double click on a heading raises no DblClick, and the release that ends it finds the flag
    // already cleared by the first release, so there is no second Click.
    default:
        break;
    }
    // The event is passed on, so the header still handles it itself.
    return QTableWidget::eventFilter(watched, e);
}

} // namespace ui

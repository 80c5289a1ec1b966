#pragma once
// The entries of a list box, as the model its view reads: each entry a text and its item data in
// one flat array, no object per entry, the view drawing only the rows it shows (one row height for
// all). A whole batch of entries goes in as one change.
//
// The texts lie one after another in one buffer, each entry holding where its text is and its item
// data: a dictionary of tens of thousands of entries costs little more than its text.
//
// Sorting a long list of entries uses the machine's processors together.
//
// Sorted lists order their entries alphabetically, letter case ignored, accents ordered as in
// Portuguese (compareEntryTexts); an entry goes after the entries that sort equal to it. Sorting
// makes each entry's sort key once: a text of plain letters, digits, signs and Portuguese accents
// (Latin-1) compares on it without the collator; other texts, and texts equal on it but for case
// or accents, go to the collator.
#include <QAbstractListModel>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <cstdint>
#include <vector>

namespace ui {

// An entry given to a list in a batch: its text and its item data.
struct ListEntry {
    QString text;
    qint64 data = 0;
};

namespace detail {
// An entry: its text (`length` characters at `offset` of a character buffer) and its item data.
struct EntryRow {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    qint64 data = 0;
};
} // namespace detail

// Entries gathered for a list before they go in at once, their texts one after another in one
// buffer: a dictionary read from the database costs no string per row.
class EntryBatch {
  public:
    EntryBatch() = default;
    explicit EntryBatch(const QList<ListEntry>& entries);

    qsizetype size() const { return qsizetype(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }
    QStringView text(qsizetype i) const {
        const detail::EntryRow& r = rows_[size_t(i)];
        return QStringView(chars_.data() + r.offset, qsizetype(r.length));
    }
    qint64 data(qsizetype i) const { return rows_[size_t(i)].data; }

    void append(QStringView text, qint64 data);
    // Puts the entries in the order of their item data, equal ones as they are.
    void sortByData();
    // The text given as UTF-8, read as QString::fromUtf8 reads it.
    void appendUtf8(QByteArrayView utf8, qint64 data);

  private:
    friend class EntryList;
    friend void sortAsPtbr(EntryBatch& entries);
    std::vector<detail::EntryRow> rows_;
    std::vector<char16_t> chars_;
};

// The order of sorted lists: < 0, 0 or > 0 as a sorts before, equal to or after b.
int compareEntryTexts(const QString& a, const QString& b);

// Puts entries in the order a query's ORDER BY <text> COLLATE PTBR gives them, equal texts as
// they come: for a list that shows the database's order, sorted here on one key per entry rather
// than in the query through the collation per pair.
void sortAsPtbr(EntryBatch& entries);
void sortAsPtbr(QList<ListEntry>& entries);

class EntryList : public QAbstractListModel {
    Q_OBJECT
  public:
    explicit EntryList(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The view's type-ahead (entries beginning with the text typed, letter case ignored) without a
    // QVariant per entry.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)) const override;

    int count() const { return int(rows_.size()); }
    QString text(int row) const { return view(row).toString(); }
    // The entry's text where the list keeps it (valid until the list changes).
    QStringView view(int row) const {
        const Row& r = rows_[size_t(row)];
        return QStringView(chars_.data() + r.offset, qsizetype(r.length));
    }
    qint64 entryData(int row) const { return rows_[size_t(row)].data; }
    void setText(int row, const QString& text);
    void setEntryData(int row, qint64 data) { rows_[size_t(row)].data = data; }

    // Where a text goes in a sorted list: after the entries that sort equal to it or before it.
    int sortedPosition(const QString& text) const;
    void insert(int row, const QString& text, qint64 data = 0);
    void remove(int row);
    void clear();
    // Adds a batch as inserting each entry in turn would: at the end, or (sorted) each after the
    // entries that sort equal to it, the ones added before included. One change for the view:
    // rows inserted at the end, or a reset when they go among entries already there. Returns the
    // row each entry took, in the batch's order; `moved` receives, when the entries already there
    // moved, the new row of each of them (old row as index).
    std::vector<int> add(EntryBatch&& entries, bool sorted, std::vector<int>* moved = nullptr);
    // Sorts the entries (equal ones keep their order) in one reset; returns the new row of each
    // old row.
    std::vector<int> sort();

  private:
    using Row = detail::EntryRow; // its text in chars_
    class Keys;

    Row store(QStringView text);
    // Texts left behind by removed or replaced entries are dropped once they are the most.
    void compact();

    std::vector<Row> rows_;
    std::vector<char16_t> chars_;
    std::size_t unused_ = 0; // characters of chars_ no entry uses
};

} // namespace ui

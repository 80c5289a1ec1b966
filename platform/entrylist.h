#pragma once
// The entries of a list box, as the model its view reads: each entry a text and its item data in
// one flat array, no object per entry, the view drawing only the rows it shows (one row height for
// all). A whole batch of entries goes in as one change.
//
// Sorted lists order their entries alphabetically, letter case ignored, accents ordered as in
// Portuguese (compareEntryTexts); an entry goes after the entries that sort equal to it. Each
// entry's sort key is made once, when a sorted order first needs it, and kept with the entry: a
// text of plain letters, digits, signs and Portuguese accents (Latin-1) compares on it without the
// collator; other texts, and texts equal on it but for accents, go to the collator.
#include <QAbstractListModel>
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

// The order of sorted lists: < 0, 0 or > 0 as a sorts before, equal to or after b.
int compareEntryTexts(const QString& a, const QString& b);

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
    const QString& text(int row) const { return rows_[size_t(row)].text; }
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
    std::vector<int> add(const QList<ListEntry>& entries, bool sorted, std::vector<int>* moved = nullptr);
    // Sorts the entries (equal ones keep their order) in one reset; returns the new row of each
    // old row.
    std::vector<int> sort();

  private:
    // A sort key: `size` bytes at `offset` of keyBytes_; kNone when not made yet, kCollator when
    // the text compares through the collator only.
    struct Key {
        std::uint32_t offset = 0;
        std::uint32_t size = kNone;
        bool accents = false; // the text has letters with accents (equal keys go to the collator)
    };
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    static constexpr std::uint32_t kCollator = 0xFFFFFFFEu;
    struct Row {
        QString text;
        qint64 data = 0;
        mutable Key key;
    };

    const Key& keyOf(const Row& r) const;
    Key makeKey(const QString& text) const;
    int compare(const Row& a, const Row& b) const;
    void dropKeys();

    std::vector<Row> rows_;
    mutable std::vector<std::uint8_t> keyBytes_;
};

} // namespace ui

#include "platform/entrylist.h"

#include "platform/dao.h"

#include <QCollator>
#include <QStringDecoder>
#include <QLocale>
#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <memory>
#include <numeric>
#include <system_error>
#include <thread>

namespace ui {

namespace {

// The collator of sorted lists, and the primary order of the characters that compare without it:
// rank[c] is the place of c's base letter among the printable ASCII characters (1 the first,
// characters equal but for case or accents sharing one), 0 for a character left to the collator.
// A text made only of ranked characters sorts as its sequence of ranks does, the collator's first
// (base letter) level deciding before accents and case; texts whose ranks are equal go to the
// collator. The ranks are read from the collator itself and checked against it; should the check
// fail, every text goes to the collator.
struct Collation {
    QLocale locale{QLocale::Portuguese, QLocale::Brazil};
    QCollator collator;
    std::array<std::uint8_t, 256> rank{};

    Collation() : collator(locale) {
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        const auto cmp = [this](const QString& a, const QString& b) { return collator.compare(a, b); };
        const auto s = [](char16_t c) { return QString(QChar(c)); };
        std::vector<char16_t> ascii;
        for (char16_t c = 0x20; c < 0x7F; ++c)
            if (cmp(QString(), s(c)) != 0) ascii.push_back(c); // an ignorable one stays unranked
        std::stable_sort(ascii.begin(), ascii.end(),
                         [&](char16_t a, char16_t b) { return cmp(s(a), s(b)) < 0; });
        // Two neighbours share a base letter when a difference after them decides: "xb" > "ya".
        const auto sameBase = [&](char16_t x, char16_t y) {
            return cmp(s(x) + QLatin1Char('b'), s(y) + QLatin1Char('a')) > 0 &&
                   cmp(s(x) + QLatin1Char('a'), s(y) + QLatin1Char('b')) < 0;
        };
        std::uint8_t r = 0;
        for (size_t i = 0; i < ascii.size(); ++i) {
            if (i == 0 || !sameBase(ascii[i - 1], ascii[i])) {
                // Distinct bases must be ordered whatever follows them.
                if (i > 0 && cmp(s(ascii[i - 1]) + QLatin1Char('z'), s(ascii[i]) + QLatin1Char('a')) >= 0) {
                    rank.fill(0);
                    return;
                }
                ++r;
            }
            rank[ascii[i]] = r;
        }
        // Latin-1 letters with an accent: their base letter's rank (a canonical decomposition).
        for (char16_t c = 0xC0; c <= 0xFF; ++c) {
            const QChar ch(c);
            if (ch.decompositionTag() != QChar::Canonical) continue;
            const QString d = ch.decomposition();
            if (d.size() != 2 || d.at(0).unicode() >= 0x7F || !rank[d.at(0).unicode()]) continue;
            if (!sameBase(c, d.at(0).unicode())) continue;
            rank[c] = rank[d.at(0).unicode()];
        }
        if (!agrees()) rank.fill(0);
    }

    // Whether the ranks order a sample of texts as the collator does.
    bool agrees() const {
        const QStringList amostra = {
            QString(), QStringLiteral(" "), QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("á"),
            QStringLiteral("Á"), QStringLiteral("à"), QStringLiteral("ã"), QStringLiteral("ab"),
            QStringLiteral("a b"), QStringLiteral("a-b"), QStringLiteral("a_b"), QStringLiteral("a.b"),
            QStringLiteral("áb"), QStringLiteral("aB"), QStringLiteral("b"), QStringLiteral("ç"),
            QStringLiteral("c"), QStringLiteral("cz"), QStringLiteral("ça"), QStringLiteral("Óleo"),
            QStringLiteral("oleo"), QStringLiteral("Oleos"), QStringLiteral("10 kg"), QStringLiteral("1"),
            QStringLiteral("9"), QStringLiteral("(a)"), QStringLiteral("a(b)"), QStringLiteral("Água"),
            QStringLiteral("agua"), QStringLiteral("AGUA"), QStringLiteral("ñ"), QStringLiteral("n"),
            QStringLiteral("ü"), QStringLiteral("u"), QStringLiteral("z"), QStringLiteral("Z"),
            QStringLiteral("#1"), QStringLiteral("@"), QStringLiteral("~a"), QStringLiteral("a/b"),
            QStringLiteral("a,b"), QStringLiteral("a'b"), QStringLiteral("a&b")};
        const auto ranked = [this](const QString& t) {
            return std::all_of(t.begin(), t.end(),
                               [this](QChar c) { return c.unicode() < 0x100 && rank[c.unicode()]; });
        };
        for (const QString& a : amostra)
            for (const QString& b : amostra) {
                if (!ranked(a) || !ranked(b)) continue;
                const int esperado = collator.compare(a, b);
                const int obtido = compareByRanks(a, b);
                if ((esperado < 0) != (obtido < 0) || (esperado > 0) != (obtido > 0)) return false;
            }
        return true;
    }

    // The comparison through the ranks (texts of ranked characters only), the collator for ties.
    int compareByRanks(const QString& a, const QString& b) const {
        const qsizetype n = std::min(a.size(), b.size());
        for (qsizetype i = 0; i < n; ++i) {
            const int ra = rank[a.at(i).unicode() & 0xFF], rb = rank[b.at(i).unicode() & 0xFF];
            if (ra != rb) return ra < rb ? -1 : 1;
        }
        if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
        return a == b ? 0 : collator.compare(a, b);
    }
};

const Collation& collation() {
    static const Collation c;
    return c;
}

// A collator is not to be used by two threads at once: a worker of runTogether compares with its
// own, made when it first needs one.
thread_local bool tWorker = false;

const QCollator& collator() {
    if (!tWorker) return collation().collator;
    thread_local std::unique_ptr<QCollator> own;
    if (!own) {
        own = std::make_unique<QCollator>(collation().locale);
        own->setCaseSensitivity(Qt::CaseInsensitive);
    }
    return *own;
}

// How many parts a work over n entries is cut into: one per processor, none under 8,192 entries.
std::size_t partsFor(std::size_t n) {
    const std::size_t processors = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp<std::size_t>(n / 8192, 1, std::min<std::size_t>(processors, 8));
}

// Runs work(0) .. work(parts - 1) at once, this thread taking the first, and returns when all have
// ended; an exception of any of them is raised here. Where no thread can be started the work is
// done here.
template <class Work> void runTogether(std::size_t parts, Work&& work) {
    if (parts <= 1) {
        if (parts == 1) work(std::size_t(0));
        return;
    }
    std::vector<std::exception_ptr> errors(parts);
    std::vector<std::thread> threads;
    threads.reserve(parts - 1);
    for (std::size_t k = 1; k < parts; ++k) {
        const auto part = [&work, &errors, k] {
            try {
                work(k);
            } catch (...) {
                errors[k] = std::current_exception();
            }
        };
        try {
            threads.emplace_back([part] {
                tWorker = true;
                part();
            });
        } catch (const std::system_error&) {
            part();
        }
    }
    try {
        work(std::size_t(0));
    } catch (...) {
        errors[0] = std::current_exception();
    }
    for (std::thread& t : threads)
        t.join();
    for (const std::exception_ptr& e : errors)
        if (e) std::rethrow_exception(e);
}

// Sorts v by `less` (a strict total order, so the result is the same however the work is cut):
// its parts sorted at once, then merged pairwise. Every buffer is made here: the parts allocate
// nothing, which would leave memory with their threads.
template <class T, class Less> void sortTogether(std::vector<T>& v, Less less) {
    const std::size_t parts = partsFor(v.size());
    std::vector<std::size_t> cut(parts + 1);
    for (std::size_t k = 0; k <= parts; ++k)
        cut[k] = v.size() * k / parts;
    runTogether(parts, [&](std::size_t k) {
        std::sort(v.begin() + std::ptrdiff_t(cut[k]), v.begin() + std::ptrdiff_t(cut[k + 1]), less);
    });
    if (parts == 1) return;
    std::vector<T> merged(v.size());
    for (std::size_t width = 1; width < parts; width *= 2) {
        // Runs k and k + width go into `merged` together; a run without a pair is copied.
        std::vector<std::size_t> firsts;
        for (std::size_t k = 0; k < parts; k += 2 * width)
            firsts.push_back(k);
        runTogether(firsts.size(), [&](std::size_t j) {
            const std::size_t k = firsts[j];
            const auto at = [&v, &cut](std::size_t r) { return v.begin() + std::ptrdiff_t(cut[r]); };
            const std::size_t middle = std::min(k + width, parts), last = std::min(k + 2 * width, parts);
            std::merge(at(k), at(middle), at(middle), at(last), merged.begin() + std::ptrdiff_t(cut[k]), less);
        });
        v.swap(merged);
    }
}

} // namespace

// ---------------------------------------------------------------- batches

EntryBatch::EntryBatch(const QList<ListEntry>& entries) {
    std::size_t length = 0;
    for (const ListEntry& e : entries)
        length += std::size_t(e.text.size());
    chars_.reserve(length);
    rows_.reserve(std::size_t(entries.size()));
    for (const ListEntry& e : entries)
        append(e.text, e.data);
}

void EntryBatch::append(QStringView text, qint64 data) {
    rows_.push_back({std::uint32_t(chars_.size()), std::uint32_t(text.size()), data});
    chars_.insert(chars_.end(), text.utf16(), text.utf16() + text.size());
}

void EntryBatch::sortByData() {
    std::stable_sort(rows_.begin(), rows_.end(),
                     [](const detail::EntryRow& a, const detail::EntryRow& b) { return a.data < b.data; });
}

namespace {

// Decodes UTF-8 into `out` (room for one character per byte), as QString::fromUtf8 does, where
// the text is well formed and plain: returns the end of what it wrote, or null for a text it leaves
// to QString's decoder (a byte order mark first, a malformed or overlong sequence, a surrogate, a
// noncharacter).
char16_t* decodePlainUtf8(const unsigned char* p, const unsigned char* end, char16_t* out) {
    if (end - p >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) return nullptr;
    const auto continuation = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    while (p < end) {
        // Eight ASCII characters at a time.
        while (end - p >= 8) {
            std::uint64_t eight;
            std::memcpy(&eight, p, 8);
            if (eight & 0x8080808080808080ull) break;
            for (int i = 0; i < 8; ++i)
                out[i] = p[i];
            p += 8;
            out += 8;
        }
        if (p == end) break;
        const unsigned char c = *p;
        if (c < 0x80) {
            *out++ = c;
            ++p;
        } else if (c >= 0xC2 && c <= 0xDF) {
            if (end - p < 2 || !continuation(p[1])) return nullptr;
            *out++ = char16_t(((c & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            if (end - p < 3 || !continuation(p[1]) || !continuation(p[2])) return nullptr;
            const char16_t u = char16_t(((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            if (u < 0x800 || QChar::isSurrogate(u) || QChar::isNonCharacter(u)) return nullptr;
            *out++ = u;
            p += 3;
        } else {
            return nullptr; // four bytes (outside the Basic Multilingual Plane) or malformed
        }
    }
    return out;
}

} // namespace

void EntryBatch::appendUtf8(QByteArrayView utf8, qint64 data) {
    const std::size_t at = chars_.size();
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    chars_.resize(at + std::size_t(utf8.size()));
    char16_t* end = decodePlainUtf8(p, p + utf8.size(), chars_.data() + at);
    if (!end) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        chars_.resize(at + std::size_t(decoder.requiredSpace(utf8.size())));
        end = reinterpret_cast<char16_t*>(decoder.appendToBuffer(reinterpret_cast<QChar*>(chars_.data() + at), utf8));
    }
    chars_.resize(std::size_t(end - chars_.data()));
    rows_.push_back({std::uint32_t(at), std::uint32_t(chars_.size() - at), data});
}

int compareEntryTexts(const QString& a, const QString& b) {
    return collation().collator.compare(a, b);
}

namespace {

// The order (old index per new place) that sorts n texts as COLLATE PTBR does, equal texts as they
// come: each text's key made once, in parts at once, then sorted on the keys.
template <class TextAt> std::vector<qsizetype> ptbrOrder(qsizetype n, TextAt textAt) {
    // The first eight bytes of each key as one number decide most pairs.
    struct Chave {
        std::uint64_t head;
        std::size_t offset;
        std::uint32_t size;
        qsizetype index;
    };
    // Each key has its room in one buffer before the parts write them at once.
    std::vector<Chave> chaves(static_cast<std::size_t>(n));
    std::size_t room = 0;
    for (qsizetype i = 0; i < n; ++i) {
        chaves[std::size_t(i)].index = i;
        chaves[std::size_t(i)].offset = room;
        room += std::size_t(dao::PtbrSortKeyRoom(textAt(i)));
    }
    std::vector<char> bytes(room);
    const std::size_t parts = partsFor(std::size_t(n));
    runTogether(parts, [&](std::size_t k) {
        for (qsizetype i = n * qsizetype(k) / qsizetype(parts); i < n * qsizetype(k + 1) / qsizetype(parts); ++i) {
            Chave& c = chaves[std::size_t(i)];
            const char* key = bytes.data() + c.offset;
            c.size = std::uint32_t(dao::WritePtbrSortKey(textAt(i), bytes.data() + c.offset));
            c.head = 0;
            for (std::uint32_t b = 0; b < 8; ++b)
                c.head = (c.head << 8) | (b < c.size ? std::uint8_t(key[b]) : 0);
        }
    });
    sortTogether(chaves, [&bytes](const Chave& a, const Chave& b) {
        if (a.head != b.head) return a.head < b.head;
        const std::uint32_t n = std::min(a.size, b.size);
        const int c = std::memcmp(bytes.data() + a.offset, bytes.data() + b.offset, n);
        if (c != 0) return c < 0;
        if (a.size != b.size) return a.size < b.size;
        return a.index < b.index; // equal texts as they came
    });
    std::vector<qsizetype> order;
    order.reserve(chaves.size());
    for (const Chave& c : chaves)
        order.push_back(c.index);
    return order;
}

} // namespace

void sortAsPtbr(EntryBatch& entries) {
    const std::vector<qsizetype> order =
        ptbrOrder(entries.size(), [&entries](qsizetype i) { return entries.text(i); });
    std::vector<detail::EntryRow> rows;
    rows.reserve(order.size());
    for (const qsizetype i : order)
        rows.push_back(entries.rows_[std::size_t(i)]);
    entries.rows_ = std::move(rows);
}

void sortAsPtbr(QList<ListEntry>& entries) {
    const std::vector<qsizetype> order =
        ptbrOrder(entries.size(), [&entries](qsizetype i) { return QStringView(entries.at(i).text); });
    QList<ListEntry> sorted;
    sorted.reserve(entries.size());
    for (const qsizetype i : order)
        sorted.append(std::move(entries[i]));
    entries = std::move(sorted);
}

// ---------------------------------------------------------------- sort keys

// The sort keys of the texts one operation compares, each made once: the ranks of its characters,
// or none (the collator) for a text with a character outside them.
class EntryList::Keys {
  public:
    struct Key {
        std::uint32_t offset = 0;
        std::uint32_t size = kCollator;
    };
    static constexpr std::uint32_t kCollator = 0xFFFFFFFFu;

    Key make(QStringView text) {
        const std::uint32_t offset = std::uint32_t(bytes_.size());
        bytes_.resize(offset + std::size_t(text.size()));
        const Key k = makeAt(text, offset);
        if (k.size == kCollator) bytes_.resize(offset);
        return k;
    }

    int compare(const Key& ka, QStringView a, const Key& kb, QStringView b) const {
        if (ka.size != kCollator && kb.size != kCollator) {
            const std::uint32_t n = std::min(ka.size, kb.size);
            const int c = n ? std::memcmp(bytes_.data() + ka.offset, bytes_.data() + kb.offset, n) : 0;
            if (c != 0) return c;
            if (ka.size != kb.size) return ka.size < kb.size ? -1 : 1;
            if (a == b) return 0;
        }
        return collator().compare(a, b);
    }

    // The order that sorts the texts (equal ones as they come), each key made once and kept in
    // `keys` (by text) when given.
    std::vector<int> order(const std::vector<QStringView>& texts, std::vector<Key>* keys = nullptr) {
        // A key's first sixteen ranks as two numbers decide most comparisons.
        struct Item {
            std::uint64_t head[2];
            Key key;
            int index;
        };
        // A ranked text's key is one byte per character: each has its place before it is made.
        std::vector<std::uint32_t> offsets(texts.size());
        std::size_t end = bytes_.size();
        for (size_t i = 0; i < texts.size(); ++i) {
            offsets[i] = std::uint32_t(end);
            end += std::size_t(texts[i].size());
        }
        bytes_.resize(end);
        std::vector<Item> items(texts.size());
        const std::size_t parts = partsFor(texts.size());
        runTogether(parts, [&](std::size_t k) {
            for (size_t i = texts.size() * k / parts; i < texts.size() * (k + 1) / parts; ++i) {
                const Key key = makeAt(texts[i], offsets[i]);
                Item& it = items[i];
                it = {{0, 0}, key, int(i)};
                if (key.size != kCollator)
                    for (std::uint32_t b = 0; b < 16; ++b)
                        it.head[b / 8] = (it.head[b / 8] << 8) | (b < key.size ? bytes_[key.offset + b] : 0);
            }
        });
        const auto compareItems = [&](const Item& a, const Item& b) {
            if (a.key.size != kCollator && b.key.size != kCollator) {
                if (a.head[0] != b.head[0]) return a.head[0] < b.head[0] ? -1 : 1;
                if (a.head[1] != b.head[1]) return a.head[1] < b.head[1] ? -1 : 1;
            }
            return compare(a.key, texts[size_t(a.index)], b.key, texts[size_t(b.index)]);
        };
        bool inOrder = true;
        for (size_t i = 1; i < items.size() && inOrder; ++i)
            inOrder = compareItems(items[i], items[i - 1]) >= 0;
        // Equal texts keep their order: the position decides between them.
        if (!inOrder)
            sortTogether(items, [&](const Item& a, const Item& b) {
                const int r = compareItems(a, b);
                return r != 0 ? r < 0 : a.index < b.index;
            });
        if (keys) {
            keys->resize(items.size());
            for (const Item& it : items)
                (*keys)[size_t(it.index)] = it.key;
        }
        std::vector<int> result;
        result.reserve(items.size());
        for (const Item& it : items)
            result.push_back(it.index);
        return result;
    }

  private:
    // Writes the key of `text` at `offset` of the keys, where there is room for one byte per
    // character.
    Key makeAt(QStringView text, std::uint32_t offset) {
        const auto& rank = collation().rank;
        std::uint8_t* out = bytes_.data() + offset;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            const std::uint8_t r = u < 0x100 ? rank[u] : 0;
            if (!r) return {offset, kCollator};
            *out++ = r;
        }
        return {offset, std::uint32_t(text.size())};
    }

    std::vector<std::uint8_t> bytes_;
};

// ---------------------------------------------------------------- the model

EntryList::EntryList(QObject* parent) : QAbstractListModel(parent) {}

int EntryList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant EntryList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count()) return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return text(index.row());
    case Qt::UserRole:
        return entryData(index.row());
    default:
        return QVariant();
    }
}

Qt::ItemFlags EntryList::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

QModelIndexList EntryList::match(const QModelIndex& start, int role, const QVariant& value, int hits,
                                 Qt::MatchFlags flags) const {
    if (role != Qt::DisplayRole || (flags & ~Qt::MatchWrap) != Qt::MatchStartsWith || !start.isValid())
        return QAbstractListModel::match(start, role, value, hits, flags);
    const QString typed = value.toString();
    QModelIndexList found;
    const int n = count();
    const int first = start.row();
    const int last = (flags & Qt::MatchWrap) ? first + n : n;
    for (int i = first; i < last && (hits == -1 || found.size() < hits); ++i) {
        const int r = i % n;
        if (view(r).startsWith(typed, Qt::CaseInsensitive)) found.append(index(r));
    }
    return found;
}

EntryList::Row EntryList::store(QStringView text) {
    Row r;
    r.offset = std::uint32_t(chars_.size());
    r.length = std::uint32_t(text.size());
    chars_.insert(chars_.end(), text.utf16(), text.utf16() + text.size());
    return r;
}

void EntryList::compact() {
    if (unused_ < 4096 || unused_ < chars_.size() / 2) return;
    std::vector<char16_t> kept;
    kept.reserve(chars_.size() - unused_);
    for (Row& r : rows_) {
        const std::uint32_t at = std::uint32_t(kept.size());
        kept.insert(kept.end(), chars_.begin() + r.offset, chars_.begin() + r.offset + r.length);
        r.offset = at;
    }
    chars_ = std::move(kept);
    unused_ = 0;
}

void EntryList::setText(int row, const QString& text) {
    Row& r = rows_[size_t(row)];
    unused_ += r.length;
    const qint64 data = r.data;
    r = store(text);
    r.data = data;
    compact();
    const QModelIndex i = index(row);
    emit dataChanged(i, i);
}

// ---------------------------------------------------------------- changes

int EntryList::sortedPosition(const QString& text) const {
    Keys keys;
    const Keys::Key probe = keys.make(text);
    int lo = 0, hi = count();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        const QStringView t = view(mid);
        if (keys.compare(keys.make(t), t, probe, text) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

void EntryList::insert(int row, const QString& text, qint64 data) {
    beginInsertRows(QModelIndex(), row, row);
    Row r = store(text);
    r.data = data;
    rows_.insert(rows_.begin() + row, r);
    endInsertRows();
}

void EntryList::remove(int row) {
    beginRemoveRows(QModelIndex(), row, row);
    unused_ += rows_[size_t(row)].length;
    rows_.erase(rows_.begin() + row);
    compact();
    endRemoveRows();
}

void EntryList::clear() {
    beginResetModel();
    rows_.clear();
    rows_.shrink_to_fit();
    chars_.clear();
    chars_.shrink_to_fit();
    unused_ = 0;
    endResetModel();
}

std::vector<int> EntryList::add(EntryBatch&& entries, bool sorted, std::vector<int>* moved) {
    const int n = count();
    const int m = int(entries.size());
    std::vector<int> rowOf(static_cast<size_t>(m));
    if (moved) moved->clear();
    if (m == 0) return rowOf;

    // The batch's texts join the list's: taken as they are by a list without text, placed after
    // the list's own otherwise.
    std::vector<Row> batch = std::move(entries.rows_);
    if (chars_.empty()) {
        chars_ = std::move(entries.chars_);
        // A batch grows as it is read: the list keeps no more room than its texts need.
        if (chars_.capacity() - chars_.size() > chars_.size() / 8) chars_.shrink_to_fit();
    } else {
        const std::uint32_t shift = std::uint32_t(chars_.size());
        chars_.insert(chars_.end(), entries.chars_.begin(), entries.chars_.end());
        for (Row& r : batch)
            r.offset += shift;
    }
    entries.chars_.clear();
    if (!sorted) {
        beginInsertRows(QModelIndex(), n, n + m - 1);
        rows_.insert(rows_.end(), batch.begin(), batch.end());
        std::iota(rowOf.begin(), rowOf.end(), n);
        endInsertRows();
        return rowOf;
    }

    // The batch's own order: alphabetical, equal entries as given. A batch the database already
    // sorted is only checked.
    const auto textOf = [this](const Row& r) { return QStringView(chars_.data() + r.offset, qsizetype(r.length)); };
    Keys keys;
    std::vector<QStringView> texts;
    texts.reserve(size_t(m));
    for (const Row& r : batch)
        texts.push_back(textOf(r));
    std::vector<Keys::Key> batchKeys;
    const std::vector<int> order = keys.order(texts, &batchKeys);

    // At the end: every entry of the batch sorts at or after the last one there.
    const auto lastThere = [&] {
        const QStringView t = textOf(rows_.back());
        return keys.compare(keys.make(t), t, batchKeys[size_t(order.front())], textOf(batch[size_t(order.front())]));
    };
    if (n == 0 || lastThere() <= 0) {
        beginInsertRows(QModelIndex(), n, n + m - 1);
        rows_.reserve(size_t(n + m));
        for (int k = 0; k < m; ++k) {
            rowOf[size_t(order[size_t(k)])] = n + k;
            rows_.push_back(batch[size_t(order[size_t(k)])]);
        }
        endInsertRows();
        return rowOf;
    }

    // Among the entries there: merged, each new entry after the ones that sort equal to it.
    std::vector<Keys::Key> oldKeys;
    oldKeys.reserve(size_t(n));
    for (const Row& r : rows_)
        oldKeys.push_back(keys.make(textOf(r)));
    beginResetModel();
    std::vector<Row> merged;
    merged.reserve(size_t(n + m));
    if (moved) moved->assign(size_t(n), -1);
    int i = 0, k = 0;
    while (i < n || k < m) {
        bool takeOld = k == m;
        if (!takeOld && i < n) {
            const int b = order[size_t(k)];
            takeOld = keys.compare(oldKeys[size_t(i)], textOf(rows_[size_t(i)]), batchKeys[size_t(b)],
                                   textOf(batch[size_t(b)])) <= 0;
        }
        if (takeOld) {
            if (moved) (*moved)[size_t(i)] = int(merged.size());
            merged.push_back(rows_[size_t(i++)]);
        } else {
            rowOf[size_t(order[size_t(k)])] = int(merged.size());
            merged.push_back(batch[size_t(order[size_t(k++)])]);
        }
    }
    rows_ = std::move(merged);
    endResetModel();
    return rowOf;
}

std::vector<int> EntryList::sort() {
    const int n = count();
    Keys keys;
    std::vector<QStringView> texts;
    texts.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        texts.push_back(view(i));
    const std::vector<int> order = keys.order(texts);
    std::vector<int> newRow(static_cast<size_t>(n));
    beginResetModel();
    std::vector<Row> sortedRows;
    sortedRows.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        newRow[size_t(order[size_t(i)])] = i;
        sortedRows.push_back(rows_[size_t(order[size_t(i)])]);
    }
    rows_ = std::move(sortedRows);
    endResetModel();
    return newRow;
}

} // namespace ui

// The text collation PTBR and the SQL function UCASE, registered on every connection.
//
// PTBR compares texts the way the legacy engine sorted Portuguese: letter case is ignored,
// accents are kept but weigh less than the letters themselves ("abc" < "Agua" < "água" <
// "aguas"), and punctuation sorts before digits, digits before letters. It works on the
// UTF-8 bytes directly, with a table for the Latin letters, because ORDER BY calls it many
// times per row.
#include <QByteArray>
#include <QChar>
#include <QString>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace dao::detail {

namespace {

using uchar8 = unsigned char;

struct Weight {
    uint32_t primary = 0;
    uint32_t secondary = 0; // 0: no accent
};

constexpr uint32_t kDigitBase = 0x100;
constexpr uint32_t kLetterBase = 0x200;
constexpr uint32_t kOtherBase = 0x1000;
constexpr uint32_t kCompatibility = 30;

// Order of the accents among themselves: acute, grave, breve, circumflex, caron, ring,
// diaeresis, double acute, tilde, dot, cedilla, ogonek, macron, then the rest.
uint32_t accentWeight(char32_t mark) {
    static constexpr char32_t order[] = {0x0301, 0x0300, 0x0306, 0x0302, 0x030C, 0x030A, 0x0308,
                                         0x030B, 0x0303, 0x0307, 0x0327, 0x0328, 0x0304};
    for (uint32_t i = 0; i < std::size(order); ++i)
        if (order[i] == mark) return i + 1;
    return 14 + (mark & 0x0F);
}

bool isCombining(char32_t cp) {
    return cp >= 0x0300 && cp <= 0x036F;
}

uint32_t asciiPrimary(char32_t c) {
    if (c >= 'a' && c <= 'z') return kLetterBase + (c - 'a');
    if (c >= 'A' && c <= 'Z') return kLetterBase + (c - 'A');
    if (c >= '0' && c <= '9') return kDigitBase + (c - '0');
    return c; // controls, blanks and punctuation first
}

// The weight of one character: its base letter (accents removed, upper case) and its accent.
Weight computeWeight(char32_t cp) {
    Weight w;
    char32_t base = cp;
    for (int depth = 0; depth < 4 && base >= 0x80; ++depth) {
        const QChar::Decomposition tag = QChar::decompositionTag(base);
        if (tag == QChar::NoDecomposition) break;
        const QString d = QChar::decomposition(base);
        if (d.isEmpty()) break;
        if (tag == QChar::Canonical) {
            if (d.size() > 1 && w.secondary == 0) w.secondary = accentWeight(d.at(1).unicode());
        } else {
            if (d.size() != 1) break;
            if (w.secondary == 0) w.secondary = kCompatibility;
        }
        base = d.at(0).unicode();
    }
    if (base < 0x80)
        w.primary = asciiPrimary(base);
    else if (QChar::isLetter(base))
        w.primary = kOtherBase + QChar::toUpper(base);
    else if (base < 0x100)
        w.primary = base; // Latin-1 signs: with the punctuation
    else
        w.primary = kOtherBase + base;
    return w;
}

constexpr char32_t kTableSize = 0x250; // Basic Latin to Latin Extended-B

const std::array<Weight, kTableSize>& weightTable() {
    static const std::array<Weight, kTableSize> table = [] {
        std::array<Weight, kTableSize> t{};
        for (char32_t c = 0; c < kTableSize; ++c)
            t[c] = c < 0x80 ? Weight{asciiPrimary(c), 0} : computeWeight(c);
        return t;
    }();
    return table;
}

// Decodes one UTF-8 character; a malformed byte stands for itself.
char32_t decode(const uchar8*& p, const uchar8* end) {
    const uchar8 c = *p++;
    if (c < 0x80) return c;
    int n;
    char32_t cp;
    if ((c & 0xE0) == 0xC0) {
        n = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 3;
        cp = c & 0x07;
    } else {
        return c;
    }
    if (end - p < n) return c;
    for (int i = 0; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80) return c;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    p += n;
    return cp;
}

// The weight of the next character, together with any combining accents that follow it.
Weight next(const uchar8*& p, const uchar8* end, const std::array<Weight, kTableSize>& table) {
    Weight w;
    if (*p < 0x80) {
        w = table[*p++];
    } else {
        const char32_t cp = decode(p, end);
        w = cp < kTableSize ? table[cp] : computeWeight(cp);
    }
    // U+0300..U+036F are encoded as CC 80..CD AF.
    while (p < end && (*p == 0xCC || (*p == 0xCD && end - p > 1 && p[1] < 0xB0))) {
        const uchar8* save = p;
        const char32_t mark = decode(p, end);
        if (!isCombining(mark)) {
            p = save;
            break;
        }
        if (w.secondary == 0) w.secondary = accentWeight(mark);
    }
    return w;
}

// Whether a combining accent (U+0300..U+036F, CC 80..CD AF) begins at p.
bool combiningAt(const uchar8* p, const uchar8* end) {
    return p < end && (*p == 0xCC || (*p == 0xCD && end - p > 1 && p[1] < 0xB0));
}

int comparePtbr(void*, int na, const void* a, int nb, const void* b) {
    const auto& table = weightTable();
    const auto* p = static_cast<const uchar8*>(a);
    const auto* q = static_cast<const uchar8*>(b);
    const uchar8* pe = p + na;
    const uchar8* qe = q + nb;
    // Identical leading characters weigh the same: the comparison starts at the character that
    // holds the first differing byte, or before it while an accent there combines with the one
    // before. A byte that is no UTF-8 continuation always begins a character.
    int k = 0;
    const int n = std::min(na, nb);
    while (k < n && p[k] == q[k])
        ++k;
    if (k == na && k == nb) return 0;
    const auto continuation = [&](int i) {
        return (i < na && (p[i] & 0xC0) == 0x80) || (i < nb && (q[i] & 0xC0) == 0x80);
    };
    while (k > 0 && continuation(k))
        --k;
    while (k > 0 && (combiningAt(p + k, pe) || combiningAt(q + k, qe))) {
        --k;
        while (k > 0 && continuation(k))
            --k;
    }
    p += k;
    q += k;
    int accents = 0; // first accent difference, used only when the letters are all equal
    while (p < pe && q < qe) {
        const Weight x = next(p, pe, table);
        const Weight y = next(q, qe, table);
        if (x.primary != y.primary) return x.primary < y.primary ? -1 : 1;
        if (accents == 0 && x.secondary != y.secondary) accents = x.secondary < y.secondary ? -1 : 1;
    }
    if (p < pe) return 1;
    if (q < qe) return -1;
    return accents;
}

void ucase(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* text = sqlite3_value_text(argv[0]);
    const int n = sqlite3_value_bytes(argv[0]);
    if (!text) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    bool ascii = true;
    for (int i = 0; i < n && ascii; ++i)
        ascii = text[i] < 0x80;
    QByteArray out;
    if (ascii) {
        out = QByteArray(reinterpret_cast<const char*>(text), n).toUpper();
    } else {
        out = QString::fromUtf8(reinterpret_cast<const char*>(text), n).toUpper().toUtf8();
    }
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

} // namespace

std::size_t writePtbrSortKey(QStringView text, char* out) {
    // Every letter's base weight (plus one, three bytes), a zero that ends them, then every
    // letter's accent (one byte): the bases decide first, a text that begins another first, then
    // the first accent that differs, as comparePtbr compares. The characters are weighed as
    // comparePtbr weighs their UTF-8 form (a lone surrogate as "?", as QString::toUtf8 writes it).
    // The accents are kept at the end of the room until the letters are counted.
    const auto& table = weightTable();
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    char* accents = out + 3 * text.size() + 3;
    const auto decode16 = [&]() -> char32_t {
        const char16_t c = *p++;
        if (!QChar::isSurrogate(c)) return c;
        if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p)) return QChar::surrogateToUcs4(c, *p++);
        return u'?';
    };
    std::size_t letters = 0;
    while (p < end) {
        const char32_t cp = decode16();
        Weight w = cp < kTableSize ? table[cp] : computeWeight(cp);
        while (p < end && isCombining(*p)) {
            if (w.secondary == 0) w.secondary = accentWeight(*p);
            ++p;
        }
        const uint32_t primary = w.primary + 1;
        char* at = out + 3 * letters;
        at[0] = char((primary >> 16) & 0xFF);
        at[1] = char((primary >> 8) & 0xFF);
        at[2] = char(primary & 0xFF);
        accents[letters++] = char(std::min<uint32_t>(w.secondary, 0xFF));
    }
    char* terminator = out + 3 * letters;
    std::memmove(terminator + 3, accents, letters);
    std::memset(terminator, 0, 3);
    return 4 * letters + 3;
}

void registerFunctions(sqlite3* db) {
    sqlite3_create_collation_v2(db, "PTBR", SQLITE_UTF8, nullptr, &comparePtbr, nullptr);
    sqlite3_create_function_v2(db, "UCASE", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               &ucase, nullptr, nullptr, nullptr);
}

} // namespace dao::detail

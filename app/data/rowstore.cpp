/*
 * Turns each field's value into one 64-bit slot by its kind, packs the non-null slots of a row
 * version behind a bitmap of present fields in an arena block, and reads, compares and keys them
 * back by counting bits. A Writer gathers slots in ascending field order, and finish() allocates
 * and fills the block; write() drives a Writer over every field. setKinds() must come before any
 * write, since it fixes the bitmap width and which fields take two cells. Texts and blobs live in
 * the arena beside the chunks, so replacing it invalidates every version, text view and slot at
 * once.
 */
#include "rowstore.h"

#include "textpool.h"

#include <QDate>
#include <QDateTime>
#include <QVarLengthArray>
#include <algorithm>
#include <bit>
#include <limits>

// Versions are written in chunks of 32-bit cells that never move, so that the arena grows
// without copying what it holds and without keeping room it does not use. A version's block
// never crosses a chunk; cell 0 is never one (RowVersion::None).
struct RowStore::Arena
{
    // 2^16 = 65536 cells (256 KiB) per chunk; an offset's high bits pick the chunk and its low 16
    // bits the cell.
    static constexpr int chunkBits = 16;
    static constexpr quint32 chunkCells = 1u << chunkBits;

    // E.g. offset 70000 is chunk 70000 >> 16 = 1, cell 70000 & 65535 = 4464.
    quint32 *at(quint32 offset) { return chunks[offset >> chunkBits].get() + (offset & (chunkCells - 1)); }
    const quint32 *at(quint32 offset) const
    {
        return chunks[offset >> chunkBits].get() + (offset & (chunkCells - 1));
    }
    // Returns the offset of `cells` contiguous cells. When they do not fit in the rest of the last
    // chunk, a fresh chunk is started and the old one's tail is left unused, which keeps every
    // block inside one chunk; the sum is taken in 64 bits so it cannot wrap.
    quint32 allocate(quint32 cells)
    {
        if (quint64(next) + cells > quint64(chunks.size()) << chunkBits) {
            Q_ASSERT(cells <= chunkCells);
            next = quint32(chunks.size()) << chunkBits;
            chunks.push_back(std::make_unique<quint32[]>(chunkCells));
            // The first chunk starts handing out at 1, keeping offset 0 for RowVersion::None.
            if (next == 0)
                next = 1;
        }
        const quint32 offset = next;
        next += cells;
        return offset;
    }

    // The chunk addresses stay fixed as the vector grows, since only the owning pointers move.
    std::vector<std::unique_ptr<quint32[]>> chunks;
    // Offset of the first free cell; 0 only before the first allocation.
    quint32 next = 0;
    TextPool texts;
    // A blob's slot is its index here; entries are neither removed nor shared.
    std::vector<QByteArray> blobs;
};

namespace {

// The type of the null QVariant that value() returns for a missing field, so a null still carries
// its field's type.
QMetaType metaTypeOf(FieldDef::Kind kind)
{
    switch (kind) {
    case FieldDef::Kind::Money:
        return QMetaType(QMetaType::Double);
    case FieldDef::Kind::Date:
        return QMetaType(QMetaType::QDate);
    case FieldDef::Kind::Integer:
        return QMetaType(QMetaType::Int);
    case FieldDef::Kind::Blob:
        return QMetaType(QMetaType::QByteArray);
    case FieldDef::Kind::Text:
        break;
    }
    return QMetaType(QMetaType::QString);
}

// Three-way result from operator< alone; values neither below nor above each other, such as NaN
// against anything, give 0.
template<typename T>
int order(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

RowStore::RowStore() : m_arena(std::make_unique<Arena>()) {}
RowStore::~RowStore() = default;
RowStore::RowStore(RowStore &&) noexcept = default;
RowStore &RowStore::operator=(RowStore &&) noexcept = default;

void RowStore::setKinds(const std::vector<FieldDef::Kind> &kinds)
{
    m_kinds = kinds;
    // One 64-bit word of presence bits per 64 fields, at least one: 70 fields take 2 words, so 4
    // cells at the head of each block.
    m_words = std::max(1, int((kinds.size() + 63) / 64));
    m_wide.assign(size_t(m_words), 0);
    // Money and Integer values take two cells; every other kind takes one.
    for (size_t f = 0; f < kinds.size(); ++f) {
        if (kinds[f] == FieldDef::Kind::Money || kinds[f] == FieldDef::Kind::Integer)
            m_wide[f / 64] |= quint64(1) << (f % 64);
    }
    // Versions written under the old kinds would be read with the wrong bitmap and widths, so all
    // are dropped.
    clear();
}

void RowStore::clear()
{
    m_rows = {};
    // Frees every chunk, text and blob together; any RowVersion, text view or slot taken before is
    // no longer valid.
    m_arena = std::make_unique<Arena>();
}

size_t RowStore::bytes() const
{
    size_t blobs = 0;
    for (const QByteArray &blob : m_arena->blobs)
        blobs += size_t(blob.capacity());
    // Counts whole chunks whether used or not, and blob capacity rather than size.
    return m_arena->chunks.size() * Arena::chunkCells * sizeof(quint32) + m_arena->texts.bytes()
        + blobs + m_rows.capacity() * sizeof(RowVersion);
}

int RowStore::appendRow(RowVersion version)
{
    m_rows.push_back(version);
    return int(m_rows.size()) - 1;
}

// ---- writing ----

std::optional<quint64> RowStore::slotOf(int field, const QVariant &value, bool addText) const
{
    // A null value gets no slot; writers then leave the field null.
    if (value.isNull())
        return std::nullopt;
    switch (m_kinds[field]) {
    case FieldDef::Kind::Text: {
        // A QString is viewed in place; other types are converted into `converted`, which outlives
        // the view.
        const bool isText = value.typeId() == QMetaType::QString;
        const QString converted = isText ? QString() : value.toString();
        const QStringView text = isText ? QStringView(*static_cast<const QString *>(value.constData()))
                                        : QStringView(converted);
        // Writing interns the text; a lookup only finds it, and 0 means the pool has no such text.
        const quint32 id = addText ? m_arena->texts.intern(text) : m_arena->texts.find(text);
        if (id == 0)
            return std::nullopt;
        return id;
    }
    case FieldDef::Kind::Money: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok)
            return std::nullopt;
        // The double's bits unchanged, so NaN and -0.0 come back exactly.
        return std::bit_cast<quint64>(number);
    }
    case FieldDef::Kind::Date: {
        const QDate date = value.typeId() == QMetaType::QDateTime ? value.toDateTime().date()
                                                                   : value.toDate();
        const qint64 day = date.toJulianDay();
        // Invalid dates and day numbers beyond 32 bits become null.
        if (!date.isValid() || day < std::numeric_limits<qint32>::min() || day > std::numeric_limits<qint32>::max())
            return std::nullopt;
        // Through qint32 to quint32 so a negative day fits one cell; readers cast back to qint32
        // to restore the sign.
        return quint64(quint32(qint32(day)));
    }
    case FieldDef::Kind::Integer: {
        bool ok = false;
        const qlonglong number = value.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        // Two's complement bits; qint64(slot) restores the number.
        return quint64(number);
    }
    case FieldDef::Kind::Blob:
        // Lookups never append, so equals() and keyOf() get no slot for a blob.
        if (!addText)
            return std::nullopt;  // blobs are no keys
        // Each write stores a new copy, even of bytes already held.
        m_arena->blobs.push_back(value.toByteArray());
        return quint64(m_arena->blobs.size() - 1);
    }
    return std::nullopt;
}

RowVersion RowStore::write(const QVariantList &values)
{
    // values.value() yields a null QVariant past the list's end, so missing trailing values become
    // null.
    return write([&](int field) { return values.value(field); });
}

RowVersion RowStore::write(const std::function<QVariant(int field)> &valueOf)
{
    Writer writer(*this);
    for (int f = 0; f < fieldCount(); ++f)
        writer.value(f, valueOf(f));
    return writer.finish();
}

void RowStore::Writer::put(int field, quint64 raw)
{
    // raw() finds a value by counting the present fields below it, so put must see fields in
    // ascending order and each once; otherwise later values are misplaced.
    Q_ASSERT(m_present.isEmpty() || m_present.back() < field);
    m_present.append(field);
    m_raws.append(raw);
    // The value cells finish() must allocate besides the bitmap.
    m_cells += m_store.isWide(field) ? 2 : 1;
}

void RowStore::Writer::text(int field, QStringView text)
{
    Q_ASSERT(m_store.m_kinds[field] == FieldDef::Kind::Text);
    put(field, m_store.m_arena->texts.intern(text));
}

void RowStore::Writer::number(int field, double value)
{
    Q_ASSERT(m_store.m_kinds[field] == FieldDef::Kind::Money);
    put(field, std::bit_cast<quint64>(value));
}

void RowStore::Writer::julianDay(int field, qint32 day)
{
    Q_ASSERT(m_store.m_kinds[field] == FieldDef::Kind::Date);
    put(field, quint64(quint32(day)));
}

void RowStore::Writer::integer(int field, qint64 value)
{
    Q_ASSERT(m_store.m_kinds[field] == FieldDef::Kind::Integer);
    put(field, quint64(value));
}

void RowStore::Writer::value(int field, const QVariant &value)
{
    // A value slotOf cannot convert is left out, which leaves the field null.
    if (const std::optional<quint64> s = m_store.slotOf(field, value, true))
        put(field, *s);
}

RowVersion RowStore::Writer::finish()
{
    const int words = m_store.m_words;
    // Two cells per bitmap word plus the value cells: one word with a Money and a Text value gives
    // 2 + 2 + 1 = 5 cells.
    const quint32 offset = m_store.m_arena->allocate(quint32(2 * words) + m_cells);
    quint32 *block = m_store.m_arena->at(offset);
    // The bitmap is built with |= below, so it must start at zero.
    std::fill(block, block + 2 * words, 0u);
    quint32 *value = block + 2 * words;
    for (int i = 0; i < m_present.size(); ++i) {
        const int f = m_present[i];
        // Word f / 64 spans two cells, low half first: field 70 is word 1, bit 6, so cell 2 gets
        // bit 6.
        block[2 * (f / 64) + (f % 64) / 32] |= 1u << (f % 32);
        *value++ = quint32(m_raws[i]);
        if (m_store.isWide(f))
            *value++ = quint32(m_raws[i] >> 32);
    }
    // Reset so the same writer starts the next row empty.
    m_present.clear();
    m_raws.clear();
    m_cells = 0;
    // The block's offset is the version; allocate never returns 0, so it never equals None.
    return RowVersion(offset);
}

// ---- reading ----

std::optional<quint64> RowStore::raw(RowVersion version, int field) const
{
    if (version == RowVersion::None)
        return std::nullopt;
    const quint32 *block = m_arena->at(quint32(version));
    // A bitmap word rebuilt from its low and high cells.
    const auto maskOf = [&](int word) { return block[2 * word] | (quint64(block[2 * word + 1]) << 32); };
    const int word = field / 64;
    const quint64 bit = quint64(1) << (field % 64);
    const quint64 mask = maskOf(word);
    if (!(mask & bit))
        return std::nullopt;
    // The values before the field's: one cell each, two for the wide ones.
    const quint64 below = mask & (bit - 1);
    // One cell per present field below, plus one per wide one: with Money field 0, Text field 1
    // and Integer field 3 present, field 3 has 2 below, 1 wide, so it starts 3 cells in.
    int cells = std::popcount(below) + std::popcount(below & m_wide[size_t(word)]);
    for (int w = 0; w < word; ++w)
        cells += std::popcount(maskOf(w)) + std::popcount(maskOf(w) & m_wide[size_t(w)]);
    const quint32 *value = block + 2 * m_words + cells;
    return isWide(field) ? (value[0] | (quint64(value[1]) << 32)) : quint64(value[0]);
}

QVariant RowStore::value(RowVersion version, int field) const
{
    const std::optional<quint64> s = raw(version, field);
    // Null comes back as a QVariant typed by metaTypeOf.
    if (!s)
        return QVariant(metaTypeOf(m_kinds[field]));
    switch (m_kinds[field]) {
    case FieldDef::Kind::Text:
        // Copies the pool's characters into a new QString.
        return m_arena->texts.view(quint32(*s)).toString();
    case FieldDef::Kind::Money:
        return std::bit_cast<double>(*s);
    case FieldDef::Kind::Date:
        return QDate::fromJulianDay(qint32(quint32(*s)));
    case FieldDef::Kind::Integer: {
        const qint64 number = qint64(*s);
        // Numbers within int come back as int, larger ones as qlonglong.
        if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
            return int(number);
        return qlonglong(number);
    }
    case FieldDef::Kind::Blob:
        return m_arena->blobs[*s];
    }
    return {};
}

QVariantList RowStore::values(RowVersion version) const
{
    QVariantList list;
    list.reserve(fieldCount());
    for (int f = 0; f < fieldCount(); ++f)
        list.append(value(version, f));
    return list;
}

QStringView RowStore::text(RowVersion version, int field) const
{
    const std::optional<quint64> s = raw(version, field);
    // Empty both for null and for a non-text field.
    if (!s || m_kinds[field] != FieldDef::Kind::Text)
        return {};
    return m_arena->texts.view(quint32(*s));
}

double RowStore::number(RowVersion version, int field) const
{
    const std::optional<quint64> s = raw(version, field);
    if (!s)
        return 0.0;
    switch (m_kinds[field]) {
    case FieldDef::Kind::Money:
        return std::bit_cast<double>(*s);
    case FieldDef::Kind::Integer:
        return double(qint64(*s));
    default:
        // Dates and texts go through value()'s QVariant conversion to double.
        return value(version, field).toDouble();
    }
}

int RowStore::compare(RowVersion a, RowVersion b, int field) const
{
    const std::optional<quint64> x = raw(a, field);
    const std::optional<quint64> y = raw(b, field);
    // Null ranks below any value; two nulls are equal.
    if (!x || !y)
        return x == y ? 0 : (x ? 1 : -1);
    // For the other kinds equal slots mean equal values; Money still goes through order() below.
    if (*x == *y && m_kinds[field] != FieldDef::Kind::Money)
        return 0;
    switch (m_kinds[field]) {
    case FieldDef::Kind::Text:
        return m_arena->texts.view(quint32(*x)).compare(m_arena->texts.view(quint32(*y)));
    case FieldDef::Kind::Money:
        // -0.0 and 0.0 compare equal here though their bits differ.
        return order(std::bit_cast<double>(*x), std::bit_cast<double>(*y));
    case FieldDef::Kind::Date:
        return order(qint32(quint32(*x)), qint32(quint32(*y)));
    case FieldDef::Kind::Integer:
        return order(qint64(*x), qint64(*y));
    case FieldDef::Kind::Blob:
        return m_arena->blobs[*x].compare(m_arena->blobs[*y]);
    }
    return 0;
}

int RowStore::compare(const QVariant &x, const QVariant &y)
{
    const bool xNull = x.isNull();
    const bool yNull = y.isNull();
    if (xNull || yNull)
        return xNull == yNull ? 0 : (xNull ? -1 : 1);
    const int type = x.typeId();
    // Same-type strings, doubles and byte arrays compare directly, without conversion.
    if (type == y.typeId()) {
        switch (type) {
        case QMetaType::QString:
            return QString::compare(*static_cast<const QString *>(x.constData()),
                                    *static_cast<const QString *>(y.constData()));
        case QMetaType::Double:
            return order(*static_cast<const double *>(x.constData()), *static_cast<const double *>(y.constData()));
        case QMetaType::QByteArray:
            return x.toByteArray().compare(y.toByteArray());
        default:
            break;
        }
    }
    // A moment against a date (a date field holds the day of a moment): by the day.
    const auto dayOf = [](const QVariant &v) {
        return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
    };
    // When both sides are dates or moments they compare by Julian day: a QDateTime against a QDate
    // of the same day gives 0.
    const bool xDay = type == QMetaType::QDate || type == QMetaType::QDateTime;
    const bool yDay = y.typeId() == QMetaType::QDate || y.typeId() == QMetaType::QDateTime;
    if (xDay && yDay)
        return order(dayOf(x).toJulianDay(), dayOf(y).toJulianDay());
    // Numbers of different types compare as doubles (int 10 against double 9.5 gives 1); a QString
    // side never does, so texts compare as texts.
    if (x.canConvert<double>() && y.canConvert<double>() && type != QMetaType::QString
        && y.typeId() != QMetaType::QString)
        return order(x.toDouble(), y.toDouble());
    return QString::compare(x.toString(), y.toString());
}

int RowStore::compare(RowVersion version, int field, const QVariant &value) const
{
    // The stored value goes through value() so both sides follow the static compare's rules.
    return compare(this->value(version, field), value);
}

bool RowStore::equals(RowVersion version, const QVariantList &values) const
{
    for (int f = 0; f < fieldCount(); ++f) {
        const QVariant v = f < values.size() ? values.at(f) : QVariant();
        const std::optional<quint64> x = raw(version, f);
        // Looked up without adding, so a comparison never grows the pool or the blob list.
        const std::optional<quint64> y = v.isNull() ? std::nullopt : slotOf(f, v, false);
        if (!x || !y) {
            // A text the pool does not hold, or a blob, is compared by value.
            if (!x && v.isNull())
                continue;
            if (x && !v.isNull() && compare(version, f, v) == 0)
                continue;
            return false;
        }
        // Money compares as doubles, so 0.0 matches -0.0; other kinds compare by slot.
        if (m_kinds[f] == FieldDef::Kind::Money ? std::bit_cast<double>(*x) != std::bit_cast<double>(*y)
                                                : *x != *y)
            return false;
    }
    return true;
}

std::vector<quint64> RowStore::orderKeys(int field, const std::vector<int> &rows) const
{
    const FieldDef::Kind kind = m_kinds[field];
    if (kind == FieldDef::Kind::Blob)
        return {};
    std::vector<quint64> keys(rows.size(), 0);  // 0 is null: nulls first
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::optional<quint64> r = raw(m_rows[size_t(rows[i])], field);
        if (!r)
            continue;
        switch (kind) {
        case FieldDef::Kind::Money: {
            // The bits of a double made to order as unsigned numbers (-0 taken as 0).
            const quint64 bits = std::bit_cast<double>(*r) == 0.0 ? 0 : *r;
            // Non-negative doubles get the sign bit set, negative ones all bits flipped, so
            // unsigned order follows numeric order: 1.0 (0x3FF0…) becomes 0xBFF0…, and -1.0
            // (0xBFF0…) becomes 0x400F…, below it.
            keys[i] = (bits >> 63) ? ~bits : (bits | (quint64(1) << 63));
            break;
        }
        case FieldDef::Kind::Date:
            // Adding 2^32 makes every day, even the lowest qint32, positive and nonzero, so it
            // stays above null's 0.
            keys[i] = quint64(qint64(qint32(quint32(*r))) + (qint64(1) << 32));
            break;
        case FieldDef::Kind::Integer:
            // Flipping the sign bit puts negatives below positives as unsigned: -1 becomes
            // 0x7FFF…, 1 becomes 0x8000…01.
            keys[i] = *r ^ (quint64(1) << 63);
            break;
        default:
            keys[i] = *r;  // a text's id, made its rank below
            break;
        }
    }
    if (kind != FieldDef::Kind::Text)
        return keys;
    // Texts by the rank of their characters among the distinct texts of the rows: each
    // distinct text is compared a few times instead of each row many times.
    std::vector<quint64> ids;
    ids.reserve(keys.size());
    for (quint64 k : keys) {
        if (k != 0)
            ids.push_back(k);
    }
    // The distinct ids, sorted by id so lower_bound can find each.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    std::vector<quint64> byText = ids;
    const TextPool &texts = m_arena->texts;
    // The same ids ordered by their characters.
    std::sort(byText.begin(), byText.end(), [&](quint64 a, quint64 b) {
        return texts.view(quint32(a)).compare(texts.view(quint32(b))) < 0;
    });
    std::vector<quint64> rank(ids.size());
    for (size_t j = 0; j < byText.size(); ++j)
        rank[size_t(std::lower_bound(ids.begin(), ids.end(), byText[j]) - ids.begin())] = j + 1;
    for (quint64 &k : keys) {
        if (k != 0)
            k = rank[size_t(std::lower_bound(ids.begin(), ids.end(), k) - ids.begin())];
    }
    return keys;
}

std::optional<quint64> RowStore::key(RowVersion version, int field) const
{
    const std::optional<quint64> s = raw(version, field);
    if (!s || m_kinds[field] == FieldDef::Kind::Blob)
        return std::nullopt;
    if (m_kinds[field] == FieldDef::Kind::Money && std::bit_cast<double>(*s) == 0.0)
        return 0;  // -0.0 and 0.0 are one value
    return *s;
}

std::optional<quint64> RowStore::keyOf(int field, const QVariant &value) const
{
    if (m_kinds[field] == FieldDef::Kind::Blob)
        return std::nullopt;
    // Without adding, so a text the pool lacks gives no key rather than a new id.
    std::optional<quint64> s = slotOf(field, value, false);
    // Zero of either sign keys as 0, matching key().
    if (s && m_kinds[field] == FieldDef::Kind::Money && std::bit_cast<double>(*s) == 0.0)
        return 0;
    return s;
}

#include "rowindex.h"
#include "roworders.h"
#include "rowstore.h"

#include <QDate>
#include <algorithm>
#include <random>
#include <gtest/gtest.h>

namespace {

using Kind = FieldDef::Kind;

RowStore storeOf(std::vector<Kind> kinds)
{
    RowStore store;
    store.setKinds(kinds);
    return store;
}

} // namespace

TEST(RowStoreTest, ValuesComeBackAsWrittenWithTheirKindAndNulls)
{
    RowStore store = storeOf({Kind::Text, Kind::Money, Kind::Date, Kind::Integer, Kind::Blob, Kind::Text});
    const QVariantList full = {QStringLiteral("Março ção"), -1234.56, QDate(2024, 2, 29), 42,
                               QByteArray("\x00\x01BM", 4), QString(QLatin1String(""))};
    const QVariantList nulls = {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()};
    // A date arriving as a date-time, a number as a text: stored as the field's kind.
    const QVariantList converted = {7, QStringLiteral("2.5"), QDateTime(QDate(2023, 1, 31), QTime(13, 0)),
                                    QStringLiteral("9"), QByteArray(), QStringLiteral("x")};

    const RowVersion a = store.write(full);
    const RowVersion b = store.write(nulls);
    const RowVersion c = store.write(converted);
    EXPECT_EQ(store.values(a), full);
    for (int f = 0; f < store.fieldCount(); ++f) {
        EXPECT_TRUE(store.isNull(b, f)) << f;
        EXPECT_TRUE(store.value(b, f).isNull()) << f;
    }
    EXPECT_EQ(store.value(b, 0).typeId(), QMetaType::QString);  // a null keeps its kind
    EXPECT_FALSE(store.isNull(a, 5));                              // an empty text is no null
    EXPECT_EQ(store.values(c), (QVariantList{QStringLiteral("7"), 2.5, QDate(2023, 1, 31), 9,
                                             QByteArray(), QStringLiteral("x")}));
    EXPECT_EQ(store.text(a, 0), QStringLiteral("Março ção"));
    EXPECT_EQ(store.number(a, 1), -1234.56);
    EXPECT_EQ(store.number(b, 1), 0.0);

    // Equal texts are held once: the same key; versions compare field by field.
    const RowVersion d = store.write(full);
    EXPECT_EQ(store.key(a, 0), store.key(d, 0));
    EXPECT_TRUE(store.equals(a, store.values(d)));
    EXPECT_TRUE(store.equals(a, full));
    EXPECT_FALSE(store.equals(a, converted));
    EXPECT_EQ(store.compare(b, a, 1), -1);  // nulls first
    EXPECT_EQ(store.compare(a, c, 1), -1);
    EXPECT_EQ(store.compare(a, c, 2), 1);
    EXPECT_EQ(store.compare(a, 0, QStringLiteral("Março ção")), 0);
    EXPECT_FALSE(store.keyOf(0, QStringLiteral("never stored")).has_value());
}

TEST(RowStoreTest, RowsOfManyFieldsAndManyTextsKeepEveryValue)
{
    // More fields than one word of null bits, and enough distinct texts to grow the pool.
    std::vector<Kind> kinds(70, Kind::Text);
    kinds[65] = Kind::Money;
    RowStore store = storeOf(kinds);
    std::vector<RowVersion> versions;
    for (int r = 0; r < 3000; ++r) {
        QVariantList row(70);
        for (int f = 0; f < 70; f += 3)
            row[f] = QString::number(r * 100 + f);
        row[65] = r / 4.0;
        row[69] = QStringLiteral("fim");
        versions.push_back(store.write(row));
    }
    // Small rows that fill the arena's first blocks exactly up to their end.
    RowStore small = storeOf({Kind::Text});
    std::vector<RowVersion> smallVersions;
    for (int r = 0; r < 30000; ++r)
        smallVersions.push_back(small.write({QString::number(r % 7)}));
    for (int r : {0, 21844, 21845, 21846, 29999})
        EXPECT_EQ(small.text(smallVersions[size_t(r)], 0), QString::number(r % 7)) << r;
    for (int r : {0, 1, 1499, 2999}) {
        EXPECT_EQ(store.value(versions[size_t(r)], 63).toString(), QString::number(r * 100 + 63));
        EXPECT_TRUE(store.isNull(versions[size_t(r)], 64));
        EXPECT_EQ(store.number(versions[size_t(r)], 65), r / 4.0);
        EXPECT_EQ(store.text(versions[size_t(r)], 69), QStringLiteral("fim"));
    }
}

TEST(RowStoreTest, AnIndexFollowsRowsAsTheyComeChangeAndGo)
{
    RowStore store = storeOf({Kind::Text, Kind::Text});
    for (const char *code : {"B", "A", "B", "C"})
        store.appendRow(store.write({QString::fromLatin1(code), QStringLiteral("x")}));
    RowIndex index(store, {0});
    for (int row = 0; row < store.rowCount(); ++row)
        index.insert(row);
    const auto find = [&](const char *code) {
        const auto key = index.keyOf({QString::fromLatin1(code)});
        return key ? index.find(*key) : -1;
    };
    EXPECT_EQ(find("B"), 0);  // the first of equal rows
    EXPECT_EQ(find("A"), 1);
    EXPECT_EQ(find("Z"), -1);

    index.remove(0);
    EXPECT_EQ(find("B"), 2);
    index.remove(1);
    store.setVersion(1, store.write({QStringLiteral("Z"), QStringLiteral("x")}));
    index.insert(1);
    EXPECT_EQ(find("A"), -1);
    EXPECT_EQ(find("Z"), 1);
    // Many more rows: the index grows and still finds each.
    for (int r = 0; r < 5000; ++r)
        index.insert(store.appendRow(store.write({QString::number(r), QVariant()})));
    EXPECT_EQ(find("4999"), 4 + 4999);
    EXPECT_EQ(find("C"), 3);
}

TEST(RowStoreTest, ATextReadStaysInPlaceWhileTextsAreAdded)
{
    RowStore store = storeOf({Kind::Text});
    const RowVersion first = store.write({QStringLiteral("Primeiro")});
    const QStringView held = store.text(first, 0);
    // Many short texts, and one longer than a chunk of the pool.
    for (int i = 0; i < 100000; ++i)
        store.write({QStringLiteral("texto %1").arg(i)});
    const QString longText(100000, QLatin1Char('x'));
    const RowVersion longOne = store.write({longText});
    store.write({QStringLiteral("depois")});

    EXPECT_EQ(store.text(first, 0).data(), held.data());  // the characters did not move
    EXPECT_EQ(held, QStringLiteral("Primeiro"));
    EXPECT_EQ(store.text(longOne, 0), longText);
    EXPECT_EQ(store.value(store.write({QStringLiteral("texto 99999")}), 0), QStringLiteral("texto 99999"));
}

TEST(RowStoreTest, OrdersOfShuffledRowsEqualAStableSortOfTheirValues)
{
    // Texts and a small number sort as one packed number a row; an amount does not fit
    // beside them and takes the field-by-field comparison. Both must give the same order
    // as a stable sort of the values, nulls first and ties in reading order.
    RowStore store = storeOf({Kind::Text, Kind::Text, Kind::Money});
    std::vector<QVariantList> values;
    std::mt19937 random(7);
    for (int i = 0; i < 3000; ++i) {
        const int client = int(random() % 300);
        values.push_back({client == 0 ? QVariant() : QVariant(QStringLiteral("C%1").arg(client, 3, 10, QLatin1Char('0'))),
                          QStringLiteral("M%1").arg(random() % 12), double(int(random() % 500)) - 250.0});
    }
    std::vector<int> rows;
    for (const QVariantList &v : values)
        rows.push_back(store.appendRow(store.write(v)));

    const auto expected = [&](const QList<int> &fields) {
        std::vector<int> sorted = rows;
        std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) {
            for (int f : fields) {
                if (const int c = store.compare(store.version(a), store.version(b), f))
                    return c < 0;
            }
            return false;
        });
        return sorted;
    };
    for (const QList<int> &fields : {QList<int>{0, 1}, QList<int>{1, 0}, QList<int>{2, 0}, QList<int>{0, 2}}) {
        RowOrders orders(store);
        orders.reset(rows);
        orders.activate({QStringLiteral("x")}, fields);
        EXPECT_EQ(orders.active().rows.toVector(), expected(fields)) << fields.first() << "," << fields.last();
    }
}

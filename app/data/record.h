#pragma once

#include "rowstore.h"

#include <QString>
#include <QStringView>
#include <QVariant>
#include <QVariantList>

class Dataset;

// One row of a dataset as its handlers (calculated fields, filters, reports) see it: a stored
// row, or the entry being typed, and through the dataset its calculated and lookup fields.
// A stored row's record stays valid until the dataset closes: a change makes a new version
// of the row and leaves the record's as it was.
class Record
{
public:
    Record(const Dataset &dataset, const QVariantList &values)
        : m_dataset(&dataset), m_values(&values) {}
    Record(const Dataset &dataset, const RowStore &rows, RowVersion version)
        : m_dataset(&dataset), m_rows(&rows), m_version(version) {}

    const Dataset &dataset() const { return *m_dataset; }

    // A stored field (index below Dataset::storedFieldCount()); null when absent.
    QVariant stored(int field) const;
    // Any field, calculated and lookup fields included.
    QVariant value(int field) const;
    QVariant value(const QString &name) const;

    // A stored text field's characters, empty for null (and for other kinds), without a copy;
    // valid while the dataset adds no text.
    QStringView text(int field) const;
    // A stored amount, 0 for null.
    double number(int field) const;

private:
    const Dataset *m_dataset;
    const QVariantList *m_values = nullptr;  // the entry's, else the stored version's
    const RowStore *m_rows = nullptr;
    RowVersion m_version = RowVersion::None;
};

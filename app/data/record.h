#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

class Dataset;

// One row of a dataset as its handlers (calculated fields, filters) see it: the stored
// values by field index, and through the dataset the calculated and lookup ones.
class Record
{
public:
    Record(const Dataset &dataset, const QVariantList &values)
        : m_dataset(&dataset), m_values(&values) {}

    const Dataset &dataset() const { return *m_dataset; }

    // A stored field (index below Dataset::storedFieldCount()); null when absent.
    const QVariant &stored(int field) const { return m_values->at(field); }
    // Any field, calculated and lookup fields included.
    QVariant value(int field) const;
    QVariant value(const QString &name) const;

    // A stored text field's value, "" for null (and for other kinds), without a copy.
    const QString &text(int field) const;
    // A stored amount, 0 for null.
    double number(int field) const;

private:
    const Dataset *m_dataset;
    const QVariantList *m_values;
};

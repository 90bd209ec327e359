/*
 * Reads a row's fields either from the entry's value list or from one version of the row store,
 * depending on which constructor made the record. Fields past the stored ones are handed to the
 * dataset to compute from this record.
 */
#include "record.h"

#include "dataset.h"

QVariant Record::stored(int field) const
{
    if (m_values)
        return m_values->value(field);
    return m_rows->value(m_version, field);
}

QVariant Record::value(int field) const
{
    // The index alone picks the path: below storedFieldCount() the value is read, from there on
    // the dataset calculates it.
    return field < m_dataset->storedFieldCount() ? stored(field)
                                                 : m_dataset->calculatedValue(field, *this);
}

QVariant Record::value(const QString &name) const
{
    const int field = m_dataset->fieldIndex(name);
    return field < 0 ? QVariant() : value(field);
}

QStringView Record::text(int field) const
{
    if (!m_values)
        return m_rows->text(m_version, field);
    // Unlike stored(), this reads with at(), so field must be a valid index of the entry's list.
    const QVariant &v = m_values->at(field);
    // Only a variant holding exactly a QString gives a view, and it points into that variant's own
    // string.
    return v.typeId() == QMetaType::QString ? QStringView(*static_cast<const QString *>(v.constData()))
                                            : QStringView();
}

double Record::number(int field) const
{
    if (!m_values)
        return m_rows->number(m_version, field);
    const QVariant &v = m_values->at(field);
    if (v.isNull())
        return 0.0;
    return v.typeId() == QMetaType::Double ? *static_cast<const double *>(v.constData())
                                           : v.toDouble();
}

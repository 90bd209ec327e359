#include "record.h"

#include "dataset.h"

QVariant Record::value(int field) const
{
    return field < m_dataset->storedFieldCount() ? m_values->at(field)
                                                 : m_dataset->calculatedValue(field, *m_values);
}

QVariant Record::value(const QString &name) const
{
    const int field = m_dataset->fieldIndex(name);
    return field < 0 ? QVariant() : value(field);
}

const QString &Record::text(int field) const
{
    static const QString empty;
    const QVariant &v = m_values->at(field);
    return v.typeId() == QMetaType::QString ? *static_cast<const QString *>(v.constData()) : empty;
}

double Record::number(int field) const
{
    const QVariant &v = m_values->at(field);
    if (v.isNull())
        return 0.0;
    return v.typeId() == QMetaType::Double ? *static_cast<const double *>(v.constData())
                                           : v.toDouble();
}

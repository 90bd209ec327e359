#pragma once

#include <QString>

// A field of a dataset as the windows and reports show and edit it.
struct FieldDef
{
    enum class Kind { Text, Money, Date, Integer, Blob };

    QString name;
    Kind kind = Kind::Text;
    int size = 0;           // characters of a text field
    bool key = false;       // part of the table's primary key
    QString label;          // column title; the name when empty
    QString displayFormat;  // FormataValor picture for amounts, QDate format for dates
    QString editFormat;     // the same, while the row is being entered
    QString editMask;       // edit-mask notation: "!99/99/9999;1;_" (see FieldBinder)
    int displayWidth = 0;   // characters; 0 means the size

    QString displayLabel() const { return label.isEmpty() ? name : label; }
};

#pragma once

#include <QString>
#include <QVariant>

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
    int displayWidth = 0;   // characters; 0 means the size, or the kind's usual width

    QString displayLabel() const { return label.isEmpty() ? name : label; }
    // The characters a grid column gives the field: its display width, else the size of a
    // text, else the usual width of its kind (amounts 10, dates 10, whole numbers 6).
    int widthInCharacters() const;
    // A text as its mask shows it: where the mask leaves its literals out of the stored
    // value (";0"), they are put back ("11222333000181" -> "11.222.333/0001-81"). A text
    // that does not fill the mask exactly is shown as stored.
    QString withMaskLiterals(const QString &stored) const;

    // A value of the field as text in a format (as displayFormat and editFormat say; the
    // kind's usual form when empty); empty for null and for a blob.
    QString text(const QVariant &value, const QString &format) const;
    // How a value is shown everywhere but while it is being entered: the display format,
    // and a text through its mask.
    QString shownText(const QVariant &value) const;
};

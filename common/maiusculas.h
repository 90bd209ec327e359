#pragma once

#include <QLineEdit>
#include <QValidator>

// Turns what the user types into capitals as it is typed, as fields of codes and names do.
// A text the program puts into the field (a stored value) is shown exactly as it is.
class Maiusculas : public QValidator
{
public:
    // The field is the validator's parent.
    explicit Maiusculas(QLineEdit *campo) : QValidator(campo), m_campo(campo) {}

    State validate(QString &input, int &) const override
    {
        // A text set by the program leaves the field unmodified; typing, pasting and
        // deleting modify it.
        if (!m_campo || m_campo->isModified())
            input = input.toUpper();
        return Acceptable;
    }

private:
    const QLineEdit *m_campo;
};

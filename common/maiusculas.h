#pragma once

#include <QValidator>

// Turns whatever is typed into capitals as it is typed, as fields of codes and names do.
class Maiusculas : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

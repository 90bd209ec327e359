#pragma once

#include <QString>
#include <QVariant>

// One field of a CNAB record: where it sits in the line, how its value is written and which
// value fills it (nome: the key of the value the writer hands in and the reader hands out).
struct CampoCnab
{
    enum class Tipo {
        Numerico,      // digits, right-aligned, zeros to the left
        Alfanumerico,  // upper case, plain ASCII, left-aligned, blanks to the right
        Data,          // DDMMAAAA; zeros when there is no date
        Valor,         // cents with two implied decimals, as Numerico
        Constante,     // the text in `constante`, exactly as long as the field
    };

    QString nome;      // the value's key; for a constant, what the layout calls it
    int inicio = 1;    // the first position, counted from 1 as the layouts count
    int tamanho = 1;
    Tipo tipo = Tipo::Constante;
    QString constante;

    int fim() const { return inicio + tamanho - 1; }

    // What the user calls the value, for the messages ("agência", "nosso número"); the key
    // itself for one without a name of its own.
    QString rotulo() const;

    // The field's text, exactly tamanho characters. Throws ErroDeCnab when the value does
    // not fit (a number or a code longer than the field): cut, the bank would take another.
    QString formata(const QVariant &valor) const;

    // What the layout tables are written with.
    static CampoCnab numerico(const QString &nome, int inicio, int tamanho);
    static CampoCnab alfanumerico(const QString &nome, int inicio, int tamanho);
    static CampoCnab data(const QString &nome, int inicio);
    static CampoCnab valor(const QString &nome, int inicio, int tamanho);
    static CampoCnab fixo(int inicio, const QString &texto);
    static CampoCnab brancos(int inicio, int tamanho);
    static CampoCnab zeros(int inicio, int tamanho);
};

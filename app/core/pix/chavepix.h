#pragma once

#include <QString>

// A PIX key of one of the kinds the Banco Central defines, checked and written the way the
// payment code carries it: CPF or CNPJ as their characters alone, a phone as +55 with its
// area code, an e-mail and a random key (UUID) in small letters.
class ChavePix
{
public:
    enum class Tipo { Invalida, Cpf, Cnpj, Telefone, Email, Aleatoria };

    // Reads a key as typed (punctuation of CPF, CNPJ and phone allowed, blanks at the ends
    // ignored).
    explicit ChavePix(const QString &digitada);

    Tipo tipo() const { return m_tipo; }
    bool valida() const { return m_tipo != Tipo::Invalida; }
    // The key as the payment code carries it; empty when it is invalid.
    QString texto() const { return m_texto; }
    // Why the key was refused, for the user; empty when it is valid.
    QString problema() const { return m_problema; }

    static constexpr int tamanhoMaximo = 77;

private:
    Tipo m_tipo = Tipo::Invalida;
    QString m_texto;
    QString m_problema;
};

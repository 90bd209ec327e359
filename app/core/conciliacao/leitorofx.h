#pragma once

#include "erro.h"
#include "extratobancario.h"

#include <QByteArray>

// A statement file that cannot be taken: message() says why, in Portuguese, for the user.
class ErroDeExtrato : public Erro
{
public:
    using Erro::Erro;
};

// Reads a bank statement in OFX, 1.x (SGML headers, tags left open) or 2.x (XML), as
// Brazilian banks write them: a declared charset that is not the file's real one (CHARSET:1252
// in a UTF-8 file and the reverse), several tags on one line, DTPOSTED with or without the
// time and with the file's own offset (the date kept is the local one).
class LeitorOfx
{
public:
    // Throws ErroDeExtrato for a file that is not OFX, is cut short, is a credit card's
    // statement, holds no credit, or whose text cannot be read.
    static ExtratoBancario le(const QByteArray &conteudo);
};

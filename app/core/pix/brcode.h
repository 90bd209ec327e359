#pragma once

#include <QByteArray>
#include <QString>

// The static PIX payment code (BR Code: an EMV merchant-presented QR payload) for one
// amount: what the QR code on a receipt holds and what "PIX copia e cola" sends.
namespace BrCode {

struct Dados
{
    QString chave;     // the receiver's PIX key, as ChavePix writes it
    double valor = 0;  // the amount to pay
    QString nome;      // the receiver's name
    QString cidade;    // the receiver's town
    QString txid;      // the transaction's reference (the receipt number)
};

// The payload; empty when there is no code to make: no key, nothing to pay (to the cent),
// or a name or town with nothing left once written as the code allows.
QString payload(const Dados &dados);

// CRC-16/CCITT-FALSE (polynomial 0x1021, initial value 0xFFFF), the payload's last field.
quint16 crc16(const QByteArray &dados);

// A text as the code's name and town fields take it: accents dropped, other characters
// outside printable ASCII left out, blanks at the ends trimmed, cut at maximo characters.
QString semAcentos(const QString &texto, int maximo);

} // namespace BrCode

#pragma once

#include <QString>

// FEBRABAN's names of the retorno's occurrences and of the reasons a title or an instruction
// was refused, in Portuguese for the user.
namespace OcorrenciasCnab {

// "Liquidação" for "06"; "Ocorrência NN" for a code the table does not hold.
QString nome(const QString &codigo);

// Whether the occurrence's reasons are reasons of refusal (entrada rejeitada, instrução
// rejeitada, alteração de dados rejeitada, and the entry confirmed with reservations).
bool temMotivosDeRejeicao(const QString &codigo);

// The text of a reason of refusal; "Motivo NN" for one the table does not hold.
QString motivoDeRejeicao(const QString &motivo);

} // namespace OcorrenciasCnab

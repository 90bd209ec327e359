#pragma once

#include <QDate>
#include <QString>

class QComboBox;

// Program-wide state through which the windows pass values to each other.
// Texts start empty and the count at 0; only the windows that own them reset them.
extern QString UsuarioAtual;    // the logged-in user's name
extern QString NivelAtual;      // "Funcional" or "Gerencial"
extern QString SenhaDigitada;   // the password typed at login
extern QString RespostaDaPesquisa;  // the text the last search prompt was answered with
extern QString TextoMensagem;   // a message or prompt being composed
extern QString CodigoNovo;      // the next code found by BuscaCodigo
extern int TotalRegistros;      // rows of the dataset just opened
extern QString TituloSistema;   // the application title
extern QString NomeEmpresa;     // the office's name

// Message box of a kind: 1 error, 2 information, 3 warning, 4 warning title with error icon;
// any other kind shows nothing. Titled with the kind's word and the logged-in user.
void Mensagem(const QString &texto, int tipo);
// Sim/Não question titled "Atenção " + user; kind 1 makes Sim the default, others Não.
bool Confirma(const QString &texto, int tipo);

QString NomeDoMes(int mes);
bool ValidaMes(const QString &nMes);
// The month as the month table writes it, for a text that names one in any case and with
// blanks at its ends ("dezembro", "DEZEMBRO " -> "Dezembro"); any other text as it is.
QString AjustaMes(const QString &texto);
QString RetornaNumeroMes(const QString &nMes);
QString DataPorExtenso(const QDate &data);

QString NumeroComZeros(int numero, int digitos);
QString CompletaZerosEsquerda(int tamanho, const QString &texto);
QString CompletaDireita(int tamanho, const QString &preenchimento, const QString &texto);
QString TextoDepoisDe(const QString &texto, QChar caractere);
QString TextoAntesDe(const QString &texto, QChar caractere);
QString EscolheTexto(bool condicao, const QString &a, const QString &b);
template <typename T>
T EscolheValor(bool condicao, T a, T b)
{
    return condicao ? a : b;
}

bool ExisteNoCombo(const QString &texto, const QComboBox *combo);
bool ValidaCNPJ(const QString &texto);

// Waits the given whole seconds while the windows go on handling events. The count is a
// signed 16-bit number, as callers have always passed it: a negative one returns at once.
void Espera(int segundos);

// The program's four-part version ("1.0.0.0"), set by the build; empty when absent.
QString VersaoDoPrograma();

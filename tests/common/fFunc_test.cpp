/*
 * Tests the helpers in fFunc: month names and numbers, long dates, left and right padding, cutting
 * text at a character, CNPJ check digits, combo lookup, message and confirmation boxes, the wait
 * loop and the program version. Boxes go to ScriptedDialogs::instance() and are taken back with
 * takeBoxes. Box titles end with the global UsuarioAtual, which each box test sets first.
 */
#include "fFunc.h"
#include "scripteddialogs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

TEST(Meses, NomesNumerosEValidacao)
{
    const QStringList nomes = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                               "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    for (int mes = 1; mes <= 12; ++mes) {
        SCOPED_TRACE(mes);
        EXPECT_EQ(NomeDoMes(mes), nomes[mes - 1]);
        EXPECT_TRUE(ValidaMes(nomes[mes - 1]));
        // Month numbers come back as two-digit text, "03" for March.
        EXPECT_EQ(RetornaNumeroMes(nomes[mes - 1]), QString::asprintf("%02d", mes));
    }
}

TEST(Meses, SoONomeExatoValeComoMes)
{
    // Month names match exactly: a different case, a missing cedilla, a trailing blank, empty text
    // or a number are all refused, and each gives an empty month number.
    for (const QString &texto : {QString("março"), QString("MARÇO"), QString("Marco"),
                                 QString("Março "), QString(), QString("13")}) {
        SCOPED_TRACE(texto.toStdString());
        EXPECT_FALSE(ValidaMes(texto));
        EXPECT_TRUE(RetornaNumeroMes(texto).isEmpty());
    }
}

TEST(Meses, AjustaMesEscreveOMesDigitadoEmQualquerCaixaComoATabela)
{
    // A text that is a month name apart from case and surrounding blanks comes back in the table's
    // spelling; anything else comes back unchanged, "Marco" and "Dez" included.
    const struct { const char *digitado, *ajustado; } casos[] = {
        {"dezembro", "Dezembro"}, {"MARÇO", "Março"}, {" março ", "Março"}, {"Março", "Março"},
        {"Marco", "Marco"}, {"Dez", "Dez"}, {"", ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(AjustaMes(QString::fromUtf8(c.digitado)), QString::fromUtf8(c.ajustado)) << c.digitado;
}

TEST(Datas, DataPorExtenso)
{
    EXPECT_EQ(DataPorExtenso(QDate(2024, 1, 1)), "01 de Janeiro de 2024");
    EXPECT_EQ(DataPorExtenso(QDate(2023, 3, 5)), "05 de Março de 2023");
    EXPECT_EQ(DataPorExtenso(QDate(2026, 12, 31)), "31 de Dezembro de 2026");
}

TEST(Textos, PreenchimentoComZeros)
{
    struct Caso { int tamanho; QString texto; QString esperado; };
    // Padding never shortens: "12345" stays whole at width 4, and empty text becomes all zeros.
    const Caso casos[] = {{4, "12", "0012"}, {4, "12345", "12345"}, {4, "", "0000"},
                          {2, "7", "07"},    {6, "000041", "000041"}};
    for (const Caso &c : casos)
        EXPECT_EQ(CompletaZerosEsquerda(c.tamanho, c.texto), c.esperado) << c.texto.toStdString();

    EXPECT_EQ(NumeroComZeros(42, 4), "0042");
    EXPECT_EQ(NumeroComZeros(123456, 4), "123456");
    EXPECT_EQ(NumeroComZeros(0, 2), "00");
    // The sign is not counted in the width, so -5 at width 4 gives "-0005".
    EXPECT_EQ(NumeroComZeros(-5, 4), "-0005");
}

TEST(Textos, CompletaDireita)
{
    EXPECT_EQ(CompletaDireita(6, ".", "abc"), "abc...");
    EXPECT_EQ(CompletaDireita(3, ".", "abcd"), "abcd");
    // A fill of two characters repeats per missing position, so the result grows past l.
    EXPECT_EQ(CompletaDireita(4, "-=", "ab"), "ab-=-=");
}

TEST(Textos, CorteNoCaractere)
{
    const QString titulo = "ZORV Cobrança de Honorários";
    EXPECT_EQ(TextoAntesDe(titulo, ' '), "ZORV");
    EXPECT_EQ(TextoDepoisDe(titulo, ' '), "Cobrança de Honorários");
    // Without the character, TextoAntesDe returns the whole text and TextoDepoisDe an empty one;
    // with several, only the first one splits.
    EXPECT_EQ(TextoAntesDe("sem", '='), "sem");
    EXPECT_EQ(TextoDepoisDe("sem", '='), "");
    EXPECT_EQ(TextoDepoisDe("Password=a=b", '='), "a=b");
    EXPECT_EQ(EscolheTexto(true, "a", "b"), "a");
    EXPECT_EQ(EscolheValor(false, 1.5, 2.5), 2.5);
}

TEST(CNPJ, DigitosVerificadores)
{
    struct Caso { QString cnpj; bool valido; };
    // A CNPJ is read as exactly 14 characters from the start, so a trailing blank is allowed but a
    // leading one shifts every digit. Punctuation and lowercase letters fail.
    const Caso casos[] = {
        {"11222333000181", true},
        {"11222333000182", false},        // last digit changed
        {"11222333000191", false},        // first check digit changed
        {"00000000000000", true},         // both check digits come out 0
        {"1122233300018", false},         // 13 characters
        {"112223330001811", false},       // 15 characters
        {"11.222.333/0001-81", false},    // punctuation is not stored
        {"11222333000181 ", true},        // a trailing blank does not count
        {" 11222333000181", false},       // read from the start: the blank shifts the digits
        {"", false},
        // Alphanumeric CNPJ: letters count as their code minus 48.
        {"12ABC34501DE35", true},
        {"12ABC34501DE36", false},
        {"12abc34501de35", false},        // only capitals are CNPJ characters
        {"12ABC34501DEA5", false},        // check digits are always digits
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ValidaCNPJ(c.cnpj), c.valido) << '"' << c.cnpj.toStdString() << '"';
}

TEST(Combo, ExisteNoCombo)
{
    QComboBox combo;
    // The lookup is exact and case-sensitive, and empty text is never found, not even in an empty
    // combo.
    EXPECT_FALSE(ExisteNoCombo("", &combo));
    combo.addItems({"Mensal", "Trimestral"});
    EXPECT_TRUE(ExisteNoCombo("Trimestral", &combo));
    EXPECT_FALSE(ExisteNoCombo("mensal", &combo));
    EXPECT_FALSE(ExisteNoCombo("", &combo));
}

TEST(Caixas, MensagemPorTipo)
{
    using Icon = Dialogs::Icon;
    struct Caso { int tipo; Icon icone; QString titulo; };
    // Types 1 to 4 choose the icon and a title prefix ending in a blank, to which the user's name
    // is joined; type 4 has the Error icon under the "Atenção " title.
    const Caso casos[] = {{1, Icon::Error, "Erro "}, {2, Icon::Information, "Informação "},
                          {3, Icon::Warning, "Atenção "}, {4, Icon::Error, "Atenção "}};
    auto &dialogs = ScriptedDialogs::instance();
    for (const QString &usuario : {QString(), QString("MARIA")}) {
        UsuarioAtual = usuario;
        for (const Caso &c : casos) {
            Mensagem("texto", c.tipo);
            const auto boxes = dialogs.takeBoxes();
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_EQ(boxes[0].icon, c.icone);
            EXPECT_EQ(boxes[0].title, c.titulo + usuario);
            EXPECT_EQ(boxes[0].text, "texto");
        }
    }
    // Types outside 1 to 4, here 5 and 0, raise no box at all.
    Mensagem("nada", 5);
    Mensagem("nada", 0);
    EXPECT_TRUE(dialogs.isEmpty());
}

TEST(Caixas, ConfirmaEscolheOBotaoPadrao)
{
    auto &dialogs = ScriptedDialogs::instance();
    UsuarioAtual = "JOSE";
    // Answers are used in the order queued. The second argument picks the default button: 1 makes
    // Yes the default and 2 makes No the default.
    dialogs.answerQuestion(true);
    dialogs.answerQuestion(false);
    EXPECT_TRUE(Confirma("Criar?", 1));
    EXPECT_FALSE(Confirma("Excluir?", 2));
    const auto boxes = dialogs.takeBoxes();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0].title, "Atenção JOSE");
    EXPECT_EQ(boxes[0].kind, ScriptedDialogs::Kind::Question);
    EXPECT_TRUE(boxes[0].defaultYes);
    EXPECT_FALSE(boxes[1].defaultYes);
}

TEST(Espera, NuncaVoltaAntesEAtendeAJanela)
{
    bool eventoAtendido = false;
    QTimer::singleShot(100, [&] { eventoAtendido = true; });
    QElapsedTimer relogio;
    relogio.start();
    // The wait keeps serving events, so the 100 ms timer fires during a one-second wait.
    Espera(1);
    EXPECT_GE(relogio.elapsed(), 1000);
    EXPECT_TRUE(eventoAtendido);

    // 32768 wraps to a negative count and returns after one pass.
    relogio.restart();
    Espera(32768);
    EXPECT_LT(relogio.elapsed(), 1000);
}

TEST(Versao, QuatroPartesOuNada)
{
    const QString antes = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion("2.0.0.0");
    EXPECT_EQ(VersaoDoPrograma(), "2.0.0.0");
    QCoreApplication::setApplicationVersion("");
    EXPECT_EQ(VersaoDoPrograma(), "");
    // The application version is global, so the old value is put back for the tests that follow.
    QCoreApplication::setApplicationVersion(antes);
}

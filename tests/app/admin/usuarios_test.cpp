// The users and passwords window.
#include "admintest.h"

#include "fFunc.h"
#include "dataset.h"
#include "fHistoric.h"
#include "fTabelas.h"
#include "fUsuarios.h"
#include "recordingplatform.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>

namespace {

// Fixture for the users window. Controls are looked up by object name on F_Usuarios.
class UsuariosTest : public AdminTest
{
protected:
    TF_Usuarios *abreUsuarios() { return abre(&TF_Menu::UsurioseSenhas1Click, F_Usuarios); }

    QLineEdit *campo(const char *nome) { return controle<QLineEdit>(F_Usuarios, nome); }
    QPushButton *botao(const char *nome) { return controle<QPushButton>(F_Usuarios, nome); }
    QTableView *grade() { return controle<QTableView>(F_Usuarios, "DBGridUsuarios"); }

    // Types the entry as the user does: into each field, the level into the combo's text.
    void preenche(const QString &senhaUsuario, const QString &nome, const QString &nivel)
    {
        // Each field is cleared and focused before typing, so the keystrokes go into that field.
        for (const auto &[nomeCampo, texto] : {std::pair{"EditaSenha", senhaUsuario},
                                              std::pair{"EditaNome", nome}}) {
            campo(nomeCampo)->clear();
            campo(nomeCampo)->setFocus();
            digita(texto);
        }
        // The level is typed into the editable combo's text instead of being picked. The checks
        // then see exactly what was typed, including a wrong case.
        auto *combo = controle<QComboBox>(F_Usuarios, "ComboBoxNivel");
        combo->clearEditText();
        combo->setFocus();
        digita(nivel);
    }

    // Every user row with its preference columns, in name order, so that row indices are stable.
    // With the two seeded users, GERENTE comes first.
    QStringList usuarios()
    {
        return tabela(QStringLiteral("SELECT SENHAUSUARIO, NOMEUSUARIO, NIVELUSUARIO, FORM_MAX, "
                                     "FORM_CHILD_MAX, FORM_CHILD_AJUST, FORM_ALTURA, FORM_LARGURA "
                                     "FROM PSWZORV ORDER BY NOMEUSUARIO"));
    }
};

// A Funcional login is refused with a message. F_Usuarios is never created, and the menu stays
// enabled.
TEST_F(UsuariosTest, NivelFuncionalNaoAbreAJanela)
{
    entra(QStringLiteral("OPERADOR"), QStringLiteral("FUN123"));
    menu->UsurioseSenhas1Click();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Seu nível de usuário não permite o acesso!")});
    EXPECT_EQ(F_Usuarios, nullptr);
    EXPECT_TRUE(menu->isEnabled());
}

TEST_F(UsuariosTest, GerencialAbreComAJanelaPrincipalDesabilitadaEAListaSemSenhas)
{
    entraGerente();
    // An inner window is opened first. The subwindow count staying at one shows that the users
    // window is not added to the MDI area.
    menu->Histricos1Click();  // an inner window stays open beside the users window
    ASSERT_NE(F_Historic, nullptr);
    abreUsuarios();
    EXPECT_EQ(F_Usuarios->windowTitle(), "Usuários e Senhas");
    EXPECT_FALSE(menu->isEnabled());
    EXPECT_EQ(menu->mdiArea()->subWindowList().size(), 1);
    // The window opens in insertion mode, with focus on the password and nothing to delete.
    EXPECT_TRUE(F_Usuarios->InclusaoUsuario());
    EXPECT_TRUE(campo("EditaSenha")->hasFocus());
    EXPECT_FALSE(botao("ButExcluir")->isEnabled());

    // Only names and levels are on screen, under their titles.
    QStringList visiveis;
    // Hidden columns are skipped. The password column is among them, since only name and level
    // remain.
    for (int c = 0; c < grade()->model()->columnCount(); ++c) {
        if (!grade()->isColumnHidden(c))
            visiveis << grade()->horizontalHeader()->model()->headerData(c, Qt::Horizontal).toString();
    }
    EXPECT_EQ(visiveis, QStringList({"Nome do Usuário", "Nível"}));

    clica(botao("ButFechar"));
    EXPECT_FALSE(F_Usuarios->isVisible());
    EXPECT_TRUE(menu->isEnabled());
}

TEST_F(UsuariosTest, VerificacoesNaOrdemComMensagemEFocoNaSenha)
{
    entraGerente();
    abreUsuarios();
    // The checks run in order: password, then name, then level. The first one that fails gives its
    // message, so all-empty reports the password. Level matching is case-sensitive, so "gerencial"
    // is refused. A duplicate password is refused too.
    const struct { const char *senha, *nome, *nivel, *mensagem; bool senhaApagada; } casos[] = {
        {"", "JOAO", "Funcional", "Necessário digitar a senha!", false},
        {"", "", "", "Necessário digitar a senha!", false},
        {"XYZ", "", "Funcional", "Necessário digitar o nome do usuário!", false},
        {"XYZ", "JOAO", "", "Necessário informar o nível do usuário corretamente!", false},
        {"XYZ", "JOAO", "gerencial", "Necessário informar o nível do usuário corretamente!", false},
        {"ger123", "gerente", "Gerencial", "Senha já cadastrada! Digite outra...", true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensagem);
        preenche(QString::fromUtf8(c.senha), QString::fromUtf8(c.nome), QString::fromUtf8(c.nivel));
        clica(botao("ButGravar"));
        EXPECT_EQ(textos(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(foco(), campo("EditaSenha"));
        // The password field is empty afterwards only when nothing was typed into it or when it
        // held a duplicate, which the window clears.
        EXPECT_EQ(campo("EditaSenha")->text().isEmpty(), c.senhaApagada || !*c.senha);
    }
    // Only the two seeded users remain.
    EXPECT_EQ(usuarios().size(), 2);
}

TEST_F(UsuariosTest, NovoUsuarioGravadoESenhaDeOutroRecusadaPelaChave)
{
    entraGerente();
    abreUsuarios();
    preenche("joao1", "joão silva", "Funcional");
    // Only the child-maximise box is checked, and only a height is typed. The empty width is
    // stored as NULL.
    clica(controle<QCheckBox>(F_Usuarios, "CheckBoxK_FORM_CHILD_MAX"));
    campo("EditFORM_ALTURA")->setFocus();
    digita("480");
    clica(botao("ButGravar"));
    EXPECT_TRUE(textos().isEmpty());
    const QStringList gravados = usuarios();
    ASSERT_EQ(gravados.size(), 3);
    // Index 1, because in name order JOÃO SILVA falls between the two seeded users. Password and
    // name are stored in uppercase, and the boxes as S or N.
    EXPECT_EQ(gravados[1], QStringLiteral("JOAO1|JOÃO SILVA|Funcional|N|S|N|480|NULL"));
    // The entry is emptied for the next user.
    EXPECT_TRUE(campo("EditaNome")->text().isEmpty());
    EXPECT_FALSE(controle<QCheckBox>(F_Usuarios, "CheckBoxK_FORM_CHILD_MAX")->isChecked());

    // GER123 is GERENTE's: the table's key refuses it for another name, nothing is written,
    // the entry stays, and the password is in no message.
    preenche("ger123", "maria", "Gerencial");
    clica(botao("ButGravar"));
    const auto caixas = ProgramTest::caixas();
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_EQ(caixas[0].text, "Senha já cadastrada! Digite outra...");
    // The dialog title must not echo the password.
    EXPECT_FALSE(caixas[0].title.contains("GER123"));
    EXPECT_EQ(usuarios().size(), 3);
    EXPECT_EQ(campo("EditaNome")->text(), "MARIA");
    EXPECT_EQ(campo("EditaSenha")->text(), "GER123");
    EXPECT_EQ(foco(), campo("EditaSenha"));
    EXPECT_EQ(F_Tabelas->TbUsuarios->state(), Dataset::State::Browse);

    preenche("mar456", "maria", "Gerencial");
    clica(botao("ButGravar"));
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_EQ(usuarios().size(), 4);
}

TEST_F(UsuariosTest, EdicaoMantemASenhaEAplicaAsPreferenciasDoUsuarioLogado)
{
    entraGerente();
    abreUsuarios();
    EXPECT_FALSE(menu->isMaximized());
    // A password typed before the row is picked stays in the field, because picking a row does not
    // copy the stored password.
    campo("EditaSenha")->setFocus();
    digita("zzz999");
    clicaLinha(grade(), 1, QStringLiteral("GERENTE"));
    EXPECT_FALSE(F_Usuarios->InclusaoUsuario());
    EXPECT_TRUE(botao("ButExcluir")->isEnabled());
    EXPECT_EQ(campo("EditaNome")->text(), "GERENTE");
    EXPECT_EQ(controle<QComboBox>(F_Usuarios, "ComboBoxNivel")->currentText(), "Gerencial");
    // A NULL height shows as 0. Saving then writes 0 to both measures, as the row below shows.
    EXPECT_EQ(campo("EditFORM_ALTURA")->text(), "0");  // null shows as 0
    EXPECT_EQ(campo("EditaSenha")->text(), "ZZZ999");  // the password is not copied

    clica(controle<QCheckBox>(F_Usuarios, "CheckBoxK_FORM_MAX"));
    clica(botao("ButGravar"));
    EXPECT_TRUE(textos().isEmpty());
    const QStringList gravados = usuarios();
    ASSERT_EQ(gravados.size(), 2);
    // The stored password is still GER123, even though ZZZ999 was in the field: editing keeps the
    // stored password.
    EXPECT_EQ(gravados[0], "GER123|GERENTE|Gerencial|S|N|N|0|0");
    // GERENTE is the logged-in user, so the new FORM_MAX maximises the menu as soon as it is
    // saved.
    EXPECT_TRUE(menu->isMaximized());  // the logged-in user's preferences, applied at once
    EXPECT_TRUE(F_Usuarios->InclusaoUsuario());
    EXPECT_TRUE(campo("EditaSenha")->text().isEmpty());
}

TEST_F(UsuariosTest, MedidasSoComDigitosAte32767)
{
    entraGerente();
    abreUsuarios();
    campo("EditFORM_LARGURA")->setFocus();
    // A non-digit key is dropped with a beep, so "1a2" becomes "12".
    digita("1a2");
    EXPECT_EQ(campo("EditFORM_LARGURA")->text(), "12");
    EXPECT_EQ(RecordingPlatform::instance().takeCalls(), QStringList{"beep"});

    const struct { const char *campo, *texto, *mensagem; } casos[] = {
        {"EditFORM_ALTURA", "40000", "A altura deve ser um número inteiro de 0 a 32767 pixels!"},
        {"EditFORM_LARGURA", "99999", "A largura deve ser um número inteiro de 0 a 32767 pixels!"},
    };
    for (const auto &c : casos) {
        preenche("NOVO1", "NOVO", "Funcional");
        campo("EditFORM_ALTURA")->clear();
        campo("EditFORM_LARGURA")->clear();
        // setText skips the keystroke filter, so only the check at save time catches a value above
        // 32767.
        campo(c.campo)->setText(QString::fromLatin1(c.texto));  // as a paste brings it
        clica(botao("ButGravar"));
        EXPECT_EQ(textos(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(foco(), campo(c.campo));
        // The refused value added no user.
        EXPECT_EQ(usuarios().size(), 2);
    }
    // 32767, the upper limit, is accepted. The height was cleared in the loop, so it is stored as
    // NULL.
    campo("EditFORM_LARGURA")->setText("32767");
    clica(botao("ButGravar"));
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_EQ(tabela("SELECT FORM_ALTURA, FORM_LARGURA FROM PSWZORV WHERE SENHAUSUARIO = 'NOVO1'"),
              QStringList{"NULL|32767"});
}

TEST_F(UsuariosTest, ExclusaoPerguntaAntes)
{
    entraGerente();
    abreUsuarios();
    clicaLinha(grade(), 1, QStringLiteral("OPERADOR"));
    ScriptedDialogs::instance().answerQuestion(false);
    clica(botao("ButExcluir"));
    auto caixas = ProgramTest::caixas();
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_EQ(caixas[0].text, "Confirma a exclusão do usuário OPERADOR do aplicativo?");
    EXPECT_FALSE(caixas[0].defaultYes);
    EXPECT_EQ(usuarios().size(), 2);
    // After a No, Excluir is disabled, but the fields and edit mode stay.
    EXPECT_FALSE(botao("ButExcluir")->isEnabled());
    EXPECT_FALSE(F_Usuarios->InclusaoUsuario());  // No leaves the fields and the mode

    // The row is picked again to enable Excluir.
    clicaLinha(grade(), 1, QStringLiteral("OPERADOR"));
    ScriptedDialogs::instance().answerQuestion(true);
    clica(botao("ButExcluir"));
    // Only the confirmation is shown, with no message after the deletion.
    EXPECT_EQ(ProgramTest::caixas().size(), 1);
    EXPECT_EQ(tabela("SELECT NOMEUSUARIO FROM PSWZORV"), QStringList{"GERENTE"});
    EXPECT_TRUE(F_Usuarios->InclusaoUsuario());
    EXPECT_TRUE(campo("EditaNome")->text().isEmpty());
}

TEST_F(UsuariosTest, FixarMedidaEscEF1)
{
    entraGerente();
    abreUsuarios();
    // Fixa medida copies the menu's frame size, frame included, into the height and width fields.
    clica(botao("ButFixaMedida"));
    EXPECT_EQ(campo("EditFORM_ALTURA")->text(), QString::number(menu->frameGeometry().height()));
    EXPECT_EQ(campo("EditFORM_LARGURA")->text(), QString::number(menu->frameGeometry().width()));

    campo("EditaNome")->setFocus();
    digita("ALGUEM");
    // Esc empties the whole entry, measures included, and returns focus to the password.
    tecla(Qt::Key_Escape);
    EXPECT_TRUE(campo("EditaNome")->text().isEmpty());
    EXPECT_TRUE(campo("EditFORM_ALTURA")->text().isEmpty());
    EXPECT_EQ(foco(), campo("EditaSenha"));

    // F1 asks the platform for help topic 5.
    tecla(Qt::Key_F1);
    EXPECT_EQ(RecordingPlatform::instance().takeCalls(), QStringList{"help 5"});
}

} // namespace

#include "janelas.h"

#include "cursorocupado.h"
#include "fBackup.h"
#include "fClientes.h"
#include "fCobranca.h"
#include "fConciliacao.h"
#include "fEmissao.h"
#include "fHistoric.h"
#include "fImprimir.h"
#include "fMenu.h"
#include "fParametros.h"
#include "fUsuarios.h"
#include "fValores.h"

namespace {

// Creates the window the first time (an inner window of the main window) and prepares it
// as every opening does. A window with an entry pending is only brought forward: the
// preparation would move its list under the entry.
template <typename Janela>
void abre(TF_Menu *menu, Janela *&instancia)
{
    CursorOcupado cursor;
    if (!instancia) {
        RegisterForm::AdicionaAoMenu(new Janela);
    } else if (instancia->EmEntrada()) {
        instancia->TrazParaFrente();
        return;
    } else {
        menu->AjustaMDIChild();
        menu->AjustaMDIChildMax();
    }
    instancia->PreparaAbertura();
}

// The users, parameters and backup windows: created once, kept for as long as the main
// window lives, and shown in front at every opening.
template <typename Janela>
void abreSeparada(TF_Menu *menu, Janela *&instancia)
{
    CursorOcupado cursor;
    if (!instancia) {
        auto *janela = new Janela;
        QObject::connect(menu, &QObject::destroyed, janela, [janela] { delete janela; });
    }
    instancia->Abre();
}

} // namespace

void RegistraJanelas(TF_Menu *menu)
{
    menu->registraAbridor(TF_Menu::Janela::Clientes, [menu] { abre(menu, F_Clientes); });
    menu->registraAbridor(TF_Menu::Janela::Historicos, [menu] { abre(menu, F_Historic); });
    menu->registraAbridor(TF_Menu::Janela::Valores, [menu] { abre(menu, F_Valores); });
    menu->registraAbridor(TF_Menu::Janela::Usuarios, [menu] { abreSeparada(menu, F_Usuarios); });
    menu->registraAbridor(TF_Menu::Janela::Parametros, [menu] { abreSeparada(menu, F_Parametros); });
    menu->registraAbridor(TF_Menu::Janela::Backup, [menu] { abreSeparada(menu, F_Backup); });
    menu->registraAbridor(TF_Menu::Janela::Cobranca, [menu] { abre(menu, F_Cobranca); });
    menu->registraAbridor(TF_Menu::Janela::Emissao, [menu] {
        // Made once and kept: it shows again what it showed when it was closed.
        CursorOcupado cursor;
        if (!F_Emissao)
            new TF_Emissao(menu);
        F_Emissao->Abre();
    });
    menu->registraAbridor(TF_Menu::Janela::Conciliacao, [menu] {
        // Made once and kept, as the issuance; a database without the table of credits taken
        // is told to be updated, and nothing opens.
        CursorOcupado cursor;
        if (!TF_Conciliacao::BaseAtualizada())
            return;
        if (!F_Conciliacao)
            new TF_Conciliacao(menu);
        F_Conciliacao->Abre();
    });
    menu->registraAbridor(TF_Menu::Janela::Imprimir, [] {
        CursorOcupado cursor;
        TF_Imprimir::Instancia()->PreparaAbertura();
    });
}

#include "servicoderelatorios.h"

#include "cursorocupado.h"
#include "dataset.h"
#include "fFunc.h"
#include "report/desenho.h"
#include "report/layouts.h"
#include "report/montagem.h"

using namespace Relatorio;

ServicoDeRelatorios::Destino ServicoDeRelatorios::Destino::pdf(const QString &arquivo)
{
    Destino d(Dispositivo::Impressora);
    d.arquivo = arquivo;
    return d;
}

ServicoDeRelatorios::ServicoDeRelatorios(Escritorio escritorio, QDate hoje)
    : m_escritorio(std::move(escritorio)), m_hoje(hoje)
{
}

ServicoDeRelatorios ServicoDeRelatorios::doEscritorio(const Dataset &parametros)
{
    return ServicoDeRelatorios(Escritorio::de(parametros));
}

QList<Record> ServicoDeRelatorios::linhas(const Dataset &dados)
{
    QList<Record> lista;
    if (!dados.isActive())
        return lista;
    const int n = dados.rowCount();
    lista.reserve(n);
    for (int i = 0; i < n; ++i)
        lista.append(dados.record(i));
    return lista;
}

Documento ServicoDeRelatorios::paginas(Tipo tipo, const QList<Record> &registros) const
{
    Modelo modelo;
    switch (tipo) {
    case Tipo::RECIBO:
        modelo = ppReportRECIBO(m_escritorio, registros, m_hoje);
        break;
    case Tipo::RECIBO2:
        modelo = ppReportRECIBO2(m_escritorio, registros, m_hoje);
        break;
    case Tipo::COBRANCA:
        modelo = ppReportCOBRANCA(m_escritorio, registros, m_hoje);
        break;
    case Tipo::CLIENTES:
        modelo = ppReportCLIENTES(m_escritorio, registros, m_hoje);
        break;
    }
    return monta(modelo, int(registros.size()));
}

Resultado ServicoDeRelatorios::imprime(Tipo tipo, const QList<Record> &registros,
                                       const Destino &destino) const
{
    Documento documento;
    {
        CursorOcupado cursor;
        documento = paginas(tipo, registros);
    }
    Resultado resultado;
    if (!destino.arquivo.isEmpty()) {
        CursorOcupado cursor;
        if (!gravaPdf(documento, destino.arquivo))
            resultado = {Resultado::Falhou, falhaAoGravar(destino.arquivo)};
    } else {
        resultado = Saida::atual().envia(documento, destino.dispositivo);
    }
    if (resultado.estado == Resultado::Falhou)
        Mensagem(resultado.falha, 1);
    return resultado;
}

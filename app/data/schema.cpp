/*
 * Builds the field definitions of each known table. Small helpers make one field of a kind with
 * its size, label and formats, and one function per table lists them. fields() picks the list by
 * exact, case-sensitive table name and throws std::invalid_argument for any other. optional()
 * gives the extra columns a table may have, and plain() strips the presentation settings from a
 * list while keeping names, kinds, sizes and keys.
 */
#include "schema.h"

#include <stdexcept>

namespace Schema {

namespace {

// Sets no kind, so the field keeps FieldDef's default kind; the label defaults to empty.
FieldDef text(const QString &name, int size, const QString &label = {})
{
    FieldDef f;
    f.name = name;
    f.size = size;
    f.label = label;
    return f;
}

// Takes a copy, marks it as part of the table's key and returns it, so it can wrap any helper's
// result.
FieldDef key(FieldDef f)
{
    f.key = true;
    return f;
}

// Display and edit share dateFormat, input goes through dateMask, and the column is 12 wide.
FieldDef date(const QString &name, const QString &label)
{
    FieldDef f;
    f.name = name;
    f.kind = FieldDef::Kind::Date;
    f.label = label;
    f.displayFormat = dateFormat;
    f.editFormat = dateFormat;
    f.editMask = dateMask;
    f.displayWidth = 12;
    return f;
}

// No size or formats set; those keep FieldDef's defaults.
FieldDef integer(const QString &name, const QString &label = {})
{
    FieldDef f;
    f.name = name;
    f.kind = FieldDef::Kind::Integer;
    f.label = label;
    return f;
}

// Name and kind only; no label or formats.
FieldDef blob(const QString &name)
{
    FieldDef f;
    f.name = name;
    f.kind = FieldDef::Kind::Blob;
    return f;
}

QList<FieldDef> clientes()
{
    // Built apart so its mask and width can be set before it goes into the list.
    FieldDef cgc = text(QStringLiteral("CGC"), 14, QStringLiteral("CNPJ"));
    // Twelve letters or digits, in capitals, then two check digits: the alphanumeric CNPJ
    // (IN RFB 2.229/2024) as well as the all-digit one.
    cgc.editMask = QStringLiteral("!>aa.aaa.aaa/aaaa-99;0;_");
    // Wider than its size of 14, leaving room for the mask's separators.
    cgc.displayWidth = 18;
    return {
        key(text(QStringLiteral("CODIGO"), 3, QStringLiteral("Código"))),
        text(QStringLiteral("RAZAOSOC"), 29, QStringLiteral("Razão Social")),
        text(QStringLiteral("ENDERECO"), 30, QStringLiteral("Endereço")),
        text(QStringLiteral("NUMEND"), 5, QStringLiteral("Nº")),
        text(QStringLiteral("CIDADE"), 15, QStringLiteral("Município")),
        text(QStringLiteral("ESTADO"), 2, QStringLiteral("UF")),
        text(QStringLiteral("TELEFONE"), 14, QStringLiteral("Telefone")),
        text(QStringLiteral("INSCEST"), 13, QStringLiteral("Inscr.Estadual")),
        cgc,
        text(QStringLiteral("CEI"), 12),
        text(QStringLiteral("ALUGUEL"), 4, QStringLiteral("Cód.Hon.")),
        text(QStringLiteral("TIPO_COBRANCA"), 20, QStringLiteral("Tipo de Cobrança")),
    };
}

QList<FieldDef> valores()
{
    return {
        key(text(QStringLiteral("CODIGO_HO"), 4, QStringLiteral("Cód."))),
        money(QStringLiteral("VR_HONORA"), QStringLiteral("Vlr.Honorário")),
    };
}

QList<FieldDef> historic()
{
    return {
        key(text(QStringLiteral("CODIGO_HIS"), 2)),
        text(QStringLiteral("HISTORICO"), 23),
    };
}

QList<FieldDef> cobranca()
{
    // Three fields are marked key, so a row is identified by COD_CLI, MES and ANO together.
    return {
        key(text(QStringLiteral("COD_CLI"), 3, QStringLiteral("Código"))),
        key(text(QStringLiteral("MES"), 9, QStringLiteral("Mês"))),
        key(text(QStringLiteral("ANO"), 4, QStringLiteral("Ano"))),
        text(QStringLiteral("NMES"), 2, QStringLiteral("NºMês")),
        date(QStringLiteral("EMISSAO"), QStringLiteral("Emissão")),
        text(QStringLiteral("PAGINA"), 6, QStringLiteral("Página")),
        money(QStringLiteral("VR_HONO"), QStringLiteral("Vlr.Honorário")),
        text(QStringLiteral("XEROX_CO"), 2, QStringLiteral("Cód.Xerox")),
        money(QStringLiteral("VR_XEROXCO"), QStringLiteral("Vlr.Xerox")),
        text(QStringLiteral("XEROX_AU"), 2, QStringLiteral("Xerox Aux.")),
        money(QStringLiteral("VR_XEROXAU"), QStringLiteral("Vlr.Xerox Aux.")),
        text(QStringLiteral("RECONHE1"), 2, QStringLiteral("Reconh.")),
        money(QStringLiteral("VR_FIRMA"), QStringLiteral("Vlr.Rec.Firma")),
        text(QStringLiteral("HISTORICO1"), 2, QStringLiteral("Hist.5")),
        text(QStringLiteral("HISTORICO5"), 23, QStringLiteral("Descr. Histórico 5")),
        money(QStringLiteral("VR_HISTO1"), QStringLiteral("Vlr.Hist.5")),
        text(QStringLiteral("HISTORICO2"), 2, QStringLiteral("Hist.6")),
        text(QStringLiteral("HISTORICO6"), 23, QStringLiteral("Descr. Histórico 6")),
        money(QStringLiteral("VR_HISTO2"), QStringLiteral("Vlr.Hist.6")),
        text(QStringLiteral("HISTORICO3"), 2, QStringLiteral("HIst.7")),
        text(QStringLiteral("HISTORICO7"), 23, QStringLiteral("Descr. Histórico 7")),
        money(QStringLiteral("VR_HISTO3"), QStringLiteral("Vlr.Hist.7")),
        text(QStringLiteral("HISTORICO4"), 2, QStringLiteral("Hist.8")),
        text(QStringLiteral("HISTORICO8"), 23, QStringLiteral("Descr. Histórico 8")),
        money(QStringLiteral("VR_HISTO4"), QStringLiteral("Vlr.Hist.8")),
        text(QStringLiteral("OBS1"), 26, QStringLiteral("Observação 1")),
        text(QStringLiteral("OBS2"), 38, QStringLiteral("Observação 2")),
        date(QStringLiteral("DT_LIQUIDA"), QStringLiteral("Dt.Liquidação")),
        money(QStringLiteral("VR_PAGO"), QStringLiteral("Vlr.Pago")),
    };
}

QList<FieldDef> pswzorv()
{
    // FORM_ALTURA and FORM_LARGURA are the only Integer fields; the rest come from text().
    return {
        key(text(QStringLiteral("SENHAUSUARIO"), 6)),
        text(QStringLiteral("NOMEUSUARIO"), 20),
        text(QStringLiteral("NIVELUSUARIO"), 9),
        text(QStringLiteral("FORM_MAX"), 1),
        text(QStringLiteral("FORM_CHILD_MAX"), 1),
        text(QStringLiteral("FORM_CHILD_AJUST"), 1),
        integer(QStringLiteral("FORM_ALTURA")),
        integer(QStringLiteral("FORM_LARGURA")),
    };
}

// No key: the program works on the first and normally only row.
QList<FieldDef> paraSis()
{
    // K_LOGOTIPO is the only blob field here.
    return {
        text(QStringLiteral("K_PROPRIET"), 40),
        text(QStringLiteral("K_ENDERECO"), 40),
        text(QStringLiteral("K_CIDADE"), 30),
        text(QStringLiteral("K_ESTADO"), 2),
        text(QStringLiteral("K_CEP"), 10),
        text(QStringLiteral("K_TEL"), 35),
        text(QStringLiteral("K_CGC_CPF"), 18),
        text(QStringLiteral("K_MOEDA"), 3),
        text(QStringLiteral("K_MOED_SIN"), 9),
        text(QStringLiteral("K_MOED_PLU"), 10),
        blob(QStringLiteral("K_LOGOTIPO")),
        text(QStringLiteral("K_DIR_BACKUP"), 200),
    };
}

} // namespace

// Extra columns for CLIENTES, COBRANCA and PARA_SIS; any other name, unknown ones included, gets
// an empty list, so it never throws.
QList<FieldDef> optional(const QString &table)
{
    if (table == QLatin1String("CLIENTES")) {
        // Width and mask are set after construction, since the helpers take neither.
        FieldDef dia = integer(QStringLiteral("DIA_VENCIMENTO"), QStringLiteral("Dia Venc."));
        dia.displayWidth = 9;
        FieldDef cep = text(QStringLiteral("CEP"), 8, QStringLiteral("CEP"));
        cep.editMask = QStringLiteral("99999-999;0;_");
        cep.displayWidth = 10;
        return {dia, cep, text(QStringLiteral("BAIRRO"), 30, QStringLiteral("Bairro")),
                text(QStringLiteral("EMAIL"), 80, QStringLiteral("E-mail"))};
    }
    if (table == QLatin1String("COBRANCA"))
        return {date(QStringLiteral("VENCIMENTO"), QStringLiteral("Vencimento"))};
    if (table == QLatin1String("PARA_SIS"))
        return {chavePix(), integer(QStringLiteral("K_DIA_VENCIMENTO"), QStringLiteral("Dia de Vencimento"))};
    return {};
}

FieldDef chavePix()
{
    return text(QStringLiteral("K_CHAVE_PIX"), 77, QStringLiteral("Chave PIX"));
}

// Display and edit use different formats, moneyDisplay and moneyEdit; no size is set.
FieldDef money(const QString &name, const QString &label)
{
    FieldDef f;
    f.name = name;
    f.kind = FieldDef::Kind::Money;
    f.label = label;
    f.displayFormat = moneyDisplay;
    f.editFormat = moneyEdit;
    return f;
}

// Takes the list by value and returns the changed copy; name, kind, size and key are kept.
QList<FieldDef> plain(QList<FieldDef> fields)
{
    for (FieldDef &f : fields) {
        f.label.clear();
        f.displayFormat.clear();
        f.editFormat.clear();
        f.editMask.clear();
        f.displayWidth = 0;
    }
    return fields;
}

// QString against QLatin1String compares case-sensitively, so "clientes" is unknown here.
QList<FieldDef> fields(const QString &table)
{
    if (table == QLatin1String("CLIENTES"))
        return clientes();
    if (table == QLatin1String("VALORES"))
        return valores();
    if (table == QLatin1String("HISTORIC"))
        return historic();
    if (table == QLatin1String("COBRANCA"))
        return cobranca();
    if (table == QLatin1String("PSWZORV"))
        return pswzorv();
    if (table == QLatin1String("PARA_SIS"))
        return paraSis();
    // The message carries the name as given.
    throw std::invalid_argument("unknown table " + table.toStdString());
}

} // namespace Schema

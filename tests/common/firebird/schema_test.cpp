/*
 * Checks the schema every TestDatabase starts with by reading the engine's system tables through
 * Qt's driver. expectedTables lists each user table's columns in position order. kindOf turns a
 * field's type code, sub-type and character length into the same text, so the two can be compared
 * as lists. The Schema fixture opens a fresh database for each test, and its select helper
 * flattens any query into rows of values joined by blanks, which the index check splits apart
 * again. The last tests check that the key of COBRANCA refuses a repeated bill and that two
 * TestDatabase objects do not share a file.
 */
#include "testdatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <map>

namespace {

using Columns = QStringList;

// The tables, their columns in order, with kind and length.
const std::map<QString, Columns> expectedTables = {
    {"CLIENTES",
     {"CODIGO VARCHAR(3)", "RAZAOSOC VARCHAR(29)", "ENDERECO VARCHAR(30)", "NUMEND VARCHAR(5)",
      "CIDADE VARCHAR(15)", "ESTADO VARCHAR(2)", "TELEFONE VARCHAR(14)", "INSCEST VARCHAR(13)",
      "CGC VARCHAR(14)", "CEI VARCHAR(12)", "ALUGUEL VARCHAR(4)", "TIPO_COBRANCA VARCHAR(20)",
      "DIA_VENCIMENTO SMALLINT", "CEP VARCHAR(8)", "BAIRRO VARCHAR(30)", "EMAIL VARCHAR(80)"}},
    {"VALORES", {"CODIGO_HO VARCHAR(4)", "VR_HONORA DOUBLE PRECISION"}},
    {"HISTORIC", {"CODIGO_HIS VARCHAR(2)", "HISTORICO VARCHAR(23)"}},
    {"COBRANCA",
     {"COD_CLI VARCHAR(3)",          "MES VARCHAR(9)",
      "ANO VARCHAR(4)",              "NMES VARCHAR(2)",
      "EMISSAO DATE",                "PAGINA VARCHAR(6)",
      "VR_HONO DOUBLE PRECISION",    "XEROX_CO VARCHAR(2)",
      "VR_XEROXCO DOUBLE PRECISION", "XEROX_AU VARCHAR(2)",
      "VR_XEROXAU DOUBLE PRECISION", "RECONHE1 VARCHAR(2)",
      "VR_FIRMA DOUBLE PRECISION",   "HISTORICO1 VARCHAR(2)",
      "HISTORICO5 VARCHAR(23)",      "VR_HISTO1 DOUBLE PRECISION",
      "HISTORICO2 VARCHAR(2)",       "HISTORICO6 VARCHAR(23)",
      "VR_HISTO2 DOUBLE PRECISION",  "HISTORICO3 VARCHAR(2)",
      "HISTORICO7 VARCHAR(23)",      "VR_HISTO3 DOUBLE PRECISION",
      "HISTORICO4 VARCHAR(2)",       "HISTORICO8 VARCHAR(23)",
      "VR_HISTO4 DOUBLE PRECISION",  "OBS1 VARCHAR(26)",
      "OBS2 VARCHAR(38)",            "DT_LIQUIDA DATE",
      "VR_PAGO DOUBLE PRECISION",    "VENCIMENTO DATE"}},
    {"PSWZORV",
     {"SENHAUSUARIO VARCHAR(6)", "NOMEUSUARIO VARCHAR(20)", "NIVELUSUARIO VARCHAR(9)",
      "FORM_MAX VARCHAR(1)", "FORM_CHILD_MAX VARCHAR(1)", "FORM_CHILD_AJUST VARCHAR(1)",
      "FORM_ALTURA SMALLINT", "FORM_LARGURA SMALLINT"}},
    {"PARA_SIS",
     {"K_PROPRIET VARCHAR(40)", "K_ENDERECO VARCHAR(40)", "K_CIDADE VARCHAR(30)",
      "K_ESTADO VARCHAR(2)", "K_CEP VARCHAR(10)", "K_TEL VARCHAR(35)", "K_CGC_CPF VARCHAR(18)",
      "K_MOEDA VARCHAR(3)", "K_MOED_SIN VARCHAR(9)", "K_MOED_PLU VARCHAR(10)",
      "K_LOGOTIPO BLOB SUB_TYPE 0", "K_DIR_BACKUP VARCHAR(200)", "K_CHAVE_PIX VARCHAR(77)",
      "K_DIA_VENCIMENTO SMALLINT"}},
    {"CREDITO_BAIXADO",
     {"CONTA VARCHAR(60)", "FITID VARCHAR(255)", "DT_CREDITO DATE", "VR_CREDITO NUMERIC",
      "COD_CLI VARCHAR(3)", "MES VARCHAR(9)", "ANO VARCHAR(4)", "DT_LIQUIDA_ANTES DATE",
      "VR_PAGO_ANTES DOUBLE PRECISION", "USUARIO VARCHAR(20)", "BAIXADO_EM TIMESTAMP"}},
    {"CONTA_COBRANCA",
     {"ID INTEGER", "BANCO VARCHAR(3)", "AGENCIA VARCHAR(5)", "DIGITO_AGENCIA VARCHAR(1)",
      "CONTA VARCHAR(12)", "DIGITO_CONTA VARCHAR(1)", "CARTEIRA VARCHAR(3)",
      "VARIACAO_CARTEIRA VARCHAR(3)", "CONVENIO VARCHAR(10)", "POSTO VARCHAR(2)",
      "CODIGO_TRANSMISSAO VARCHAR(20)", "PROXIMO_NOSSO_NUMERO BIGINT", "PROXIMA_REMESSA INTEGER",
      "MULTA_PERCENTUAL NUMERIC", "JUROS_AO_MES NUMERIC", "INSTRUCAO1 VARCHAR(80)",
      "INSTRUCAO2 VARCHAR(80)", "INSTRUCAO3 VARCHAR(80)"}},
};

// Turns RDB$FIELD_TYPE, RDB$FIELD_SUB_TYPE and RDB$CHARACTER_LENGTH into the text used in
// expectedTables. For example, type 37 with length 29 gives "VARCHAR(29)", and type 16 gives
// "NUMERIC" with sub-type 1 and "BIGINT" with any other sub-type.
QString kindOf(int type, int subType, int length)
{
    switch (type) {
    case 7: return QStringLiteral("SMALLINT");
    case 8: return QStringLiteral("INTEGER");
    case 12: return QStringLiteral("DATE");
    case 16: return subType == 1 ? QStringLiteral("NUMERIC") : QStringLiteral("BIGINT");
    case 27: return QStringLiteral("DOUBLE PRECISION");
    case 35: return QStringLiteral("TIMESTAMP");
    // The length comes from RDB$CHARACTER_LENGTH, so it counts characters, not bytes.
    case 37: return QStringLiteral("VARCHAR(%1)").arg(length);
    case 261: return QStringLiteral("BLOB SUB_TYPE %1").arg(subType);
    // A code that is not listed shows up as its number, so a failed comparison names it.
    default: return QStringLiteral("type %1").arg(type);
    }
}

// Each test gets its own database. db opens it only after database is built, because members are
// initialised in declaration order.
class Schema : public ::testing::Test
{
protected:
    // Rows of a query on the database, each as its values joined by blanks.
    QStringList select(const QString &sql)
    {
        QSqlQuery query(db);
        // A failed query records a non-fatal failure and returns no rows, so the caller's
        // comparison fails as well and the test goes on.
        if (!query.exec(sql)) {
            ADD_FAILURE() << query.lastError().text().toStdString();
            return {};
        }
        QStringList rows;
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < query.record().count(); ++i)
                values.append(query.value(i).toString().trimmed());
            // Joining by blanks assumes no value holds a blank; the index check below relies on
            // this when it splits each row into three parts.
            rows.append(values.join(QLatin1Char(' ')));
        }
        return rows;
    }

    TestDatabase database;
    QSqlDatabase db = database.open();
};

} // namespace

TEST_F(Schema, TablesHaveTheirColumnsInOrderWithKindAndLength)
{
    // RDB$SYSTEM_FLAG = 0 keeps only user tables. The result must be exactly the eight tables of
    // expectedTables, in name order.
    EXPECT_EQ(select(QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS "
                                    "WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1")),
              (QStringList{"CLIENTES", "COBRANCA", "CONTA_COBRANCA", "CREDITO_BAIXADO", "HISTORIC", "PARA_SIS", "PSWZORV", "VALORES"}));

    // std::map goes through the tables in name order; within a table, RDB$FIELD_POSITION sets the
    // column order.
    for (const auto &[table, expected] : expectedTables) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral(
            "SELECT RF.RDB$FIELD_NAME, F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, "
            "F.RDB$CHARACTER_LENGTH, CS.RDB$CHARACTER_SET_NAME "
            "FROM RDB$RELATION_FIELDS RF "
            "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
            "LEFT JOIN RDB$CHARACTER_SETS CS ON CS.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
            "WHERE RF.RDB$RELATION_NAME = ? ORDER BY RF.RDB$FIELD_POSITION"));
        query.addBindValue(table);
        ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
        Columns columns;
        while (query.next()) {
            const QString name = query.value(0).toString().trimmed();
            columns.append(name + QLatin1Char(' ')
                           + kindOf(query.value(1).toInt(), query.value(2).toInt(),
                                    query.value(3).toInt()));
            // Only VARCHAR columns (type 37) are checked for the WIN1252 character set. Other
            // kinds can have no set, and the LEFT JOIN then gives an empty name for them.
            if (query.value(1).toInt() == 37) {
                EXPECT_EQ(query.value(4).toString().trimmed(), QStringLiteral("WIN1252"))
                    << table.toStdString() << '.' << name.toStdString();
            }
        }
        EXPECT_EQ(columns, expected) << table.toStdString();
    }
}

TEST_F(Schema, KeysAndIndexesCoverTheOrdersTheProgramAsksFor)
{
    // Gives one row per key column, ordered by table and then by position, so a composite key
    // keeps its declared order: COBRANCA gives COD_CLI, MES, ANO.
    const QStringList primaryKeys = select(QStringLiteral(
        "SELECT RC.RDB$RELATION_NAME, S.RDB$FIELD_NAME FROM RDB$RELATION_CONSTRAINTS RC "
        "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
        "WHERE RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
        "ORDER BY RC.RDB$RELATION_NAME, S.RDB$FIELD_POSITION"));
    EXPECT_EQ(primaryKeys,
              (QStringList{"CLIENTES CODIGO", "COBRANCA COD_CLI", "COBRANCA MES", "COBRANCA ANO", "CONTA_COBRANCA ID",
                           "CREDITO_BAIXADO CONTA", "CREDITO_BAIXADO FITID", "CREDITO_BAIXADO DT_CREDITO",
                           "CREDITO_BAIXADO VR_CREDITO", "HISTORIC CODIGO_HIS", "PSWZORV SENHAUSUARIO", "VALORES CODIGO_HO"}));

    // Each index as "TABLE(COLUMN,...)".
    QStringList indexes;
    // Holds the index name of the previous row, so that consecutive segments of one index are
    // merged into a single entry.
    QString current;
    for (const QString &row : select(QStringLiteral(
             "SELECT I.RDB$INDEX_NAME, I.RDB$RELATION_NAME, S.RDB$FIELD_NAME "
             "FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
             "WHERE I.RDB$SYSTEM_FLAG = 0 ORDER BY I.RDB$INDEX_NAME, S.RDB$FIELD_POSITION"))) {
        // The parts are the index name, the table and the column, in the SELECT's order.
        const QStringList parts = row.split(QLatin1Char(' '));
        if (parts[0] != current) {
            current = parts[0];
            indexes.append(parts[1] + QLatin1Char('(') + parts[2] + QLatin1Char(')'));
        } else {
            // Adds the segment just before the closing parenthesis: "COBRANCA(COD_CLI)" followed
            // by MES becomes "COBRANCA(COD_CLI,MES)".
            indexes.last().insert(indexes.last().size() - 1, QLatin1Char(',') + parts[2]);
        }
    }
    // Only containment is checked, so extra indexes do not fail the test, but each listed order
    // must match some index column for column.
    for (const char *order :
         {"CLIENTES(CODIGO)", "CLIENTES(RAZAOSOC)", "COBRANCA(COD_CLI,MES,ANO)",
          "COBRANCA(COD_CLI,ANO,NMES)", "COBRANCA(ANO,NMES,COD_CLI)", "COBRANCA(PAGINA)",
          "VALORES(CODIGO_HO)", "HISTORIC(CODIGO_HIS)", "HISTORIC(HISTORICO)",
          "PSWZORV(SENHAUSUARIO)"})
        EXPECT_TRUE(indexes.contains(QString::fromUtf8(order))) << order;
}

TEST_F(Schema, ASecondBillForTheSameClientMonthAndYearIsAKeyViolation)
{
    // Inserts a bill for client ABC with a fixed NMES and VR_HONO, and returns the driver's error
    // text, or an empty string on success.
    const auto insertBill = [this](const QString &mes, const QString &ano) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral(
            "INSERT INTO COBRANCA (COD_CLI, MES, ANO, NMES, VR_HONO) VALUES (?, ?, ?, '03', ?)"));
        query.addBindValue(QStringLiteral("ABC"));
        query.addBindValue(mes);
        query.addBindValue(ano);
        query.addBindValue(150.0);
        return query.exec() ? QString() : query.lastError().text();
    };
    // The same month in another year and another month in the same year are distinct values of the
    // key (COD_CLI, MES, ANO).
    EXPECT_EQ(insertBill(QStringLiteral("Março"), QStringLiteral("2026")), QString());
    EXPECT_EQ(insertBill(QStringLiteral("Março"), QStringLiteral("2025")), QString());
    EXPECT_EQ(insertBill(QStringLiteral("Abril"), QStringLiteral("2026")), QString());
    // Only the repeat of Março 2026 repeats the whole key and must be refused.
    EXPECT_TRUE(insertBill(QStringLiteral("Março"), QStringLiteral("2026"))
                    .contains(QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint")));
}

TEST(TestDatabase, EachOneIsAFreshCopy)
{
    TestDatabase first;
    TestDatabase second;
    // Each TestDatabase must get its own file.
    ASSERT_NE(first.path(), second.path());
    {
        QSqlQuery insert(first.open());
        ASSERT_TRUE(insert.exec(
            QStringLiteral("INSERT INTO HISTORIC (CODIGO_HIS, HISTORICO) VALUES ('01', 'Ação')")));
    }
    QSqlQuery count(second.open());
    ASSERT_TRUE(count.exec(QStringLiteral("SELECT COUNT(*) FROM HISTORIC")));
    ASSERT_TRUE(count.next());
    // Zero rows in second shows that the row inserted through first went to a separate file.
    EXPECT_EQ(count.value(0).toInt(), 0);

    QSqlQuery read(first.open());
    ASSERT_TRUE(read.exec(QStringLiteral("SELECT HISTORICO FROM HISTORIC")));
    ASSERT_TRUE(read.next());
    // Reading Ação back unchanged checks that the accented text passes through Qt's driver and the
    // WIN1252 column intact.
    EXPECT_EQ(read.value(0).toString(), QStringLiteral("Ação"));
}

// A probe that zorv or kelvanor loads as a Qt generic plugin (QT_PLUGIN_PATH and
// QT_QPA_GENERIC_PLUGINS=zorvsondafim), so that the program runs unchanged while the probe
// works it as a user would, up to the moment a test ends it from outside:
//   zorv      logs in as ZORV_FIM_USUARIO / ZORV_FIM_SENHA, saves one history code
//             ("GRAVADO"), begins another ("DIGITANDO") and presses Gravar without a code,
//             which leaves the program waiting on its box;
//   kelvanor  types a user name that is never saved, then writes "pronto".
// Each window and box shown is written to ZORV_FIM_REGISTRO ("janela|name", "caixa|text").
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGenericPlugin>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

namespace {

void registra(const QString &linha)
{
    QFile registro(qEnvironmentVariable("ZORV_FIM_REGISTRO"));
    if (registro.open(QIODevice::Append | QIODevice::Text))
        registro.write(linha.toUtf8() + '\n');
}

template <typename T = QWidget>
T *filho(const QWidget *janela, const char *nome)
{
    T *controle = janela->findChild<T *>(QString::fromLatin1(nome));
    if (!controle)
        registra(QStringLiteral("sem controle %1").arg(QLatin1String(nome)));
    return controle;
}

void clica(const QWidget *janela, const char *botao)
{
    if (auto *b = filho<QAbstractButton>(janela, botao))
        b->click();
}

void escreve(const QWidget *janela, const char *campo, const QString &texto)
{
    if (auto *c = filho<QLineEdit>(janela, campo))
        c->setText(texto);
}

void trabalha(QWidget *janela)
{
    const QString nome = janela->objectName();
    registra(QStringLiteral("janela|") + nome);
    if (auto *caixa = qobject_cast<QMessageBox *>(janela)) {
        registra(QStringLiteral("caixa|") + caixa->text());
    } else if (nome == QLatin1String("F_Senha")) {
        escreve(janela, "Edit_Usuario", qEnvironmentVariable("ZORV_FIM_USUARIO"));
        escreve(janela, "Password", qEnvironmentVariable("ZORV_FIM_SENHA"));
        clica(janela, "ButOK");
    } else if (nome == QLatin1String("F_Menu")) {
        static bool feito = false;  // once, however often the window shows
        if (feito)
            return;
        feito = true;
        if (auto *historicos = filho<QAction>(janela, "Histricos1"))
            historicos->trigger();
        auto *registro = filho(janela, "F_Historic");
        if (!registro)
            return;
        clica(registro, "ButIncluir");
        escreve(registro, "EditHISTORICO", QStringLiteral("GRAVADO"));
        clica(registro, "ButGravar");
        clica(registro, "ButIncluir");
        escreve(registro, "EditHISTORICO", QStringLiteral("DIGITANDO"));
        escreve(registro, "EditCODIGO_HIS", QString());
        clica(registro, "ButGravar");
    } else if (nome == QLatin1String("frmKelvanor")) {
        escreve(janela, "EditUSERS", QStringLiteral("ALTERADO"));
        registra(QStringLiteral("pronto"));
    }
}

class Sonda : public QObject
{
protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        auto *janela = qobject_cast<QWidget *>(objeto);
        if (evento->type() == QEvent::Show && janela && janela->isWindow())
            // After the window's own show handling.
            QTimer::singleShot(300, janela, [janela] { trabalha(janela); });
        return false;
    }
};

class SondaPlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "sondafim.json")

public:
    QObject *create(const QString &, const QString &) override
    {
        auto *sonda = new Sonda;
        qApp->installEventFilter(sonda);
        return sonda;
    }
};

} // namespace

#include "sondafim.moc"

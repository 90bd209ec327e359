// A probe that a program started from the unpacked package loads as a Qt generic plugin
// (QT_PLUGIN_PATH and QT_QPA_GENERIC_PLUGINS=zorvsonda), so the program runs unchanged.
// It writes each window the program shows to ZORV_SONDA_REGISTRO as
//   janela|class|objectName|title|texts of its labels (~ between)|name=text of its fields
// presses the buttons of ZORV_SONDA_CLIQUE ("window:button" by object names, several
// separated by commas) when their window shows, and
// ends the program with status 0 once the window ZORV_SONDA_FIM (object or class name) has
// shown (ZORV_SONDA_ESPERA milliseconds later, when given), or with status 3 after a minute.
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QGenericPlugin>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

namespace {

void registra(const QString &linha)
{
    QFile registro(qEnvironmentVariable("ZORV_SONDA_REGISTRO"));
    if (registro.open(QIODevice::Append | QIODevice::Text))
        registro.write(linha.toUtf8() + '\n');
}

[[noreturn]] void termina(const QString &motivo, int status)
{
    registra(motivo);
    ::_exit(status);
}

QString textos(const QWidget *janela)
{
    QStringList partes;
    if (const auto *caixa = qobject_cast<const QMessageBox *>(janela))
        partes << caixa->text();
    for (const QLabel *label : janela->findChildren<QLabel *>()) {
        if (!label->text().isEmpty() && !partes.contains(label->text()))
            partes << label->text();
    }
    return partes.join(QLatin1Char('~')).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

QString campos(const QWidget *janela)
{
    QStringList partes;
    for (const QLineEdit *campo : janela->findChildren<QLineEdit *>()) {
        if (!campo->text().isEmpty() && campo->echoMode() == QLineEdit::Normal)
            partes << campo->objectName() + QLatin1Char('=') + campo->text();
    }
    return partes.join(QLatin1Char('~'));
}

class Sonda : public QObject
{
public:
    Sonda()
    {
        QTimer::singleShot(60000, [] { termina(QStringLiteral("tempo esgotado"), 3); });
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        auto *janela = qobject_cast<QWidget *>(objeto);
        if (evento->type() == QEvent::Show && janela && janela->isWindow())
            mostrada(janela);
        return false;
    }

private:
    void mostrada(QWidget *janela)
    {
        const QString classe = QString::fromLatin1(janela->metaObject()->className());
        // After the window's own show handling, which may still fill its labels.
        QTimer::singleShot(300, janela, [janela, classe] {
            registra(QStringLiteral("janela|%1|%2|%3|%4|%5")
                         .arg(classe, janela->objectName(), janela->windowTitle(),
                              textos(janela), campos(janela)));
            const QStringList cliques = qEnvironmentVariable("ZORV_SONDA_CLIQUE")
                                            .split(QLatin1Char(','), Qt::SkipEmptyParts);
            for (const QString &clique : cliques) {
                const QStringList partes = clique.split(QLatin1Char(':'));
                if (partes.size() != 2 || partes[0] != janela->objectName())
                    continue;
                if (auto *botao = janela->findChild<QAbstractButton *>(partes[1]))
                    botao->click();
                else
                    registra(QStringLiteral("sem botão ") + partes[1]);
            }
            const QString fim = qEnvironmentVariable("ZORV_SONDA_FIM");
            if (!fim.isEmpty() && (fim == janela->objectName() || fim == classe)) {
                const int espera = qEnvironmentVariableIntValue("ZORV_SONDA_ESPERA");
                QTimer::singleShot(espera, [] { termina(QStringLiteral("fim"), 0); });
            }
        });
    }
};

class SondaPlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "sonda.json")

public:
    QObject *create(const QString &, const QString &) override
    {
        auto *sonda = new Sonda;
        qApp->installEventFilter(sonda);
        return sonda;
    }
};

} // namespace

#include "sonda.moc"

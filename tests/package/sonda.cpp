// A probe that a program started from the unpacked package loads as a Qt generic plugin
// (QT_PLUGIN_PATH and QT_QPA_GENERIC_PLUGINS=zorvsonda), so the program runs unchanged.
// It writes each window the program shows to ZORV_SONDA_REGISTRO as
//   janela|class|objectName|title|texts of its labels (~ between)|name=text of its fields
// types the texts of ZORV_SONDA_TEXTO ("window:field=text", several separated by commas)
// into their fields and then presses the buttons of ZORV_SONDA_CLIQUE ("window:button")
// when their window shows (a window by its object or class name, a button by its object name
// or its text without the "&"), and
// ends the program with status 0 once the window ZORV_SONDA_FIM (object or class name) has
// shown (ZORV_SONDA_ESPERA milliseconds later, when given), or with status 3 after a minute.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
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
        // After the window's own show handling, which may still fill its labels.
        QTimer::singleShot(300, janela, [this, janela] { atua(janela); });
    }

    // Logs the window and does what it is told there; a window under a box that its show
    // opened (a message at start) waits until the box is answered.
    void atua(QWidget *janela)
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != janela && !modal->isAncestorOf(janela)) {
            QTimer::singleShot(300, janela, [this, janela] { atua(janela); });
            return;
        }
        const QString classe = QString::fromLatin1(janela->metaObject()->className());
        registra(QStringLiteral("janela|%1|%2|%3|%4|%5")
                     .arg(classe, janela->objectName(), janela->windowTitle(),
                          textos(janela), campos(janela)));
        const auto daJanela = [janela, classe](const QString &nome) {
            return nome == janela->objectName() || nome == classe;
        };
        const QStringList digitados = qEnvironmentVariable("ZORV_SONDA_TEXTO")
                                       .split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString &texto : digitados) {
            const qsizetype doisPontos = texto.indexOf(QLatin1Char(':'));
            const qsizetype igual = texto.indexOf(QLatin1Char('='));
            if (doisPontos < 0 || igual < doisPontos || !daJanela(texto.left(doisPontos)))
                continue;
            const QString campo = texto.mid(doisPontos + 1, igual - doisPontos - 1);
            if (auto *edit = janela->findChild<QLineEdit *>(campo))
                edit->setText(texto.mid(igual + 1));
            else if (auto *combo = janela->findChild<QComboBox *>(campo))
                combo->setEditText(texto.mid(igual + 1));
            else
                registra(QStringLiteral("sem campo ") + campo);
        }
        const QStringList cliques = qEnvironmentVariable("ZORV_SONDA_CLIQUE")
                                        .split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString &clique : cliques) {
            const QStringList partes = clique.split(QLatin1Char(':'));
            if (partes.size() != 2 || !daJanela(partes[0]))
                continue;
            QAbstractButton *botao = janela->findChild<QAbstractButton *>(partes[1]);
            for (QAbstractButton *outro : janela->findChildren<QAbstractButton *>()) {
                if (!botao && outro->text().remove(QLatin1Char('&')) == partes[1])
                    botao = outro;
            }
            if (botao)
                botao->click();
            else if (partes[0] == janela->objectName())
                registra(QStringLiteral("sem botão ") + partes[1]);
        }
        const QString fim = qEnvironmentVariable("ZORV_SONDA_FIM");
        if (!fim.isEmpty() && (fim == janela->objectName() || fim == classe)) {
            const int espera = qEnvironmentVariableIntValue("ZORV_SONDA_ESPERA");
            QTimer::singleShot(espera, [] { termina(QStringLiteral("fim"), 0); });
        }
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

#pragma once

#include <QFile>
#include <QObject>
#include <QPointer>
#include <QSet>

class QWidget;

// For measuring the login from outside: when ZORV_MARCA_LOGIN names a file (a FIFO the
// measuring program reads), a line is written to it at each of these moments, with the
// monotonic clock and the process's CPU time in nanoseconds: "senha" when the login window
// is first active, "ok" each time its OK button is pressed, "principal" when the main window is
// first on the display (then also the resident set in bytes). Without the variable nothing
// is installed.
class MarcaDeLogin : public QObject
{
public:
    static void instala(QWidget *senha, QWidget *principal);

protected:
    bool eventFilter(QObject *alvo, QEvent *evento) override;

private:
    MarcaDeLogin(const QString &arquivo, QWidget *senha, QWidget *principal);
    void marca(const char *momento, long residente = 0);

    QFile m_arquivo;
    QPointer<QWidget> m_senha;
    QPointer<QWidget> m_principal;
    QSet<QByteArray> m_marcados;
};

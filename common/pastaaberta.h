#pragma once

#include <QString>
#include <sys/types.h>

// A folder held open, so that the files made or changed in it are reached by their names in
// it and never through a link someone else put in their place: the office's shared folder is
// writable by every member of its group, and a program run by root must not write, or give
// rights to, the file a member's link names. Links on the way to the folder are followed only
// where no one but root and this user could have made them (the link beside the executables
// that leads to the shared folder, say); any other is refused and named.
class PastaAberta
{
public:
    // Opens the folder pasta. When it cannot be opened, aberta() is false and motivo() says why.
    explicit PastaAberta(const QString &pasta);
    // Opens the folder that holds the file arquivo, whose name in it is nome(). A link at the
    // end is followed, under the same rule, to the file it names.
    static PastaAberta doArquivo(const QString &arquivo);

    PastaAberta(PastaAberta &&outra) noexcept;
    PastaAberta(const PastaAberta &) = delete;
    PastaAberta &operator=(const PastaAberta &) = delete;
    PastaAberta &operator=(PastaAberta &&outra) noexcept;
    ~PastaAberta();

    bool aberta() const { return m_fd >= 0; }
    // The system's error number of the failed open (ELOOP: a link that is not followed).
    int erro() const { return m_erro; }
    // Why the folder is not open: the system's reason, or, when a link was refused, a whole
    // sentence in Portuguese that names it.
    QString motivo() const { return m_motivo; }
    bool recusouLink() const { return m_recusouLink; }
    // The folder's path without links, and the name of the file that doArquivo named.
    QString caminho() const { return m_caminho; }
    QString nome() const { return m_nome; }
    QString caminhoDe(const QString &nome) const;
    // A folder descriptor for the *at calls.
    int fd() const { return m_fd; }
    // No one but root and this user may change the folder, nor replace any folder on its way.
    bool soDoUsuario() const { return m_soDoUsuario; }

    // The file nome of the folder opened with flags (and mode, when it is made), never through
    // a link: a link there fails with ELOOP. -1 and errno on failure.
    int abre(const QString &nome, int flags, mode_t modo = 0) const;
    // A new file beside base, made here with a name of its own (base + "." + six characters),
    // for the owner alone; its name in *nome. -1 and errno on failure.
    int criaTemporario(const QString &base, QString *nome) const;
    // The message for a link found where the file nome was expected.
    QString linkRecusado(const QString &nome) const;

private:
    PastaAberta() = default;
    void percorre(const QString &caminho, bool ateOArquivo);
    void falha(int numero);
    static QString linkRecusadoEm(const QString &link);

    int m_fd = -1;
    int m_erro = 0;
    QString m_motivo;
    QString m_caminho;
    QString m_nome;
    bool m_soDoUsuario = false;
    bool m_recusouLink = false;
};

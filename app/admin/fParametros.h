#pragma once

#include "janelaseparada.h"

class Dataset;
class FieldBinder;

namespace Ui {
class F_Parametros;
}

// The office's parameters: its name and address, CNPJ or CPF, the currency texts, the logo
// printed on the receipts and the folder proposed for backups, in the single row of
// PARA_SIS through TbParametros.
class TF_Parametros : public JanelaSeparada
{
    Q_OBJECT

public:
    explicit TF_Parametros(QWidget *parent = nullptr);
    ~TF_Parametros() override;

    // The picture file last chosen with Logo: read again at every save while the program runs.
    QString ArquivoLogotipo() const { return m_arquivoLogotipo; }

public slots:
    void ButEditarClick();
    void ButLogoClick();
    void ButGravarClick();
    void ButExcluirClick();
    void ButFecharClick();

protected:
    void FormShow() override;
    bool FormClose() override;

private:
    // The bytes of a picture file as a bitmap (a PNG or a JPEG converted), or a message naming
    // the file and false when it cannot be read or is none of those.
    bool LeLogotipo(const QString &arquivo, QByteArray *bytes);
    void MostraLogotipo();
    // The PIX key field, bound where the database has the key's column.
    void PreparaChavePix();
    // The key typed, checked and written into the row as the payment code carries it (an
    // empty field: no key); false, after telling why, when it is refused.
    bool GravaChavePix();
    // The office's due day: none or 1 to 31; otherwise told, with the focus on it. False then.
    bool VerificaDiaVencimento();

    Ui::F_Parametros *ui;
    Dataset *m_parametros;
    FieldBinder *m_binder;
    QString m_arquivoLogotipo;
};

extern TF_Parametros *F_Parametros;

#include "interface.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

void PreparaInterface(const QString &icone)
{
    // The translations Debian installs with Qt (qt6-translations-l10n); once per process.
    static QTranslator *traducao = nullptr;
    if (!traducao) {
        traducao = new QTranslator(qApp);
        if (traducao->load(QStringLiteral("qtbase_pt_BR"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(traducao);
    }
    QApplication::setWindowIcon(QIcon(icone));
}

#include "interface.h"

#include "desktopplatform.h"
#include "qtdialogs.h"

#include <QApplication>
#include <QHash>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// The few texts of Qt that its Portuguese translation still lacks: the kinds of entries
// that the file and folder choosers list.
class TextosQueFaltam : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        static const QHash<QByteArray, QString> tipos = {
            {"Folder", QStringLiteral("Pasta")},
            {"Drive", QStringLiteral("Unidade")},
            {"Shortcut", QStringLiteral("Atalho")},
            {"Alias", QStringLiteral("Atalho")},
        };
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        return tipos.value(sourceText);
    }

    bool isEmpty() const override { return false; }
};

} // namespace

void PreparaInterface(const QString &icone)
{
    // The boxes and the desktop's calls of a program with windows.
    static QtDialogs caixas;
    static DesktopPlatform desktop;
    Dialogs::setDefault(&caixas);
    Platform::setDefault(&desktop);

    // The translations Debian installs with Qt (qt6-translations-l10n); once per process.
    static bool instaladas = false;
    if (!instaladas) {
        instaladas = true;
        auto *traducao = new QTranslator(qApp);
        if (traducao->load(QStringLiteral("qtbase_pt_BR"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(traducao);
        QCoreApplication::installTranslator(new TextosQueFaltam(qApp));
    }
    QApplication::setWindowIcon(QIcon(icone));
}

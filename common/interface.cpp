#include "interface.h"

#include "ajustedosdialogosdoqt.h"
#include "desktopdialogs.h"
#include "desktopplatform.h"

#include <QApplication>
#include <QHash>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QProxyStyle>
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

// The platform's style, but a password field shows one "*" for each character typed, as
// the office's users have always seen it, rather than the style's round dot.
class EstiloDoPrograma : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *retorno) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return u'*';
        return QProxyStyle::styleHint(hint, option, widget, retorno);
    }
};

} // namespace

void PreparaInterface(const QString &icone)
{
    // The boxes and the desktop's calls of a program with windows.
    static DesktopDialogs caixas;
    static DesktopPlatform desktop;
    Dialogs::setDefault(&caixas);
    Platform::setDefault(&desktop);

    // Once per process: the translations Debian installs with Qt (qt6-translations-l10n),
    // Brazil's formats for every widget made from now on (spin boxes, date fields, the
    // choosers' kinds of file), the style and the adjustments of Qt's own dialogs.
    static bool preparada = false;
    if (!preparada) {
        preparada = true;
        auto *traducao = new QTranslator(qApp);
        if (traducao->load(QStringLiteral("qtbase_pt_BR"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(traducao);
        QCoreApplication::installTranslator(new TextosQueFaltam(qApp));
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        QApplication::setStyle(new EstiloDoPrograma(QApplication::style()->name()));
        qApp->installEventFilter(new AjusteDosDialogosDoQt(qApp));
    }
    QApplication::setWindowIcon(QIcon(icone));
}

#pragma once

#include <QMainWindow>

class QTextBrowser;

// The program's help: the HTML pages under help/ beside the executable, one per help
// context (help/<context>.html) and the contents page (help/index.html).
class HelpWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit HelpWindow(const QString &helpDirectory, QWidget *parent = nullptr);

    // Shows the page of a context (0: the contents); false when that page does not exist.
    bool showContext(int context);
    QString currentPage() const;

private:
    QString m_directory;
    QTextBrowser *m_browser;
};

#pragma once

#include <QWidget>

// A window of its own beside the main window (issuance, users, parameters, backup): created once and
// kept, shown modeless and centred on the screen, with a dialog border. While it is active
// the main window is disabled; closing it enables the main window again.
class JanelaSeparada : public QWidget
{
    Q_OBJECT

public:
    // Shows the window in front, centred on the screen.
    void Abre();

protected:
    explicit JanelaSeparada(QWidget *parent = nullptr);

    // The window's own steps at showing and at closing; FormClose returns false to stay open.
    virtual void FormShow() {}
    virtual bool FormClose() { return true; }

    // Keeps the window over the main window and ends it with the main window. Called by a
    // window made once, after its form has its size (which it keeps).
    void ficaSobre(QWidget *mainWindow);

    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormActivate();
};

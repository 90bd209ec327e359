#pragma once

#include <QString>

// What both programs set up on start, after the QApplication: the boxes and the desktop's
// calls behind the dialog and platform seams, Qt's own texts (file and
// folder choosers, print dialogs, standard buttons, the text fields' context menus) in
// Brazilian Portuguese, dates, numbers and sizes written as in Brazil, a password shown as
// one "*" a character, and the program's icon on every window and box. icone is a
// resource: ":/icones/zorv.png" or ":/icones/kelvanor.png".
void PreparaInterface(const QString &icone);

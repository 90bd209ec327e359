#pragma once

class TF_Menu;

// Tells the main window how it opens each inner window the program has, which enables
// their menu and toolbar commands.
void RegistraJanelas(TF_Menu *menu);

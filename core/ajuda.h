#pragma once
// The program's help: the HTML pages of the filling manual.
#include <QString>

// Opens a help topic as sys::showHelp does ("Manual.chm::/00_telainicial.HTM", or "" for the
// help file as last pointed). When the manual's page is not there, or no program of the computer
// opens it, says so in a box (naming the page), once per request. Returns whether a page was opened.
bool Mostrar_Ajuda(const QString& topico = QString());

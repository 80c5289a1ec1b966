#pragma once
// Boxes and file dialogs among the program's windows: the window each belongs to, and where it
// opens.
class QDialog;
class QFileDialog;
class QWidget;

namespace ui {

// The window a box or a file dialog belongs to: the program's active window (nullptr when none
// of its windows is active).
QWidget* dialogOwner();

// Readies a box or a file dialog before it shows, its owner (dialogOwner()) given as its parent:
// it opens centred on its owner, and above every window of the program, also above one kept
// above the others (the print manager's progress window), which would otherwise cover it.
void keepAboveProgram(QDialog* dialog);

// Readies a file dialog's file list to speak the program's language: the kinds, sizes and dates
// of its files in Brazilian Portuguese (Qt's file list gives sizes and dates in the system's
// language, English where none is set, and a folder's kind untranslated).
void listInProgramLanguage(QFileDialog* dialog);

} // namespace ui

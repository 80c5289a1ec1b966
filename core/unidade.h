#pragma once
// The failures of the drives and files the program writes and reads, in the user's words: one
// wording for the export, the import and its folder chooser, the print and its PDF, and the
// request form.
#include <QString>
#include <exception>

// A drive's failure by its legacy number: 71 (or 76, a volume gone) not ready, 61 full, 70
// write-protected; "" for any other number.
QString Mensagem_Unidade(long numero);

// The failure being reported: a file error (sys::FileError) by its fault, naming the file where
// the fault is the file's own (a folder at its name, a path too long for the system, a file that
// may not be read or that is no ordinary file), else as above by its number. "" for an error of
// another kind, or one nobody foresaw: the central handler reports those.
QString Mensagem_Unidade(const std::exception& erro);

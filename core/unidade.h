#pragma once
// The failures of the drives and files the program writes and reads, in the user's words: one
// wording for the export, the import and its folder chooser, the print and its PDF, and the
// request form.
#include <QString>
#include <exception>
#include <utility>

// A drive's failure by its legacy number: 71 (or 76, a volume gone) not ready, 61 full, 70
// write-protected; "" for any other number.
QString Mensagem_Unidade(long numero);

// The failure being reported: a file error (sys::FileError) by its fault, naming the file where
// the fault is the file's own (a folder at its name, a name or a path too long for the system, a
// file that may not be read or that is no ordinary file, one larger than its reader takes, a file
// gone from a folder still there, another user's link or file in the way, any other failure with
// what the system said), else as above by its number. "" for an error of
// another kind, or one nobody foresaw: the central handler reports those.
QString Mensagem_Unidade(const std::exception& erro);

// The same for the PDF file of a print: what happened to the PDF file (its folder missing, a
// folder or a file the user may not write, a name or a path too long), never a floppy disk's words.
QString Mensagem_Pdf(const std::exception& erro);

// What a system error (errno) means, in Portuguese, for the general sentence of a file's failure:
// "o disco ou o pendrive falhou (erro de entrada e saída)". An error without words of its own is
// named by the system's text and its number.
QString Descricao_Erro_Sistema(int erro);

// A file's size and the most a file of its kind may weigh, as the desktop shows sizes ("9,0 MB" and
// "8,0 MB"), or in bytes ("8.388.609 bytes" and "8.388.608 bytes") where those would read alike.
std::pair<QString, QString> Tamanho_E_Limite(qint64 tamanho, qint64 limite);

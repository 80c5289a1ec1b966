#pragma once
// The rules of the water balance over its lines, declared beside its boxes (core/caixas_agua.cpp):
// each with its window, the box the window refuses at (a line's mean flow or its description), the
// lines it reads and the window's message. The window's "OK" asks them after its boxes, in their
// order; the judge (derivados::Recusas_Do_Balanco) and the import ask the same on the stored lines.
#include "core/caixas.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace caixas {

// The balance's lines as the rules read them: a line's mean flow as its box holds it (nothing where
// the box is empty; a line the memorial lacks is empty), a line's description as its box shows it.
struct LinhasDoBalanco {
    std::function<std::optional<double>(int linha)> vazao;
    std::function<QString(int linha)> complemento;
};

struct RegraDoBalanco;

// A rule that fails: the window's message; the line whose box takes the focus (its code, 0 for
// none) and whether that box is the line's description; whether the window asks it ("Sim" takes
// the balance) rather than refuses it; the refusal as the judge and the import word it (the window,
// the line, what to do; empty for a question).
struct FalhaDoBalanco {
    const RegraDoBalanco* regra = nullptr;
    QString mensagem;
    int linha = 0;
    bool complemento = false;
    bool pergunta = false;
    QString recusa;
};

struct RegraDoBalanco {
    int numero;          // its place in the window's order
    const char* janela;  // the window's title
    const char* tabela;  // the box the window names and puts the focus in
    const char* coluna;
    const char* linhas;  // the lines it reads, "|" between them, in the order it names them
    bool porLinha;       // judged line by line over `linhas` (a failure each), else once
    const char* mensagem; // the window's message; nullptr where it states the balance's values
    QList<FalhaDoBalanco> (*conferir)(const RegraDoBalanco& regra, const LinhasDoBalanco& linhas);
};

// The balance's rules, in the order its window asks them.
const QList<RegraDoBalanco>& Regras_Do_Balanco();
// Every failure of the balance's lines, rule after rule in that order.
QList<FalhaDoBalanco> Falhas_Do_Balanco(const LinhasDoBalanco& linhas);

} // namespace caixas

// One rule for the characters a stored text may hold: what a box takes, whatever the way the text
// comes in, is what the export writes into the transfer file and what the import reads from it.
#include "tests/support/text_entry.h"
#include "tests/transfer/transfer_fixture.h"

using namespace transfertest;
using testsupport::Entry;

namespace {

struct Caso {
    const char* nome;
    QString c;
    bool aceito;
};

const QList<Caso>& casos() {
    static const QList<Caso> lista = {
        {"TAB", QStringLiteral("\t"), false},
        {"CR", QStringLiteral("\r"), true},
        {"LF", QStringLiteral("\n"), true},
        {"NUL", QString(QChar(0)), false},
        {"DEL", QStringLiteral("\x7F"), false},
        {"U+0080", QString(QChar(0x80)), false},
        {"U+0081", QString(QChar(0x81)), false},
        {"U+009F", QString(QChar(0x9F)), false},
        {"separator", QStringLiteral("¬"), false},
        {"accented letter", QStringLiteral("é"), true},
        {"euro (byte 0x80)", QStringLiteral("€"), true},
        {"no-break space", QString(QChar(0xA0)), true},
        {"outside Windows-1252", QStringLiteral("→"), false},
        {"beyond the BMP", QStringLiteral("😀"), false},
    };
    return lista;
}

bool quebra(const QString& c) {
    return c == QLatin1String("\r") || c == QLatin1String("\n");
}

// Whether the export writes a suggestion holding the character.
bool exportado(Banco& b, const Caso& caso) {
    testsupport::Memoriais db(b.db);
    db.exec("UPDATE SUGESTOES SET SUGESTAO=?", {QStringLiteral("a") + caso.c + QStringLiteral("b")});
    QString arquivo;
    try {
        transfer::Anexar_Tabela(*b.db, QStringLiteral("SUGESTOES"), 123, 45, arquivo);
    } catch (const transfer::CaractereInvalido&) {
        return false;
    }
    return true;
}

bool importado(const Caso& caso) {
    const dao::FieldDef sugestao{QStringLiteral("SUGESTAO"), dao::FieldType::Memo, 0};
    return transfer::Valor_Campo_SQL(QStringLiteral("a") + caso.c + QStringLiteral("b"), sugestao)
        .has_value();
}

} // namespace

// Every kind of box that takes free text takes the character, whichever way it comes in, exactly
// when the export writes it and the import reads it; KeyPress never sees a character the box
// refuses. A drop brings nothing in: no box takes drops. Line breaks belong to the multi-line box
// alone (a one-line box ends a pasted text at the first one, and Enter types none).
TEST(TransferCharacters, EveryWayIntoEveryBoxGivesTheExportsAnswer) {
    Banco b;
    testsupport::Memoriais db(b.db);
    memorialCompleto(db);
    testsupport::TextBoxes caixas;
    QList<int> vistos;
    for (const auto& caixa : caixas.boxes())
        caixa.onKeyPress([&](int& k) { vistos << k; });
    for (const Caso& caso : casos()) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(sys::transferableText(caso.c), caso.aceito);
        EXPECT_EQ(exportado(b, caso), caso.aceito);
        EXPECT_EQ(importado(caso), caso.aceito);

        const QString guardado =
            QStringLiteral("a") + (caso.aceito ? caso.c : QString()) + QStringLiteral("b");
        // The multi-line box gives its line breaks as CR LF and keeps no no-break space.
        const QString emVarias = quebra(caso.c) ? QStringLiteral("a\r\nb")
                                                : QString(guardado).replace(QChar(0xA0), QLatin1Char(' '));
        for (const Entry entrada : testsupport::entries()) {
            for (const auto& caixa : caixas.boxes()) {
                if (quebra(caso.c) && !caixa.multiLine) continue;
                SCOPED_TRACE(caixa.kind + ", " + testsupport::nameOf(entrada));
                vistos.clear();
                caixas.enter(caixa, entrada, QStringLiteral("a") + caso.c + QStringLiteral("b"));
                if (entrada == Entry::Dropped) {
                    EXPECT_EQ(caixa.text(), QString());
                    continue;
                }
                EXPECT_EQ(caixa.text(), caixa.multiLine ? emVarias : guardado);
                if (!quebra(caso.c)) {
                    EXPECT_EQ(vistos.contains(caso.c.at(0).unicode()), caso.aceito);
                }
            }
        }
    }
}

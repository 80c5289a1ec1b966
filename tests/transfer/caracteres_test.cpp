// One rule for the characters a stored text may hold: what a text box takes, typed or pasted, is
// what the export writes into the transfer file and what the import reads from it.
#include "platform/controls.h"
#include "tests/transfer/transfer_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTest>

using namespace transfertest;

namespace {

struct Caso {
    const char* nome;
    QString c;
    int tecla; // the key that types it (0: a key with the character as its text)
    bool aceito;
};

const QList<Caso>& casos() {
    static const QList<Caso> lista = {
        {"TAB", QStringLiteral("\t"), Qt::Key_Tab, false},
        {"CR", QStringLiteral("\r"), Qt::Key_Return, true},
        {"LF", QStringLiteral("\n"), Qt::Key_Return, true},
        {"NUL", QString(QChar(0)), 0, false},
        {"DEL", QStringLiteral("\x7F"), 0, false},
        {"U+0080", QString(QChar(0x80)), 0, false},
        {"U+0081", QString(QChar(0x81)), 0, false},
        {"U+009F", QString(QChar(0x9F)), 0, false},
        {"separator", QStringLiteral("¬"), 0, false},
        {"accented letter", QStringLiteral("é"), 0, true},
        {"euro (byte 0x80)", QStringLiteral("€"), 0, true},
        {"no-break space", QString(QChar(0xA0)), 0, true},
        {"outside Windows-1252", QStringLiteral("→"), 0, false},
        {"beyond the BMP", QStringLiteral("😀"), 0, false},
    };
    return lista;
}

bool quebra(const QString& c) {
    return c == QLatin1String("\r") || c == QLatin1String("\n");
}

// "a", the character and "b" typed key by key into the box.
void teclar(QWidget* caixa, const Caso& caso) {
    const auto tecla = [&](int key, const QString& texto) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, texto);
        QApplication::sendEvent(caixa, &e);
    };
    tecla(Qt::Key_A, QStringLiteral("a"));
    tecla(caso.tecla, caso.c);
    tecla(Qt::Key_B, QStringLiteral("b"));
}

void colar(QWidget* caixa, const Caso& caso) {
    QGuiApplication::clipboard()->setText(QStringLiteral("a") + caso.c + QStringLiteral("b"));
    QTest::keyClick(caixa, Qt::Key_V, Qt::ControlModifier);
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

// The one-line box, the editable list and the multi-line box take the character, typed or
// pasted, exactly when the export writes it and the import reads it. Line breaks belong to the
// multi-line box alone: a one-line box ends a pasted text at the first one, and Enter types none.
TEST(TransferCharacters, TypedPastedExportedAndImportedGiveTheSameAnswer) {
    Banco b;
    testsupport::Memoriais db(b.db);
    memorialCompleto(db);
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
        for (const auto& entrada : {teclar, colar}) {
            ui::MultiLineTextBox varias;
            entrada(&varias, caso);
            EXPECT_EQ(varias.Text(), emVarias);
            if (quebra(caso.c)) continue;
            ui::TextBox linha;
            entrada(&linha, caso);
            EXPECT_EQ(linha.Text(), guardado);
            ui::ComboBox lista;
            entrada(&lista, caso);
            EXPECT_EQ(lista.Text(), guardado);
        }
    }
}

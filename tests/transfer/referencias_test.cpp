// An air process whose source or material is an own code that no row of its memorial holds (a
// machine or an item deleted by an older program, one of another memorial): the judge calls the
// memorial incomplete, naming the window, the process and the box, and the import refuses its
// file in the same words, the database as it was. A code the memorial holds, or a dictionary's,
// is no refusal.
#include "core/completude.h"
#include "tests/support/menu_fixture.h"
#include "tests/transfer/transfer_fixture.h"
#include "transfer/frmImportacao.h"

#include <vector>

using namespace transfertest;

namespace {

const QString kConcluida = QStringLiteral("Importação Concluída");
const QString kNenhum =
    QStringLiteral("Nenhum memorial foi importado: o banco de dados continua como estava.");
const QString kContinuar = QStringLiteral("Continuar Importação?");

struct Caso {
    const char* nome;
    std::vector<const char*> mudancas; // on the memorial's rows ("?": its key, and its date where AINFRM is)
    const char* caixa;                 // the box refused; nullptr: the memorial is "OK"
    const char* mensagem;              // the window's words
};

const Caso kCasos[] = {
    {"fonteDeNenhumEquipamento", {"UPDATE AR SET CFONTE=999001 WHERE NMUNCP=? AND NSEQNC=?"}, "Fonte",
     "Fonte não Cadastrada em \"Máquinas e Equipamentos\" (código 999001)"},
    {"materialDeNenhumItem", {"UPDATE AR SET CMATRIPRIMA=99990002 WHERE NMUNCP=? AND NSEQNC=?"}, "Material",
     "Material não Cadastrado em \"Matéria Prima\" nem em \"Produtos\" (código 99990002)"},
    // Memorial 99/1 holds them: this memorial's file would not carry them.
    {"fonteDeOutroMemorial", {"UPDATE AR SET CFONTE=999002 WHERE NMUNCP=? AND NSEQNC=?"}, "Fonte",
     "Fonte não Cadastrada em \"Máquinas e Equipamentos\" (código 999002)"},
    {"materialDeOutroMemorial", {"UPDATE AR SET CMATRIPRIMA=99990003 WHERE NMUNCP=? AND NSEQNC=?"}, "Material",
     "Material não Cadastrado em \"Matéria Prima\" nem em \"Produtos\" (código 99990003)"},
    {"fonteDoMemorial",
     {"INSERT INTO MAQNAEQUPM (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT, DFONTE, QFONTE, CUNIDDMEDDA, "
      "CUNIDDMEDDA1, DLOCALRESMD) VALUES (?,?,?,999001,1,'lixadeira orbital',1,3406,3406,'Galpão')",
      "UPDATE AR SET CFONTE=999001 WHERE NMUNCP=? AND NSEQNC=?"},
     nullptr, nullptr},
    {"produtoDoMemorial",
     {"INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, DMATRIPRIMA, "
      "QMATRIPRIMA, CUNIDDMEDDA) VALUES (?,?,?,99990002,'P','peça própria',1,2103)",
      "UPDATE AR SET CMATRIPRIMA=99990002 WHERE NMUNCP=? AND NSEQNC=?"},
     nullptr, nullptr},
    {"fonteDoDicionarioSemEquipamento", {"UPDATE AR SET CFONTE=101002 WHERE NMUNCP=? AND NSEQNC=?"}, nullptr,
     nullptr},
};

class ReferenciasTest : public testsupport::MenuFixture {};

TEST_F(ReferenciasTest, ARowNamingAnOwnCodeNoRowHoldsIsIncompleteAndItsFileIsRefused) {
    const QDate data(2024, 3, 15);
    db->memorial(99, 1, QStringLiteral("Outra"), 0, 0, {}, data);
    db->exec("INSERT INTO MAQNAEQUPM (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT, DFONTE, QFONTE, CUNIDDMEDDA, "
             "CUNIDDMEDDA1, DLOCALRESMD) VALUES (99,1,?,999002,1,'prensa própria',1,3406,3406,'Galpão')",
             {data});
    db->exec("INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, DMATRIPRIMA, "
             "QMATRIPRIMA, CUNIDDMEDDA) VALUES (99,1,?,99990003,'M','cal própria',1,2103)",
             {data});
    QTemporaryDir pasta;
    QStringList recusas;
    const transfer::Definicoes defs = transfer::definicoesImportacao(*menu->mBanco);
    int n = 10;
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.nome);
        ++n;
        db->emTodasAsSecoes(n, 1, QStringLiteral("Caso %1").arg(n), data);
        db->comoNaImportacao(n, 1);
        db->porMemorial(n, 1, data, c.mudancas);
        const QString recusa =
            c.caixa ? QStringLiteral(
                          "A janela \"Fontes de Poluição do Ar\" (processo 10101/1 da chaminé 1) não aceita "
                          "o valor de \"%1\": %2. Abra-a, exclua esse processo e inclua-o de novo com %3.")
                          .arg(QString::fromUtf8(c.caixa), QString::fromUtf8(c.mensagem),
                               qstrcmp(c.caixa, "Fonte") == 0 ? QStringLiteral("outra fonte")
                                                              : QStringLiteral("outro material"))
                    : QString();

        // The judge: the status, and the window, the process and the box named.
        EXPECT_EQ(Julgar_Memorial(*menu->mBanco, n, 1).join(QLatin1Char('\n')).toStdString(), recusa.toStdString());
        EXPECT_EQ(db->situacao(n, 1), Value(c.caixa ? 0 : 1));

        // The import's reading of its file, written as the export writes it (marked complete).
        db->exec("UPDATE EMPRS SET CSITCA=1 WHERE NMUNCP=? AND NSEQNC=?", {n, 1});
        const QByteArray bytes = transfer::Conteudo_Arquivo(*menu->mBanco, n, 1);
        const transfer::ArquivoLido lido = transfer::lerArquivo(bytes, defs);
        if (!c.caixa) {
            EXPECT_EQ(lido.veredito, transfer::ArquivoLido::Aceito)
                << lido.tabela.toStdString() << "." << lido.campo.toStdString() << " " << lido.motivo.toStdString();
            continue;
        }
        EXPECT_EQ(lido.veredito, transfer::ArquivoLido::NaoAceito);
        EXPECT_EQ(lido.motivo.toStdString(), recusa.toStdString());
        const QString nome = QStringLiteral("VTQ_1_5_%1.TXT").arg(n);
        gravar(pasta.path(), nome, bytes);
        recusas << QStringLiteral("O Arquivo %1 não pode ser importado. %2").arg(nome, recusa);
    }

    // The import of the refused files: each refused in the window's words, nothing imported.
    menu->Show();
    QApplication::processEvents();
    rec.clear();
    const QMap<QString, QStringList> antes = conteudo(*menu->mBanco);
    frmImportacao* dialogo = abrirComPasta(*menu, pasta.path());
    rec.answer(ui::vbYes);
    for (int i = 0; i <= recusas.size(); ++i)
        rec.answer(ui::vbOK);
    dialogo->cmdImprt_Click();
    EXPECT_EQ(rec.prompts().join(QLatin1Char('\n')).toStdString(),
              (QStringList{kContinuar} + recusas + QStringList{kNenhum}).join(QLatin1Char('\n')).toStdString());
    EXPECT_TRUE(conteudo(*menu->mBanco) == antes) << "the database changed";
}

} // namespace

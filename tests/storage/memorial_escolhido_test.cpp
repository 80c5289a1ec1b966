// The chooser's delete, the export list's OK (which writes the memorial's status) and the export name
// the memorial the user chose in a list by its key. When the file under the program holds another
// memorial under that key (another company's file renamed or copied over VTQ.MDB, the memorial's
// CNPJ changed by another program), each is refused in words that say which of these happened:
// nothing deleted, judged or marked, no transfer file, never a success. What the words tell the
// user to do next then works.
#include "core/globals.h"
#include "menu/F1_TelaPrincipal.h"
#include "menu/frmVTQ.h"
#include "platform/dao.h"
#include "platform/filelists.h"
#include "platform/flexgrid.h"
#include "platform/form.h"
#include "tests/storage/memorial_na_pasta.h"
#include "tests/support/events.h"
#include "tests/support/msgbox_recorder.h"
#include "tests/support/outro_programa.h"
#include "tests/support/percurso.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <ostream>

namespace {

using storagetest::MemorialNaPasta;
constexpr int kN = MemorialNaPasta::kN, kS = MemorialNaPasta::kS;

const QString kOutraEmpresa = QStringLiteral("Outra Empresa SA");

QStringList conteudo(const QString& arquivo) {
    return testsupport::linhasDoArquivo(arquivo);
}

enum class Obra { Excluir, OkDaLista, Exportar };

// How the file comes to hold another memorial under the key.
enum class Troca {
    RenomeadoPorCima, // another company's file renamed over VTQ.MDB
    CopiadoPorCima,   // another company's file copied over it, in place
    OutroPrograma,    // another program changes the memorial's CNPJ
    NaPergunta,       // another company's file renamed over it during «Confirma a Exclusão ?»
};

struct Caso {
    const char* nome;
    Obra obra;
    Troca troca;
};

const Caso kCasos[] = {
    {"delete, another company's file renamed over", Obra::Excluir, Troca::RenomeadoPorCima},
    {"delete, another company's file copied over", Obra::Excluir, Troca::CopiadoPorCima},
    {"delete, the CNPJ changed by another program", Obra::Excluir, Troca::OutroPrograma},
    {"delete, another company's file renamed over during the question", Obra::Excluir, Troca::NaPergunta},
    {"export list's OK, another company's file renamed over", Obra::OkDaLista, Troca::RenomeadoPorCima},
    {"export list's OK, the CNPJ changed by another program", Obra::OkDaLista, Troca::OutroPrograma},
    {"export, another company's file renamed over", Obra::Exportar, Troca::RenomeadoPorCima},
    {"export, another company's file copied over", Obra::Exportar, Troca::CopiadoPorCima},
    {"export, the CNPJ changed by another program", Obra::Exportar, Troca::OutroPrograma},
};

void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

class MemorialEscolhido : public MemorialNaPasta, public ::testing::WithParamInterface<Caso> {
  protected:

    // Another company's file holding a memorial under the same key, saved more times than the
    // program's (a file copied over the open one is seen as changed by the count of saves its
    // header keeps, which then differs, as it does between two companies' files).
    QString outraEmpresa() {
        const QString copia = QDir(outra.path()).filePath(QStringLiteral("VTQ.MDB"));
        EXPECT_TRUE(QFile::copy(pasta.databasePath(), copia));
        const QString chave = QStringLiteral(" WHERE NMUNCP=%1 AND NSEQNC=%2").arg(kN).arg(kS);
        for (const QString& comando :
             {QStringLiteral("UPDATE EMPRS SET DRAZAOSOCIL='%1'").arg(kOutraEmpresa),
              QStringLiteral("UPDATE EMPRS SET CCGC=44555666000181"),
              QStringLiteral("UPDATE EMPRS SET CSITCA=0")})
            EXPECT_EQ(testsupport::OutroPrograma::gravar(copia, comando + chave).toStdString(), "");
        return copia;
    }

    void trocar(Troca t, const QString& copia) {
        switch (t) {
        case Troca::RenomeadoPorCima:
        case Troca::NaPergunta:
            ASSERT_EQ(std::rename(QFile::encodeName(copia).constData(),
                                  QFile::encodeName(pasta.databasePath()).constData()),
                      0);
            break;
        case Troca::CopiadoPorCima: {
            QFile de(copia), para(pasta.databasePath());
            ASSERT_TRUE(de.open(QIODevice::ReadOnly));
            ASSERT_TRUE(para.open(QIODevice::ReadWrite)); // the same file, written over
            ASSERT_EQ(para.write(de.readAll()), de.size());
            ASSERT_TRUE(para.resize(de.size()));
            break;
        }
        case Troca::OutroPrograma:
            ASSERT_EQ(testsupport::OutroPrograma::gravar(
                          pasta.databasePath(),
                          QStringLiteral("UPDATE EMPRS SET CCGC=44555666000181 WHERE NMUNCP=%1 AND NSEQNC=%2")
                              .arg(kN)
                              .arg(kS))
                          .toStdString(),
                      "");
            break;
        }
    }

    frmVTQ* seletor() {
        ui::Forms::get(QStringLiteral("MDIForm1"))->Show();
        testsupport::processEvents();
        return qobject_cast<frmVTQ*>(ui::Forms::loaded(QStringLiteral("frmVTQ")));
    }

    F1_TelaPrincipal* menu() {
        auto* m = ui::Forms::get<F1_TelaPrincipal>(QStringLiteral("F1_TelaPrincipal"));
        m->Show();
        QApplication::processEvents();
        return m;
    }
    // The export list opened and its row chosen, up to its OK.
    void abrirLista(F1_TelaPrincipal* m) {
        m->Label12_Click();
        ASSERT_FALSE(m->Frame1->isHidden());
        m->fgrVTQ->setRow(1);
    }
    // The list's OK, and the export panel on the target folder.
    void escolher(F1_TelaPrincipal* m) {
        m->Command2_Click();
        ASSERT_FALSE(m->Picture6->isHidden());
        m->Dir1->setPath(destino.path());
    }

    QTemporaryDir outra, destino;
};

// The memorial stored incomplete though complete: the export list's OK writes its status.
TEST_P(MemorialEscolhido, AnotherMemorialUnderTheKeyIsRefusedInWordsThatSayWhatHappenedAndTheNextStepWorks) {
    const Caso& c = GetParam();
    const QString copia = c.troca == Troca::OutroPrograma ? QString() : outraEmpresa();
    QStringList antes;
    testsupport::MsgBoxRecorder rec;
    const QString fato = c.troca == Troca::RenomeadoPorCima || c.troca == Troca::NaPergunta
                             ? QStringLiteral("foi substituído por outro depois que a lista leu o memorial "
                                              "350000015")
                             : QStringLiteral("O memorial 350000015 foi alterado por outro programa depois que "
                                              "a lista o leu");
    const QString diferenca = c.troca == Troca::OutroPrograma || c.troca == Troca::CopiadoPorCima
                                  ? QStringLiteral(" tem agora outro CNPJ (")
                                  : QStringLiteral(" de mesmo número tem outro CNPJ.");
    if (c.obra == Obra::Excluir) {
        frmVTQ* w = seletor();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->fgrVTQ->Rows(), 2);
        w->fgrVTQ->setRow(1);
        if (c.troca == Troca::NaPergunta) {
            rec.onShown = [&](const testsupport::ShownBox& b) {
                if (b.prompt != QStringLiteral("Confirma a Exclusão ?")) return;
                trocar(c.troca, copia);
                antes = conteudo(pasta.databasePath());
            };
        } else {
            trocar(c.troca, copia);
            antes = conteudo(pasta.databasePath());
        }
        rec.answer(ui::vbYes).answer(ui::vbOK);
        w->cmdExcluir_Click();
        rec.onShown = nullptr;
        ASSERT_EQ(rec.prompts().size(), 2) << rec.prompts().join(" | ").toStdString();
        const QString aviso = rec.prompts()[1];
        EXPECT_TRUE(aviso.contains(fato)) << aviso.toStdString();
        EXPECT_TRUE(aviso.contains(diferenca)) << aviso.toStdString();
        EXPECT_TRUE(aviso.contains(QStringLiteral("Nada foi excluído."))) << aviso.toStdString();
        EXPECT_FALSE(aviso.contains(QLatin1String("outra empresa"), Qt::CaseInsensitive)) << aviso.toStdString();
        EXPECT_EQ(dao::DBEngine().transactionLevel(), 0);
        EXPECT_TRUE(conteudo(pasta.databasePath()) == antes) << "the file changed";
        // The list now shows the memorial the file holds; deleting it again deletes it.
        ASSERT_EQ(w->fgrVTQ->Rows(), 2);
        EXPECT_EQ(w->fgrVTQ->TextMatrix(1, 1).toStdString(),
                  (copia.isEmpty() ? QStringLiteral("Metalúrgica Exemplo Ltda") : kOutraEmpresa).toStdString());
        rec.clear();
        rec.answer(ui::vbYes).answer(ui::vbOK);
        w->cmdExcluir_Click();
        EXPECT_EQ(rec.prompts(), (QStringList{"Confirma a Exclusão ?", "Excluído com Sucesso"}));
    } else {
        F1_TelaPrincipal* m = menu();
        ASSERT_NO_FATAL_FAILURE(abrirLista(m));
        if (c.obra == Obra::Exportar) {
            ASSERT_NO_FATAL_FAILURE(escolher(m));
        }
        ASSERT_EQ(rec.prompts(), QStringList());
        trocar(c.troca, copia);
        antes = conteudo(pasta.databasePath());
        rec.answer(ui::vbOK).answer(ui::vbNo);
        if (c.obra == Obra::Exportar)
            m->cmdExportar_Click();
        else
            m->Command2_Click();
        ASSERT_EQ(rec.prompts().size(), 1) << rec.prompts().join(" | ").toStdString();
        const QString aviso = rec.prompts()[0];
        EXPECT_TRUE(aviso.contains(fato)) << aviso.toStdString();
        EXPECT_TRUE(aviso.contains(diferenca)) << aviso.toStdString();
        EXPECT_TRUE(aviso.contains(QLatin1String("Nada foi exportado."))) << aviso.toStdString();
        EXPECT_EQ(dao::DBEngine().transactionLevel(), 0);
        EXPECT_TRUE(conteudo(pasta.databasePath()) == antes) << "the file changed";
        EXPECT_EQ(QDir(destino.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        EXPECT_TRUE(m->Frame1->isHidden());
        EXPECT_TRUE(m->Picture6->isHidden());
        // The export list opened again exports the memorial the file holds.
        rec.clear();
        ASSERT_NO_FATAL_FAILURE(abrirLista(m));
        ASSERT_NO_FATAL_FAILURE(escolher(m));
        rec.answer(ui::vbOK).answer(ui::vbNo);
        m->cmdExportar_Click();
        ASSERT_FALSE(rec.prompts().isEmpty());
        EXPECT_EQ(rec.prompts()[0].toStdString(), "Exportação Concluída.");
        EXPECT_EQ(QDir(destino.path()).entryList(QDir::Files).size(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWork, MemorialEscolhido, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& info) {
                             std::string nome;
                             for (const char* p = info.param.nome; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) nome += *p;
                             return nome;
                         });

} // namespace

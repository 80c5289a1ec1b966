// Files changed from one export by one value each, imported through the main menu: each is
// refused by name with the database as it was, or its memorial opens in every window and prints
// every page as the exported memorial does.
#include "core/globals.h"
#include "menu/frmVTQ.h"
#include "platform/controls.h"
#include "platform/filelists.h"
#include "platform/printer.h"
#include "printout/frmImpVtq.h"
#include "tests/support/events.h"
#include "tests/support/frame_fixture.h"
#include "tests/support/menu_fixture.h"
#include "tests/transfer/transfer_fixture.h"
#include "transfer/frmImportacao.h"
#include "transfer/frmImportacaoDir.h"
#include "transfer/regras.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTimer>
#include <functional>
#include <iostream>

using namespace transfertest;

namespace {

const QString kConcluida = QStringLiteral("Importação Concluída");
const QString kContinuar = QStringLiteral("Continuar Importação?");
const QString kArquivo = QStringLiteral("VTQ_1_5_METALURGICA_3501.TXT");

// Answers Yes to the import's question and No to every other box, and keeps every text.
class Caixas : public ui::MsgBoxHandler {
  public:
    Caixas() { anterior_ = ui::setMsgBoxHandler(this); }
    ~Caixas() override { ui::setMsgBoxHandler(anterior_); }
    int msgBox(const QString& prompt, int, const QString&) override {
        textos << prompt;
        return prompt == kContinuar ? ui::vbYes : ui::vbNo;
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    QStringList textos;

  private:
    ui::MsgBoxHandler* anterior_;
};

// A memorial as the windows write it, with a row in every table of the file and the sample
// dictionaries' codes: memorial 350/1, whose questionnaire asks for every section.
void memorialDasJanelas(testsupport::Memoriais& m) {
    const QDate d(2024, 3, 15);
    m.limparPerguntas();
    m.pergunta(2, true, false, false);
    m.pergunta(3, false, true, false);
    m.pergunta(4, false, false, true);
    m.memorial(350, 1, QStringLiteral("METALÚRGICA EXEMPLO LTDA"), 1, 0, {2, 3, 4}, d);
    m.exec("UPDATE EMPRS SET CIBGE=2121100001, DATIVD='Fabricação de estruturas metálicas', "
           "DLOGRD='RUA DAS INDÚSTRIAS', NLOGRD=1500, DLOGRDCOMPM='GALPÃO 2', DBAIRR='CUMBICA', CCEP=7180000, "
           "NDDD=11, NTELFN=24681357, NTELEX=24681358, CCGC=?, QUTMN=7395000, QUTME=345000, QALTTD=760, "
           "IFUSO=23, DDATUM='SAD69', SMICROEMPRS='N', DEMAIL='contato@exemplo.com.br' WHERE NMUNCP=350",
           {kCnpj});
    m.exec("UPDATE EMPRSINVNT SET QAREATERRN=5000, QAREACONST=1200.5, QAREAARLIVRE=300, QFUNCNADMNS=12, "
           "QFUNCNPRODT=30, HINICIPRODT='07:00:00', HTERMNPRODT='17:00:00', NPRODTMES=12, NPRODTDIA=22, "
           "DRESPN='ANA SOUZA', NDDDRESPN=11, NTELFNRESPN=24681357, DCONTT='RUA DAS INDÚSTRIAS, 1500', "
           "NDDDCONTT=11, NTELFNCONTT=24681358, CCLASFKESTRO=0 WHERE NMUNCP=350",
           {});
    m.exec("UPDATE EMPRSQUEST SET IPOTNCPOLDR='3', DOBJTO='LO', NEDIFCEXIST=2, NEQUPMNOVO=5 WHERE NMUNCP=350",
           {});
    const auto linha = [&](const char* sql, const dao::Params& p = {}) {
        m.exec(QString::fromUtf8(sql), dao::Params{350, 1, d} + p);
    };
    linha("INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, QMATRIPRIMA, "
          "CUNIDDMEDDA) VALUES (?,?,?,21010001,'M',120.5,2103)");
    linha("INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, DMATRIPRIMA, "
          "QMATRIPRIMA, CUNIDDMEDDA) VALUES (?,?,?,99990001,'P','ESTRUTURA SOLDADA',80,2103)");
    linha("INSERT INTO MAQNAEQUPM (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT, QFONTE, QPOTNC, CUNIDDMEDDA, "
          "QCAPCD, CUNIDDMEDDA1, DLOCALRESMD) VALUES (?,?,?,101001,1,2,150,3401,NULL,3406,'CALDEIRARIA')");
    linha("INSERT INTO RESDU (NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, QRESDU, ICLASSRESDU, CESTDOFISCO, "
          "CUNIDDMEDDA, CIO, KRESDUORIGN) VALUES (?,?,?,'A004',1,2.5,2,'S',2103,'I/O','Corte de chapas')");
    linha("INSERT INTO RESDUDESTN (NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, CDESTNRESDU, DLOCAL, QRESDU, "
          "CUNIDDMEDDA, ISITCA) VALUES (?,?,?,'A004',1,'B02','Sucatas Reunidas',2.5,2103,'F')");
    linha("INSERT INTO COMBS (NMUNCP, NSEQNC, AINFRM, NCOMBS, NCOMBSIDENT, QCOMBS, CUNIDDMEDDA, PTEORENXFR) "
          "VALUES (?,?,?,3,1,1000,1202,0.5)");
    linha("INSERT INTO COMBSESTCG (NMUNCP, NSEQNC, AINFRM, NCOMBS, NCOMBSIDENT, CESTCG, CESTCGIDENT, "
          "QCAPCDNOMNL, CUNIDDMEDDA, IPOSCAESTCG) VALUES (?,?,?,3,1,1,1,5000,1202,'A')");
    linha("INSERT INTO ARCHAMN (NMUNCP, NSEQNC, AINFRM, NCHAMNIDENT, QTEMPR, QVAZAO, QTEOROXIGN, QALTRA, "
          "QAREA, QDISTNRECPT) VALUES (?,?,?,1,180,5000,8,15,0.5,50)");
    linha("INSERT INTO AR (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, QCAPCD, CUNIDDMEDDA, QFONTE, "
          "QHORADIA, QDIAANO, CMATRIPRIMA, QMATRIPRIMA, CUNIDDMEDDA1, QTEORS, NCHAMNIDENT) "
          "VALUES (?,?,?,10101,1,101001,500,3401,1,10,250,21010001,120,2103,1,1)");
    linha("INSERT INTO ARECP (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, NECP, NSEQNCECP, QECP, "
          "SREPTCECP) VALUES (?,?,?,10101,1,101001,1,1,1,'N')");
    linha("INSERT INTO AGUABALNCHIDRC (NMUNCP, NSEQNC, AINFRM, NRECRSHIDRC, QCONSMMEDIA, QCONSMMAXMA, "
          "QCONSMMINMA, DEPOCAMAXMA, DEPOCAMINMA) VALUES (?,?,?,1,12.5,15,10,'01/02','07/08')");
    linha("INSERT INTO AGUABALNCHIDRC (NMUNCP, NSEQNC, AINFRM, NRECRSHIDRC, QCONSMMEDIA) VALUES (?,?,?,31,12.5)");
    linha("INSERT INTO AGUA (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, QVAZAO, IMETDOVAZAO, NPERDCLANCMDIA, "
          "QDESCT, QDESCTHORA, NDISPSFINAL, QQ710, QEXPNTQ710, QVAZAORECRC, QVAZAOLANCM) "
          "VALUES (?,?,?,101,1,100,'E',0,0,0,81,0,0,20,80)");
    linha("INSERT INTO AGUAPOLNT (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, NPOLNT, IFORMAOBTNC, QCONCNBRUTA, "
          "ISINALCONCNBRUTA, QEXPNTCONCNBRUTA, CUNIDDMEDDA, QCONCNFINAL, ISINALCONCNFINAL, QEXPNTCONCNFINAL, "
          "CUNIDDMEDDA1, PEFICNTRATM, QCARGABRUTA, ISINALCARGABRUTA, QEXPNTCARGABRUTA, QCARGAFINAL, "
          "ISINALCARGAFINAL, QEXPNTCARGAFINAL) "
          "VALUES (?,?,?,101,1,106,'C',250,'+',0,9104,50,'+',0,9104,80,25,'+',0,4,'+',0)");
    linha("INSERT INTO AGUATRATM (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, NTRATM, NSEQNCTRATM, "
          "SREPTCTRATM) VALUES (?,?,?,101,1,3,1,'N')");
    linha("INSERT INTO ENTRG (NMUNCP, NSEQNC, AINFRM, DNOME, DCARGO, NRG, NDDD, NTELFN, IANEXO, NQUANT) "
          "VALUES (?,?,?,'ANA SOUZA','DIRETORA',123456789,11,24681357,1,3)");
    m.exec("INSERT INTO SUGESTOES (NMUNCP, NSEQNC, DRAZAOSOCIL, SUGESTAO, COD) VALUES (350,1,?,'Ótimo',0)",
           {QStringLiteral("METALÚRGICA EXEMPLO LTDA")});
}

// A transfer file as row lines of fields, changed by table and field name.
class Arquivo {
  public:
    Arquivo(const QByteArray& bytes, dao::Database& banco) {
        QString tabela;
        for (const QString& l : transfer::linhasDoArquivo(sys::fromCp1252(bytes))) {
            if (l.startsWith(QLatin1Char('['))) {
                tabela = l.mid(1, l.size() - 2);
                secoes_ << tabela;
                campos_[tabela] = {};
                for (const dao::FieldDef& f : banco.GetTableDef(tabela).fields)
                    campos_[tabela] << f.name;
                continue;
            }
            QStringList valores = l.split(transfer::kSeparador);
            valores.removeLast();
            linhas_[tabela] << valores;
        }
    }
    // Sets the field in every row of the table.
    Arquivo& trocar(const QString& tabela, const QString& campo, const QString& valor) {
        const qsizetype i = campos_[tabela].indexOf(campo);
        for (QStringList& l : linhas_[tabela])
            l[i] = valor;
        return *this;
    }
    // Sets the field wherever it is, in every table.
    Arquivo& trocarEmTodas(const QString& campo, const QString& valor) {
        for (const QString& t : std::as_const(secoes_))
            if (campos_[t].contains(campo)) trocar(t, campo, valor);
        return *this;
    }
    // Calls f(tabela, campo, valor) for every value; the value it returns takes its place.
    Arquivo& cada(const std::function<QString(const QString&, const QString&, const QString&)>& f) {
        for (const QString& t : std::as_const(secoes_))
            for (QStringList& l : linhas_[t])
                for (qsizetype i = 0; i < l.size(); ++i)
                    l[i] = f(t, campos_[t][i], l[i]);
        return *this;
    }
    Arquivo& semLinhas(const QString& tabela) {
        linhas_[tabela].clear();
        return *this;
    }
    QByteArray bytes() const {
        QString texto;
        for (const QString& t : secoes_) {
            texto += QLatin1Char('[') + t + QStringLiteral("]\r\n");
            for (const QStringList& l : linhas_[t])
                texto += l.join(transfer::kSeparador) + transfer::kSeparador + QStringLiteral("\r\n");
        }
        return sys::toCp1252(texto);
    }

  private:
    QStringList secoes_;
    QHash<QString, QStringList> campos_;
    QHash<QString, QList<QStringList>> linhas_;
};

class ValoresTest : public testsupport::MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        const QDir modelos(testsupport::sourceDir() + QStringLiteral("/printout/templates"));
        for (const QString& n : modelos.entryList(QDir::Files))
            QFile::copy(modelos.filePath(n), QDir(folder.path()).filePath(n));
        pdf = QDir(saida.path()).filePath(QStringLiteral("impressao.pdf"));
        sys::setPdfOutput(pdf);
        menu->Show();
        QApplication::processEvents();
    }
    void TearDown() override {
        sys::setPdfOutput(QString());
        MenuFixture::TearDown();
    }

    // Imports the folder's file through the main menu's dialog and closes the dialog.
    void importar() {
        menu->lblImprt_Click();
        auto* dialogo = ui::Forms::get<frmImportacao>(QStringLiteral("frmImportacao"));
        QTimer::singleShot(0, [this] {
            auto* dir = ui::Forms::get<frmImportacaoDir>(QStringLiteral("frmImportacaoDir"));
            dir->Dir1->setPath(pasta.path());
            dir->cmdProcr_Click();
        });
        dialogo->cmdProcr_Click();
        dialogo->cmdImprt_Click();
        dialogo->cmdfechr_Click();
    }

    // The memorial opened from the chooser's "&Continuar" and walked through every section to
    // the delivery window and back to the chooser; then from "&Alterar" through the request, the
    // questionnaire and the registration window to the raw materials. The windows reached.
    QStringList percorrer() {
        const auto ativa = [] {
            ui::Form* f = ui::Forms::activeChild();
            return f ? f->formName() : QString();
        };
        const auto processar = [] {
            testsupport::processEvents();
            testsupport::FrameFixture::ativar();
            testsupport::processEvents();
        };
        menu->Label3_Click();
        processar();
        QStringList janelas{ativa()};
        struct Passo {
            const char* janela;
            const char* botao;
        } passos[] = {
            {"frmVTQ", "cmdContinuar"},          {"frmMateriaPrimaConsl", "cmdContinuar"},
            {"frmMateriaPrimaConsl", "cmdContinuar"}, {"frmMaqnsEqptosConsl", "cmdContinuar"},
            {"frmResduConsl", "cmdContinuar"},   {"frmCombustivelConsl", "cmdContinuar"},
            {"frmFontesPolucArConsl", "cmdContinuar"}, {"frmBalancHidrc", "cmdContn"},
            {"frminvntaguar", "cmdContn"},       {"frmEntrg", "cmdContinuar"},
            {"frmVTQ", "cmdAlterar"},            {"frmObjtv", "cmdfechr"},
            {"frmQuest", "cmdfechr"},            {"frmVTQCadast", "cmdfechar"},
        };
        for (const Passo& p : passos) {
            ui::Form* f = ui::Forms::activeChild();
            if (!f || f->formName() != QLatin1String(p.janela)) break;
            auto* b = f->control<ui::CommandButton>(QString::fromLatin1(p.botao));
            if (!b) break;
            b->click();
            processar();
            janelas << ativa();
        }
        ui::Forms::unload(QStringLiteral("MDIForm1"));
        testsupport::processEvents();
        return janelas;
    }

    // The memorial printed whole from the main menu's print list: the pages built, or -1 when
    // the PDF does not hold one sheet per page.
    int imprimir() {
        QFile::remove(pdf);
        menu->lblImpressao_Click();
        menu->fgrVTQ->setRow(1);
        menu->Command2_Click();
        QApplication::processEvents();
        auto* w = qobject_cast<frmImpVtq*>(ui::Forms::loaded(QStringLiteral("frmImpVtq")));
        if (!w) return -1;
        w->chtodos->setValue(ui::vbChecked);
        w->Command3_Click();
        QDeadlineTimer limite(60000);
        while (ui::Forms::isLoaded(QStringLiteral("frmImpVtqGere")) && !limite.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        const int paginas = w->ord->ListCount();
        w->cmdfechr_Click();
        menu->Command4_Click();
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {pdf});
        p.waitForFinished(30000);
        for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (l.startsWith(QLatin1String("Pages:"))) return l.mid(6).trimmed().toInt() == paginas ? paginas : -1;
        return -1;
    }

    // Every row of every table, each value with its storage class.
    QMap<QString, QStringList> conteudo() {
        QMap<QString, QStringList> c;
        for (const dao::TableDef& t : menu->mBanco->TableDefs()) {
            QStringList valores;
            for (const dao::FieldDef& f : t.fields)
                valores << QStringLiteral("typeof(\"%1\") || ':' || quote(\"%1\")").arg(f.name);
            dao::Recordset rs = menu->mBanco->OpenRecordset(QStringLiteral("SELECT ") +
                                                            valores.join(QStringLiteral(" || '|' || ")) +
                                                            QStringLiteral(" FROM \"%1\"").arg(t.name));
            QStringList& linhas = c[t.name];
            for (; !rs.EOF_(); rs.MoveNext())
                linhas << rs.Fields(0).toString();
        }
        return c;
    }

    QTemporaryDir pasta, saida;
    QString pdf;
};

TEST_F(ValoresTest, Rascunho) {
    memorialDasJanelas(*db);
    const QByteArray original = transfer::Conteudo_Arquivo(*menu->mBanco, 350, 1);
    const transfer::Definicoes defs = transfer::definicoesImportacao(*menu->mBanco);
    const auto lido = transfer::lerArquivo(original, defs);
    std::cout << "veredito " << lido.veredito << " " << lido.tabela.toStdString() << " " << lido.campo.toStdString() << "\n";
    struct Caso {
        const char* nome;
        std::function<void(Arquivo&)> mudar;
    } casos[] = {
        {"original", [](Arquivo&) {}},
        {"maximos", [&](Arquivo& a) {
             a.cada([&](const QString& t, const QString& c, const QString& v) {
                 if (c == QLatin1String("NMUNCP") || c == QLatin1String("NSEQNC")) return v;
                 for (const transfer::Regra& r : transfer::regras()) {
                     if (t != QLatin1String(r.tabela) || c != QLatin1String(r.campo)) continue;
                     if (r.tipo == transfer::Regra::Numero && r.maximo != 2147483647.0)
                         return QString::number(r.maximo, 'f', r.inteiro ? 0 : 2).replace('.', ',');
                     if (r.tipo == transfer::Regra::Lista)
                         return QString::fromUtf8(r.valores).split('|').last();
                 }
                 return v;
             });
         }},
        {"nulos", [&](Arquivo& a) {
             a.cada([&](const QString& t, const QString& c, const QString& v) {
                 const transfer::Tabela& tab = defs[t];
                 const int i = int(std::find_if(tab.fields.cbegin(), tab.fields.cend(), [&](const dao::FieldDef& f) { return f.name == c; }) - tab.fields.cbegin());
                 if (tab.obrigatorios.contains(i) || tab.primaria.contains(i)) return v;
                 for (const transfer::RegraCampo& r : tab.regras)
                     if (r.campo == i && r.regra.obrigatorio) return v;
                 for (const auto& ch : tab.chaves) if (ch.contains(i)) return v;
                 for (const auto& rf : tab.referencias) if (rf.campos.contains(i)) return v;
                 return QStringLiteral("Null");
             });
         }},
    };
    for (const Caso& c : casos) {
        Arquivo a(original, *menu->mBanco);
        c.mudar(a);
        QDir(pasta.path()).removeRecursively();
        QDir().mkpath(pasta.path());
        gravar(pasta.path(), kArquivo, a.bytes());
        Caixas caixas;
        importar();
        const QStringList janelas = percorrer();
        const int folhas = imprimir();
        std::cout << "== " << c.nome << "\n" << janelas.join(" > ").toStdString() << "\n" << folhas << "\n"
                  << caixas.textos.join("\n").toStdString() << "\n";
    }
}

} // namespace

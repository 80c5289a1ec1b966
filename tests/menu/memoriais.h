#pragma once
// Builds memorials row by row in a test database, through the dao layer.
#include "platform/dao.h"

#include <QDate>
#include <QList>
#include <QString>
#include <memory>

namespace testsupport {

using vtq::Value;

class Memoriais {
  public:
    explicit Memoriais(std::shared_ptr<dao::Database> db) : db_(std::move(db)) {}

    // Master rows: EMPRS, EMPRSINVNT and EMPRSQUEST (with the questions answered yes).
    void memorial(int n, int s, const QString& razao, const Value& csitca, int nsitca = 0,
                  const QList<int>& sim = {}, const QDate& data = QDate(2024, 3, 15)) {
        exec("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, ACADST, CSITCA, CIBGE) VALUES (?,?,?,?,?,?)",
             {n, s, razao, data, csitca, 2511000001.0});
        exec("INSERT INTO EMPRSINVNT (NMUNCP, NSEQNC, AINFRM) VALUES (?,?,?)", {n, s, data});
        exec("INSERT INTO EMPRSQUEST (NMUNCP, NSEQNC, AINFRM, NSITCA, SMICROEPP) VALUES (?,?,?,?,?)",
             {n, s, data, nsitca, true});
        for (int q : sim)
            exec(QStringLiteral("UPDATE EMPRSQUEST SET SQUEST%1 = 1 WHERE NMUNCP=? AND NSEQNC=?")
                     .arg(q, 2, 10, QLatin1Char('0')),
                 {n, s});
    }

    // The rows that every non-exempt memorial needs: a raw material, a product, a machine and a
    // solid waste, and the delivery row.
    void basicos(int n, int s, const QDate& d = QDate(2024, 3, 15)) {
        materia(n, s, 'M', d);
        materia(n, s, 'P', d);
        exec("INSERT INTO MAQNAEQUPM (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT) VALUES (?,?,?,1,1)",
             {n, s, d});
        residuo(n, s, d);
        entrega(n, s);
    }
    void materia(int n, int s, char tipo, const QDate& d = QDate(2024, 3, 15)) {
        exec("INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT) VALUES "
             "(?,?,?,?,?)",
             {n, s, d, tipo == 'M' ? 1 : 2, QString(QLatin1Char(tipo))});
    }
    void residuo(int n, int s, const QDate& d = QDate(2024, 3, 15)) {
        exec("INSERT INTO RESDU (NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT) VALUES (?,?,?,'A001',1)",
             {n, s, d});
    }
    void entrega(int n, int s) { exec("INSERT INTO ENTRG (NMUNCP, NSEQNC) VALUES (?,?)", {n, s}); }
    void combustivel(int n, int s, const QDate& d = QDate(2024, 3, 15)) {
        exec("INSERT INTO COMBS (NMUNCP, NSEQNC, AINFRM, NCOMBS, NCOMBSIDENT) VALUES (?,?,?,1,1)", {n, s, d});
    }
    void chamine(int n, int s, const QDate& d = QDate(2024, 3, 15)) {
        exec("INSERT INTO ARCHAMN (NMUNCP, NSEQNC, AINFRM, NCHAMNIDENT) VALUES (?,?,?,1)", {n, s, d});
    }
    void balanco(int n, int s, int recurso, double media, const QDate& d = QDate(2024, 3, 15)) {
        exec("INSERT INTO AGUABALNCHIDRC (NMUNCP, NSEQNC, AINFRM, NRECRSHIDRC, QCONSMMEDIA) VALUES "
             "(?,?,?,?,?)",
             {n, s, d, recurso, media});
    }
    void despejo(int n, int s, int nprocs = 1) {
        exec("INSERT INTO AGUA (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT) VALUES (?,?,?,1)", {n, s, nprocs});
    }

    // A memorial with rows in every one of the twenty-six memorial tables.
    void completo(int n, int s, const QString& razao, const Value& csitca = 1) {
        const QDate d(2024, 3, 15);
        memorial(n, s, razao, csitca);
        basicos(n, s, d);
        exec("INSERT INTO MATRIPRIMAPRODTESTCG (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, "
             "CESTCG, "
             "CESTCGIDENT) VALUES (?,?,?,1,'M',1,1)",
             {n, s, d});
        combustivel(n, s, d);
        exec("INSERT INTO COMBSESTCG (NMUNCP, NSEQNC, AINFRM, NCOMBS, NCOMBSIDENT, CESTCG, CESTCGIDENT) "
             "VALUES (?,?,?,1,1,1,1)",
             {n, s, d});
        chamine(n, s, d);
        exec("INSERT INTO ARCHAMNPOLNT (NMUNCP, NSEQNC, AINFRM, NCHAMNIDENT, NPOLNT) VALUES (?,?,?,1,1)",
             {n, s, d});
        exec("INSERT INTO AR (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, NCHAMNIDENT) VALUES "
             "(?,?,?,1,1,1,1)",
             {n, s, d});
        exec("INSERT INTO ARPOLNT (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, NPOLNT) VALUES "
             "(?,?,?,1,1,1,1)",
             {n, s, d});
        exec("INSERT INTO ARECP (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, NECP, NSEQNCECP) "
             "VALUES (?,?,?,1,1,1,1,1)",
             {n, s, d});
        balanco(n, s, 1, 10.0, d);
        balanco(n, s, 31, 10.0, d);
        exec("INSERT INTO AGUABALNCCOMPM (NMUNCP, NSEQNC, AINFRM, NRECRSHIDRC) VALUES (?,?,?,1)", {n, s, d});
        despejo(n, s);
        exec("INSERT INTO AGUAPOLNT (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT, NPOLNT) VALUES (?,?,1,1,1)",
             {n, s});
        exec("INSERT INTO AGUATRATM (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT, NTRATM, NSEQNCTRATM) VALUES "
             "(?,?,1,1,1,1)",
             {n, s});
        exec("INSERT INTO AGUALOCALLANCM (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT) VALUES (?,?,1,1)", {n, s});
        exec("INSERT INTO AGUAPOCO (NMUNCP, NSEQNC, NPOCO) VALUES (?,?,1)", {n, s});
        exec("INSERT INTO RESDUDESTN (NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, CDESTNRESDU) "
             "VALUES (?,?,?,'A001',1,'D01')",
             {n, s, d});
        exec("INSERT INTO RUIDO (NMUNCP, NSEQNC, CFONTE, NFONTEIDENT) VALUES (?,?,1,1)", {n, s});
        exec("INSERT INTO RUIDOECP (NMUNCP, NSEQNC, CFONTE, NFONTEIDENT, NECP) VALUES (?,?,1,1,1)", {n, s});
        exec("INSERT INTO SUGESTOES (NMUNCP, NSEQNC, DRAZAOSOCIL, SUGESTAO) VALUES (?,?,?,'Sugestão')",
             {n, s, razao});
    }

    // Replaces the question dictionary: one row per question with its section flags.
    void pergunta(int nquest, bool co, bool ar, bool ag) {
        exec("DELETE FROM DICNRQUEST WHERE NQUEST=?", {nquest});
        exec("INSERT INTO DICNRQUEST (NQUEST, DQUEST, SCO, SAR, SAG) VALUES (?,?,?,?,?)",
             {nquest, QStringLiteral("Pergunta %1").arg(nquest), co, ar, ag});
    }
    void limparPerguntas() { exec("DELETE FROM DICNRQUEST", {}); }

    // A complete memorial 350/1 whose questionnaire asks for every section (questions 2, 3 and 4
    // answered yes, one per section), with an economic activity that has its fee: the memorial
    // with which the whole sequence of windows can be walked.
    void deTodasAsSecoes() {
        limparPerguntas();
        pergunta(2, true, false, false);
        pergunta(3, false, true, false);
        pergunta(4, false, false, true);
        completo(350, 1, QStringLiteral("Metalúrgica Exemplo Ltda"), 1);
        exec("UPDATE EMPRSQUEST SET SQUEST02=1, SQUEST03=1, SQUEST04=1 WHERE NMUNCP=350", {});
        exec("UPDATE EMPRS SET CIBGE=2121100001 WHERE NMUNCP=350", {});
    }

    long linhas(const QString& tabela, int n, int s) {
        dao::Recordset rs = db_->OpenRecordset(QStringLiteral("SELECT count(*) AS n FROM ") + tabela +
                                                   QStringLiteral(" WHERE NMUNCP=? AND NSEQNC=?"),
                                               {n, s});
        return static_cast<long>(rs.Fields(0).toLongLong());
    }
    Value campo(const QString& sql, const dao::Params& p) {
        dao::Recordset rs = db_->OpenRecordset(sql, p);
        return rs.EOF_() ? Value() : rs.Fields(0);
    }
    Value situacao(int n, int s) {
        return campo("SELECT CSITCA FROM EMPRS WHERE NMUNCP=? AND NSEQNC=?", {n, s});
    }

    void exec(const QString& sql, const dao::Params& p) { db_->Execute(sql, p, dao::dbFailOnError); }

  private:
    std::shared_ptr<dao::Database> db_;
};

} // namespace testsupport

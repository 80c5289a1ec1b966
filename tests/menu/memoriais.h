#pragma once
// Builds memorials row by row in a test database, through the dao layer.
#include "core/derivados.h"
#include "platform/dao.h"

#include <QDate>
#include <QList>
#include <QString>
#include <memory>
#include <span>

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

    // A complete memorial as the windows write it, its raw materials and products replaced by
    // `itens` of them, each described in `descricao` characters or more; in one transaction.
    void comMuitosItens(int n, int s, int itens, int descricao = 0) {
        dao::DBEngine().BeginTrans();
        completo(n, s, QStringLiteral("Grande Indústria S/A"), 1);
        exec(QStringLiteral("UPDATE EMPRS SET CCGC = 11222333000181 WHERE NMUNCP = ?"), {n});
        // The sanitary sewage the registration answers.
        exec(QStringLiteral("INSERT INTO AGUA (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT, QVAZAO, IMETDOVAZAO, "
                            "NDISPSFINAL, QVAZAOLANCM) VALUES (?,?,999901,1,0.7,'E',81,0.7)"),
             {n, s});
        comoAsJanelas(n, s);
        exec(QStringLiteral("DELETE FROM MATRIPRIMAPRODT WHERE NMUNCP = ?"), {n});
        auto ins = db_->Prepare(QStringLiteral(
            "INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, DMATRIPRIMA, "
            "QMATRIPRIMA, CUNIDDMEDDA) VALUES (?,?,?,?,?,?,?,?)"));
        for (int i = 0; i < itens; ++i)
            ins->Execute({n, s, QDate(2024, 3, 15), 1 + i / 2, QString(QLatin1Char(i % 2 ? 'P' : 'M')),
                          QStringLiteral("Item número %1 da lista").arg(i).leftJustified(descricao, QLatin1Char('x')),
                          1234.5 + i, 1});
        ins.reset();
        dao::DBEngine().CommitTrans();
    }

    // Memorial 7 / 1234 of "VILA VERDE" with what the request form prints: address, phone, object,
    // expansion and responsible.
    void paraOFormulario() {
        exec("INSERT INTO MUNCP (NMUNCP, DMUNCP) VALUES (7, 'VILA VERDE')", {});
        memorial(7, 1234, QStringLiteral("Metalúrgica Vila Verde Ltda"), 1);
        exec("UPDATE EMPRS SET DLOGRD='Rua das Flores', CCEP=1310100, NDDD=11, NTELFN=32345678 WHERE NMUNCP=7", {});
        exec("UPDATE EMPRSQUEST SET DOBJTO='RENOVAÇÃO', NAMPLC=3 WHERE NMUNCP=7", {});
        exec("UPDATE EMPRSINVNT SET DRESPN='Ana Souza' WHERE NMUNCP=7", {});
    }

    // A memorial in every section (questions 2, 3 and 4 answered yes): its company registered, and
    // in every section a row such as the windows write, with codes of the dictionaries; complete,
    // its status not yet checked.
    void emTodasAsSecoes(int n, int s, const QString& razao, const QDate& d = QDate(2024, 3, 15)) {
        limparPerguntas();
        pergunta(2, true, false, false);
        pergunta(3, false, true, false);
        pergunta(4, false, false, true);
        memorial(n, s, razao, 0, 0, {2, 3, 4}, d);
        secoesComoAsJanelas(n, s, d);
    }

    // What emTodasAsSecoes writes of memorial (n, s) besides its master rows and the questions:
    // its company registered and a row such as the windows write in every section, dated `d`.
    void secoesComoAsJanelas(int n, int s, const QDate& d = QDate(2024, 3, 15)) {
        const char* const comandos[] = {
            // The activity as the dictionary describes it and the request's micro-enterprise answer,
            // as the request window writes them; the renewal it requests.
            "UPDATE EMPRS SET CIBGE=2121100001, DATIVD=(SELECT DCNAE FROM CNAE WHERE NNIVEL=4 AND "
            "CCNAE=2121100 AND NSEQNC=1), SMICROEMPRS='S', DLOGRD='AV BRASIL', "
            "NLOGRD=500, DBAIRR='CENTRO', CCEP=7010100, NDDD=11, NTELFN=2345678, CCGC=11222333000181, "
            "QUTMN=7400000, QUTME=350000, QALTTD=760, IFUSO=23, DDATUM='SAD69' WHERE NMUNCP=? AND NSEQNC=?",
            "UPDATE EMPRSQUEST SET DOBJTO='RENOVAÇÃO' WHERE NMUNCP=? AND NSEQNC=?",
            "UPDATE EMPRSINVNT SET CCLASFKESTRO=0, QAREATERRN=1500.5, QAREACONST=800, QFUNCNADMNS=10, "
            "QFUNCNPRODT=40, HINICIPRODT='07:30:00', HTERMNPRODT='17:00:00', NPRODTMES=12, NPRODTDIA=22, "
            "DRESPN='ANA', NDDDRESPN=11, NTELFNRESPN=98765432, DCONTT='RUA B' WHERE NMUNCP=? AND NSEQNC=?",
            "INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, QMATRIPRIMA, "
            "CUNIDDMEDDA) VALUES (?,?,?,11010001,'M',10,2103), (?,?,?,11010002,'P',5,2103)",
            "INSERT INTO MAQNAEQUPM (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT, QFONTE, QPOTNC, CUNIDDMEDDA, "
            "CUNIDDMEDDA1, DLOCALRESMD, ISITCA) VALUES (?,?,?,101001,1,2,15,3401,3406,'Galpão','')",
            "INSERT INTO RESDU (NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, QRESDU, ICLASSRESDU, CESTDOFISCO, "
            "CUNIDDMEDDA, CIO, KRESDUORIGN) VALUES (?,?,?,'A002',1,2.5,2,'S',2103,'I/O','Escritório')",
            "INSERT INTO RESDUDESTN (NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, CDESTNRESDU, DLOCAL, QRESDU, "
            "CUNIDDMEDDA, ISITCA) VALUES (?,?,?,'A002',1,'M01','Aterro Norte',2.5,2103,'F')",
            "INSERT INTO COMBS (NMUNCP, NSEQNC, AINFRM, NCOMBS, NCOMBSIDENT, QCOMBS, CUNIDDMEDDA, PTEORENXFR) "
            "VALUES (?,?,?,3,1,100,2103,1.5)",
            "INSERT INTO COMBSESTCG (NMUNCP, NSEQNC, AINFRM, NCOMBS, NCOMBSIDENT, CESTCG, CESTCGIDENT, "
            "QCAPCDNOMNL, CUNIDDMEDDA, IPOSCAESTCG) VALUES (?,?,?,3,1,4,1,5000,1201,'A')",
            "INSERT INTO ARCHAMN (NMUNCP, NSEQNC, AINFRM, NCHAMNIDENT, QALTRA, QAREA, QDISTNRECPT) VALUES "
            "(?,?,?,1,12,0.5,1.5)",
            "INSERT INTO AR (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, NCHAMNIDENT, QCAPCD, "
            "CUNIDDMEDDA, QFONTE, QHORADIA, QDIAANO, CMATRIPRIMA, QMATRIPRIMA, CUNIDDMEDDA1) VALUES "
            "(?,?,?,10101,1,101001,1,10.5,3407,1,8,250,11010001,10,2103)",
            "INSERT INTO AGUABALNCHIDRC (NMUNCP, NSEQNC, AINFRM, NRECRSHIDRC, QCONSMMEDIA) VALUES "
            "(?,?,?,2,10), (?,?,?,5,3.5), (?,?,?,31,3.5), (?,?,?,32,10), (?,?,?,51,2), (?,?,?,52,1), "
            "(?,?,?,61,2.8), (?,?,?,62,7.7), (?,?,?,63,0)",
            "INSERT INTO AGUABALNCCOMPM (NMUNCP, NSEQNC, AINFRM, NRECRSHIDRC, DHIDRCCOMPM, NCLASS) VALUES "
            "(?,?,?,2,'RIO TIETÊ',3), (?,?,?,63,'FOSSA SÉPTICA',0)",
            "INSERT INTO AGUA (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, QVAZAO, IMETDOVAZAO, NPERDCLANCMDIA, "
            "QDESCT, QDESCTHORA, NDISPSFINAL, QQ710, QEXPNTQ710, QVAZAORECRC, QVAZAOLANCM) VALUES "
            "(?,?,?,999901,1,2.8,'E',0,0,0,81,0,0,0,2.8), (?,?,?,101,1,100,'E',0,0,0,81,0,0,20,80)",
            "INSERT INTO AGUAPOLNT (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, NPOLNT, IFORMAOBTNC, "
            "QCONCNBRUTA, ISINALCONCNBRUTA, QEXPNTCONCNBRUTA, CUNIDDMEDDA, QCONCNFINAL, ISINALCONCNFINAL, "
            "QEXPNTCONCNFINAL, CUNIDDMEDDA1, ISINALCARGABRUTA, QEXPNTCARGABRUTA, ISINALCARGAFINAL, "
            "QEXPNTCARGAFINAL, QCARGABRUTA, QCARGAFINAL, PEFICNTRATM) "
            "VALUES (?,?,?,101,1,106,'C',250,'+',0,9104,50,'+',0,9104,'+',0,'+',0,25,4,80)",
            "INSERT INTO AGUATRATM (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, NTRATM, NSEQNCTRATM) VALUES "
            "(?,?,?,101,1,1,2)",
            "INSERT INTO ENTRG (NMUNCP, NSEQNC, DNOME, DCARGO, NRG, NDDD, NTELFN, IANEXO, NQUANT) VALUES "
            "(?,?,'Ana','Diretora',1234567,11,24681357,0,0)",
        };
        porMemorial(n, s, d, comandos);
    }

    // Runs each statement (UTF-8) for memorial (n, s): its parameters, row after row, the
    // memorial's key and, where the table has a date (AINFRM), `d`.
    void porMemorial(int n, int s, const QDate& d, std::span<const char* const> comandos) {
        for (const char* c : comandos) {
            const QString sql = QString::fromUtf8(c);
            dao::Params p;
            const bool comData = sql.contains(QLatin1String("AINFRM"));
            for (int i = int(sql.count(QLatin1Char('?'))) / (comData ? 3 : 2); i > 0; --i) {
                p << n << s;
                if (comData) p << d;
            }
            exec(sql, p);
        }
    }

    // The rows that every non-exempt memorial needs: a raw material, a product, a machine and a
    // solid waste, and the delivery row.
    void basicos(int n, int s, const QDate& d = QDate(2024, 3, 15)) {
        materia(n, s, 'M', d);
        materia(n, s, 'P', d);
        maquina(n, s, d);
        residuo(n, s, d);
        entrega(n, s);
    }
    // A machine with the quantity, units and place its window requires.
    void maquina(int n, int s, const QDate& d = QDate(2024, 3, 15)) {
        exec("INSERT INTO MAQNAEQUPM (NMUNCP, NSEQNC, AINFRM, CFONTE, NFONTEIDENT, QFONTE, CUNIDDMEDDA, "
             "CUNIDDMEDDA1, DLOCALRESMD) VALUES (?,?,?,1,1,1,3406,3406,'Produção')",
             {n, s, d});
    }
    // A raw material or a product with the quantity and unit its window requires.
    void materia(int n, int s, char tipo, const QDate& d = QDate(2024, 3, 15)) {
        exec("INSERT INTO MATRIPRIMAPRODT (NMUNCP, NSEQNC, AINFRM, CMATRIPRIMA, IMATRIPRIMAPRODT, QMATRIPRIMA, "
             "CUNIDDMEDDA) VALUES (?,?,?,?,?,10,2103)",
             {n, s, d, tipo == 'M' ? 1 : 2, QString(QLatin1Char(tipo))});
    }
    // A waste with its destination, and the delivery, with what their windows require.
    void residuo(int n, int s, const QDate& d = QDate(2024, 3, 15)) {
        exec("INSERT INTO RESDU (NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, QRESDU, ICLASSRESDU, CESTDOFISCO, "
             "CUNIDDMEDDA, CIO, KRESDUORIGN) VALUES (?,?,?,'A001',1,1,2,'S',2103,'I/O','Produção')",
             {n, s, d});
        exec("INSERT INTO RESDUDESTN (NMUNCP, NSEQNC, AINFRM, CRESDU, NRESDUIDENT, CDESTNRESDU, DLOCAL, QRESDU, "
             "CUNIDDMEDDA, ISITCA) VALUES (?,?,?,'A001',1,'M01','Aterro',1,2103,'E')",
             {n, s, d});
    }
    void entrega(int n, int s) {
        exec("INSERT INTO ENTRG (NMUNCP, NSEQNC, DNOME, DCARGO, NRG, NDDD, NTELFN, IANEXO, NQUANT) VALUES "
             "(?,?,'Ana','Diretora',1234567,11,24681357,0,0)",
             {n, s});
    }
    // A fuel with the quantity and unit its window requires.
    void combustivel(int n, int s, const QDate& d = QDate(2024, 3, 15)) {
        exec("INSERT INTO COMBS (NMUNCP, NSEQNC, AINFRM, NCOMBS, NCOMBSIDENT, QCOMBS, CUNIDDMEDDA) VALUES "
             "(?,?,?,1,1,100,1202)",
             {n, s, d});
    }
    // A storage form of that fuel (a drum, which takes no position): its list requires one of every
    // fuel but natural gas.
    void estocagem(int n, int s, const QDate& d = QDate(2024, 3, 15)) {
        exec("INSERT INTO COMBSESTCG (NMUNCP, NSEQNC, AINFRM, NCOMBS, NCOMBSIDENT, CESTCG, CESTCGIDENT, "
             "QCAPCDNOMNL, CUNIDDMEDDA) VALUES (?,?,?,1,1,4,1,200,1202)",
             {n, s, d});
    }
    // A stack, and a process, with the measures their window requires.
    void chamine(int n, int s, const QDate& d = QDate(2024, 3, 15)) {
        exec("INSERT INTO ARCHAMN (NMUNCP, NSEQNC, AINFRM, NCHAMNIDENT, QALTRA, QAREA, QDISTNRECPT) VALUES "
             "(?,?,?,1,12,0.5,1.5)",
             {n, s, d});
    }
    void processoAr(int n, int s, const QDate& d) {
        exec("INSERT INTO AR (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, NCHAMNIDENT, QFONTE, QHORADIA, "
             "QDIAANO, CMATRIPRIMA, QMATRIPRIMA, CUNIDDMEDDA1) VALUES (?,?,?,1,1,1,1,1,8,250,11010001,10,2103)",
             {n, s, d});
    }
    // A stack with a process under it: what fills the air section.
    void chamineComProcesso(int n, int s, const QDate& d = QDate(2024, 3, 15)) {
        chamine(n, s, d);
        processoAr(n, s, d);
    }
    void balanco(int n, int s, int recurso, double media, const QDate& d = QDate(2024, 3, 15)) {
        exec("INSERT INTO AGUABALNCHIDRC (NMUNCP, NSEQNC, AINFRM, NRECRSHIDRC, QCONSMMEDIA) VALUES "
             "(?,?,?,?,?)",
             {n, s, d, recurso, media});
    }
    // A discharge of 1 m³/d, estimated, to the public network, as its window stores it (the
    // discharged flow, "Lançam.", as it derives it).
    void despejo(int n, int s, int nprocs = 1) {
        exec("INSERT INTO AGUA (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT, QVAZAO, IMETDOVAZAO, NDISPSFINAL, QVAZAOLANCM) "
             "VALUES (?,?,?,1,1,'E',81,?)",
             {n, s, nprocs, derivados::Vazao_Lancada(derivados::Vazoes{1, 0, 0, 0})});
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
        exec("INSERT INTO COMBSESTCG (NMUNCP, NSEQNC, AINFRM, NCOMBS, NCOMBSIDENT, CESTCG, CESTCGIDENT, "
             "QCAPCDNOMNL, CUNIDDMEDDA, IPOSCAESTCG) VALUES (?,?,?,1,1,1,1,1000,1202,'A')",
             {n, s, d});
        chamine(n, s, d);
        exec("INSERT INTO ARCHAMNPOLNT (NMUNCP, NSEQNC, AINFRM, NCHAMNIDENT, NPOLNT, QEMISS, CUNIDDMEDDA) VALUES "
        "(?,?,?,1,1,3.5,9107)",
             {n, s, d});
        processoAr(n, s, d);
        exec("INSERT INTO ARPOLNT (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, NPOLNT) VALUES "
             "(?,?,?,1,1,1,1)",
             {n, s, d});
        exec("INSERT INTO ARECP (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, CFONTE, NECP, NSEQNCECP, QECP) "
             "VALUES (?,?,?,1,1,1,1,1,1)",
             {n, s, d});
        balanco(n, s, 1, 10.0, d);
        // The sanitary use as the balance window derives it from the staff (none here), the
        // other uses making up the water captured.
        balanco(n, s, 31, 0.0, d);
        balanco(n, s, 32, 10.0, d);
        // The outflow making up the water captured, as the balance window's rules ask.
        balanco(n, s, 62, 10.0, d);
        exec("INSERT INTO AGUABALNCCOMPM (NMUNCP, NSEQNC, AINFRM, NRECRSHIDRC) VALUES (?,?,?,2)", {n, s, d});
        despejo(n, s);
        // As the parameter window stores a final concentration left empty with its unit picked.
        exec("INSERT INTO AGUAPOLNT (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT, NPOLNT, CUNIDDMEDDA1, QCARGAFINAL) "
             "VALUES (?,?,1,1,1,9104,0)",
             {n, s});
        exec("INSERT INTO AGUATRATM (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT, NTRATM, NSEQNCTRATM) VALUES "
             "(?,?,1,1,1,1)",
             {n, s});
        exec("INSERT INTO AGUALOCALLANCM (NMUNCP, NSEQNC, NPROCS, NPROCSIDENT) VALUES (?,?,1,1)", {n, s});
        exec("INSERT INTO AGUAPOCO (NMUNCP, NSEQNC, NPOCO) VALUES (?,?,1)", {n, s});
        exec("INSERT INTO RUIDO (NMUNCP, NSEQNC, CFONTE, NFONTEIDENT) VALUES (?,?,1,1)", {n, s});
        exec("INSERT INTO RUIDOECP (NMUNCP, NSEQNC, CFONTE, NFONTEIDENT, NECP) VALUES (?,?,1,1,1)", {n, s});
        exec("INSERT INTO SUGESTOES (NMUNCP, NSEQNC, DRAZAOSOCIL, SUGESTAO) VALUES (?,?,?,'Sugestão')",
             {n, s, razao});
    }

    // What the windows write of memorial (n, s) that memorials built by rows lack, and which its
    // import checks: the request's renewal of a new establishment (whose number the request window
    // does not check, as the fixtures' keys are no agency numbers) and the registration's answer on
    // the sanitary sewage (the public network).
    void comoNaImportacao(int n, int s) {
        exec("UPDATE EMPRSQUEST SET DOBJTO='RENOVAÇÃO', NESTBLNOVO=1 WHERE NMUNCP=? AND NSEQNC=?", {n, s});
        exec("INSERT INTO AGUA (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, QVAZAO, IMETDOVAZAO, NPERDCLANCMDIA, "
             "QDESCT, QDESCTHORA, NDISPSFINAL, QQ710, QEXPNTQ710, QVAZAORECRC, QVAZAOLANCM) "
             "SELECT ?,?,?,999901,1,0.7,'E',0,0,0,81,0,0,0,0.7 WHERE NOT EXISTS "
             "(SELECT 1 FROM AGUA WHERE NMUNCP=? AND NSEQNC=? AND NPROCS=999901)",
             {n, s, QDate(2024, 3, 15), n, s});
    }

    // Fills, in the rows of memorial (n, s) built here, what the windows never leave empty where
    // these rows leave it Null: a description, a unit, a quantity, a waste's destination on or off
    // the company's site, the delivery's answers.
    void comoAsJanelas(int n, int s) {
        const char* const comandos[] = {
            // The activity's description the request window shows and writes, of a code the
            // dictionary has.
            "UPDATE EMPRS SET DATIVD=COALESCE((SELECT c.DCNAE FROM CNAE c WHERE c.NNIVEL=4 AND "
            "c.CCNAE*1000+c.NSEQNC=EMPRS.CIBGE), "
            "DATIVD,'Atividade'), "
            // The micro-enterprise answer of the request, which the request and the registration
            // write in the company row.
            "SMICROEMPRS=COALESCE((SELECT CASE WHEN "
            "q.SMICROEPP THEN 'S' ELSE 'N' END FROM EMPRSQUEST q WHERE q.NMUNCP=EMPRS.NMUNCP AND "
            "q.NSEQNC=EMPRS.NSEQNC), SMICROEMPRS, 'N')",
            "UPDATE EMPRSINVNT SET CCLASFKESTRO=COALESCE(CCLASFKESTRO,0)",
            "UPDATE MATRIPRIMAPRODT SET QMATRIPRIMA=COALESCE(QMATRIPRIMA,10), "
            "CUNIDDMEDDA=COALESCE(CUNIDDMEDDA,2103)",
            "UPDATE MAQNAEQUPM SET QFONTE=COALESCE(QFONTE,1), CUNIDDMEDDA=COALESCE(CUNIDDMEDDA,3406), "
            "CUNIDDMEDDA1=COALESCE(CUNIDDMEDDA1,3406), DLOCALRESMD=COALESCE(DLOCALRESMD,'Produção')",
            "UPDATE COMBS SET QCOMBS=COALESCE(QCOMBS,100), CUNIDDMEDDA=COALESCE(CUNIDDMEDDA,1202)",
            "UPDATE COMBSESTCG SET QCAPCDNOMNL=COALESCE(QCAPCDNOMNL,1000), "
            "CUNIDDMEDDA=COALESCE(CUNIDDMEDDA,1202)",
            "UPDATE AR SET QFONTE=COALESCE(QFONTE,1), QHORADIA=COALESCE(QHORADIA,8), "
            "QDIAANO=COALESCE(QDIAANO,250), "
            "CMATRIPRIMA=COALESCE(CMATRIPRIMA,11010001), QMATRIPRIMA=COALESCE(QMATRIPRIMA,10), "
            "CUNIDDMEDDA1=COALESCE(CUNIDDMEDDA1,2103)",
            "UPDATE ARECP SET QECP=COALESCE(QECP,1)",
            "UPDATE AGUABALNCCOMPM SET DHIDRCCOMPM=COALESCE(DHIDRCCOMPM,'RIO')",
            // A described line has its flow (the balance window takes no description without
            // one): the water the rows capture from the public network comes from that river.
            "UPDATE AGUABALNCHIDRC SET NRECRSHIDRC=CASE WHEN NRECRSHIDRC=1 AND EXISTS (SELECT 1 FROM "
            "AGUABALNCCOMPM c WHERE c.NMUNCP=AGUABALNCHIDRC.NMUNCP AND c.NSEQNC=AGUABALNCHIDRC.NSEQNC AND "
            "c.NRECRSHIDRC=2) AND NOT EXISTS (SELECT 1 FROM AGUABALNCHIDRC b WHERE "
            "b.NMUNCP=AGUABALNCHIDRC.NMUNCP AND b.NSEQNC=AGUABALNCHIDRC.NSEQNC AND b.NRECRSHIDRC=2) "
            "THEN 2 ELSE NRECRSHIDRC END",
            "UPDATE AGUA SET QVAZAO=COALESCE(QVAZAO,0), NPERDCLANCMDIA=COALESCE(NPERDCLANCMDIA,0), "
            "QDESCT=COALESCE(QDESCT,0), QDESCTHORA=COALESCE(QDESCTHORA,0), "
            "NDISPSFINAL=COALESCE(NDISPSFINAL,81), "
            "QQ710=COALESCE(QQ710,0), QEXPNTQ710=COALESCE(QEXPNTQ710,0), "
            "QVAZAORECRC=COALESCE(QVAZAORECRC,0), "
            "QVAZAOLANCM=COALESCE(QVAZAOLANCM,0)",
            "UPDATE AGUAPOLNT SET QCONCNBRUTA=COALESCE(QCONCNBRUTA,0), "
            "ISINALCONCNBRUTA=COALESCE(ISINALCONCNBRUTA,'+'), "
            "QEXPNTCONCNBRUTA=COALESCE(QEXPNTCONCNBRUTA,0), QCONCNFINAL=COALESCE(QCONCNFINAL,0), "
            "ISINALCONCNFINAL=COALESCE(ISINALCONCNFINAL,'+'), QEXPNTCONCNFINAL=COALESCE(QEXPNTCONCNFINAL,0), "
            "ISINALCARGABRUTA='+', QEXPNTCARGABRUTA=0, ISINALCARGAFINAL='+', QEXPNTCARGAFINAL=0",
            "UPDATE RESDU SET QRESDU=COALESCE(QRESDU,1), ICLASSRESDU=COALESCE(ICLASSRESDU,2), "
            "CESTDOFISCO=COALESCE(CESTDOFISCO,'S'), CUNIDDMEDDA=2103, "
            "KRESDUORIGN=COALESCE(KRESDUORIGN,'Produção')",
            "UPDATE RESDUDESTN SET DLOCAL=COALESCE(DLOCAL,'Aterro'), QRESDU=COALESCE(QRESDU,1), "
            "CUNIDDMEDDA=2103, ISITCA=COALESCE(ISITCA,'E')",
            "UPDATE ENTRG SET DNOME=COALESCE(DNOME,'Ana'), DCARGO=COALESCE(DCARGO,'Diretora'), "
            "NRG=COALESCE(NRG,1234567), NDDD=COALESCE(NDDD,11), NTELFN=COALESCE(NTELFN,24681357), "
            "IANEXO=COALESCE(IANEXO,0), NQUANT=COALESCE(NQUANT,0)",
            "UPDATE SUGESTOES SET COD=COALESCE(COD,0)",
        };
        for (const char* c : comandos)
            exec(QString::fromUtf8(c) + QStringLiteral(" WHERE NMUNCP=? AND NSEQNC=?"), {n, s});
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

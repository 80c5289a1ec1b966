#pragma once
// A memorial as the windows write it, and its transfer file changed value by value.
#include "platform/dao.h"
#include "platform/system.h"
#include "tests/menu/memoriais.h"
#include "tests/transfer/transfer_fixture.h"
#include "transfer/formato.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <string>

namespace transfertest {

// A memorial as the windows write it, with a row in every table a window writes and the sample
// dictionaries' codes: memorial 350/1, whose questionnaire asks for every section.
inline void memorialDasJanelas(testsupport::Memoriais& m) {
    const QDate d(2024, 3, 15);
    m.limparPerguntas();
    m.pergunta(2, true, false, false);
    m.pergunta(3, false, true, false);
    m.pergunta(4, false, false, true);
    m.memorial(350, 1, QStringLiteral("METALÚRGICA EXEMPLO LTDA"), 1, 0, {2, 3, 4}, d);
    m.exec(
        "UPDATE EMPRS SET CIBGE=2121100001, DATIVD=(SELECT DCNAE FROM CNAE WHERE NNIVEL=4 AND CCNAE=2121100 "
        "AND NSEQNC=1), "
        "DLOGRD='RUA DAS INDÚSTRIAS', NLOGRD=1500, DLOGRDCOMPM='GALPÃO 2', DBAIRR='CUMBICA', CCEP=7180000, "
        "NDDD=11, NTELFN=24681357, NTELEX=24681358, CCGC=?, QUTMN=7395000, QUTME=345000, QALTTD=760, "
        "IFUSO=23, DDATUM='SAD69', SMICROEMPRS='S', DEMAIL='contato@exemplo.com.br' WHERE NMUNCP=350",
        {kCnpj});
    m.exec("UPDATE EMPRSINVNT SET QAREATERRN=5000, QAREACONST=1200.5, QAREAARLIVRE=300, QFUNCNADMNS=12, "
           "QFUNCNPRODT=30, HINICIPRODT='07:00:00', HTERMNPRODT='17:00:00', NPRODTMES=12, NPRODTDIA=22, "
           "DRESPN='ANA SOUZA', NDDDRESPN=11, NTELFNRESPN=24681357, DCONTT='RUA DAS INDÚSTRIAS, 1500', "
           "NDDDCONTT=11, NTELFNCONTT=24681358, CCLASFKESTRO=0 WHERE NMUNCP=350",
           {});
    m.exec("UPDATE EMPRSQUEST SET IPOTNCPOLDR='3', DOBJTO='RENOVAÇÃO', NEDIFCEXIST=2 WHERE NMUNCP=350",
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
          "SREPTCECP) VALUES (?,?,?,10101,1,101001,1,1,1,'R')");
    linha("INSERT INTO AGUABALNCHIDRC (NMUNCP, NSEQNC, AINFRM, NRECRSHIDRC, QCONSMMEDIA, DEPOCAMAXMA, "
          "DEPOCAMINMA) VALUES (?,?,?,1,12.5,'__/__','__/__')");
    linha("INSERT INTO AGUABALNCHIDRC (NMUNCP, NSEQNC, AINFRM, NRECRSHIDRC, QCONSMMEDIA) VALUES "
          "(?,?,?,31,2.94)");
    linha("INSERT INTO AGUABALNCHIDRC (NMUNCP, NSEQNC, AINFRM, NRECRSHIDRC, QCONSMMEDIA) VALUES "
          "(?,?,?,32,9.56)");
    // The outflow equal to the captured water: the sanitary effluent (the sewage's flow) and the
    // industrial effluent.
    linha("INSERT INTO AGUABALNCHIDRC (NMUNCP, NSEQNC, AINFRM, NRECRSHIDRC, QCONSMMEDIA) VALUES "
          "(?,?,?,61,2.8)");
    linha("INSERT INTO AGUABALNCHIDRC (NMUNCP, NSEQNC, AINFRM, NRECRSHIDRC, QCONSMMEDIA) VALUES "
          "(?,?,?,62,9.7)");
    linha(
        "INSERT INTO AGUA (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, QVAZAO, IMETDOVAZAO, NPERDCLANCMDIA, "
        "QDESCT, QDESCTHORA, NDISPSFINAL, QQ710, QEXPNTQ710, QVAZAORECRC, QVAZAOLANCM) "
        "VALUES (?,?,?,101,1,100,'E',0,0,0,81,0,0,20,80)");
    // The sanitary sewage the registration answers: the public network.
    linha(
        "INSERT INTO AGUA (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, QVAZAO, IMETDOVAZAO, NPERDCLANCMDIA, "
        "QDESCT, QDESCTHORA, NDISPSFINAL, QQ710, QEXPNTQ710, QVAZAORECRC, QVAZAOLANCM) "
        "VALUES (?,?,?,999901,1,2.8,'E',0,0,0,81,0,0,0,2.8)");
    linha("INSERT INTO AGUAPOLNT (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, NPOLNT, IFORMAOBTNC, "
          "QCONCNBRUTA, "
          "ISINALCONCNBRUTA, QEXPNTCONCNBRUTA, CUNIDDMEDDA, QCONCNFINAL, ISINALCONCNFINAL, QEXPNTCONCNFINAL, "
          "CUNIDDMEDDA1, PEFICNTRATM, QCARGABRUTA, ISINALCARGABRUTA, QEXPNTCARGABRUTA, QCARGAFINAL, "
          "ISINALCARGAFINAL, QEXPNTCARGAFINAL) "
          "VALUES (?,?,?,101,1,106,'C',250,'+',0,9104,50,'+',0,9104,80,25,'+',0,4,'+',0)");
    linha("INSERT INTO AGUATRATM (NMUNCP, NSEQNC, AINFRM, NPROCS, NPROCSIDENT, NTRATM, NSEQNCTRATM, "
          "SREPTCTRATM) VALUES (?,?,?,101,1,3,1,'R')");
    linha("INSERT INTO ENTRG (NMUNCP, NSEQNC, AINFRM, DNOME, DCARGO, NRG, NDDD, NTELFN, IANEXO, NQUANT) "
          "VALUES (?,?,?,'ANA SOUZA','DIRETORA',123456789,11,24681357,1,3)");
    m.exec("INSERT INTO SUGESTOES (NMUNCP, NSEQNC, DRAZAOSOCIL, SUGESTAO, COD) VALUES (350,1,?,'Ótimo',0)",
           {QStringLiteral("METALÚRGICA EXEMPLO LTDA")});
}

// The memorial numbered as the agency numbers it (350, sequence 123 with its check digit): the
// request that names a company situation asks for its number.
inline constexpr double kSequencia = 123;
inline void numerar(dao::Database& banco) {
    dao::Transaction transacao(&banco);
    banco.Execute(QStringLiteral("PRAGMA defer_foreign_keys = ON"), {}, dao::dbFailOnError);
    for (const dao::TableDef& t : banco.TableDefs()) {
        bool municipio = false, sequencia = false;
        for (const dao::FieldDef& f : t.fields) {
            municipio = municipio || f.name.compare(QLatin1String("NMUNCP"), Qt::CaseInsensitive) == 0;
            sequencia = sequencia || f.name.compare(QLatin1String("NSEQNC"), Qt::CaseInsensitive) == 0;
        }
        if (municipio && sequencia)
            banco.Execute(QStringLiteral("UPDATE %1 SET NSEQNC = 123 WHERE NMUNCP = 350 AND NSEQNC = 1").arg(t.name),
                          {}, dao::dbFailOnError);
    }
    transacao.commit();
}

// A value that takes the windows off the road, as stored and as a transfer file writes it.
struct Valor {
    const char* tabela;
    const char* coluna;
    const char* guardado;
    const char* noArquivo;
};

// The short road: an enlargement not of the core activity, the company's situation 50 (as the
// request window stores it, the inventory's classification the same).
inline const QList<Valor> kEstradaCurta = {{"EMPRSQUEST", "NEDIFCEXIST", "0", "0"},
                                           {"EMPRSQUEST", "NAMPLC", "3", "3"},
                                           {"EMPRSQUEST", "NSITCA", "50", "50"},
                                           {"EMPRSINVNT", "CCLASFKESTRO", "50", "50"}};

// A transfer file as row lines of values, changed by table and field.
class Arquivo {
  public:
    Arquivo(const QByteArray& bytes, dao::Database& banco) {
        QString tabela;
        for (const QString& l : transfer::linhasDoArquivo(sys::fromCp1252(bytes))) {
            if (l.startsWith(QLatin1Char('['))) {
                tabela = l.mid(1, l.size() - 2);
                secoes_ << tabela;
                campos_[tabela] = banco.GetTableDef(tabela).fields;
                continue;
            }
            QStringList valores = l.split(transfer::kSeparador);
            valores.removeLast(); // after the last separator
            linhas_[tabela] << valores;
        }
    }
    using Troca =
        std::function<QString(const QString& tabela, const dao::FieldDef& campo, const QString& valor)>;
    // Every value of the file becomes what `troca` returns for it.
    Arquivo& cada(const Troca& troca) {
        for (const QString& t : std::as_const(secoes_))
            for (QStringList& l : linhas_[t])
                for (qsizetype i = 0; i < l.size(); ++i)
                    l[i] = troca(t, campos_[t][i], l[i]);
        return *this;
    }
    // The field in every row of the table; with no table, of every table.
    Arquivo& trocar(const QString& tabela, const QString& campo, const QString& valor) {
        return cada([&](const QString& t, const dao::FieldDef& c, const QString& v) {
            return (tabela.isEmpty() || t == tabela) && c.name == campo ? valor : v;
        });
    }
    // The field in the rows of the table whose field `onde` holds `valorOnde`.
    Arquivo& trocarOnde(const QString& tabela, const QString& campo, const QString& valor, const QString& onde,
                        const QString& valorOnde) {
        qsizetype i = -1, j = -1;
        for (qsizetype k = 0; k < campos_[tabela].size(); ++k) {
            if (campos_[tabela][k].name == campo) i = k;
            if (campos_[tabela][k].name == onde) j = k;
        }
        for (QStringList& l : linhas_[tabela])
            if (i >= 0 && j >= 0 && l[j] == valorOnde) l[i] = valor;
        return *this;
    }
    // A copy of the table's first row added, with the fields given changed.
    Arquivo& outraLinha(const QString& tabela, const QHash<QString, QString>& trocas) {
        QStringList l = linhas_[tabela].first();
        for (qsizetype i = 0; i < l.size(); ++i)
            l[i] = trocas.value(campos_[tabela][i].name, l[i]);
        linhas_[tabela] << l;
        return *this;
    }
    // A row added to the table: the fields it shares with the first row of `de` as there, the
    // fields given, Null the others.
    Arquivo& novaLinha(const QString& tabela, const QString& de, const QHash<QString, QString>& valores) {
        QStringList l;
        for (const dao::FieldDef& c : std::as_const(campos_[tabela])) {
            QString v = QStringLiteral("Null");
            for (qsizetype i = 0; i < campos_[de].size(); ++i)
                if (campos_[de][i].name == c.name) v = linhas_[de].first()[i];
            l << valores.value(c.name, v);
        }
        linhas_[tabela] << l;
        return *this;
    }
    Arquivo& semLinhas(const QString& tabela) {
        linhas_[tabela].clear();
        return *this;
    }
    // Without the rows of the table whose field holds the value.
    Arquivo& semLinhas(const QString& tabela, const QString& campo, const QString& valor) {
        qsizetype i = 0;
        while (campos_[tabela][i].name != campo)
            ++i;
        linhas_[tabela].removeIf([&](const QStringList& l) { return l[i] == valor; });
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
    QHash<QString, QList<dao::FieldDef>> campos_;
    QHash<QString, QList<QStringList>> linhas_;
};

// The lines of two transfer files that differ, each as the first and as the second has it, with
// their labels.
inline QStringList linhasDiferentes(const QByteArray& a, const QByteArray& b, const QString& rotuloA = {},
                                    const QString& rotuloB = {}) {
    const QStringList la = sys::fromCp1252(a).split(QStringLiteral("\r\n"));
    const QStringList lb = sys::fromCp1252(b).split(QStringLiteral("\r\n"));
    QStringList d;
    for (qsizetype i = 0; i < qMax(la.size(), lb.size()); ++i)
        if (la.value(i) != lb.value(i)) d << rotuloA + la.value(i) << rotuloB + lb.value(i);
    return d;
}

// A parameterised case's name for the test's name: the ASCII letters and digits of its own.
inline std::string nomeDoCaso(const char* nome) {
    const QString n = QString::fromUtf8(nome).normalized(QString::NormalizationForm_D);
    QString s;
    for (const QChar ch : n)
        if (ch.isLetterOrNumber() && ch.unicode() < 128) s += ch;
    return s.toStdString();
}

} // namespace transfertest

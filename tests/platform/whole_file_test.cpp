// The whole-file writer against other users of the same machine and the failures of real file
// systems: a symbolic link put in the user's way, a file a group shares, a loop of links, a name the
// system holds busy, a disk that only reads.
#include "platform/system.h"

#include "core/unidade.h"

#include "tests/support/child_process.h"
#include "tests/support/file_permissions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <iostream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string S(const QString& s) {
    return s.toStdString();
}

QByteArray ler(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("[não lido]");
}

void gravar(const QString& caminho, const QByteArray& conteudo) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << S(caminho);
    f.write(conteudo);
}

QByteArray nomeC(const QString& caminho) {
    return QFile::encodeName(caminho);
}

// Owner, group and mode as the system keeps them ("uid:gid 0mode"), of the link itself when asked.
QString dono(const QString& caminho) {
    struct stat st {};
    if (::lstat(nomeC(caminho).constData(), &st) != 0) return QStringLiteral("[não existe]");
    return QStringLiteral("%1:%2 0%3").arg(st.st_uid).arg(st.st_gid).arg(st.st_mode & 07777, 0, 8);
}

// Another local user, neither the superuser nor "nobody", who owns the links put in the way.
constexpr uid_t kOutroUsuario = 4242;
constexpr gid_t kOutroGrupo = 4243;
constexpr gid_t kGrupoUsers = 100;

class GravacaoInteira : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(base.isValid());
        const passwd* n = ::getpwnam("nobody");
        ASSERT_NE(n, nullptr);
        ninguem = n->pw_uid;
        grupoNinguem = n->pw_gid;
        permissoes.permitirLeitura(base.path());
    }
    // A folder of the test with the owner, group and mode given.
    QString pasta(const char* nome, uid_t uid, gid_t gid, mode_t modo) {
        return testsupport::pastaDe(base.path(), QString::fromUtf8(nome), uid, gid, modo);
    }
    // A symbolic link at `link` naming `alvo`, belonging to uid.
    static void link(const QString& alvo, const QString& link, uid_t uid) {
        testsupport::linkDe(alvo, link, uid);
    }
    // What a whole-file write of `caminho` came to: "gravado", or the fault and the system's error.
    static QString tentar(const QString& caminho, const QByteArray& conteudo) {
        try {
            sys::writeWholeFile(caminho, conteudo);
            return QStringLiteral("gravado");
        } catch (const sys::FileError& e) {
            if (e.path != caminho) return QStringLiteral("falha sem o nome do arquivo");
            return QStringLiteral("falha %1, erro %2, número %3")
                .arg(int(e.fault))
                .arg(e.systemError)
                .arg(e.number);
        }
    }
    static QString falha(sys::FileFault f, int erro, int numero) {
        return QStringLiteral("falha %1, erro %2, número %3").arg(int(f)).arg(erro).arg(numero);
    }

    QTemporaryDir base;
    testsupport::PermissoesDevolvidas permissoes;
    uid_t ninguem = 0;
    gid_t grupoNinguem = 0;
};

// The user ("nobody") writes a name that is a symbolic link to the user's own database. In a folder
// every user may write that has the sticky bit (root's, mode 1777, as /tmp), a link of another user
// is refused at any hop (at the name, as a folder on the way, at the end of the user's own link)
// and the file it names stays byte for byte; the user's own link and the folder owner's are
// followed, as is another user's link in a folder without the sticky bit.
TEST_F(GravacaoInteira, ALinkIsFollowedOnlyWhereTheSystemsDefaultRuleFollowsIt) {
    const QString aberta = pasta("aberta", 0, 0, 01777);
    const QString comum = pasta("comum", 0, 0, 0777);
    const QString meus = pasta("meus", ninguem, grupoNinguem, 0755);
    const QString banco = meus + QStringLiteral("/VTQ.MDB");
    const QString atalho = meus + QStringLiteral("/atalho.TXT");
    const QByteArray original("banco do usuário");
    const QString recusado = falha(sys::FileFault::LinkRefused, EACCES, 70);
    const struct {
        const char* nome;
        std::function<void()> preparar;
        QString caminho; // what the user writes
        QString esperado;
    } casos[] = {
        {"another user's link in a folder open to all",
         [&] { link(banco, aberta + "/VTQ_1_5.TXT", kOutroUsuario); }, aberta + "/VTQ_1_5.TXT", recusado},
        {"another user's link as a folder on the way", [&] { link(meus, aberta + "/pasta", kOutroUsuario); },
         aberta + "/pasta/VTQ.MDB", recusado},
        {"the user's link to another user's link there",
         [&] {
             link(banco, aberta + "/armadilha.TXT", kOutroUsuario);
             link(aberta + "/armadilha.TXT", atalho, ninguem);
         },
         atalho, recusado},
        {"the user's own link in a folder open to all",
         [&] { link(banco, aberta + "/proprio.TXT", ninguem); }, aberta + "/proprio.TXT",
         QStringLiteral("gravado")},
        {"the folder owner's link", [&] { link(banco, aberta + "/do_dono.TXT", 0); }, aberta + "/do_dono.TXT",
         QStringLiteral("gravado")},
        {"another user's link in a folder without the sticky bit",
         [&] { link(banco, comum + "/VTQ_1_5.TXT", kOutroUsuario); }, comum + "/VTQ_1_5.TXT",
         QStringLiteral("gravado")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        gravar(banco, original);
        ASSERT_EQ(::chown(nomeC(banco).constData(), ninguem, grupoNinguem), 0);
        ASSERT_EQ(::chmod(nomeC(banco).constData(), 0644), 0);
        c.preparar();
        const QString achado =
            testsupport::executarEmFilho({-1, true}, [&] { return tentar(c.caminho, "transferência"); });
        EXPECT_EQ(S(achado), S(c.esperado));
        const bool gravado = c.esperado == QStringLiteral("gravado");
        EXPECT_EQ(ler(banco).toStdString(), gravado ? "transferência" : original.toStdString());
        EXPECT_EQ(S(dono(banco)), S(QStringLiteral("%1:%2 0644").arg(ninguem).arg(grupoNinguem)));
        EXPECT_TRUE(QFileInfo(c.caminho).isSymLink() || QFileInfo(QFileInfo(c.caminho).path()).isSymLink())
            << "the link was replaced";
        for (const QString& p : {aberta, comum, meus})
            for (const QString& f : QDir(p).entryList(QDir::Files | QDir::Hidden | QDir::System))
                EXPECT_FALSE(f.startsWith(QLatin1Char('.'))) << "left behind: " << S(f);
    }
}

// A file a group shares (the superuser's, of group 100 "users"), written by a member of the group
// ("nobody" with group 100 as a supplementary group): the new file is the user's, but keeps the
// group and the mode, so the group keeps its access. A group the user is no member of cannot be
// given; the mode is still kept. The superuser keeps owner and group alike.
TEST_F(GravacaoInteira, AGroupSharedFileKeepsItsGroupAndMode) {
    const QString compartilhada = pasta("compartilhada", 0, kGrupoUsers, 0775);
    const struct {
        const char* nome;
        gid_t grupo;
        mode_t modo;
        bool comoNinguem;
        uid_t donoDepois;
        gid_t grupoDepois;
    } casos[] = {
        {"the group's file, rw for the group and read for others", kGrupoUsers, 0664, true, ninguem,
         kGrupoUsers},
        {"the group's file, closed to others", kGrupoUsers, 0660, true, ninguem, kGrupoUsers},
        {"another group's file open to all", kOutroGrupo, 0666, true, ninguem, grupoNinguem},
        {"written by the superuser", kOutroGrupo, 0640, false, 0, kOutroGrupo},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString arquivo = compartilhada + QStringLiteral("/VTQ_1_5.TXT");
        gravar(arquivo, "anterior");
        ASSERT_EQ(::chown(nomeC(arquivo).constData(), 0, c.grupo), 0);
        ASSERT_EQ(::chmod(nomeC(arquivo).constData(), c.modo), 0);
        const auto escrever = [&] { return tentar(arquivo, "novo"); };
        const QString achado = c.comoNinguem
                                   ? testsupport::executarEmFilho({-1, true, 90, {kGrupoUsers}}, escrever)
                                   : escrever();
        EXPECT_EQ(S(achado), "gravado");
        EXPECT_EQ(ler(arquivo).toStdString(), "novo");
        EXPECT_EQ(S(dono(arquivo)),
                  S(QStringLiteral("%1:%2 0%3").arg(c.donoDepois).arg(c.grupoDepois).arg(c.modo, 0, 8)));
    }
}

// Failures the system reports in its own terms: a loop of links, a name the system holds busy (a
// file mounted over it), a disk that only reads (a read-only mount). Each carries the system's
// error, so that the user is told what happened; whatever stood at the name is as it was.
TEST_F(GravacaoInteira, AFailureCarriesWhatTheSystemSaid) {
    const QString p = pasta("falhas", 0, 0, 0755);
    const QString outro = pasta("outro", 0, 0, 0755);
    gravar(outro + QStringLiteral("/montado.TXT"), "montado");
    const QString somenteLeitura = pasta("leitura", 0, 0, 0755);
    const struct {
        const char* nome;
        std::function<void()> preparar;
        QString caminho;
        std::function<QString()> montar; // in the child, before writing
        QString esperado;
    } casos[] = {
        {"a link naming itself", [&] { link(p + "/laco.TXT", p + "/laco.TXT", 0); }, p + "/laco.TXT", nullptr,
         falha(sys::FileFault::Other, ELOOP, 75)},
        {"two links naming each other",
         [&] {
             link(p + "/b.TXT", p + "/a.TXT", 0);
             link(p + "/a.TXT", p + "/b.TXT", 0);
         },
         p + "/a.TXT", nullptr, falha(sys::FileFault::Other, ELOOP, 75)},
        {"a file mounted over the name", [&] { gravar(p + "/ocupado.TXT", "anterior"); }, p + "/ocupado.TXT",
         [&] { return testsupport::montarNoFilho(outro + "/montado.TXT", p + "/ocupado.TXT"); },
         falha(sys::FileFault::Other, EBUSY, 75)},
        {"a disk that only reads", [&] { gravar(somenteLeitura + "/VTQ_1_5.TXT", "anterior"); },
         somenteLeitura + "/VTQ_1_5.TXT",
         [&] { return testsupport::montarNoFilho(somenteLeitura, somenteLeitura, true); },
         falha(sys::FileFault::WriteRefused, EROFS, 70)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        c.preparar();
        const QString alvo = QFileInfo(c.caminho).isSymLink() ? QString() : c.caminho;
        const QByteArray antes = alvo.isEmpty() ? QByteArray() : ler(alvo);
        const QString achado = testsupport::executarEmFilho({}, [&] {
            if (c.montar) {
                const QString montado = c.montar();
                if (!montado.isEmpty()) return montado;
            }
            return tentar(c.caminho, "novo");
        });
        if (achado.startsWith(testsupport::kSemMontagem)) {
            std::cout << "[ skipped ] " << c.nome << ": " << S(achado) << '\n';
            continue;
        }
        EXPECT_EQ(S(achado), S(c.esperado));
        if (!alvo.isEmpty()) {
            EXPECT_EQ(ler(alvo).toStdString(), antes.toStdString());
        }
        EXPECT_EQ(QDir(QFileInfo(c.caminho).path())
                      .entryList(QDir::Files | QDir::Hidden | QDir::System)
                      .filter(QStringLiteral(".vtq-")),
                  QStringList());
    }
}

// In a folder open to all with the sticky bit (root's, mode 1777, as /tmp), the user ("nobody")
// writes a new file; while it is being written, another user puts an entry of their own at its
// name: a symbolic link to the user's own database, or a file open to all. The system then refuses
// the final rename (only the entry's owner or the folder's may replace it there): the user is told
// what stands in the way, as a planted link met at the start is told, never with a floppy disk's
// words; the entry and the file the link names are as they were and no provisional file is left.
TEST_F(GravacaoInteira, AnEntryAnotherUserPutsAtTheNameMeanwhileIsToldAsSuch) {
    const QString aberta = pasta("aberta", 0, 0, 01777);
    const QString meus = pasta("meus", ninguem, grupoNinguem, 0755);
    const QString banco = meus + QStringLiteral("/VTQ.MDB");
    const QString arquivo = aberta + QStringLiteral("/VTQ_1_5.TXT");
    const QString citado = QLatin1Char('"') + arquivo + QLatin1Char('"');
    const struct {
        const char* nome;
        std::function<bool()> plantar; // as the superuser, in the child, between write and commit
        QString palavras;
    } casos[] = {
        {"another user's link", [&] { return testsupport::linkDe(banco, arquivo, kOutroUsuario); },
         QStringLiteral(
             "O arquivo %1 é um link simbólico que outro usuário criou numa pasta aberta a todos. Por "
             "segurança, o link não foi seguido e nada foi gravado. Escolha outra pasta.")
             .arg(citado)},
        {"another user's file open to all",
         [&] {
             QFile f(arquivo);
             return f.open(QIODevice::WriteOnly) && f.write("do outro") == 8 &&
                    f.setPermissions(QFileDevice::Permissions(0x6666)) &&
                    ::chown(nomeC(arquivo).constData(), kOutroUsuario, kOutroGrupo) == 0;
         },
         QStringLiteral("O arquivo %1 pertence a outro usuário, numa pasta aberta a todos, e não pode ser "
                        "substituído. Nada foi gravado. Escolha outra pasta.")
             .arg(citado)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        gravar(banco, "banco do usuário");
        ASSERT_EQ(::chown(nomeC(banco).constData(), ninguem, grupoNinguem), 0);
        ::unlink(nomeC(arquivo).constData());
        const QString achado = testsupport::executarEmFilho({}, [&] {
            // The user's steps as "nobody" (the superuser's rights left aside, so the folder's rule
            // holds); the other user's entry made meanwhile with the superuser's.
            const auto comoNinguem = [&] {
                return ::setgroups(0, nullptr) == 0 && ::setegid(grupoNinguem) == 0 &&
                       ::seteuid(ninguem) == 0;
            };
            if (!comoNinguem()) return QStringLiteral("não foi possível passar ao usuário nobody");
            try {
                sys::WholeFile f(arquivo);
                f.write("transferência");
                if (::seteuid(0) != 0 || ::setegid(0) != 0) return QStringLiteral("seteuid(0) falhou");
                if (!c.plantar()) return QStringLiteral("a entrada do outro usuário não foi criada");
                if (!comoNinguem()) return QStringLiteral("não foi possível voltar ao usuário nobody");
                f.commit();
                return QStringLiteral("gravado");
            } catch (const sys::FileError& e) {
                if (e.path != arquivo) return QStringLiteral("falha sem o nome do arquivo");
                return Mensagem_Unidade(e);
            }
        });
        EXPECT_EQ(S(achado), S(c.palavras));
        EXPECT_EQ(ler(banco).toStdString(), "banco do usuário");
        EXPECT_EQ(S(dono(arquivo)).substr(0, 5), S(QStringLiteral("%1:").arg(kOutroUsuario)));
        for (const QString& f : QDir(aberta).entryList(QDir::Files | QDir::Hidden | QDir::System))
            EXPECT_FALSE(f.startsWith(QLatin1Char('.'))) << "left behind: " << S(f);
    }
}

} // namespace

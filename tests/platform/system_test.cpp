// The operating-system stand-ins: INI store, program formats, settings, help, links, file
// errors and Windows-1252.
#include "platform/system.h"

#include "tests/support/child_process.h"
#include "tests/support/file_permissions.h"
#include "tests/support/program_folder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

std::string S(const QString& s) {
    return s.toStdString();
}

QString readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

class SystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ini_ = dir_.filePath(QStringLiteral("cfg/win.ini"));
        sys::setIniFile(ini_);
        sys::setSettingsFile(dir_.filePath(QStringLiteral("VTQ.conf")));
        sys::resetLocaleInfo();
        previousOpener_ = sys::setUrlOpener([this](const QUrl& u) {
            opened_ << u;
            return true;
        });
    }
    void TearDown() override {
        sys::setUrlOpener(previousOpener_);
        sys::setIniFile(QString());
        sys::setSettingsFile(QString());
        sys::resetLocaleInfo();
        sys::setHelpFile(QString());
    }
    static QString ini(const char* section, const char* key, const char* def = "&",
                       const char* file = "WIN.INI") {
        return sys::GetPrivateProfileString(QString::fromUtf8(section), QString::fromUtf8(key),
                                            QString::fromUtf8(def), QString::fromUtf8(file));
    }
    QTemporaryDir dir_;
    QString ini_;
    QList<QUrl> opened_;
    sys::UrlOpener previousOpener_;
};

TEST_F(SystemTest, IniStoreReadsBrazilianSeparatorsUntilTheFileExists) {
    EXPECT_FALSE(QFile::exists(ini_));
    EXPECT_EQ(S(ini("INTL", "sDecimal")), ",");
    EXPECT_EQ(S(ini("intl", "SThousand")), ".");
    EXPECT_EQ(S(ini("INTL", "sList")), "&");
    EXPECT_EQ(S(ini("Outra", "sDecimal")), "&");

    sys::setIniValue(QStringLiteral("INTL"), QStringLiteral("sDecimal"), QStringLiteral("."));
    ASSERT_TRUE(QFile::exists(ini_));
    EXPECT_EQ(S(ini("INTL", "sDecimal")), ".");
    EXPECT_EQ(S(ini("INTL", "sThousand")), ".") << "the default content is kept when the file is created";
    EXPECT_EQ(sys::decimalSeparator(), QLatin1Char('.'));

    sys::removeIniValue(QStringLiteral("intl"), QStringLiteral("sDecimal"));
    EXPECT_EQ(S(ini("INTL", "sDecimal")), "&");
    EXPECT_EQ(sys::decimalSeparator(), QLatin1Char(','));
}

TEST_F(SystemTest, IniFileIsReadAsWindowsWroteIt) {
    writeFile(ini_,
              "; comentário\r\n[windows]\r\nload=\r\n\r\n[Intl]\r\n sDecimal = \" ;\" \r\nsThousand=\r\n"
              "sCountry=Brasil\r\nsCountry=Outro\r\n");
    EXPECT_EQ(S(ini("intl", "sDecimal")), " ;");
    EXPECT_EQ(S(ini("intl", "sThousand")), "");
    EXPECT_EQ(S(ini("intl", "sCountry")), "Brasil");
    EXPECT_EQ(sys::decimalSeparator(), QLatin1Char(' ')) << "the first character of the value";
    EXPECT_EQ(sys::thousandSeparator(), QLatin1Char('.')) << "an empty value leaves the usual separator";

    // Writing one key keeps every other line.
    sys::setIniValue(QStringLiteral("INTL"), QStringLiteral("sThousand"), QStringLiteral("'"));
    sys::setIniValue(QStringLiteral("Nova"), QStringLiteral("chave"), QStringLiteral("valor"));
    const QString text = readFile(ini_);
    EXPECT_TRUE(text.contains(QStringLiteral("; comentário")));
    EXPECT_TRUE(text.contains(QStringLiteral("load=")));
    EXPECT_EQ(S(ini("intl", "sThousand")), "'");
    EXPECT_EQ(S(ini("nova", "CHAVE")), "valor");
    EXPECT_EQ(S(ini("intl", "sCountry")), "Brasil");

    // Another profile beside the store; a missing one gives the default.
    writeFile(dir_.filePath(QStringLiteral("cfg/outro.ini")), "[a]\nb=c\n");
    EXPECT_EQ(S(ini("a", "b", "&", "OUTRO.INI")), "c") << "file names match whatever their letter case";
    EXPECT_EQ(S(ini("INTL", "sDecimal", "&", "nenhum.ini")), "&");
}

TEST_F(SystemTest, ChangedFileIsReadAgain) {
    writeFile(ini_, "[intl]\nsDecimal=,\n");
    EXPECT_EQ(sys::decimalSeparator(), QLatin1Char(','));
    writeFile(ini_, "[intl]\nsDecimal=.x\n");
    EXPECT_EQ(sys::decimalSeparator(), QLatin1Char('.'));
}

// A snapshot spares the file system a look per value: a file looked at under it reads as it was
// then, also after another program changed it, and through a snapshot nested in it; yet it never
// hides a write of the program's own, nor a change made before the next snapshot or outside any.
TEST_F(SystemTest, ASnapshotReadsAFileAsItWasAndTheNextOneSeesEveryChange) {
    // Another program's change: a different size, so that no look at the file could miss it.
    const auto trocar = [this](const char* conteudo) { writeFile(ini_, conteudo); };
    trocar("[intl]\nsDecimal=,\n");
    {
        const sys::IniSnapshot lista;
        EXPECT_EQ(sys::decimalSeparator(), QLatin1Char(','));
        trocar("[intl]\nsDecimal=.x\nsThousand=;\n");
        EXPECT_EQ(sys::decimalSeparator(), QLatin1Char(',')) << "a snapshot read the file again";
        {
            const sys::IniSnapshot aninhado;
            EXPECT_EQ(sys::thousandSeparator(), QLatin1Char('.')) << "a nested snapshot read the file again";
        }
        EXPECT_EQ(sys::decimalSeparator(), QLatin1Char(',')) << "the nested snapshot ended the outer one";
        sys::setIniValue(QStringLiteral("intl"), QStringLiteral("sThousand"), QStringLiteral("'"));
        EXPECT_EQ(sys::thousandSeparator(), QLatin1Char('\'')) << "the program's own write is hidden";
    }
    trocar("[intl]\nsDecimal=.x\n");
    {
        const sys::IniSnapshot lista;
        EXPECT_EQ(sys::decimalSeparator(), QLatin1Char('.'));
        EXPECT_EQ(sys::thousandSeparator(), QLatin1Char('.'));
    }
    trocar("[intl]\nsDecimal=;\n");
    EXPECT_EQ(sys::decimalSeparator(), QLatin1Char(';'));
}

TEST_F(SystemTest, LocaleInfoIsKeptInsideTheProgram) {
    EXPECT_EQ(S(sys::shortDateFormat()), "dd/MM/yyyy");
    EXPECT_EQ(S(sys::timeFormat()), "HH:mm:ss");

    EXPECT_TRUE(sys::setLocaleInfo(sys::LOCALE_SSHORTDATE, QStringLiteral("dd/MM/yy")));
    EXPECT_EQ(S(sys::shortDateFormat()), "dd/MM/yy");
    EXPECT_EQ(S(rt::Str(QDate(2024, 3, 5))), "05/03/24");

    sys::setLocaleInfoFailure(sys::LOCALE_S1159);
    EXPECT_FALSE(sys::setLocaleInfo(sys::LOCALE_S1159, QStringLiteral("x")));
    EXPECT_EQ(S(sys::amDesignator()), "");
    sys::setLocaleInfoFailure(sys::LOCALE_S1159, false);
    EXPECT_TRUE(sys::setLocaleInfo(sys::LOCALE_S1159, QString()));

    EXPECT_EQ(sys::settingChangeCount(), 0);
    sys::postSettingChange();
    sys::postSettingChange();
    EXPECT_EQ(sys::settingChangeCount(), 2);

    sys::resetLocaleInfo();
    EXPECT_EQ(sys::settingChangeCount(), 0);
    EXPECT_EQ(S(sys::shortDateFormat()), "dd/MM/yyyy");
}

TEST_F(SystemTest, SettingsStoreKeepsValuesAndDefaults) {
    EXPECT_EQ(S(sys::databasePassword()), "");
    EXPECT_EQ(S(sys::agencyWebAddress()), "http://www.agencia.example.br");
    EXPECT_EQ(S(sys::agencyWebHost()), "www.agencia.example.br");

    sys::setSetting(QStringLiteral("DatabasePassword"), QStringLiteral("segredo"));
    sys::setSetting(QStringLiteral("AgencyWebAddress"), QStringLiteral("http://outra.example.br"));
    // A fresh store on the same file sees them.
    sys::setSettingsFile(dir_.filePath(QStringLiteral("VTQ.conf")));
    EXPECT_EQ(S(sys::databasePassword()), "segredo");
    EXPECT_EQ(S(sys::agencyWebHost()), "outra.example.br");
    EXPECT_EQ(sys::setting(QStringLiteral("Nada"), 5).toInt(), 5);

    sys::removeSetting(QStringLiteral("DatabasePassword"));
    EXPECT_EQ(S(sys::databasePassword()), "");
}

// The settings file cannot be read: a pipe that no program writes (opened to be read, it would
// wait for a writer for ever), a folder, a link loop, a file the user may not read (as an ordinary
// user), a file far larger than any settings file (2 GB, sparse: read whole, it would take the
// memory the program has). Every setting reads as its default, at once; a write is refused with a
// FileError naming the file, without waiting either, and whatever stood at the name is left as it
// was (a link stays a link); once an ordinary file stands there again, the store is used as
// before. Each case runs in a child with a deadline and little memory to spare, so that a wait or
// a whole read fails the test.
TEST_F(SystemTest, ASettingsFileThatCannotBeReadReadsAsTheDefaultsAndRefusesAWrite) {
    testsupport::PermissoesDevolvidas permissoes;
    permissoes.permitirLeitura(dir_.path());
    const QString conf = dir_.filePath(QStringLiteral("VTQ.conf"));
    const struct {
        const char* nome;
        std::function<bool()> preparar;
        bool comoNinguem;
        sys::FileFault falha;
        int erro;
    } casos[] = {
        {"pipe", [&] { return ::mkfifo(QFile::encodeName(conf).constData(), 0666) == 0; }, false,
         sys::FileFault::NotOrdinary, 0},
        {"folder", [&] { return QDir().mkpath(conf + QStringLiteral("/dentro")); }, false,
         sys::FileFault::Folder, 0},
        {"link loop", [&] { return QFile::link(conf, conf); }, false, sys::FileFault::Other, ELOOP},
        {"unreadable",
         [&] {
             writeFile(conf, "[General]\nDatabasePassword=antiga\n");
             return QFile::setPermissions(conf, QFileDevice::Permissions());
         },
         ::geteuid() == 0, sys::FileFault::Other, EACCES},
        {"2 GB",
         [&] {
             QFile f(conf);
             return f.open(QIODevice::WriteOnly) && f.resize(qint64(2) << 30);
         },
         false, sys::FileFault::TooLarge, 0},
    };
    const auto retrato = [&] {
        struct stat st {};
        if (::lstat(QFile::encodeName(conf).constData(), &st) != 0) return QStringLiteral("nada");
        return QStringLiteral("%1 %2 %3 %4")
            .arg(st.st_mode)
            .arg(st.st_ino)
            .arg(st.st_size)
            .arg(st.st_mtim.tv_nsec);
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        sys::setSettingsFile(QString());
        QFile::remove(conf);
        ASSERT_TRUE(c.preparar());
        const QString antes = retrato();
        testsupport::LimitesFilho limites;
        limites.semPrivilegios = c.comoNinguem;
        limites.segundos = 30;
        limites.memoriaLivre = qint64(512) << 20;
        const QString achado = testsupport::executarEmFilho(limites, [&] {
            sys::setSettingsFile(conf);
            QStringList visto;
            visto << sys::agencyWebAddress() << sys::databasePassword();
            try {
                sys::setSetting(QStringLiteral("DatabasePassword"), QStringLiteral("segredo"));
                visto << QStringLiteral("gravado");
            } catch (const sys::FileError& e) {
                visto << (e.fault == c.falha && e.systemError == c.erro && e.path == conf
                              ? QStringLiteral("recusado")
                              : QStringLiteral("falha %1, erro %2, em %3")
                                    .arg(int(e.fault))
                                    .arg(e.systemError)
                                    .arg(e.path));
            }
            return visto.join(QLatin1Char('|'));
        });
        EXPECT_EQ(S(achado), "http://www.agencia.example.br||recusado");
        EXPECT_EQ(S(retrato()), S(antes)) << "what stood at the name was replaced";
        if (QFileInfo(conf).isDir() && !QFileInfo(conf).isSymLink())
            QDir(conf).removeRecursively();
        else
            QFile::remove(conf);
    }
    sys::setSettingsFile(conf);
    sys::setSetting(QStringLiteral("DatabasePassword"), QStringLiteral("segredo"));
    EXPECT_EQ(S(sys::databasePassword()), "segredo");
}

TEST_F(SystemTest, HelpOpensThePageBesideTheProgramIgnoringLetterCase) {
    testsupport::ProgramFolder folder(false);
    writeFile(folder.path() + QStringLiteral("/manual/00_TelaInicial.htm"), "<html></html>");
    const QString page = QDir(folder.path()).filePath(QStringLiteral("manual/00_TelaInicial.htm"));

    EXPECT_TRUE(sys::showHelp(QStringLiteral("Manual.chm::/00_telainicial.HTM")));
    EXPECT_EQ(S(sys::lastHelpRequest()), "Manual.chm::/00_telainicial.HTM");
    ASSERT_EQ(opened_.size(), 1);
    EXPECT_EQ(opened_.last(), QUrl::fromLocalFile(page));

    // As the windows point it: the program's folder, a backslash and the topic.
    sys::setHelpFile(folder.path() + QStringLiteral("\\Manual.chm::/00_TELAINICIAL.HTM"));
    EXPECT_TRUE(sys::showHelp());
    EXPECT_EQ(opened_.last(), QUrl::fromLocalFile(page));
    EXPECT_EQ(S(sys::lastHelpRequest()), S(sys::helpFile()));

    opened_.clear();
    EXPECT_FALSE(sys::showHelp(QStringLiteral("Manual.chm::/99_nao_existe.htm")));
    EXPECT_TRUE(opened_.isEmpty());
    EXPECT_EQ(S(sys::lastHelpRequest()), "Manual.chm::/99_nao_existe.htm");
    EXPECT_EQ(S(sys::helpPage(QStringLiteral("Outro.chm::/00_telainicial.HTM"))), "");
}

TEST_F(SystemTest, OpenUrlGoesToTheOpenerAndReadsBackslashedAddresses) {
    EXPECT_TRUE(sys::openUrl(QStringLiteral("http://www.agencia.example.br/licenciamento/cep.asp")));
    EXPECT_EQ(S(sys::lastOpenedUrl()), "http://www.agencia.example.br/licenciamento/cep.asp");
    EXPECT_TRUE(sys::openUrl(QStringLiteral("http:\\\\www.agencia.example.br")));
    EXPECT_EQ(S(sys::lastOpenedUrl()), "http:\\\\www.agencia.example.br");
    ASSERT_EQ(opened_.size(), 2);
    EXPECT_EQ(S(opened_[0].toString()), "http://www.agencia.example.br/licenciamento/cep.asp");
    EXPECT_EQ(opened_[1].host(), QStringLiteral("www.agencia.example.br"));
    EXPECT_EQ(opened_[1].scheme(), QStringLiteral("http"));
}

TEST_F(SystemTest, FileErrorsMapToLegacyNumbers) {
    struct Case {
        int err;
        int expected;
    };
    const Case cases[] = {{ENOENT, 71}, {ENOTDIR, 71}, {ENOMEDIUM, 71}, {ENOSPC, 61}, {EDQUOT, 61},
                          {EACCES, 70}, {EROFS, 70},   {EPERM, 70},     {EIO, 75},    {EBUSY, 75}};
    for (const Case& c : cases)
        EXPECT_EQ(sys::fileErrorNumber(c.err), c.expected) << c.err;
    EXPECT_EQ(sys::fileErrorNumber(QFileDevice::PermissionsError), 70);
    EXPECT_EQ(sys::fileErrorNumber(QFileDevice::ResourceError), 61);
    EXPECT_EQ(sys::fileErrorNumber(QFileDevice::WriteError), 75);
    EXPECT_EQ(sys::fileErrorNumber(QFileDevice::NoError), 0);
    EXPECT_EQ(S(sys::fileError(71).description), "Disk not ready");
    EXPECT_EQ(sys::fileError(61).number, 61);

    // A real failure: a file in a folder that does not exist.
    QFile f(dir_.filePath(QStringLiteral("sem_pasta/VTQ_1_5.TXT")));
    EXPECT_FALSE(f.open(QIODevice::WriteOnly));
    EXPECT_EQ(sys::fileErrorNumber(f.error(), errno), 71);

    if (geteuid() != 0) { // the superuser writes anywhere
        const QString ro = dir_.filePath(QStringLiteral("protegido"));
        QDir().mkpath(ro);
        QFile::setPermissions(ro, QFile::ReadOwner | QFile::ExeOwner);
        QFile g(ro + QStringLiteral("/x.txt"));
        EXPECT_FALSE(g.open(QIODevice::WriteOnly));
        EXPECT_EQ(sys::fileErrorNumber(g.error(), errno), 70);
        QFile::setPermissions(ro, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

// The whole-file writer on disks that really refuse: /dev/full, and a file system that fills
// part-way through the file (the process's file-size limit, in a child). A failure is the
// "disk full" error, leaves no provisional file and the earlier file as it was; only a whole
// file takes the name.
TEST_F(SystemTest, WholeFileWriterProvesTheFileIsWhole) {
    const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    try {
        sys::writeAll(fd, QByteArray(100, 'x'));
        ADD_FAILURE() << "a write to /dev/full reported success";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.number, rt::errDiskFull);
    }
    ::close(fd);

    const QString pasta = dir_.filePath(QStringLiteral("destino"));
    QDir().mkpath(pasta);
    const QString arquivo = pasta + QStringLiteral("/VTQ_1_5.TXT");
    writeFile(arquivo, "anterior");
    const struct {
        qsizetype tamanho;
        long long limite;
        int numero; // 0: written
    } casos[] = {{5 * 1024, 4096, rt::errDiskFull},   // cut at 4 KB
                 {4096, 4096, 0},                     // exactly what the limit takes
                 {64 * 1024, 0, rt::errDiskFull}};    // nothing fits
    for (const auto& c : casos) {
        const QByteArray dados(c.tamanho, 'd');
        const QString achado = testsupport::executarEmFilho({c.limite, false}, [&] {
            try {
                sys::writeWholeFile(arquivo, dados);
                return c.numero == 0 ? QString() : QStringLiteral("gravou sem erro");
            } catch (const rt::RuntimeError& e) {
                return e.number == c.numero ? QString() : QStringLiteral("erro %1").arg(e.number);
            }
        });
        EXPECT_EQ(S(achado), "") << c.tamanho << " bytes, limit " << c.limite;
        EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList{QStringLiteral("VTQ_1_5.TXT")})
            << "a provisional file is left";
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.numero == 0 ? dados : QByteArray("anterior")) << c.tamanho;
        if (c.numero == 0) writeFile(arquivo, "anterior");
    }
}

// Names the program writes that are symbolic links (relative, absolute, to a file not there yet,
// through another link): the content goes to the file the link names, the link stays a link
// naming the same file, the file keeps its mode, and no provisional file is left in either folder.
TEST_F(SystemTest, WholeFileWriterWritesThroughLinksToTheFileTheyName) {
    const QString real = dir_.filePath(QStringLiteral("real"));
    const QString nomes = QFileInfo(ini_).absolutePath();
    QDir().mkpath(real);
    QDir().mkpath(nomes);
    const auto escrever = [](const QString& nome, const QByteArray& dados) { sys::writeWholeFile(nome, dados); };
    const auto ajustar = [this](const QString&, const QByteArray&) {
        sys::setIniValue(QStringLiteral("intl"), QStringLiteral("sThousand"), QStringLiteral("'"));
    };
    const struct {
        const char* nome;
        QString link;
        QByteArray destino;      // what the link holds
        QString arquivo;         // the file it names
        int modo;                // of that file before; -1: no file yet
        std::function<void(const QString&, const QByteArray&)> gravar;
        QByteArray esperado;
    } casos[] = {
        {"relative link to the transfer file", nomes + QStringLiteral("/VTQ_1_5.TXT"), "../real/VTQ_1_5.TXT",
         real + QStringLiteral("/VTQ_1_5.TXT"), 0640, escrever, "novo"},
        {"absolute link as the settings store", ini_, QFile::encodeName(real + QStringLiteral("/win.ini")),
         real + QStringLiteral("/win.ini"), 0600, ajustar, "[intl]\nsDecimal=,\nsThousand='\n"},
        {"link to a file not there yet", nomes + QStringLiteral("/novo.pdf"), "../real/novo.pdf",
         real + QStringLiteral("/novo.pdf"), -1, escrever, "novo"},
        {"link to a link", nomes + QStringLiteral("/dois.txt"), "VTQ_1_5.TXT", real + QStringLiteral("/VTQ_1_5.TXT"),
         0640, escrever, "outro"},
    };
    const mode_t mascara = ::umask(022);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.modo >= 0) {
            writeFile(c.arquivo, "[intl]\nsDecimal=,\nsThousand=.\n");
            ASSERT_EQ(::chmod(QFile::encodeName(c.arquivo).constData(), mode_t(c.modo)), 0);
        }
        if (!QFileInfo(c.link).isSymLink()) {
            ASSERT_EQ(::symlink(c.destino.constData(), QFile::encodeName(c.link).constData()), 0);
        }
        c.gravar(c.link, c.esperado);
        EXPECT_TRUE(QFileInfo(c.link).isSymLink()) << "the link was replaced by a file";
        char lido[4096] = {};
        ASSERT_GT(::readlink(QFile::encodeName(c.link).constData(), lido, sizeof lido - 1), 0);
        EXPECT_EQ(QByteArray(lido), c.destino);
        EXPECT_EQ(readFile(c.arquivo).toUtf8(), c.esperado);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(c.arquivo).constData(), &st), 0);
        EXPECT_EQ(int(st.st_mode & 07777), c.modo >= 0 ? c.modo : 0644);
        for (const QString& pasta : {real, nomes})
            for (const QString& f : QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System))
                EXPECT_FALSE(f.startsWith(QLatin1Char('.'))) << "left behind: " << S(f);
    }
    ::umask(mascara);
    EXPECT_EQ(S(ini("intl", "sThousand")), "'");
}

// What the writer may not replace: a file the user protected (as an ordinary user, in a folder
// that user may write), a folder or a pipe at the name, a name or a path longer than the system
// takes, a folder that is not there. Each is its own FileError naming the file; whatever stood at
// the name is as it was and no provisional file is left.
TEST_F(SystemTest, WholeFileWriterRefusesWhatItMayNotReplace) {
    testsupport::PermissoesDevolvidas permissoes;
    const QString pasta = dir_.filePath(QStringLiteral("destino"));
    QDir().mkpath(pasta);
    ASSERT_TRUE(QFile::setPermissions(pasta, QFileDevice::Permissions(0x7777)));
    permissoes.permitirLeitura(pasta);
    const QString longo = QString(200, QLatin1Char('p'));
    QString caminhoLongo = pasta;
    while (caminhoLongo.size() <= PATH_MAX) caminhoLongo += QLatin1Char('/') + longo;
    const struct {
        const char* nome;
        QString arquivo;
        std::function<void(const QString&)> preparar;
        bool comoNinguem;
        sys::FileFault falha;
        int numero;
    } casos[] = {
        {"protected file", pasta + QStringLiteral("/protegido.txt"),
         [](const QString& a) {
             writeFile(a, "anterior");
             QFile::setPermissions(a, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
         },
         ::geteuid() == 0, sys::FileFault::WriteRefused, 70},
        {"folder at the name", pasta + QStringLiteral("/pasta.txt"),
         [](const QString& a) { QDir().mkpath(a + QStringLiteral("/dentro")); }, false, sys::FileFault::Folder, 75},
        {"pipe at the name", pasta + QStringLiteral("/canal.txt"),
         [](const QString& a) { ASSERT_EQ(::mkfifo(QFile::encodeName(a).constData(), 0666), 0); }, false,
         sys::FileFault::NotOrdinary, 75},
        {"name longer than the system takes", pasta + QLatin1Char('/') + QString(NAME_MAX + 1, QLatin1Char('n')),
         [](const QString&) {}, false, sys::FileFault::NameTooLong, 75},
        {"path longer than the system takes", caminhoLongo + QStringLiteral("/x.txt"), [](const QString&) {}, false,
         sys::FileFault::PathTooLong, 75},
        {"folder not there", pasta + QStringLiteral("/falta/x.txt"), [](const QString&) {}, false,
         sys::FileFault::NotReady, 71},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        c.preparar(c.arquivo);
        const QFileInfo antes(c.arquivo);
        const auto tentar = [&] {
            try {
                sys::writeWholeFile(c.arquivo, "novo");
                return QStringLiteral("gravou sem erro");
            } catch (const sys::FileError& e) {
                if (e.fault != c.falha || e.number != c.numero || e.path != c.arquivo)
                    return QStringLiteral("falha %1, erro %2, arquivo %3").arg(int(e.fault)).arg(e.number).arg(e.path);
                return QString();
            } catch (const rt::RuntimeError& e) {
                return QStringLiteral("erro %1 sem o arquivo").arg(e.number);
            }
        };
        const QString achado = c.comoNinguem ? testsupport::executarEmFilho({-1, true}, tentar) : tentar();
        EXPECT_EQ(S(achado), "");
        const QFileInfo depois(c.arquivo);
        EXPECT_EQ(depois.exists(), antes.exists());
        EXPECT_EQ(depois.isDir(), antes.isDir());
        EXPECT_EQ(depois.isFile(), antes.isFile());
        if (antes.isFile() && c.falha != sys::FileFault::NotOrdinary) {
            EXPECT_EQ(S(readFile(c.arquivo)), "anterior");
        }
        for (const QString& f : QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            EXPECT_FALSE(f.startsWith(QLatin1Char('.'))) << "left behind: " << S(f);
    }
}

// A file the program deletes after use is written in place; a disk that fills part-way (the
// process's file-size limit, in a child) is the disk-full error and leaves nothing of it; a
// device at the name is refused and left alone.
TEST_F(SystemTest, ATemporaryFileIsWholeOrNotThere) {
    const QString pasta = dir_.filePath(QStringLiteral("paginas"));
    QDir().mkpath(pasta);
    const QString pagina = pasta + QStringLiteral("/~tmp0.html");
    sys::writeTemporaryFile(pagina, "<p>um</p>");
    EXPECT_EQ(S(readFile(pagina)), "<p>um</p>");
    const QByteArray grande(64 * 1024, 'p');
    const QString achado = testsupport::executarEmFilho({4096, false}, [&] {
        try {
            sys::writeTemporaryFile(pagina, grande);
            return QStringLiteral("gravou sem erro");
        } catch (const sys::FileError& e) {
            return e.fault == sys::FileFault::Full && e.path == pagina ? QString() : QStringLiteral("erro %1").arg(e.number);
        }
    });
    EXPECT_EQ(S(achado), "");
    EXPECT_FALSE(QFileInfo::exists(pagina));
    try {
        sys::writeTemporaryFile(QStringLiteral("/dev/null"), "x");
        ADD_FAILURE() << "a device was taken as a file";
    } catch (const sys::FileError& e) {
        EXPECT_EQ(e.fault, sys::FileFault::NotOrdinary);
    }
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("/dev/null")));
}

// The reader of whole files opens only an ordinary file of its size, and never waits: a pipe with
// no writer (also through a link), a socket, a device and a folder are refused at once, and none is
// opened (the system tells every open of the pipe, and none is told); a file larger than the
// reader's limit is refused without being read whole (2 GB, sparse, with little memory to spare);
// a link loop, a file the user may not read (as an ordinary user) and one that is gone have their
// own errors.
TEST_F(SystemTest, ReadingTakesOnlyAnOrdinaryFileOfItsSizeAndNeverWaits) {
    testsupport::PermissoesDevolvidas permissoes;
    const QString pasta = dir_.filePath(QStringLiteral("leitura"));
    QDir().mkpath(pasta);
    permissoes.permitirLeitura(pasta);
    const qint64 limite = 1024;
    const QString comum = pasta + QStringLiteral("/comum.txt");
    writeFile(comum, QByteArray(limite - 2, 'a') + "ú"); // exactly the limit
    EXPECT_EQ(sys::readWholeFile(comum, limite), QByteArray(limite - 2, 'a') + "ú");
    const QString canal = pasta + QStringLiteral("/canal.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(canal).constData(), 0666), 0);
    const QString linkCanal = pasta + QStringLiteral("/link-canal.txt");
    ASSERT_TRUE(QFile::link(canal, linkCanal));
    const QString tomada = pasta + QStringLiteral("/tomada.txt");
    {
        const QByteArray nome = QFile::encodeName(tomada);
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un endereco{};
        endereco.sun_family = AF_UNIX;
        ASSERT_LT(size_t(nome.size()), sizeof endereco.sun_path);
        std::memcpy(endereco.sun_path, nome.constData(), size_t(nome.size()));
        ASSERT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco), 0);
        ::close(s);
    }
    const QString laco = pasta + QStringLiteral("/laco.txt");
    ASSERT_TRUE(QFile::link(laco, laco));
    const QString fechado = pasta + QStringLiteral("/fechado.txt");
    writeFile(fechado, "segredo");
    QFile::setPermissions(fechado, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString grande = pasta + QStringLiteral("/grande.txt");
    writeFile(grande, QByteArray(limite + 1, 'a'));
    const QString enorme = pasta + QStringLiteral("/enorme.txt");
    {
        QFile f(enorme);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(2) << 30));
    }
    const struct {
        const char* nome;
        QString arquivo;
        bool comoNinguem;
        sys::FileFault falha;
        int numero;
        int erro;
        qint64 tamanho;
    } casos[] = {
        {"pipe", canal, false, sys::FileFault::NotOrdinary, 75, 0, -1},
        {"link to a pipe", linkCanal, false, sys::FileFault::NotOrdinary, 75, 0, -1},
        {"socket", tomada, false, sys::FileFault::NotOrdinary, 75, 0, -1},
        {"device", QStringLiteral("/dev/zero"), false, sys::FileFault::NotOrdinary, 75, 0, -1},
        {"folder", pasta, false, sys::FileFault::Folder, 75, 0, -1},
        {"one byte too many", grande, false, sys::FileFault::TooLarge, 75, 0, limite + 1},
        {"2 GB", enorme, false, sys::FileFault::TooLarge, 75, 0, qint64(2) << 30},
        {"link loop", laco, false, sys::FileFault::Other, 75, ELOOP, -1},
        {"unreadable", fechado, ::geteuid() == 0, sys::FileFault::ReadRefused, 70, EACCES, -1},
        {"gone", pasta + QStringLiteral("/sumiu.txt"), false, sys::FileFault::NotReady, 71, ENOENT, -1},
    };
    // Every open of the pipe, whatever name it was opened by.
    const int avisos = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(avisos, 0);
    ASSERT_GE(::inotify_add_watch(avisos, QFile::encodeName(canal).constData(), IN_OPEN), 0);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto tentar = [&] {
            try {
                sys::readWholeFile(c.arquivo, limite);
                return QStringLiteral("leu sem erro");
            } catch (const sys::FileError& e) {
                if (e.fault != c.falha || e.number != c.numero || e.path != c.arquivo ||
                    e.systemError != c.erro || (c.tamanho >= 0 && (e.size != c.tamanho || e.limit != limite)))
                    return QStringLiteral("falha %1, erro %2, sistema %3, tamanho %4")
                        .arg(int(e.fault))
                        .arg(e.number)
                        .arg(e.systemError)
                        .arg(e.size);
                return QString();
            }
        };
        // Nobody ever opens the pipe for writing: a read that waited on it would never return, and
        // the child is ended when it has not reported in time.
        testsupport::LimitesFilho limites;
        limites.semPrivilegios = c.comoNinguem;
        limites.memoriaLivre = qint64(512) << 20;
        const QString achado = testsupport::executarEmFilho(limites, tentar);
        EXPECT_EQ(S(achado), "");
        char evento[sizeof(inotify_event) + NAME_MAX + 1];
        EXPECT_LE(::read(avisos, evento, sizeof evento), 0) << "the pipe was opened";
    }
    ::close(avisos);
}

TEST_F(SystemTest, Cp1252RoundTrip) {
    const QString text = QStringLiteral("ÇÃÉõ€");
    const QByteArray bytes = sys::toCp1252(text);
    EXPECT_EQ(bytes, QByteArray("\xC7\xC3\xC9\xF5\x80"));
    EXPECT_EQ(sys::fromCp1252(bytes), text);
    EXPECT_EQ(sys::toCp1252(QStringLiteral("a日b😀")), QByteArray("a?b?"));
    EXPECT_EQ(sys::toCp1252(QStringLiteral("\u0080")), QByteArray("?"))
        << "a C1 control the code page maps elsewhere";

    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(static_cast<char>(i));
    EXPECT_EQ(sys::toCp1252(sys::fromCp1252(all)), all);
    EXPECT_EQ(sys::fromCp1252(QByteArray("\x93x\x94")), QStringLiteral("“x”"));
}

} // namespace

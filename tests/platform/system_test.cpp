// The operating-system stand-ins: INI store, program formats, settings, help, links, file
// errors and Windows-1252.
#include "platform/system.h"

#include "tests/support/child_process.h"
#include "tests/support/program_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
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

// lorvessa-tables: the table tool of My Lorvessa.

#include "TableTool.h"

#include "db/ProtectedTable.h"
#include "db/Session.h"
#include "os/Exception.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

// Printed to stderr before an exit with status 2, for a command line that does not parse and for
// an unknown command. Both callers rely on the final newline here and add none of their own.
const char kUsage[] =
    "usage:\n"
    "  lorvessa-tables create    --folder DIR\n"
    "  lorvessa-tables sample    --folder DIR --config FILE [--dict PREFIX]\n"
    "  lorvessa-tables config    --folder DIR --config FILE [--alias NAME] [--word-password-stdin] [--replace]\n"
    "  lorvessa-tables protect   --folder DIR --table NAME (--password-stdin | --from-config FILE)\n"
    "  lorvessa-tables unprotect --folder DIR --table NAME (--password-stdin | --from-config FILE)\n"
    "Passwords are read from the first line of standard input, never from the command line.\n";

// Returns an empty string both for an empty line and at end of input, so callers cannot tell the
// two apart; passwordFrom refuses either one.
QString readPasswordLine()
{
    std::string line;
    std::getline(std::cin, line);
    // getline removes the "\n" only, so input with Windows line ends would otherwise leave a "\r"
    // as part of the password.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

// Finds the table by listing the folder and returns the path with the file's spelling on disk, so
// "words" finds "Words.db" on a case-sensitive file system. A folder that does not exist lists as
// empty and ends in the same "no table" failure.
QString tablePath(const QString& folder, const QString& name)
{
    // ".DB" is added only to a name without a suffix: "WORDS" becomes "WORDS.DB", while "words.db"
    // stays as typed.
    const QString wanted = QFileInfo(name).suffix().isEmpty() ? name + QStringLiteral(".DB") : name;
    if (wanted.contains(QLatin1Char('/')))
        throw tabletool::Failure(QStringLiteral("a table name is not a path: %1").arg(name));
    const QDir dir(folder);
    for (const QString& e : dir.entryList(QDir::Files))
        if (e.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    throw tabletool::Failure(QStringLiteral("no table %1 in %2").arg(name, folder));
}

// When both options are given, --from-config wins and standard input is not read. An empty
// password from either source is a failure, so protectFile and unprotectFile are not called with
// one.
QString passwordFrom(const QCommandLineParser& p)
{
    if (p.isSet(QStringLiteral("from-config"))) {
        // The default session is shared by the whole process, so it must be pointed at the given
        // file before the password is asked for.
        lv::Session::defaultSession().setConfigFile(p.value(QStringLiteral("from-config")));
        const QString pw = lv::Session::defaultSession().wordTablePassword();
        if (pw.isEmpty())
            throw tabletool::Failure(
                QStringLiteral("%1 holds no WordTablePassword").arg(p.value(QStringLiteral("from-config"))));
        return pw;
    }
    if (p.isSet(QStringLiteral("password-stdin"))) {
        const QString pw = readPasswordLine();
        if (pw.isEmpty())
            throw tabletool::Failure(QStringLiteral("an empty password was given"));
        return pw;
    }
    throw tabletool::Failure(QStringLiteral("give --password-stdin or --from-config"));
}

} // namespace

// Exit status 0 means the command ran, 1 that it failed with an exception reported on stderr, and
// 2 that the command line itself was wrong.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lorvessa-tables"));
    QCommandLineParser p;
    p.addPositionalArgument(QStringLiteral("command"), QStringLiteral("create, sample, config, protect or unprotect"));
    p.addOption({QStringLiteral("folder"), QStringLiteral("alias folder"), QStringLiteral("DIR")});
    p.addOption({QStringLiteral("config"), QStringLiteral("engine configuration file"), QStringLiteral("FILE")});
    p.addOption(
        {QStringLiteral("alias"), QStringLiteral("alias name"), QStringLiteral("NAME"), QStringLiteral("Tolvane")});
    p.addOption({QStringLiteral("dict"), QStringLiteral("dictd files without extension"), QStringLiteral("PREFIX"),
                 QStringLiteral("/usr/share/dictd/freedict-eng-tur")});
    p.addOption({QStringLiteral("table"), QStringLiteral("table name"), QStringLiteral("NAME")});
    p.addOption({QStringLiteral("password-stdin"), QStringLiteral("read the password from standard input")});
    p.addOption(
        {QStringLiteral("word-password-stdin"), QStringLiteral("read the word-table password from standard input")});
    p.addOption({QStringLiteral("from-config"), QStringLiteral("use the configured word-table password"),
                 QStringLiteral("FILE")});
    p.addOption({QStringLiteral("replace"), QStringLiteral("replace an existing configuration")});
    // parse() hands errors back, where process() would print its own message and exit. A wrong
    // number of positional arguments leaves errorText() empty, so then only the usage is printed.
    if (!p.parse(QCoreApplication::arguments()) || p.positionalArguments().size() != 1) {
        std::fprintf(stderr, "%s%s",
                     p.errorText().isEmpty() ? "" : (p.errorText() + QLatin1Char('\n')).toLocal8Bit().constData(),
                     kUsage);
        return 2;
    }
    const QString command = p.positionalArguments().first();
    // An option given with an empty value counts as missing. It throws, so it is called only
    // inside the try block below.
    auto need = [&](const char* name) {
        const QString v = p.value(QString::fromLatin1(name));
        if (v.isEmpty())
            throw tabletool::Failure(QStringLiteral("--%1 is needed").arg(QString::fromLatin1(name)));
        return v;
    };
    try {
        if (command == QLatin1String("create")) {
            const QStringList files = tabletool::createTables(need("folder"));
            // The cast keeps the format right whether size() is an int, as in Qt 5, or a
            // qsizetype, as in Qt 6.
            std::printf("created %lld tables in %s\n", static_cast<long long>(files.size()),
                        qPrintable(QDir(need("folder")).absolutePath()));
        } else if (command == QLatin1String("sample")) {
            const QString config = need("config");
            tabletool::createSample(need("folder"), config, p.value(QStringLiteral("dict")));
            // The password is in the configuration file only; it is not printed.
            std::printf("created the sample knowledge bank in %s and its configuration %s\n",
                        qPrintable(QDir(need("folder")).absolutePath()), qPrintable(config));
        } else if (command == QLatin1String("config")) {
            // Without the option, or with an empty line, the password stays empty and skips the
            // digit check.
            const QString pw = p.isSet(QStringLiteral("word-password-stdin")) ? readPasswordLine() : QString();
            if (!pw.isEmpty() && (pw.size() != 4 || !std::all_of(pw.begin(), pw.end(), [](QChar c) {
                                      // isDigit() also accepts decimal digits of other scripts, so
                                      // the bound of 128 keeps only 0 to 9. "0427" passes; "427"
                                      // fails on its length.
                                      return c.isDigit() && c.unicode() < 128;
                                  })))
                throw tabletool::Failure(QStringLiteral("the word-table password must be four decimal digits"));
            tabletool::writeConfig(need("config"), p.value(QStringLiteral("alias")), need("folder"), pw,
                                   p.isSet(QStringLiteral("replace")));
        } else if (command == QLatin1String("protect")) {
            // The path is resolved first, so a wrong table name fails before a password is read
            // from standard input.
            const QString path = tablePath(need("folder"), need("table"));
            lv::protectedtable::protectFile(path, passwordFrom(p));
        } else if (command == QLatin1String("unprotect")) {
            const QString path = tablePath(need("folder"), need("table"));
            lv::protectedtable::unprotectFile(path, passwordFrom(p));
        } else {
            std::fprintf(stderr, "unknown command %s\n%s", qPrintable(command), kUsage);
            return 2;
        }
    } catch (const tabletool::Failure& e) {
        std::fprintf(stderr, "lorvessa-tables: %s\n", e.what());
        return 1;
    } catch (const lv::Exception& e) {
        std::fprintf(stderr, "lorvessa-tables: %s\n", e.what());
        return 1;
    }
    return 0;
}

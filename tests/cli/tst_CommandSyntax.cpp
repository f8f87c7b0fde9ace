// The completions and the manual page read the commands' syntax from the
// command table: what the usage text says must come out as options, values
// and files of the right kind.
#include "cli/CommandSyntax.h"

#include <QtTest>

using namespace k900::cli;

// Registers std::vector<std::string> with Qt's meta-type system so that QTest::addColumn and
// QFETCH can carry the "flags" column of the data table.
Q_DECLARE_METATYPE(std::vector<std::string>)

namespace {

// Handler given to each Command built here. These tests only read the syntax and never run a
// command, so it just returns 0.
int Unused(const Args&)
{
    return 0;
}

// "--opt=PLACEHOLDER:kind" for each option, "PLACEHOLDER:kind" for each argument.
QStringList Described(const CommandSyntax& s)
{
    // Options come first, then arguments, each in the order ReadSyntax stored them. A flag has an
    // empty placeholder, so it reads "--help=:flag". The kind is appended as it is, so a
    // placeholder "K:MS" of kind "value" gives "K:MS:value".
    QStringList out;
    for (const OptionSyntax& o : s.options)
        out << QString::fromStdString(o.name + "=" + o.placeholder + ":" + o.kind);
    for (const OptionSyntax& a : s.arguments) out << QString::fromStdString(a.placeholder + ":" + a.kind);
    return out;
}

}  // namespace

class TestCommandSyntax : public QObject {
    Q_OBJECT
private slots:
    // The rows expect --help to be added after every option the usage names, even for empty usage.
    // An option in the table's flags list comes out as a flag with no placeholder. Otherwise the
    // kind follows the placeholder: PATH gives port, DIR gives dir, FILE or TRACE gives file, a
    // word with an extension such as UNITS.csv gives file:csv, and anything else, even "my.host",
    // gives value. An option the usage names twice, such as --port, is listed once.
    void readsTheUsageText_data()
    {
        QTest::addColumn<QString>("usage");
        QTest::addColumn<std::vector<std::string>>("flags");
        QTest::addColumn<QStringList>("described");
        QTest::newRow("port, output, no argument")
            << "--port PATH --output FILE.qvd" << std::vector<std::string>{}
            << QStringList{"--port=PATH:port", "--output=FILE.qvd:file:qvd", "--help=:flag"};
        QTest::newRow("a file argument after the options")
            << "--port PATH FILE.qva" << std::vector<std::string>{}
            << QStringList{"--port=PATH:port", "--help=:flag", "FILE.qva:file:qva"};
        QTest::newRow("optional parts over two lines, flags from the table")
            << "[--model N] [--pace] [--load FILE.qvd]\n     [--late K:MS] [--quiet]"
            << std::vector<std::string>{"--pace", "--quiet"}
            << QStringList{"--model=N:value", "--pace=:flag", "--load=FILE.qvd:file:qvd", "--late=K:MS:value",
                           "--quiet=:flag", "--help=:flag"};
        QTest::newRow("alternatives, any file, folders, repeats")
            << "FILE.qvd|FILE.json [--into DIR] [--log FILE] FILE.qvd..." << std::vector<std::string>{}
            << QStringList{"--into=DIR:dir", "--log=FILE:file", "--help=:flag", "FILE.qvd|FILE.json:file:qvd,json",
                           "FILE.qvd...:file:qvd"};
        QTest::newRow("files named for what they hold, a form repeated")
            << "--port PATH REFERENCE.qvd [--units UNITS.csv] [--replay TRACE]\n--port PATH --port PATH ... | --all"
            << std::vector<std::string>{"--all"}
            << QStringList{"--port=PATH:port", "--units=UNITS.csv:file:csv", "--replay=TRACE:file", "--all=:flag",
                           "--help=:flag", "REFERENCE.qvd:file:qvd"};
        QTest::newRow("words that are no file")
            << "A B [--since TIME] [--name my.host]" << std::vector<std::string>{}
            << QStringList{"--since=TIME:value", "--name=my.host:value", "--help=:flag", "A:value", "B:value"};
        QTest::newRow("nothing") << "" << std::vector<std::string>{} << QStringList{"--help=:flag"};
    }
    void readsTheUsageText()
    {
        QFETCH(QString, usage);
        QFETCH(std::vector<std::string>, flags);
        QFETCH(QStringList, described);
        // The pointer from c_str() must stay valid while Command and ReadSyntax use it. A named
        // string keeps it alive, whereas a temporary from toStdString() would be destroyed at the
        // end of the statement.
        const std::string text = usage.toStdString();
        const Command command{"cmd", text.c_str(), "does\nthings", {}, flags, Unused};
        const CommandSyntax syntax = ReadSyntax(command);
        QCOMPARE(Described(syntax), described);
        QCOMPARE(syntax.summary, std::string("does things"));
        QVERIFY(syntax.usage.find('\n') == std::string::npos);
    }

    // An option the usage names twice or marks "..." may be given again;
    // any other option that takes a value, only once.
    void repeatableOptionsComeFromTheUsage()
    {
        // --port counts as repeatable because the second line names it twice. --ignore and --area
        // count because each is followed by "]...". --units and --trace appear once without "...",
        // and --all is a flag. The order expected is the order in which the options first appear.
        const Command command{"cmd", "--port PATH FILE.qvd [--ignore SETTING]... [--units UNITS.csv] [--area AREA]...\n"
                                     "--port PATH --port PATH ... | --all [--trace FILE]",
                              "", {}, {"--all"}, Unused};
        QStringList repeatable;
        for (const OptionSyntax& o : ReadSyntax(command).options)
            if (o.repeatable) repeatable << QString::fromStdString(o.name);
        QCOMPARE(repeatable, (QStringList{"--port", "--ignore", "--area"}));
    }

    // The table that the installed completions read comes from the tool itself.
    void theToolPrintsItsTable()
    {
        QProcess k900;
        // Each table line is tab-separated: a record kind (global, option, argument or command),
        // the command name, the option or argument, the placeholder or "-" when there is none, and
        // its kind.
        k900.start(QStringLiteral(K900_TOOL_PATH), {QStringLiteral("--completion-table")});
        QVERIFY(k900.waitForFinished(30000));
        QCOMPARE(k900.exitCode(), 0);
        const QStringList lines = QString::fromUtf8(k900.readAllStandardOutput()).split(QLatin1Char('\n'));
        QVERIFY(lines.contains(QStringLiteral("global\t--version")));
        QVERIFY(lines.contains(QStringLiteral("option\tread\t--port\tPATH\tport")));
        QVERIFY(lines.contains(QStringLiteral("option\twrite\t--help\t-\tflag")));
        QVERIFY(lines.contains(QStringLiteral("argument\twrite\tFILE.qvd\tfile:qvd")));
        QVERIFY(lines.contains(QStringLiteral("option\tradio-sim\t--pace\t-\tflag")));
        // Every command of the usage text is in the table.
        QProcess help;
        help.start(QStringLiteral(K900_TOOL_PATH), {QStringLiteral("--help")});
        QVERIFY(help.waitForFinished(30000));
        const QString usage = QString::fromUtf8(help.readAllStandardOutput());
        int commands = 0;
        // The trailing newline leaves an empty last line. It splits into one empty field and is
        // skipped like any other line that is not a "command" record.
        for (const QString& line : lines) {
            const QStringList f = line.split(QLatin1Char('\t'));
            if (f.first() != QLatin1String("command")) continue;
            ++commands;
            QVERIFY2(usage.contains(QStringLiteral("k900 ") + f.at(1)), qPrintable(f.at(1)));
        }
        // Without a lower bound, a table with no command lines would pass the loop without
        // checking anything.
        QVERIFY(commands >= 7);
    }
};

QTEST_GUILESS_MAIN(TestCommandSyntax)
#include "tst_CommandSyntax.moc"
